// The unordered list template class on the checker's three lists: matching regardless of order,
// superset and subset, sizes, logging, configuration, transfer and the texts with each type's name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "set_cases.hh"

using namespace Prometheus_Checker;
using set_cases::Elements;
using set_cases::expand;
using set_cases::Lists;
using set_cases::NO_ERROR;
using testkit::dynamic_error;
using testkit::log_match_text;
using testkit::log_text;

namespace {

// Fixture shared by the typed tests. Its helpers turn texts with placeholders into templates,
// values and expected messages for the list type under test, so that one table of cases serves
// every list.
template <class L>
class SetTemplate : public testing::Test {
 protected:
  using T = typename L::template_type;
  // A template in configuration notation, which has no empty superset or subset: those by hand.
  static T tmpl(const char* text) {
    const bool superset = !strcmp(text, "superset()");
    // A nonzero strcmp means the text is not "subset()" either, so it goes through the
    // configuration parser. What falls through is one of the two empty forms, built with a count
    // of 0 items.
    if (!superset && strcmp(text, "subset()")) return set_cases::from_config<L, T>(text);
    T t;
    t.set_type(superset ? SUPERSET_MATCH : SUBSET_MATCH, 0);
    return t;
  }
  // A list value in configuration notation; nullptr stands for an unbound list.
  static L val(const char* text) { return text ? set_cases::from_config<L>(text) : L(); }
  static std::string x(const char* text) { return expand<L>(text); }
};
// Each typed test is instantiated once per list in Lists. Expected texts must therefore use the
// placeholders, since a literal element or type name would hold for just one of them.
TYPED_TEST_SUITE(SetTemplate, Lists);

// Matcher for a dynamic template that looks only at the number of elements, so the contents of the
// list play no part in the result.
struct TwoElements : Dynamic_Match_Interface<PrometheusMetrics> {
  boolean match(const PrometheusMetrics& v) { return v.size_of() == 2; }
};

// Matching pairs items with elements one to one. For superset(%A, %A) against { %A, %B }, the
// first item takes the only %A and the second is left without a partner, so the match fails. A
// subset turns this round: with subset(%A) and { %A, %A } it is the second value element that has
// no item. A length restriction is checked in addition to the pairing.
TYPED_TEST(SetTemplate, Match) {
  struct Case {
    const char* t;
    const char* v;
    bool matches;
  } cases[] = {
      {"{ %A, %B }", "{ %B, %A }", true},
      {"{ %A, %A }", "{ %A, %B }", false},
      {"{ %A, * }", "{ %B, %C, %A }", true},
      {"{ %A, * }", "{ %B }", false},
      {"{ ?, ? }", "{ %A }", false},
      {"{ }", "{ }", true},
      // every superset item needs a value element of its own
      {"superset(%A, %A)", "{ %A, %B }", false},
      {"superset(%A, %A)", "{ %A, %B, %A }", true},
      {"superset(%A, %B)", "{ %B, %C, %A }", true},
      {"superset(%A, ?)", "{ %A }", false},
      {"superset(%A)", "{ %B, %C }", false},
      {"superset()", "{ }", true},
      {"superset()", "{ %A }", true},
      {"superset(%A) length(1)", "{ %A, %B }", false},
      {"superset(%A) length(1..2)", "{ %A, %B }", true},
      // every value element needs an item of its own
      {"subset(%A, %B)", "{ %B }", true},
      {"subset(%A, %B)", "{ }", true},
      {"subset(%A)", "{ %A, %A }", false},
      {"subset(%A, %A)", "{ %A, %A }", true},
      {"subset(%A, %B)", "{ %A, %C }", false},
      {"subset(?, ?) length(2)", "{ %A }", false},
      {"subset(?, ?) length(1)", "{ %C }", true},
      {"? length(2)", "{ %A, %B }", true},
      {"* length(1)", "{ %A, %B }", false},
      {"omit", "{ }", false},
      {"({ %A }, superset(%B))", "{ %C, %B }", true},
      {"({ %A }, superset(%B))", "{ %C }", false},
      {"complement(subset(%A))", "{ %B }", true},
      {"complement(subset(%A))", "{ }", false},
      {"conjunct(superset(%A), subset(%A, %B))", "{ %B, %A }", true},
      {"conjunct(superset(%A), subset(%A, %B))", "{ %C, %A }", false},
      {"superset(%A) implies ? length(1)", "{ %A, %B }", false},
      {"superset(%A) implies ? length(1)", "{ %B, %C }", true},
      // an unbound list matches nothing, without an error
      {"?", nullptr, false},
      {"*", nullptr, false},
      {"superset()", nullptr, false},
      {"subset(?)", nullptr, false},
  };
  for (auto& c : cases) {
    const std::string what = TestFixture::x(c.t) + " / " + (c.v ? TestFixture::x(c.v) : "unbound");
    // The expectation sits inside the error capture. If match() raised an error, the inner
    // comparison would never be reached, and the outer comparison with NO_ERROR reports it; a
    // wrong result is thereby told apart from an error.
    EXPECT_EQ(dynamic_error([&] { EXPECT_EQ(TestFixture::tmpl(c.t).match(TestFixture::val(c.v)), c.matches) << what; }),
              NO_ERROR)
        << what;
  }
  // A bound list of one element that is itself unbound. The item ? needs a bound element and
  // refuses it, while * also covers elements without a value.
  TypeParam hole;
  hole.set_size(1);
  EXPECT_FALSE(TestFixture::tmpl("{ ? }").match(hole));
  EXPECT_TRUE(TestFixture::tmpl("{ * }").match(hole));
}

// Built by hand as the lead's callers build them: set_type, then set_item for each item.
TYPED_TEST(SetTemplate, SupersetBuiltItemByItem) {
  using L = TypeParam;
  // Elements are numbered from 0, so elem(1) is logged as %b and elem(2) as %c.
  typename TestFixture::T t;
  t.set_type(SUPERSET_MATCH, 2);
  t.set_item(0) = Elements<L>::elem(1);
  t.set_item(1) = ANY_VALUE;
  t.set_single_length(3);
  EXPECT_EQ(log_text(t), TestFixture::x("superset(%b, ?) length (3)"));
  EXPECT_TRUE(t.match(TestFixture::val("{ %C, %A, %B }")));
  // The length of 3 is right and ? can take any element, but nothing equals %B. In the next case
  // both items find partners, and only the length restriction refuses the two elements.
  EXPECT_FALSE(t.match(TestFixture::val("{ %C, %A, %C }")));
  EXPECT_FALSE(t.match(TestFixture::val("{ %A, %B }")));
  // The copy constructor and the assignment are exercised separately; both must carry over the
  // items together with the length restriction.
  typename TestFixture::T copy(t), assigned;
  assigned = t;
  EXPECT_EQ(log_text(copy), log_text(t));
  EXPECT_EQ(log_text(assigned), log_text(t));
  // Two items give a minimum size of 2 with no maximum, and the single length of 3 narrows that to
  // exactly 3.
  EXPECT_EQ(t.size_of(TRUE), 3);
  // Changing the type of a template in use discards its old items and its length restriction. The
  // log shows no length, and lists of zero and one element match, which length (3) would have
  // refused.
  t.set_type(SUBSET_MATCH, 1);
  t.set_item(0) = Elements<L>::elem(2);
  EXPECT_EQ(log_text(t), TestFixture::x("subset(%c)"));
  EXPECT_TRUE(t.match(TestFixture::val("{ }")));
  EXPECT_TRUE(t.match(TestFixture::val("{ %C }")));
  EXPECT_FALSE(t.match(TestFixture::val("{ %C, %C }")));
}

// The size is found by combining the limits set by the items with the length restriction. For
// subset(?, ?) the items allow 0 to 2 elements: length(2..5) leaves only 2, which is the answer,
// length(1..5) leaves 1 or 2, so there is no exact size, and length(3) leaves nothing, which is
// reported as a contradiction. A superset has a minimum from its items and no maximum.
TYPED_TEST(SetTemplate, SizeAndLength) {
  // A superset whose last item is uninitialized, and an empty conjunction.
  typename TestFixture::T last_uninit;
  // Item 1 is deliberately never set. The count of items is 2, but the last initialized one is at
  // index 0, which is why sizeof and lengthof differ on this template.
  last_uninit.set_type(SUPERSET_MATCH, 2);
  last_uninit.set_item(0) = ANY_VALUE;
  last_uninit.set_single_length(1);
  typename TestFixture::T conj;
  conj.set_type(CONJUNCTION_MATCH, 0);
  struct Case {
    const char* t;  // the template in configuration notation, or a name of one of the above
    boolean is_size;
    // Either the size in decimal or the text of the expected error, with placeholders.
    const char* result;
  } cases[] = {
      {"subset(?, ?)", TRUE,
       "Performing sizeof() operation on a template of type %T with no exact size."},
      {"subset(?, ?) length(1)", TRUE, "1"},
      {"subset(?, ?) length(3)", TRUE,
       "Performing sizeof() operation on an invalid template of type %T. The maximum size (2) contradicts the length "
       "restriction (3)."},
      {"subset(?, ?) length(2..5)", TRUE, "2"},
      {"subset(?, ?) length(1..5)", TRUE,
       "Performing sizeof() operation on a template of type %T with no exact size."},
      {"subset(?, ?) length(3..5)", FALSE,
       "Performing lengthof() operation on an invalid template of type %T. Maximum size (2) contradicts the length "
       "restriction (3..5)."},
      {"subset()", TRUE, "0"},
      {"subset(?, *) length(4)", TRUE, "4"},
      {"subset(?, omit)", TRUE,
       "Performing sizeof() operation on a template of type %T containing omit element."},
      {"superset(?, ?)", TRUE,
       "Performing sizeof() operation on a template of type %T with no exact size."},
      {"superset(?, ?) length(3)", TRUE, "3"},
      {"superset(?, ?) length(1)", TRUE,
       "Performing sizeof() operation on an invalid template of type %T. The minimum size (2) contradicts the length "
       "restriction (1)."},
      // the uninitialized last item counts for sizeof, not for lengthof
      {"last_uninit", TRUE,
       "Performing sizeof() operation on an invalid template of type %T. The minimum size (2) contradicts the length "
       "restriction (1)."},
      {"last_uninit", FALSE, "1"},
      {"superset(?) ifpresent", TRUE,
       "Performing sizeof() operation on a template of type %T which has an ifpresent attribute."},
      {"{ ?, *, ? } length(3)", TRUE, "3"},
      {"({ ? }, subset(?, ?) length(1))", TRUE, "1"},
      {"conj", TRUE,
       "Performing sizeof() operation on an uninitialized/unsupported template of type %T."},
  };
  for (auto& c : cases) {
    const std::string what = std::string(c.t) + (c.is_size ? " sizeof" : " lengthof");
    // A row may end in a number or in an error. The number is compared inside the capture; when an
    // error is raised, that comparison is skipped and the captured text is compared below. A row
    // that expects a number but raises an error fails there, because the texts differ.
    std::string got = dynamic_error([&] {
      const typename TestFixture::T* named =
          !strcmp(c.t, "last_uninit") ? &last_uninit : !strcmp(c.t, "conj") ? &conj : nullptr;
      const typename TestFixture::T parsed = named ? typename TestFixture::T() : TestFixture::tmpl(c.t);
      // Binding a reference avoids a copy of the named template. Copying last_uninit would itself
      // raise an error, because the element template refuses to copy an uninitialized item.
      const typename TestFixture::T& t = named ? *named : parsed;
      EXPECT_EQ(std::to_string(t.size_of(c.is_size)), c.result) << what;
    });
    if (got != NO_ERROR) {
      EXPECT_EQ(got, TestFixture::x(c.result)) << what;
    }
  }
}

TYPED_TEST(SetTemplate, Log) {
  using L = TypeParam;
  // Built by hand to set the minimum and maximum length through separate calls; the log must join
  // them into one range, 2 .. 3.
  typename TestFixture::T superset_of_two;
  superset_of_two.set_type(SUPERSET_MATCH, 2);
  superset_of_two.set_item(0) = Elements<L>::elem(0);
  superset_of_two.set_item(1) = Elements<L>::elem(1);
  superset_of_two.set_min_length(2);
  superset_of_two.set_max_length(3);
  struct Case {
    // Held by value and initialized directly from the expression in each row. For the last row
    // this matters: a temporary is constructed in place, whereas copying an uninitialized template
    // raises an error.
    typename TestFixture::T t;
    const char* log;
  } cases[] = {
      {superset_of_two, "superset(%a, %b) length (2 .. 3)"},
      {TestFixture::tmpl("subset(%A) ifpresent"), "subset(%a) ifpresent"},
      {TestFixture::tmpl("superset()"), "superset()"},
      {TestFixture::tmpl("{ %A, ? }"), "{ %a, ? }"},
      {typename TestFixture::T(NULL_VALUE), "{ }"},
      {TestFixture::tmpl("(superset(%A), *) length(1..infinity)"), "(superset(%a), *) length (1 .. infinity)"},
      {TestFixture::tmpl("complement(subset(?))"), "complement(subset(?))"},
      {TestFixture::tmpl("conjunct(?, { * })"), "conjunct(?, { * })"},
      {TestFixture::tmpl("superset(%A) implies { }"), "superset(%a) implies { }"},
      {TestFixture::tmpl("omit"), "omit"},
      {typename TestFixture::T(), "<uninitialized template>"},
  };
  for (auto& c : cases) EXPECT_EQ(log_text(c.t), TestFixture::x(c.log));
}

// The compact form reduces a successful match to " matched", while the full form prints value and
// template as well. For a superset, subset or ? that fails at the top level the two forms agree. A
// specific list that fails gives only the hint in compact form. In the last case * may stand for
// no element, so the two other items make the hint say "at least 2".
TYPED_TEST(SetTemplate, LogMatch) {
  struct Case {
    const char* t;
    const char* v;
    const char* compact;
    const char* full;
  } cases[] = {
      {"{ %A, %B }", "{ %B, %A }", " matched", "{ %b, %a } with { %a, %b } matched"},
      {"superset(%A)", "{ %B, %A }", " matched", "{ %b, %a } with superset(%a) matched"},
      {"superset(%A)", "{ %B }", "{ %b } with superset(%a) unmatched", "{ %b } with superset(%a) unmatched"},
      {"subset(%A) length(0)", "{ }", " matched", "{ } with subset(%a) length (0) matched"},
      {"? length(1)", "{ %A, %B }", "{ %a, %b } with ? length (1) unmatched", "{ %a, %b } with ? length (1) unmatched"},
      // a specific value that does not match: the runtime's hints follow
      {"{ %A, ? }", "{ %C }", " Too few elements in value are present: 2 was expected instead of 1",
       "{ %c } with { %a, ? } unmatched Too few elements in value are present: 2 was expected instead of 1"},
      {"{ %A, %B, * }", "{ %C }", " Too few value elements are present in value: at least 2 was expected instead of 1",
       "{ %c } with { %a, %b, * } unmatched Too few value elements are present in value: at least 2 was expected "
       "instead of 1"},
  };
  for (auto& c : cases) {
    const auto t = TestFixture::tmpl(c.t);
    const auto v = TestFixture::val(c.v);
    EXPECT_EQ(log_match_text(t, v, false), TestFixture::x(c.compact)) << c.t;
    EXPECT_EQ(log_match_text(t, v, true), TestFixture::x(c.full)) << c.t;
  }
}

// Each case sets a template that already has the content of start, because the earlier content can
// affect the result. An indexed entry keeps the other items of a specific list: { %A } followed by
// [1] := %B gives { %a, %b }. From a superset nothing is kept, so index 0 stays uninitialized. A
// refused string leaves the earlier ? in place.
TYPED_TEST(SetTemplate, Configuration) {
  struct Case {
    const char* start;  // nullptr: uninitialized
    const char* text;
    const char* error;
    const char* log;
  } cases[] = {
      {nullptr, "superset(%A, ?, %C)", NO_ERROR, "superset(%a, ?, %c)"},
      {"?", "subset(*) length(0..1) ifpresent", NO_ERROR, "subset(*) length (0 .. 1) ifpresent"},
      {"superset(%A)", "{ %B, - }", NO_ERROR, "{ %b, <uninitialized template> }"},
      {"superset(%A)", "{ [1] := %B }", NO_ERROR, "{ <uninitialized template>, %b }"},
      {"{ %A }", "{ [1] := %B }", NO_ERROR, "{ %a, %b }"},
      {nullptr, "({ %A }, superset(%B), subset(?))", NO_ERROR, "({ %a }, superset(%b), subset(?))"},
      {nullptr, "superset(%A) implies subset(%B)", NO_ERROR, "superset(%a) implies subset(%b)"},
      {nullptr, "conjunct(superset(%A), ? length(2))", NO_ERROR, "conjunct(superset(%a), ? length (2))"},
      // no permutation: in a value list it reaches the element, at the top the list refuses it
      {nullptr, "{ permutation(%A, %B) }", "Type mismatch: record template was expected for type %E instead of permutation template.",
       "{ <uninitialized template> }"},
      {"?", "\"s\"", "Type mismatch: set of template was expected for type %T instead of charstring.", "?"},
  };
  for (auto& c : cases) {
    typename TestFixture::T t = c.start ? TestFixture::tmpl(c.start) : typename TestFixture::T();
    const std::string text = TestFixture::x(c.text);
    // The return value is the error text, or NO_ERROR on success. The log is checked in both
    // cases, so a row also fixes what a failed setting leaves behind.
    EXPECT_EQ(testkit::set_from_config(t, text.c_str()), TestFixture::x(c.error)) << text;
    EXPECT_EQ(log_text(t), TestFixture::x(c.log)) << text;
  }
  // The parameter's superset of three templates: three items, nothing beyond.
  typename TestFixture::T three = TestFixture::tmpl("superset(%A, %B, ?)");
  // Index 2 is the last of three items, and index 3 is the first one refused.
  EXPECT_EQ(dynamic_error([&] { three.set_item(2); }), NO_ERROR);
  EXPECT_EQ(dynamic_error([&] { three.set_item(3); }),
            TestFixture::x("Internal error: Index overflow in a set template of type %T."));
  // The parser returns a list whose only element is the permutation. Handing that element straight
  // to set_param makes the list template itself receive a permutation, which a text with braces
  // around it would pass on to the element type.
  Module_Param* mp = testkit::parse_param(TestFixture::x("{ permutation(%A) }").c_str());
  typename TestFixture::T top;
  EXPECT_EQ(testkit::param_error_text(dynamic_error([&] {
              // The scoped object marks the parameter as coming from a string for the duration of
              // the call, and its destructor ends this even when set_param throws.
              Ttcn_String_Parsing string_parsing;
              top.set_param(*mp->get_elem(0));
            })),
            TestFixture::x("Type mismatch: set of template was expected for type %T instead of permutation template."));
  // The outer parameter owns the element used above, so it is released only after the call, and
  // only once.
  delete mp;
}

// The encoding of a template's base part (kind, ifpresent flag, length restriction): an empty
// specific value or superset encoded, without its count.
template <class T>
void push_base(Text_Buf& buf, const T& empty) {
  // The argument must be empty: its count of 0 is then the last byte written, and dropping one
  // byte leaves exactly the base part. With items present, the dropped byte would belong to the
  // last item and the count would remain.
  Text_Buf whole;
  empty.encode_text(whole);
  buf.push_raw(whole.get_len() - 1, whole.get_data());  // a count of 0 takes one byte
}

// Covers three things in turn: templates that survive a transfer, the exact bytes of a superset,
// and what the encoder and decoder refuse.
TYPED_TEST(SetTemplate, TextTransfer) {
  using L = TypeParam;
  using T = typename TestFixture::T;
  const char* kinds[] = {"superset(%A, %B) length(1..3) ifpresent", "subset(%A, *)", "{ %A, ? } length(2)", "omit", "*",
                         "({ %A }, superset(%B))", "complement(subset(?))", "{ }"};
  const char* values[] = {"{ }", "{ %A }", "{ %B, %A }", "{ %A, %C }", "{ %C, %B, %A }"};
  for (const char* k : kinds) {
    const T sent = TestFixture::tmpl(k);
    T got;
    testkit::transfer(sent, got);
    // Equal logs show that the structure arrived. Matching both templates against lists of zero to
    // three elements then shows that the received one also behaves like the one sent.
    EXPECT_EQ(log_text(got), log_text(sent)) << k;
    for (const char* v : values)
      EXPECT_EQ(got.match(TestFixture::val(v)), sent.match(TestFixture::val(v))) << k << " / " << v;
  }

  // A superset: the base part, the number of items, then each item; no permutation ranges.
  T superset, empty_superset;
  superset.set_type(SUPERSET_MATCH, 2);
  superset.set_item(0) = Elements<L>::elem(0);
  superset.set_item(1) = ANY_VALUE;
  superset.set_min_length(1);
  empty_superset.set_type(SUPERSET_MATCH, 0);
  // The empty superset needs the same length restriction as the full one, since the restriction is
  // part of the base bytes that are borrowed from it.
  empty_superset.set_min_length(1);
  Text_Buf sent, expected;
  superset.encode_text(sent);
  push_base(expected, empty_superset);
  expected.push_int(2);
  typename L::element_type::template_type(Elements<L>::elem(0)).encode_text(expected);
  typename L::element_type::template_type(ANY_VALUE).encode_text(expected);
  // The strings are built with explicit lengths, because encoded data may contain zero bytes at
  // which a plain C string would end.
  EXPECT_EQ(std::string(sent.get_data(), sent.get_len()), std::string(expected.get_data(), expected.get_len()));

  T conj, impl, uninit_item;
  conj.set_type(CONJUNCTION_MATCH, 1);
  conj.list_item(0) = ANY_VALUE;
  impl = TestFixture::tmpl("? implies *");
  // The list itself is a valid subset with one item that was never set. Encoding therefore fails
  // in the item, and the message names the element type and not the list type.
  uninit_item.set_type(SUBSET_MATCH, 1);
  struct Unsupported {
    const char* what;
    // A reference, so that templates which refuse to be copied can be listed. The temporary T() in
    // the third row is bound during aggregate initialization and lives as long as the array.
    const T& t;
    const char* error;
  } unsupported[] = {
      {"conjunction", conj, "Text encoder: Encoding an uninitialized/unsupported template of type %T."},
      {"implication", impl, "Text encoder: Encoding an uninitialized/unsupported template of type %T."},
      {"uninitialized", T(), "Text encoder: Encoding an uninitialized/unsupported template of type %T."},
      {"uninitialized item", uninit_item, "Text encoder: Encoding an uninitialized/unsupported template of type %E."},
  };
  for (auto& u : unsupported)
    EXPECT_EQ(dynamic_error([&] { Text_Buf buf; u.t.encode_text(buf); }), TestFixture::x(u.error)) << u.what;

  for (int kind : {(int)VALUE_RANGE, (int)CONJUNCTION_MATCH, (int)IMPLICATION_MATCH, (int)DYNAMIC_MATCH}) {
    Text_Buf omit_buf;
    // An encoded omit provides a well-formed base part. Its first byte is the selection, so
    // overwriting that byte presents the decoder with a kind it does not support while the rest
    // stays valid. This relies on each kind used here fitting into one byte.
    T(OMIT_VALUE).encode_text(omit_buf);
    std::string bytes(omit_buf.get_data(), omit_buf.get_len());
    bytes[0] = (char)kind;
    Text_Buf buf;
    buf.push_raw((int)bytes.size(), bytes.data());
    T t;
    EXPECT_EQ(dynamic_error([&] { t.decode_text(buf); }),
              TestFixture::x("Text decoder: An unknown/unsupported selection was received for a template of type %T."))
        << kind;
    // The decoder must not leave the refused selection behind in the template.
    EXPECT_EQ(log_text(t), "<uninitialized template>");
  }
  // Refused counts leave the template uninitialized, safe to destroy and to assign.
  for (const T& base : {T(NULL_VALUE), empty_superset}) {
    // One count is negative; the other, 1073741824, is positive but has no items behind it, as the
    // buffer ends right after the count. The decoder has a separate message for each. Both are
    // tried on a specific value and on a superset.
    for (int count : {-1, 1 << 30}) {
      Text_Buf buf;
      push_base(buf, base);
      buf.push_int(count);
      // The template starts with an item of its own, so the checks below also show that a failed
      // decode drops the old content and that a later assignment works normally.
      T t = TestFixture::tmpl("{ %A }");
      EXPECT_EQ(dynamic_error([&] { t.decode_text(buf); }),
                TestFixture::x(count < 0 ? "Text decoder: Negative size was received for a template of type %T."
                                         : "Text decoder: Invalid size was received for a template of type %T."));
      EXPECT_EQ(t.get_selection(), UNINITIALIZED_TEMPLATE);
      t = TestFixture::tmpl("subset(%B)");
      EXPECT_EQ(log_text(t), TestFixture::x("subset(%b)"));
    }
  }
}

// Each row runs one refused operation and compares the complete message, including whether the
// list type or the element type is named. The templates are shared by the rows, so an operation
// that is refused must not alter them.
TYPED_TEST(SetTemplate, Texts) {
  using T = typename TestFixture::T;
  // Constness chooses the overload of the index operator. Reading index 1 of this one-item
  // template through the const overload is an error, whereas the writable overload is the one used
  // to add items.
  const T specific = TestFixture::tmpl("{ %A }");
  T writable = TestFixture::tmpl("{ %A }");
  T superset = TestFixture::tmpl("superset(%A, %B)");
  const T csuperset = TestFixture::tmpl("superset(%A)");
  T list = TestFixture::tmpl("({ %A }, ?)");
  T uninit_item;
  uninit_item.set_type(SUPERSET_MATCH, 1);
  // Left unbound on purpose: neither a value nor omit has been assigned to it, so no template can
  // be made from it.
  OPTIONAL<TypeParam> unbound_opt;
  struct Case {
    const char* what;
    // Stored as a callable so that the operation runs only inside the error capture, not while the
    // table is being built.
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"set_item of a specific value", [&] { writable.set_item(0); },
       "Internal error: Accessing a set element of a non-set template of type %T."},
      {"set_item past the items", [&] { superset.set_item(2); }, "Internal error: Index overflow in a set template of type %T."},
      {"set_item negative", [&] { superset.set_item(-1); }, "Internal error: Index overflow in a set template of type %T."},
      {"write into a superset", [&] { superset[0]; }, "Accessing an element of a non-specific template for type %T."},
      {"read from a superset", [&] { csuperset[0]; }, "Accessing an element of a non-specific template for type %T."},
      {"read past the end", [&] { specific[1]; },
       "Index overflow in a template of type %T: The index is 1, but the template has only 1 elements."},
      {"read negative", [&] { specific[-1]; }, "Accessing an element of a template for type %T using a negative index: -1."},
      {"unbound index", [&] { writable[INTEGER()]; }, "Using an unbound integer value for indexing a template of type %T."},
      {"negative size", [&] { writable.set_size(-1); }, "Internal error: Setting a negative size for a template of type %T."},
      {"n_elem of a superset", [&] { superset.n_elem(); }, "Performing n_elem"},
      {"set_type", [&] { T t; t.set_type(ANY_VALUE, 1); }, "Internal error: Setting an invalid type for a template of type %T."},
      {"list_item", [&] { superset.list_item(0); },
       "Internal error: Accessing a list element of a non-list template of type %T."},
      {"list_item past the end", [&] { list.list_item(2); },
       "Internal error: Index overflow in a value list template of type %T."},
      {"from an unbound value", [] { T t((TypeParam())); }, "Initialization of a template of type %T with an unbound value."},
      {"from an unbound optional", [&] { T t(unbound_opt); }, "Creating a template of type %T from an unbound optional field."},
      {"assign an unbound optional", [&] { T t; t = unbound_opt; },
       "Assignment of an unbound optional field to a template of type %T."},
      {"copy", [] { T u, c(u); }, "Copying an uninitialized/unsupported template of type %T."},
      // the items are copied by the element template, which refuses an uninitialized one
      {"copy an uninitialized item", [&] { T c(uninit_item); }, "Copying an uninitialized/unsupported template of type %E."},
      {"match", [] { T().match(TypeParam(NULL_VALUE)); }, "Matching with an uninitialized/unsupported template of type %T."},
      {"valueof", [&] { superset.valueof(); }, "Performing a valueof or send operation on a non-specific template of type %T."},
      {"substr", [&] { superset.substr(0, 1); }, "The first argument of function substr() is a template with non-specific value."},
      {"replace", [&] { superset.replace(0, 1, specific); },
       "The first argument of function replace() is a template with non-specific value."},
      {"replace with", [&] { specific.replace(0, 1, superset); },
       "The fourth argument of function replace() is a template with non-specific value."},
      {"restriction", [&] { superset.check_restriction(TR_VALUE); }, "Restriction `value' on template of type %T violated."},
      {"restriction with a name", [&] { superset.check_restriction(TR_OMIT, "@Outer.T"); },
       "Restriction `omit' on template of type @Outer.T violated."},
      {"restriction of an element", [&] { TestFixture::tmpl("{ ? }").check_restriction(TR_VALUE); },
       "Restriction `value' on template of type %T violated."},
      {"present", [&] { superset.check_restriction(TR_PRESENT); }, NO_ERROR},
  };
  // Expected texts are expanded for the current list. NO_ERROR holds no placeholder and passes
  // through unchanged, which lets the TR_PRESENT row share this loop.
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), TestFixture::x(c.error)) << c.what;
  EXPECT_EQ(log_text(superset), TestFixture::x("superset(%a, %b)"));  // refused accesses changed nothing
  EXPECT_EQ(specific.n_elem(), 1);
  // For a value list n_elem counts the alternatives, { %A } and ?, not the elements inside them.
  EXPECT_EQ(list.n_elem(), 2);
  EXPECT_TRUE(specific.is_value());
  EXPECT_TRUE(specific.valueof() == TestFixture::val("{ %A }"));
  EXPECT_FALSE(superset.is_value());
  // A superset does not match omit, and that is what makes it count as present although it is not
  // a specific value.
  EXPECT_FALSE(superset.match_omit());
  EXPECT_TRUE(superset.is_present());
}

