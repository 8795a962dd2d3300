// The record machinery on HeaderLine, and what an optional field changes (on a test record).
#include <gtest/gtest.h>

#include "HTTPmsg_Types.hh"
#include "testkit/Runtime.hh"
#include "tests/list_test_types.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_match_text;
using testkit::log_text;


namespace {

using Test_Types::Opt;
using Test_Types::Opt_template;

// Gives tests a value with both fields bound, so that a field left unbound in a test is always one
// the test left out on purpose.
HeaderLine hl(const char* n, const char* v) { return HeaderLine(CHARSTRING(n), CHARSTRING(v)); }

// Boundness is read from the fields: one bound field is enough for is_bound, while is_value needs
// both. The checks walk from no bound field to one.
TEST(RecordValue, BoundnessCopyAndLog) {
  HeaderLine u;
  EXPECT_FALSE(u.is_bound());
  EXPECT_FALSE(u.is_value());
  EXPECT_EQ(log_text(u), "<unbound>");
  // The copy constructor and the assignment both refuse a source without a bound field, but word
  // the error differently, so the two texts must stay apart.
  EXPECT_EQ(dynamic_error([&] { HeaderLine c(u); }), "Copying an unbound value of type @HTTPmsg_Types.HeaderLine.");
  EXPECT_EQ(dynamic_error([&] { HeaderLine c; c = u; }),
            "Assignment of an unbound value of type @HTTPmsg_Types.HeaderLine.");
  // u is still unbound here, so the absence of an error shows that self-assignment is recognised
  // before the source is tested for boundness.
  EXPECT_EQ(dynamic_error([&] { u = u; }), "<no error>");

  HeaderLine half;
  half.header_name() = CHARSTRING("Host");
  EXPECT_TRUE(half.is_bound());
  EXPECT_FALSE(half.is_value());
  // A source with one bound field may be copied. The unbound header_value arrives as unbound
  // instead of raising an error.
  HeaderLine copy(half);
  EXPECT_FALSE(copy.header_value().is_bound());
  EXPECT_EQ(log_text(copy), "{ header_name := \"Host\", header_value := <unbound> }");

  // The first unequal field decides; the unbound second field is never looked at.
  HeaderLine a, b;
  a.header_name() = CHARSTRING("A");
  b.header_name() = CHARSTRING("B");
  // Two things are checked at once: the inner expectation tests the result, and the outer one
  // tests that the comparison raised nothing on the way.
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(a == b); }), "<no error>");
  EXPECT_TRUE(hl("a", "b") == hl("a", "b"));
  EXPECT_TRUE(hl("a", "b") != hl("a", "c"));
}

