// The harness itself: exact texts of the runtime's own errors and warnings, and log renderings.
#include <gtest/gtest.h>

#include "testkit/Runtime.hh"

TEST(Harness, CapturesDynamicErrorText) {
  EXPECT_EQ(testkit::dynamic_error([] {
              INTEGER a, b(1);
              (void)(a + b);
            }),
            "Unbound left operand of integer addition.");
  EXPECT_EQ(testkit::dynamic_error([] {}), "<no error>");
}

TEST(Harness, CapturesWarningText) {
  EXPECT_EQ(testkit::warnings([] { TTCN_warning("careful: %d", 7); }), "careful: 7\n");
  EXPECT_EQ(testkit::warnings([] {}), "");
  // An event of several lines stays one, with its inner line ends.
  EXPECT_EQ(testkit::warnings([] { TTCN_warning("two\nlines"); }), "two\nlines\n");
  EXPECT_EQ(testkit::logged([] { TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, "a\nb"); }), "a\nb\n");
}

TEST(Harness, RendersLogText) {
  EXPECT_EQ(testkit::log_text(CHARSTRING("ab")), "\"ab\"");
  EXPECT_EQ(testkit::log_text(INTEGER()), "<unbound>");
  INTEGER_template t(ANY_VALUE);
  EXPECT_EQ(testkit::log_match_text(t, INTEGER(3), true), "3 with ? matched");
}

TEST(Harness, ParsesConfigurationValues) {
  INTEGER i;
  EXPECT_EQ(testkit::set_from_config(i, "42"), "<no error>");
  EXPECT_EQ((int)i, 42);
  CHARSTRING s;
  EXPECT_EQ(testkit::set_from_config(s, "42"), "Type mismatch: charstring value was expected instead of integer.");
}
