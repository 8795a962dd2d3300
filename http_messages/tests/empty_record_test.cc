// The empty record kind on Shutdown: a value that is bound or not, "{ }", and its template.
#include <gtest/gtest.h>

#include "HTTPmsg_Types.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_text;

namespace {

// Each row runs one operation on the same unbound value, captured by reference, and compares the
// error text. No operation may bind u, or the rows after it would test something else.
TEST(EmptyRecordValue, UnboundErrors) {
  Shutdown u;
  EXPECT_FALSE(u.is_bound());
  EXPECT_EQ(log_text(u), "<unbound>");
  struct Case {
    std::function<void()> op;
    std::string text;
  } cases[] = {
      {[&] { (void)(u == NULL_VALUE); }, "Comparison of an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] { (void)(NULL_VALUE == u); }, "Comparison of an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] { (void)(Shutdown(NULL_VALUE) == u); }, "Comparison of an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] { Shutdown c(u); }, "Copying an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] {
         // The target is bound first, so the error can only come from the unbound source.
         Shutdown c(NULL_VALUE);
         c = u;
       },
       "Assignment of an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] {
         Text_Buf b;
         u.encode_text(b);
       },
       "Text encoder: Encoding an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] { u.must_bound("the caller's own words"); }, "the caller's own words"},
      {[&] { Shutdown_template t(u); }, "Creating a template from an unbound value of type @HTTPmsg_Types.Shutdown."},
      {[&] {
         // The template starts out initialized, so the text shows that it is the assigned value
         // that is refused.
         Shutdown_template t(ANY_VALUE);
         t = u;
       },
       "Assignment of an unbound value of type @HTTPmsg_Types.Shutdown to a template."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.text);
}

TEST(EmptyRecordValue, BoundValueTransfersAsNothing) {
  Shutdown s(NULL_VALUE), copy(s);
  EXPECT_TRUE(copy == s);
  EXPECT_TRUE(NULL_VALUE == s);
  EXPECT_EQ(log_text(s), "{ }");
  Text_Buf buf;
  s.encode_text(buf);
  // A bound empty record has nothing to tell, so encoding writes no bytes, and decoding must bind
  // the value without reading any. The 42 pushed next proves it: had decode_text consumed an
  // integer, pull_int would not return it.
  EXPECT_EQ(buf.get_len(), 0);
  buf.push_int(42);  // the next item stays for its own reader
  Shutdown back;
  back.decode_text(buf);
  EXPECT_TRUE(back.is_bound());
  EXPECT_EQ((int)buf.pull_int().get_val(), 42);
}

TEST(EmptyRecordValue, Configuration) {
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {"{ }", "<no error>"},
      {"{ 1 }",
       "Type mismatch: empty record/set value (i.e. { }) was expected for type @HTTPmsg_Types.Shutdown instead of "
       "value list."},
      {"{ a := 1 }",
       "Type mismatch: empty record/set value (i.e. { }) was expected for type @HTTPmsg_Types.Shutdown instead of list "
       "with assignment notation."},
      {"omit",
       "Type mismatch: empty record/set value (i.e. { }) was expected for type @HTTPmsg_Types.Shutdown instead of "
       "omit."},
  };
  // A fresh value for each row, so that being bound can only come from that row. After a type
  // mismatch it must still be unbound.
  for (auto& c : cases) {
    Shutdown v;
    EXPECT_EQ(testkit::set_from_config(v, c.text), c.error) << c.text;
    EXPECT_EQ(v.is_bound(), c.error == "<no error>") << c.text;
  }
}

TEST(EmptyRecordTemplate, KindsAndMatching) {
  const Shutdown bound(NULL_VALUE), unbound;
  Shutdown_template any(ANY_VALUE);
  // Unlike a comparison, matching an unbound value gives false without an error, even for a
  // template that accepts any value. The near miss of Shutdown in the messages test rests on this.
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(any.match(unbound)); }), "<no error>");
  EXPECT_TRUE(any.match(bound));
  Shutdown_template specific(NULL_VALUE);
  EXPECT_EQ(log_text(specific), "{ }");
  EXPECT_TRUE(specific.match(bound));
  EXPECT_TRUE(specific.valueof().is_bound());
  EXPECT_EQ(testkit::log_match_text(specific, bound, false), "{ } with { } matched");
  EXPECT_EQ(testkit::log_match_text(Shutdown_template(OMIT_VALUE), bound, true), "{ } with omit unmatched");
  // From here on the template also allows an absent field, so it no longer stands for one value,
  // and the valueof that worked a few lines above now fails.
  specific.set_ifpresent();
  EXPECT_EQ(log_text(specific), "{ } ifpresent");
  EXPECT_EQ(dynamic_error([&] { specific.valueof(); }),
            "Performing a valueof or send operation on a non-specific template of type @HTTPmsg_Types.Shutdown.");
  EXPECT_EQ(dynamic_error([] { Shutdown_template().match(NULL_VALUE); }),
            "Matching an uninitialized/unsupported template of type @HTTPmsg_Types.Shutdown.");
  Shutdown_template comp;
  comp.set_type(COMPLEMENTED_LIST, 1);
  comp.list_item(0) = NULL_VALUE;
  // The complement excludes { }, the one bound value this type has, so nothing bound is left to
  // match.
  EXPECT_FALSE(comp.match(bound));
  // The three states of an optional field: present becomes a specific template, omitted becomes
  // omit, and unbound is an error with its own text for construction and for assignment.
  OPTIONAL<Shutdown> present(bound), omitted(OMIT_VALUE), unbound_opt;
  EXPECT_EQ(log_text(Shutdown_template(present)), "{ }");
  EXPECT_EQ(log_text(Shutdown_template(omitted)), "omit");
  EXPECT_EQ(dynamic_error([&] { Shutdown_template t(unbound_opt); }),
            "Creating a template of type @HTTPmsg_Types.Shutdown from an unbound optional field.");
  EXPECT_EQ(dynamic_error([&] {
              Shutdown_template t;
              t = unbound_opt;
            }),
            "Assignment of an unbound optional field to a template of type @HTTPmsg_Types.Shutdown.");
}