// Positional lists fill fields from the front, "-" skips one, and a short list leaves the rest as
// it was. Named entries apply in order, so with header_name given as "1" and then "2" the result
// is "2".
TEST(RecordValue, Configuration) {
  struct Case {
    const char* text;
    std::string error;
    // The value expected afterwards, also when an error is expected. A list with too many entries
    // changes nothing, but an unknown name leaves the entries before it applied: header_name is
    // already "1" when Header_value is refused.
    std::string log;
  } cases[] = {
      {"{ \"a\", \"b\", \"c\" }", "record value of type @HTTPmsg_Types.HeaderLine has 2 fields but list value has 3 fields",
       "{ header_name := \"n\", header_value := \"v\" }"},
      {"{ \"x\" }", "<no error>", "{ header_name := \"x\", header_value := \"v\" }"},
      {"{ -, \"y\" }", "<no error>", "{ header_name := \"n\", header_value := \"y\" }"},
      {"{ header_value := \"2\", header_name := \"1\" }", "<no error>",
       "{ header_name := \"1\", header_value := \"2\" }"},
      {"{ header_name := \"1\", header_name := \"2\" }", "<no error>",
       "{ header_name := \"2\", header_value := \"v\" }"},
      {"{ header_name := \"1\", Header_value := \"2\" }", "Non existent field name in type @HTTPmsg_Types.HeaderLine: Header_value",
       "{ header_name := \"1\", header_value := \"v\" }"},
      {"{ }", "<no error>", "{ header_name := \"n\", header_value := \"v\" }"},
      {"\"s\"", "Type mismatch: record value was expected for type @HTTPmsg_Types.HeaderLine instead of charstring.",
       "{ header_name := \"n\", header_value := \"v\" }"},
  };
  for (auto& c : cases) {
    // Built anew for each case, because a failed configuration can leave the value partly changed.
    HeaderLine v = hl("n", "v");
    EXPECT_EQ(testkit::set_from_config(v, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(v), c.log) << c.text;
  }
}

TEST(RecordValue, TextTransfer) {
  // b starts unbound, so it can equal a only through what the transfer carried over.
  HeaderLine a = hl("Content-Type", "text/plain"), b;
  testkit::transfer(a, b);
  EXPECT_TRUE(a == b);
}

TEST(RecordTemplate, MatchAndSpecific) {
  // Even "?" for the whole record refuses a value that has no bound field.
  HeaderLine_template any(ANY_VALUE);
  EXPECT_FALSE(any.match(HeaderLine()));
  HeaderLine_template t(ANY_VALUE);
  // The modifiable accessor turns "?" into a specific template before it returns the field. The
  // field not asked for becomes "?", which is why "x" is accepted as header_value below.
  t.header_name() = CHARSTRING("Host");
  EXPECT_EQ(log_text(t), "{ header_name := \"Host\", header_value := ? }");
  EXPECT_TRUE(t.match(hl("Host", "x")));
  EXPECT_FALSE(t.match(hl("Other", "x")));
  HeaderLine partial;
  partial.header_value() = CHARSTRING("x");
  HeaderLine_template q(ANY_VALUE);
  // Naming the field makes q specific, so the match goes field by field and meets the unbound
  // header_name, although the record as a whole is bound.
  q.header_name() = ANY_VALUE;
  EXPECT_FALSE(q.match(partial));  // unbound field never matches

  HeaderLine_template from_list;
  from_list.set_type(VALUE_LIST, 1);
  // Asking for a field drops the list and makes the template specific, but here the other field
  // stays uninitialized instead of becoming "?". The match passes header_name and then raises the
  // error of the charstring template in header_value.
  from_list.header_name() = CHARSTRING("Host");
  EXPECT_EQ(dynamic_error([&] { from_list.match(hl("Host", "x")); }),
            "Matching with an uninitialized/unsupported charstring template.");

  HeaderLine_template vq(ANY_VALUE);
  vq.header_name() = CHARSTRING("a");
  // header_value became "?" when header_name was asked for, so the error comes from that field and
  // names a charstring template, not the record.
  EXPECT_EQ(dynamic_error([&] { vq.valueof(); }),
            "Performing a valueof or send operation on a non-specific charstring template.");
  HeaderLine_template vu;
  // Starting from an uninitialized template, header_value stays uninitialized. valueof passes over
  // such a field and leaves it unbound, where a "?" in the same place raises an error.
  vu.header_name() = CHARSTRING("a");
  HeaderLine got = vu.valueof();
  EXPECT_FALSE(got.header_value().is_bound());
  // The temporary is not const, so the accessor may convert it to a specific template. The const
  // overload below cannot change its template and has to raise an error instead.
  EXPECT_EQ(dynamic_error([&] { HeaderLine_template(ANY_VALUE).header_name(); }), "<no error>");
  const HeaderLine_template cq(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { cq.header_value(); }),
            "Accessing field header_value of a non-specific template of type @HTTPmsg_Types.HeaderLine.");
}

