// An unordered list whose element type holds the list: built, compared, matched, logged, transferred.
#include <gtest/gtest.h>

#include "recursive_types.hh"
#include "testkit/Runtime.hh"

using namespace Tree_Types;
using testkit::log_text;

namespace {

Item leaf(int code, int num) {
  Item i;
  i.code() = INTEGER(code);
  i.data().num() = INTEGER(num);
  return i;
}

TEST(RecursiveSet, Builds) {
  Items inner(NULL_VALUE);
  inner[0] = leaf(1, 10);
  Item group;
  group.code() = INTEGER(2);
  group.data().group() = inner;
  Items outer;
  outer[0] = group;
  outer[1] = leaf(3, 30);
  EXPECT_EQ(log_text(outer), "");
  Items_template t;
  t.set_type(SUPERSET_MATCH, 1);
  t.set_item(0) = leaf(3, 30);
  EXPECT_TRUE(t.match(outer));
  Items back;
  testkit::transfer(outer, back);
  EXPECT_TRUE(back == outer);
}

}  // namespace
