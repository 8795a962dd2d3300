// strict_crlf_mode and the template machinery shared by every template class.
#include <gtest/gtest.h>

#include "HTTPmsg_Types.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_text;

namespace {

const char* const kName = "@HTTPmsg_Types.strict_crlf_mode";

// Puts the type name into an expected message. fmt must hold exactly one %s, and the result is cut
// at 511 characters.
std::string with_name(const char* fmt) {
  char buf[512];
  snprintf(buf, sizeof buf, fmt, kName);
  return buf;
}

TEST(EnumValue, UnboundValueErrors) {
  strict_crlf_mode v;
  EXPECT_FALSE(v.is_bound());
  EXPECT_EQ(log_text(v), "<unbound>");
  // The rows share one unbound v, so no operation may bind it. The two comparisons put it on
  // different sides because the message names the operand at fault: left for v == ERROR, right for
  // ERROR < v.
  struct Case {
    std::function<void()> op;
    std::string text;
  } cases[] = {
      {[&] { (void)(strict_crlf_mode::enum_type) v; },
       with_name("Using the value of an unbound variable of enumerated type %s.")},
      {[&] { strict_crlf_mode c(v); }, with_name("Copying an unbound value of enumerated type %s.")},
      {[&] { strict_crlf_mode c; c = v; }, with_name("Assignment of an unbound value of enumerated type %s.")},
      {[&] { (void)(v == strict_crlf_mode::ERROR); },
       with_name("The left operand of comparison is an unbound value of enumerated type %s.")},
      {[&] { (void)(strict_crlf_mode(strict_crlf_mode::ERROR) < v); },
       with_name("The right operand of comparison is an unbound value of enumerated type %s.")},
      {[&] { Text_Buf b; v.encode_text(b); },
       with_name("Text encoder: Encoding an unbound value of enumerated type %s.")},
      {[&] { (void)strict_crlf_mode::enum2int(v); },
       "The argument of function enum2int() is an unbound value of enumerated type @HTTPmsg_Types.strict_crlf_mode."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.text);
}

TEST(EnumValue, NumbersAndNames) {
  // The constructor, int2enum and the assignment of an integer each check the number and each have
  // their own wording, so the three are tested apart.
  EXPECT_EQ(dynamic_error([] { strict_crlf_mode v(7); }),
            "Initializing a variable of enumerated type @HTTPmsg_Types.strict_crlf_mode with invalid numeric value 7.");
  EXPECT_EQ(dynamic_error([] { strict_crlf_mode v; v.int2enum(-1); }),
            "Assigning invalid numeric value -1 to a variable of enumerated type @HTTPmsg_Types.strict_crlf_mode.");
  EXPECT_EQ(dynamic_error([] { strict_crlf_mode v; v = 9; }),
            "Assigning unknown numeric value 9 to a variable of enumerated type @HTTPmsg_Types.strict_crlf_mode.");
  strict_crlf_mode v;
  // A cast to enum_type gets past the check that refused 9 above: 7 is stored and shows up as
  // unknown in the log. Assigning UNBOUND_VALUE the same way makes the variable unbound again.
  v = (strict_crlf_mode::enum_type)7;  // not tested
  EXPECT_EQ(log_text(v), "<unknown> (7)");
  v = strict_crlf_mode::UNBOUND_VALUE;
  EXPECT_FALSE(v.is_bound());
  strict_crlf_mode w(strict_crlf_mode::ACCEPT);
  EXPECT_EQ(log_text(w), "ACCEPT (3)");
  // The type of the right operand decides: a plain integer 4 is checked and raises an error, while
  // the same number cast to enum_type is just compared and found unequal.
  EXPECT_EQ(dynamic_error([&] { (void)(w == 4); }),
            "The right operand of enumerated type @HTTPmsg_Types.strict_crlf_mode comparison is an unknown numeric value 4");
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(w == (strict_crlf_mode::enum_type)4); }), "<no error>");
  EXPECT_TRUE(strict_crlf_mode(strict_crlf_mode::ERROR) < w);
  EXPECT_EQ(strict_crlf_mode::str_to_enum("WARNING"), strict_crlf_mode::WARNING);
  // Names are case-sensitive, and a name that is not found gives UNKNOWN_VALUE instead of an
  // error.
  EXPECT_EQ(strict_crlf_mode::str_to_enum("warning"), strict_crlf_mode::UNKNOWN_VALUE);
  int n = 1;
  EXPECT_EQ(strict_crlf_mode::str_to_enum("WARNING", &n), strict_crlf_mode::UNKNOWN_VALUE);
  EXPECT_EQ(dynamic_error([] { (void)strict_crlf_mode::enum2int(strict_crlf_mode::UNKNOWN_VALUE); }),
            "The argument of function enum2int() is an invalid value of enumerated type @HTTPmsg_Types.strict_crlf_mode.");
  EXPECT_EQ(strict_crlf_mode::enum2int(w), 3);
}