TEST(EmptyRecordTemplate, ListsCopiesAndTransfer) {
  Shutdown_template t;
  EXPECT_EQ(testkit::set_from_config(t, "({ }, omit)"), "<no error>");
  Shutdown_template copy;
  copy = t;
  EXPECT_EQ(log_text(copy), "({ }, omit)");
  // Omit inside a value list does not count by default; passing TRUE makes match_omit look into
  // the list and find it.
  EXPECT_FALSE(copy.match_omit());
  EXPECT_TRUE(copy.match_omit(TRUE));
  Shutdown_template back;
  // The round trip is compared through the log text, which shows both the kind of the template and
  // its items.
  testkit::transfer(copy, back);
  EXPECT_EQ(log_text(back), "({ }, omit)");

  EXPECT_EQ(dynamic_error([] { Shutdown_template u, c(u); }),
            "Copying an uninitialized/unsupported template of type @HTTPmsg_Types.Shutdown.");
  Shutdown_template keep(NULL_VALUE);
  // The refused call must leave the template as it was, which the selection checked next confirms.
  EXPECT_EQ(dynamic_error([&] { keep.set_type(ANY_VALUE, 1); }),
            "Setting an invalid list for a template of type @HTTPmsg_Types.Shutdown.");
  EXPECT_EQ(keep.get_selection(), SPECIFIC_VALUE);
  EXPECT_EQ(dynamic_error([&] { keep.list_item(0); }),
            "Accessing a list element of a non-list template of type @HTTPmsg_Types.Shutdown.");
  // The list holds two items, so 0 and 1 are valid and 2 is the first index past the end.
  EXPECT_EQ(dynamic_error([&] { t.list_item(2); }),
            "Index overflow in a value list template of type @HTTPmsg_Types.Shutdown.");
  // A conjunction can be built and filled but has no text encoding, so it fails on the sending
  // side already.
  Shutdown_template conj;
  conj.set_type(CONJUNCTION_MATCH, 1);
  conj.list_item(0) = ANY_VALUE;
  Text_Buf buf;
  EXPECT_EQ(dynamic_error([&] { conj.encode_text(buf); }),
            "Text encoder: Encoding an uninitialized/unsupported template of type @HTTPmsg_Types.Shutdown.");
  // Encoded by hand, because a Shutdown template cannot produce this selection itself: a string
  // pattern means nothing for a record, and the decoder must refuse it.
  Text_Buf bad;
  bad.push_int(STRING_PATTERN);
  bad.push_int(0);
  EXPECT_EQ(dynamic_error([&] { back.decode_text(bad); }),
            "Text decoder: An unknown/unsupported selection was received in a template of type "
            "@HTTPmsg_Types.Shutdown.");
}

TEST(EmptyRecordTemplate, ConfigurationAndRestrictions) {
  struct Case {
    const char* text;
    std::string error;
    std::string log;
  } cases[] = {
      {"{ }", "<no error>", "{ }"},
      {"{ } ifpresent", "<no error>", "{ } ifpresent"},
      {"?", "<no error>", "?"},
      {"{ 1 }",
       "Type mismatch: empty record/set template was expected for type @HTTPmsg_Types.Shutdown instead of value "
       "list.",
       "<uninitialized template>"},
      {"{ a := 1 }",
       "Type mismatch: empty record/set template was expected for type @HTTPmsg_Types.Shutdown instead of list "
       "with assignment notation.",
       "<uninitialized template>"},
      {"{ } implies *", "<no error>", "{ } implies *"},
  };
  // The log is compared after failed rows too: a refused text leaves the template uninitialized,
  // not half set.
  for (auto& c : cases) {
    Shutdown_template t;
    EXPECT_EQ(testkit::set_from_config(t, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(t), c.log) << c.text;
  }

  Shutdown_template omit(OMIT_VALUE);
  // Omit with ifpresent still satisfies the omit restriction, whereas the any-value template below
  // does not.
  omit.set_ifpresent();
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_OMIT); }), "<no error>");
  EXPECT_EQ(dynamic_error([] { Shutdown_template(ANY_VALUE).check_restriction(TR_OMIT); }),
            "Restriction `omit' on template of type @HTTPmsg_Types.Shutdown violated.");
  EXPECT_EQ(dynamic_error([] { Shutdown_template(NULL_VALUE).check_restriction(TR_VALUE); }), "<no error>");
  // When a type name is passed, omit is accepted even under the value restriction. EnumTemplate
  // shows the same call being refused without the name.
  EXPECT_EQ(dynamic_error([] { Shutdown_template(OMIT_VALUE).check_restriction(TR_VALUE, "@X.Y"); }), "<no error>");
}

}  // namespace
