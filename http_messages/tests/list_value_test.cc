// The ordered list value class on HeaderLines.
#include <gtest/gtest.h>

#include "HTTPmsg_Types.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_text;

namespace {

HeaderLine hl(const char* n, const char* v) { return HeaderLine(CHARSTRING(n), CHARSTRING(v)); }

TEST(ListValue, Basics) {
  HeaderLines u;
  EXPECT_FALSE(u.is_bound());
  EXPECT_EQ(log_text(u), "<unbound>");
  HeaderLines e(NULL_VALUE);
  EXPECT_EQ(log_text(e), "{ }");
  HeaderLines a;
  a[2] = hl("a", "b");
  EXPECT_EQ(log_text(a), "{ <unbound>, <unbound>, { header_name := \"a\", header_value := \"b\" } }");
  HeaderLines_template t(a);
  EXPECT_EQ(log_text(t), "{ <uninitialized template>, <uninitialized template>, { header_name := \"a\", header_value := \"b\" } }");
}

}  // namespace