TEST(EnumValue, Configuration) {
  struct Case {
    const char* text;
    std::string error;
    // The number expected in the variable afterwards, or -1 where the row does not check it. A
    // wrong name is expected to leave UNKNOWN_VALUE behind in spite of the error.
    int stored;
  } cases[] = {
      {"ACCEPT", "<no error>", 3},
      {"accept", with_name("Invalid enumerated value for type %s."), strict_crlf_mode::UNKNOWN_VALUE},
      {"NOPE", with_name("Invalid enumerated value for type %s."), strict_crlf_mode::UNKNOWN_VALUE},
      {"\"ACCEPT\"", "Type mismatch: enumerated value was expected for type @HTTPmsg_Types.strict_crlf_mode instead of charstring.", -1},
      {"3", "Type mismatch: enumerated value was expected for type @HTTPmsg_Types.strict_crlf_mode instead of integer.", -1},
  };
  for (auto& c : cases) {
    strict_crlf_mode v;
    EXPECT_EQ(testkit::set_from_config(v, c.text), c.error) << c.text;
    if (c.stored >= 0) {
      // An unbound value is turned into -2, which no checked row expects, so it shows as a plain
      // mismatch; converting it directly would raise an error.
      EXPECT_EQ(v.is_bound() ? (int)(strict_crlf_mode::enum_type)v : -2, c.stored) << c.text;
    }
  }
}

TEST(EnumValue, TextTransfer) {
  strict_crlf_mode a(strict_crlf_mode::WARNING), b;
  testkit::transfer(a, b);
  EXPECT_TRUE(a == b);
  Text_Buf buf;
  // The number is checked on decoding, so one written by hand is enough to reach the error.
  buf.push_int(8);
  EXPECT_EQ(dynamic_error([&] { b.decode_text(buf); }),
            "Text decoder: Unknown numeric value 8 was received for enumerated type @HTTPmsg_Types.strict_crlf_mode.");
}