// The AnyElement and AnyElementsOrNone kinds are recognized only among the items of a specific
// list: { %A, ? } has the first, while superset(%A, ?) does not, even though it contains ?. The
// length kind depends on the restriction alone, so a superset can have it too.
TYPED_TEST(SetTemplate, TemplateKind) {
  struct Case {
    const char* t;
    const char* kind;
    bool is;
  } cases[] = {
      {"{ %A, ? }", "AnyElement", true},
      {"superset(%A, ?)", "AnyElement", false},
      {"{ %A, * }", "AnyElementsOrNone", true},
      {"subset(*)", "AnyElementsOrNone", false},
      {"{ %A, %B }", "permutation", false},
      {"superset(%A)", "permutation", false},
      {"? length(2)", "permutation", false},
      {"superset(%A) length(2)", "length", true},
      {"{ %A }", "length", false},
      {"omit", "omit", true},
      {"superset(%A)", "omit", false},
  };
  for (auto& c : cases)
    EXPECT_EQ(TestFixture::tmpl(c.t).get_istemplate_kind(c.kind), c.is) << TestFixture::x(c.t) << " " << c.kind;
}

TEST(SetTemplate, DynamicMatchAndHints) {
  // The test creates the matcher but does not delete it; from here on it is reached only through
  // the templates.
  PrometheusMetrics_template dyn(new TwoElements);
  PrometheusMetrics_template shared(dyn);
  EXPECT_EQ(log_text(shared), "@dynamic template");
  PrometheusMetrics two(NULL_VALUE);
  two[0] = Elements<PrometheusMetrics>::elem(0);
  two[1] = Elements<PrometheusMetrics>::elem(1);
  EXPECT_TRUE(shared.match(two));
  // Shrinking the same list to one element makes the matcher refuse it, this time through the
  // original template and not through its copy.
  two.set_size(1);
  EXPECT_FALSE(dyn.match(two));

  // The runtime's hints name the elements through this list's callbacks.
  const PrometheusMetricKeys_template t = set_cases::from_config<PrometheusMetricKeys, PrometheusMetricKeys_template>(
      "{ %A, %B }");
  const PrometheusMetricKeys v = set_cases::from_config<PrometheusMetricKeys>("{ %B, %C }");
  // Value element 0 (m1) pairs with template element 1, which leaves value element 1 (m2) and
  // template element 0 (m0). The prefix [1 <-> 0] gives these in the order value, template. Only
  // name is reported because mtype is COUNTER on both sides.
  EXPECT_EQ(log_match_text(t, v, false), "[1 <-> 0].name := \"m2\" with \"m0\" unmatched");
  EXPECT_EQ(log_match_text(t, v, true),
            "{ { name := \"m1\", mtype := COUNTER (0) }, { name := \"m2\", mtype := COUNTER (0) } } with { { name := "
            "\"m0\", mtype := COUNTER (0) }, { name := \"m1\", mtype := COUNTER (0) } } unmatched Some hints to find "
            "the reason of mismatch: { value elements that have no pairs in the template: { name := \"m2\", mtype := "
            "COUNTER (0) } at index 1, template elements that have no pairs in the value: { name := \"m0\", mtype := "
            "COUNTER (0) } at index 0, matching value <-> template index pairs: { 0 <-> 1 }, matching unmatched value "
            "<-> template index pairs: { 1 <-> 0:{ { name := \"m2\" with \"m0\" unmatched, mtype := COUNTER (0) with "
            "COUNTER (0) matched } } } }");
}

}  // namespace