TEST(RecordTemplate, SizeOfAndListKinds) {
  HeaderLine_template sp(hl("a", "b"));
  // The size counts fields, and both fields of this record are mandatory.
  EXPECT_EQ(sp.size_of(), 2);
  HeaderLine_template two;
  two.set_type(VALUE_LIST, 2);
  two.list_item(0) = hl("a", "b");
  two.list_item(1) = hl("c", "d");
  // A list answers with the size its members share, here the two fields of a HeaderLine.
  EXPECT_EQ(two.size_of(), 2);
  HeaderLine_template empty;
  // Without a member there is no size to report, so an empty list is an error and not a size of 0.
  empty.set_type(VALUE_LIST, 0);
  EXPECT_EQ(dynamic_error([&] { empty.size_of(); }),
            "Internal error: Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLine containing "
            "an empty list.");
  HeaderLine_template ifp(ANY_VALUE);
  ifp.set_ifpresent();
  // The message blames the ifpresent flag and not the "?" kind.
  EXPECT_EQ(dynamic_error([&] { ifp.size_of(); }),
            "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLine which has an ifpresent "
            "attribute.");
  HeaderLine_template keep(hl("a", "b"));
  EXPECT_EQ(dynamic_error([&] { keep.set_type(OMIT_VALUE, 1); }),
            "Setting an invalid list for a template of type @HTTPmsg_Types.HeaderLine.");
  EXPECT_EQ(keep.get_selection(), SPECIFIC_VALUE);  // tested before anything changes
  // keep is still the specific template it was before the refused set_type, so list_item finds no
  // list in it.
  EXPECT_EQ(dynamic_error([&] { keep.list_item(0); }),
            "Accessing a list element of a non-list template of type @HTTPmsg_Types.HeaderLine.");
  HeaderLine_template conj;
  conj.set_type(CONJUNCTION_MATCH, 1);
  // The only member is set, so the error below is about the conjunction kind itself, which text
  // encoding does not support.
  conj.list_item(0) = ANY_VALUE;
  // Declared outside the lambda so that it can be inspected after the error. A failed encode does
  // not take back what it has pushed.
  Text_Buf buf;
  EXPECT_EQ(dynamic_error([&] { conj.encode_text(buf); }),
            "Text encoder: Encoding an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLine.");
  EXPECT_GT(buf.get_len(), 0);  // the base part is already written
}

// A member that cannot be copied fails the copy and leaves nothing half-owned (checked under ASan).
TEST(RecordTemplate, FailedCopyOfListOrImplication) {
  HeaderLine_template list;
  list.set_type(VALUE_LIST, 2);
  // Member 1 is left uninitialized on purpose: copying gets through member 0 and fails on the next
  // one.
  list.list_item(0) = hl("a", "b");
  // The error leaves a constructor, so the destructor of c never runs. The copy of member 0 has to
  // be released by the copying code itself.
  EXPECT_EQ(dynamic_error([&] { HeaderLine_template c(list); }),
            "Copying an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLine.");
  // impl takes over both heap templates, which the test never deletes. The right side is
  // uninitialized, so a copy fails after the left side has been dealt with.
  HeaderLine_template impl(new HeaderLine_template(hl("a", "b")), new HeaderLine_template);
  HeaderLine_template target(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { target = impl; }),
            "Copying an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLine.");
  // The assignment drops the old content before it copies. After the failure the target is
  // therefore uninitialized and has not kept its "?".
  EXPECT_EQ(target.get_selection(), UNINITIALIZED_TEMPLATE);
}

TEST(RecordTemplate, LogMatch) {
  HeaderLine_template t(hl("a", "b"));
  // With false the log is compact: only the path of the field that failed is written. With true
  // the fields that matched are listed as well.
  EXPECT_EQ(log_match_text(t, hl("a", "x"), false), ".header_value := \"x\" with \"b\" unmatched");
  EXPECT_EQ(log_match_text(t, hl("a", "b"), false), " matched");
  EXPECT_EQ(log_match_text(t, hl("a", "x"), true),
            "{ header_name := \"a\" with \"a\" matched, header_value := \"x\" with \"b\" unmatched }");
  HeaderLine_template list;
  list.set_type(VALUE_LIST, 1);
  list.list_item(0) = hl("q", "r");
  // A list has no single field to point at, so value and template are written whole even in the
  // compact form.
  EXPECT_EQ(log_match_text(list, hl("a", "b"), false),
            "{ header_name := \"a\", header_value := \"b\" } with ({ header_name := \"q\", header_value := \"r\" }) "
            "unmatched");
}