TEST(EnumTemplate, KindsAndLogging) {
  strict_crlf_mode_template t;
  // A template takes an unknown number with just a warning, where a value raises an error. The 9
  // is really stored: valueof returns it and it can be encoded, and only decoding refuses it.
  EXPECT_EQ(testkit::warnings([&] { t = 9; }),
            "Assigning unknown numeric value 9 to a template of enumerated type @HTTPmsg_Types.strict_crlf_mode.\n");
  EXPECT_EQ((int)t.valueof(), 9);
  EXPECT_FALSE(t.match(strict_crlf_mode::ERROR));
  strict_crlf_mode_template r;
  Text_Buf buf;
  t.encode_text(buf);
  EXPECT_EQ(dynamic_error([&] { r.decode_text(buf); }),
            "Text decoder: Unknown numeric value 9 was received for a template of enumerated type "
            "@HTTPmsg_Types.strict_crlf_mode.");

  strict_crlf_mode_template any(ANY_VALUE);
  // ifpresent adds omit to what the template matches, and it also makes valueof fail, as any value
  // does already.
  any.set_ifpresent();
  EXPECT_EQ(log_text(any), "? ifpresent");
  EXPECT_TRUE(any.match_omit());
  EXPECT_EQ(dynamic_error([&] { any.valueof(); }),
            with_name("Performing a valueof or send operation on a non-specific template of enumerated type %s."));

  strict_crlf_mode_template list;
  list.set_type(VALUE_LIST, 2);
  list.list_item(0) = strict_crlf_mode::ERROR;
  list.list_item(1) = strict_crlf_mode::ACCEPT;
  EXPECT_EQ(log_text(list), "(ERROR (0), ACCEPT (3))");
  EXPECT_EQ(dynamic_error([&] { list.list_item(2); }),
            with_name("Index overflow in a value list template of enumerated type %s."));
  strict_crlf_mode_template comp;
  comp.set_type(COMPLEMENTED_LIST, 1);
  comp.list_item(0) = strict_crlf_mode::ERROR;
  EXPECT_EQ(log_text(comp), "complement(ERROR (0))");
  EXPECT_TRUE(comp.match(strict_crlf_mode::WARNING));
  EXPECT_FALSE(comp.match(strict_crlf_mode::ERROR));
  // The two empty lists are opposites: with no items nothing can be in the value list, and nothing
  // is excluded by the complement.
  strict_crlf_mode_template empty_list, empty_comp;
  empty_list.set_type(VALUE_LIST, 0);
  empty_comp.set_type(COMPLEMENTED_LIST, 0);
  EXPECT_FALSE(empty_list.match(strict_crlf_mode::ERROR));
  EXPECT_TRUE(empty_comp.match(strict_crlf_mode::ERROR));
  EXPECT_EQ(dynamic_error([&] { any.list_item(0); }),
            with_name("Accessing a list element in a non-list template of enumerated type %s."));
  strict_crlf_mode_template bad;
  // set_type is for kinds that hold a list, and a specific value is not one of them.
  EXPECT_EQ(dynamic_error([&] { bad.set_type(SPECIFIC_VALUE, 1); }),
            with_name("Setting an invalid type for a template of enumerated type %s."));
}

TEST(EnumTemplate, MatchOmitAndLegacy) {
  // By default an omit in the list has no effect on match_omit; with TRUE the list is searched and
  // the second item is found.
  strict_crlf_mode_template list_with_omit;
  list_with_omit.set_type(VALUE_LIST, 2);
  list_with_omit.list_item(0) = strict_crlf_mode::ERROR;
  list_with_omit.list_item(1) = OMIT_VALUE;
  EXPECT_FALSE(list_with_omit.match_omit());
  EXPECT_TRUE(list_with_omit.match_omit(TRUE));
  // With TRUE the complement is searched as well: here omit is the excluded item, so the answer
  // stays false, while complement(ERROR) below does not name omit and so accepts it.
  strict_crlf_mode_template comp_with_omit;
  comp_with_omit.set_type(COMPLEMENTED_LIST, 1);
  comp_with_omit.list_item(0) = OMIT_VALUE;
  EXPECT_FALSE(comp_with_omit.match_omit());
  EXPECT_FALSE(comp_with_omit.match_omit(TRUE));
  strict_crlf_mode_template comp_error;
  comp_error.set_type(COMPLEMENTED_LIST, 1);
  comp_error.list_item(0) = strict_crlf_mode::ERROR;
  EXPECT_FALSE(comp_error.match_omit());
  EXPECT_TRUE(comp_error.match_omit(TRUE));
  EXPECT_TRUE(comp_error.is_present());
  EXPECT_FALSE(strict_crlf_mode_template().is_present());

  // An implication with an omit precondition matches every value; omit only through the implied part.
  strict_crlf_mode_template impl(new strict_crlf_mode_template(OMIT_VALUE),
                                 new strict_crlf_mode_template(strict_crlf_mode::ERROR));
  // The omit precondition fails for any real value, so ACCEPT matches although the implied part is
  // ERROR.
  EXPECT_TRUE(impl.match(strict_crlf_mode::ACCEPT));
  // For omit the precondition holds, so the implied part decides: ERROR refuses omit, and
  // ANY_OR_OMIT in the second implication accepts it.
  EXPECT_FALSE(impl.match_omit());
  EXPECT_EQ(log_text(impl), "omit implies ERROR (0)");
  strict_crlf_mode_template impl2(new strict_crlf_mode_template(OMIT_VALUE),
                                  new strict_crlf_mode_template(ANY_OR_OMIT));
  EXPECT_TRUE(impl2.match_omit());
}