TEST(RecordTemplate, RestrictionsAndConfiguration) {
  HeaderLine_template omit(OMIT_VALUE);
  // With a type name passed in, omit satisfies TR_VALUE; the same template checked without a name
  // is refused.
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_VALUE, "@X.Y"); }), "<no error>");
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_VALUE); }),
            "Restriction `value' on template of type @HTTPmsg_Types.HeaderLine violated.");
  omit.set_ifpresent();
  // TR_OMIT accepts omit with the ifpresent flag as well.
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_OMIT); }), "<no error>");

  // The start decides what happens to fields the text does not name: from "?" they become "?",
  // from a specific template they keep their content. Naming only header_name thus gives "?" in
  // one case and "v" in the other.
  struct Case {
    const char* start;
    const char* text;
    std::string error;
    // In the two error cases the template is still "?", so it was not made specific before the
    // refusal. A list holding only "-" also leaves "?" alone, while its ifpresent flag is taken
    // over.
    std::string log;
  } cases[] = {
      {"?", "{ header_name := \"n\" }", "<no error>", "{ header_name := \"n\", header_value := ? }"},
      {"specific", "{ header_name := \"n\" }", "<no error>", "{ header_name := \"n\", header_value := \"v\" }"},
      {"?", "{ - } ifpresent", "<no error>", "? ifpresent"},
      {"?", "({ \"a\", ? }, { \"b\", ? } implies { ?, \"c\" })", "<no error>",
       "({ header_name := \"a\", header_value := ? }, { header_name := \"b\", header_value := ? } implies { "
       "header_name := ?, header_value := \"c\" })"},
      {"?", "{ \"a\", \"b\", \"c\" }",
       "record template of type @HTTPmsg_Types.HeaderLine has 2 fields but list value has 3 fields", "?"},
      {"?", "{ nope := \"a\" }", "Non existent field name in type @HTTPmsg_Types.HeaderLine: nope", "?"},
  };
  for (auto& c : cases) {
    HeaderLine_template t(ANY_VALUE);
    // Entries with the start "?" just keep the template built on the line above.
    if (!strcmp(c.start, "specific")) t = hl("x", "v");
    EXPECT_EQ(testkit::set_from_config(t, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(t), c.log) << c.text;
  }
}

TEST(OptionalField, ValueSide) {
  Opt v;
  // The size depends on whether client_id is present, and an unbound optional field cannot answer
  // that.
  EXPECT_EQ(dynamic_error([&] { v.size_of(); }), "Using an unbound optional field.");
  // Omit is a bound state of an optional field, so this alone makes the record bound. It is no
  // complete value until msg is set.
  v.client_id() = OMIT_VALUE;
  EXPECT_TRUE(v.is_bound());
  EXPECT_FALSE(v.is_value());
  // The 1 is msg, a mandatory field that counts although it is unbound here; the omitted client_id
  // adds nothing.
  EXPECT_EQ(v.size_of(), 1);
  Opt w;
  // Only the optional field is turned from unbound into omit. The mandatory msg stays unbound.
  w.set_implicit_omit();
  EXPECT_FALSE(w.client_id().ispresent());
  EXPECT_FALSE(w.msg().is_bound());

  Opt a(OMIT_VALUE, CHARSTRING("m")), b(INTEGER(3), CHARSTRING("m"));
  EXPECT_FALSE(a == b);
  EXPECT_EQ(log_text(a), "{ client_id := omit, msg := \"m\" }");
  Opt a2, b2;
  // One transfer with the optional field absent and one with it present, because the receiver has
  // to learn which of the two it gets.
  testkit::transfer(a, a2);
  testkit::transfer(b, b2);
  EXPECT_TRUE(a == a2);
  EXPECT_TRUE(b == b2);
  Opt unbound_id;
  unbound_id.msg() = CHARSTRING("m");
  // client_id is compared before msg, so its unbound state raises the error although the msg
  // fields are equal. Unbound is not treated as omit.
  EXPECT_EQ(dynamic_error([&] { (void)(unbound_id == a); }), "The left operand of comparison is an unbound optional value.");
  EXPECT_EQ(dynamic_error([&] { Text_Buf t; Opt().encode_text(t); }), "Text encoder: Encoding an unbound optional value.");
  // The flag belongs to templates, so a value refuses it even when the field is set to omit.
  EXPECT_EQ(testkit::set_from_config(a, "{ client_id := omit ifpresent }"),
            "An optional field of a record value cannot have an 'ifpresent' attribute");
}