TEST(EnumTemplate, CopyEncodeAndRestrictions) {
  EXPECT_EQ(dynamic_error([] {
              strict_crlf_mode_template u;
              strict_crlf_mode_template c(u);
            }),
            with_name("Copying an uninitialized/unsupported template of enumerated type %s."));
  EXPECT_EQ(dynamic_error([] {
              strict_crlf_mode_template u;
              Text_Buf b;
              u.encode_text(b);
            }),
            with_name("Text encoder: Encoding an uninitialized/unsupported template of enumerated type %s."));
  // A conjunction can be logged, copied and matched but not encoded, so such a template cannot be
  // sent to another component.
  strict_crlf_mode_template conj;
  conj.set_type(CONJUNCTION_MATCH, 1);
  conj.list_item(0) = ANY_VALUE;
  EXPECT_EQ(log_text(conj), "conjunct(?)");
  strict_crlf_mode_template conj_copy(conj);
  EXPECT_TRUE(conj_copy.match(strict_crlf_mode::ERROR));
  EXPECT_EQ(dynamic_error([&] {
              Text_Buf b;
              conj.encode_text(b);
            }),
            with_name("Text encoder: Encoding an uninitialized/unsupported template of enumerated type %s."));

  strict_crlf_mode_template empty;
  // An empty list is still an initialized template: unlike the default-constructed one above it
  // can be encoded, and it comes back as "()".
  empty.set_type(VALUE_LIST, 0);
  Text_Buf b;
  empty.encode_text(b);
  strict_crlf_mode_template back;
  back.decode_text(b);
  EXPECT_EQ(log_text(back), "()");

  // Omit breaks the value restriction when no type name is passed and satisfies it when one is.
  strict_crlf_mode_template omit(OMIT_VALUE);
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_VALUE); }),
            "Restriction `value' on template of type @HTTPmsg_Types.strict_crlf_mode violated.");
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_VALUE, "@Outer.T"); }), "<no error>");
  strict_crlf_mode_template sp(strict_crlf_mode::ERROR);
  // ifpresent breaks the restriction with or without a name. The message uses the name passed in
  // and falls back to the template's own type.
  sp.set_ifpresent();
  EXPECT_EQ(dynamic_error([&] { sp.check_restriction(TR_VALUE, "@Outer.T"); }),
            "Restriction `value' on template of type @Outer.T violated.");
  EXPECT_EQ(dynamic_error([&] { sp.check_restriction(TR_VALUE); }),
            "Restriction `value' on template of type @HTTPmsg_Types.strict_crlf_mode violated.");
}

// The texts give names alone, while the log adds the number, so ACCEPT is read and "ACCEPT (3)" is
// expected. Nested lists, conjunctions and implications are covered because each of their parts is
// parsed as a template of the same type.
TEST(EnumTemplate, Configuration) {
  struct Case {
    const char* text;
    std::string error;
    std::string log;
  } cases[] = {
      {"ACCEPT", "<no error>", "ACCEPT (3)"},
      {"?", "<no error>", "?"},
      {"* ifpresent", "<no error>", "* ifpresent"},
      {"omit", "<no error>", "omit"},
      {"(ERROR, complement(ACCEPT))", "<no error>", "(ERROR (0), complement(ACCEPT (3)))"},
      {"conjunct(?, ERROR)", "<no error>", "conjunct(?, ERROR (0))"},
      {"ERROR implies ACCEPT", "<no error>", "ERROR (0) implies ACCEPT (3)"},
      {"Accept", with_name("Invalid enumerated value for type %s."), "<uninitialized template>"},
      {"\"x\"", "Type mismatch: enumerated template was expected for type @HTTPmsg_Types.strict_crlf_mode instead of charstring.", "<uninitialized template>"},
  };
  // Each row needs a new template, since the failing ones expect it to be still uninitialized.
  for (auto& c : cases) {
    strict_crlf_mode_template t;
    EXPECT_EQ(testkit::set_from_config(t, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(t), c.log) << c.text;
  }
}

}  // namespace