TEST(OptionalField, TemplateSide) {
  Opt_template t(ANY_OR_OMIT);
  t.msg() = CHARSTRING("m");
  // "*" for the record carries over to the optional field as "*", which accepts both an omitted
  // and a present client_id.
  EXPECT_EQ(log_text(t), "{ client_id := *, msg := \"m\" }");
  EXPECT_TRUE(t.match(Opt(OMIT_VALUE, CHARSTRING("m"))));
  EXPECT_TRUE(t.match(Opt(INTEGER(1), CHARSTRING("m"))));
  // An omitted field of the value becomes omit in the template, which then demands that the field
  // is absent.
  Opt_template from_omit(Opt(OMIT_VALUE, CHARSTRING("m")));
  EXPECT_TRUE(from_omit.match(Opt(OMIT_VALUE, CHARSTRING("m"))));
  EXPECT_FALSE(from_omit.match(Opt(INTEGER(1), CHARSTRING("m"))));
  Opt_template anyid(ANY_VALUE);
  // A "?" on an optional field demands presence, unlike the "*" above.
  anyid.client_id() = ANY_VALUE;
  EXPECT_FALSE(anyid.match(Opt(OMIT_VALUE, CHARSTRING("m"))));

  struct SizeCase {
    // A function and not a plain value, because the last case needs two steps: the value first,
    // then the flag.
    std::function<void(INTEGER_template&)> set;
    // msg counts 1, and client_id adds 1 only if the template guarantees its presence: 5 and "?"
    // give 2, omit and "*" give 1.
    int size;
  } sizes[] = {
      {[](INTEGER_template& f) { f = OMIT_VALUE; }, 1},
      {[](INTEGER_template& f) { f = 5; }, 2},
      {[](INTEGER_template& f) { f = ANY_VALUE; }, 2},
      {[](INTEGER_template& f) { f = ANY_OR_OMIT; }, 1},
      {[](INTEGER_template& f) {
         f = 5;
         // The flag allows omit again, so the field no longer counts: 1 where a plain 5 gives 2.
         f.set_ifpresent();
       },
       1},
  };
  for (auto& c : sizes) {
    Opt_template s;
    s.msg() = CHARSTRING("m");
    c.set(s.client_id());
    EXPECT_EQ(s.size_of(), c.size);
  }
  Opt_template diff;
  diff.set_type(VALUE_LIST, 2);
  // Member 0 has size 2 and member 1 has size 1, because only the first one guarantees client_id.
  // No single size can be given for the list.
  diff.list_item(0).client_id() = 5;
  diff.list_item(1).client_id() = OMIT_VALUE;
  EXPECT_EQ(dynamic_error([&] { diff.size_of(); }),
            "Performing sizeof() operation on a template of type @Test_Types.Opt containing a value list with different "
            "sizes.");

  Opt_template five(ANY_VALUE);
  five.client_id() = 5;
  EXPECT_EQ(log_match_text(five, Opt(OMIT_VALUE, CHARSTRING("m")), false), ".client_id := omit with 5 unmatched");
  // msg was never named, so it holds the "?" it received when five became specific.
  EXPECT_EQ(log_match_text(five, Opt(OMIT_VALUE, CHARSTRING("m")), true),
            "{ client_id := omit with 5 unmatched, msg := \"m\" with ? matched }");

  Opt_template vo;
  // Omit in the template gives an omitted field in the value. The uninitialized client_id of vu
  // gives an unbound one, so the two states stay apart.
  vo.client_id() = OMIT_VALUE;
  vo.msg() = CHARSTRING("m");
  Opt got = vo.valueof();
  EXPECT_FALSE(got.client_id().ispresent());
  Opt_template vu;
  vu.msg() = CHARSTRING("m");
  EXPECT_FALSE(vu.valueof().client_id().is_bound());

  // A list member that needs the legacy flag for its optional field.
  Opt_template member(ANY_VALUE);
  member.client_id().set_type(VALUE_LIST, 1);
  // A value list whose only member is omit; it accepts an omitted client_id only when the legacy
  // flag reaches it.
  member.client_id().list_item(0) = OMIT_VALUE;
  Opt_template outer;
  outer.set_type(VALUE_LIST, 1);
  outer.list_item(0) = member;
  EXPECT_FALSE(outer.match(Opt(OMIT_VALUE, CHARSTRING("m"))));
  // The outer list hands the flag down to its members, and from there it reaches client_id.
  EXPECT_TRUE(outer.match(Opt(OMIT_VALUE, CHARSTRING("m")), TRUE));
  Opt_template conj;
  conj.set_type(CONJUNCTION_MATCH, 1);
  conj.list_item(0) = member;
  // A conjunction does not hand the flag on, so the same member fails here even with TRUE.
  EXPECT_FALSE(conj.match(Opt(OMIT_VALUE, CHARSTRING("m")), TRUE));
}

}  // namespace
