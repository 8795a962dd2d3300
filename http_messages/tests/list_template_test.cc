// The ordered list template class on HeaderLines_template.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "HTTPmsg_Types.hh"
#include "list_test_types.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_match_text;
using testkit::log_text;

namespace {

// What set_from_config() and dynamic_error() give when nothing was raised. Tables with an error
// column put it there too, so one comparison covers rows that succeed and rows that fail.
const char* const NO_ERROR = "<no error>";
// How a template without a kind logs, both on its own and as an element inside a list.
const char* const UNINIT = "<uninitialized template>";
// Header lines in the configuration-file notation, and as they log.
#define CA "{ \"a\", \"1\" }"
#define CB "{ \"b\", \"2\" }"
#define CC "{ \"c\", \"3\" }"
// The notation pieces have to be macros: the compiler joins adjacent string literals, so "{ " CA
// ", " CB " }" becomes one literal, which a const char* variable could not do. The C names go into
// parsed input, the L names into expected log text, where the field names appear.
#define LA "{ header_name := \"a\", header_value := \"1\" }"
#define LB "{ header_name := \"b\", header_value := \"2\" }"
#define LC "{ header_name := \"c\", header_value := \"3\" }"

// Builds a template by running the configuration parser over the text. A parse error is reported
// with that text but does not stop the test: gtest's ASSERT macros need a void function, so EXPECT
// is used and whatever t holds is returned.
HeaderLines_template tmpl(const char* text) {
  HeaderLines_template t;
  EXPECT_EQ(testkit::set_from_config(t, text), NO_ERROR) << text;
  return t;
}

// A list value in the configuration-file notation; nullptr stands for an unbound list.
HeaderLines val(const char* text) {
  // Starts unbound and stays so when text is nullptr. This differs from the text "{ }", which
  // gives a bound list with no elements.
  HeaderLines v;
  if (text) {
    EXPECT_EQ(testkit::set_from_config(v, text), NO_ERROR) << text;
  }
  return v;
}

// A matcher written in C++ instead of template notation: it accepts a list by its element count
// alone. Instances are created with new and handed to a HeaderLines_template constructor; the
// tests never delete them.
struct TwoLines : Dynamic_Match_Interface<HeaderLines> {
  boolean match(const HeaderLines& v) { return v.size_of() == 2; }
};

TEST(ListTemplate, Match) {
  // Rows that share a template but differ in the value pin down both outcomes. For "{ CA, * }
  // implies ? length(2)", the value { a } satisfies the left side but has length 1, so it fails; {
  // b } does not satisfy the left side, so the right side no longer matters and it matches.
  struct Case {
    const char* t;
    // nullptr makes val() return an unbound list, which even * does not match, while "{ }" is
    // bound and matches ?.
    const char* v;
    bool matches;
  } cases[] = {
      {"? length(2)", "{ " CA ", " CB ", " CC " }", false},
      {"? length(2)", "{ " CA ", " CB " }", true},
      {"* length(2)", "{ " CA ", " CB " }", true},
      {"* length(2)", "{ " CA " }", false},
      {"*", nullptr, false},
      {"?", "{ }", true},
      {"omit", "{ }", false},
      {"{ ?, * }", "{ }", false},
      {"{ ?, * }", "{ " CA " }", true},
      {"{ ?, * }", "{ " CA ", " CB ", " CC " }", true},
      {"{ * }", "{ }", true},
      {"{ }", "{ }", true},
      {"{ " CA ", * }", "{ " CB ", " CA " }", false},
      {"{ permutation(" CA ", " CB ") }", "{ " CA ", " CB " }", true},
      {"{ permutation(" CA ", " CB ") }", "{ " CB ", " CA " }", true},
      {"{ permutation(" CA ", " CB ") }", "{ " CA ", " CA " }", false},
      {"{ permutation(" CA ", ?), " CC " }", "{ " CB ", " CA ", " CC " }", true},
      {"{ permutation(" CA ", ?), " CC " }", "{ " CC ", " CA ", " CB " }", false},
      {"{ ?, ? } length(3)", "{ " CA ", " CB " }", false},
      {"({ " CA " }, { " CB " })", "{ " CB " }", true},
      {"({ " CA " }, { " CB " })", "{ " CC " }", false},
      {"complement({ " CA " })", "{ " CA " }", false},
      {"complement({ " CA " })", "{ " CB " }", true},
      {"conjunct(? length(1..2), { " CA ", * })", "{ " CA ", " CB " }", true},
      {"conjunct(? length(1..2), { " CA ", * })", "{ " CA ", " CB ", " CC " }", false},
      {"{ " CA ", * } implies ? length(2)", "{ " CA " }", false},
      {"{ " CA ", * } implies ? length(2)", "{ " CA ", " CB " }", true},
      {"{ " CA ", * } implies ? length(2)", "{ " CB " }", true},
  };
  // A permutation covers as many consecutive values as it has members when none of them is *. With
  // { permutation(CA, ?), CC }, the value b, a, c matches because CA takes the second element and
  // ? the first. For c, a, b the permutation can still take c and a, but b is then left to face
  // CC.
  for (auto& c : cases) EXPECT_EQ(tmpl(c.t).match(val(c.v)), c.matches) << c.t << " / " << (c.v ? c.v : "unbound");

  HeaderLines hole;
  // Sizing a fresh list gives a bound list whose one element is unbound.
  hole.set_size(1);
  EXPECT_FALSE(tmpl("{ ? }").match(hole));  // an empty slot matches no element template
  // The * takes the slot as part of a run of any elements, so the unbound element does not stop
  // the match as it does with ?.
  EXPECT_TRUE(tmpl("{ * }").match(hole));
  HeaderLines_template dyn(new TwoLines);
  EXPECT_TRUE(dyn.match(val("{ " CA ", " CB " }")));
  EXPECT_FALSE(dyn.match(val("{ " CA " }")));
  HeaderLines_template copy(dyn);  // shares the matcher
  EXPECT_TRUE(copy.match(val("{ " CA ", " CB " }")));
  // The value is a bound empty list, so the template without a kind is what raises the error.
  EXPECT_EQ(dynamic_error([] { HeaderLines_template().match(HeaderLines(NULL_VALUE)); }),
            "Matching with an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLines.");
}

TEST(ListTemplate, MatchOmit) {
  struct Case {
    const char* t;
    // The expected results of match_omit() without an argument and with TRUE. The two differ for
    // lists: with TRUE the alternatives are consulted, so (omit, ?) accepts omit, and
    // complement(?) does too because ? rejects it. complement(omit) stays false both ways.
    bool plain, legacy;
  } cases[] = {
      {"*", true, true},
      {"?", false, false},
      {"omit", true, true},
      {"? ifpresent", true, true},
      {"{ * }", false, false},
      {"(omit, ?)", false, true},
      {"complement(omit)", false, false},
      {"complement(?)", false, true},
      {"omit implies ?", false, false},
      {"? implies *", true, true},
  };
  for (auto& c : cases) {
    HeaderLines_template t = tmpl(c.t);
    EXPECT_EQ(t.match_omit(), c.plain) << c.t;
    EXPECT_EQ(t.match_omit(TRUE), c.legacy) << c.t;
    // For an initialized template, presence is the opposite of matching omit, provided both calls
    // use the same mode.
    EXPECT_EQ(t.is_present(TRUE), !c.legacy) << c.t;
  }
  // A template without a kind counts as not present, and asking raises no error.
  EXPECT_FALSE(HeaderLines_template().is_present());
}

TEST(ListTemplate, SizeAndLength) {
  // Indexing creates the first element and set_size() adds a second without a kind. sizeof counts
  // both and gives 2, while lengthof leaves out the uninitialized one at the end and gives 1.
  HeaderLines_template any_and_uninit;
  any_and_uninit[0] = ANY_VALUE;
  any_and_uninit.set_size(2);
  // A value list with zero alternatives, so there is no member from which a size could be taken.
  HeaderLines_template empty_list;
  empty_list.set_type(VALUE_LIST, 0);
  struct Case {
    const char* what;
    HeaderLines_template t;
    // TRUE asks for sizeof, FALSE for lengthof. It also decides which of the two names the error
    // text carries.
    boolean is_size;
    // Either the number as decimal text or the full error message; the loop below tells them apart
    // by whether the call raised.
    const char* result;
  } cases[] = {
      {"{ ?, ? }", tmpl("{ ?, ? }"), TRUE, "2"},
      {"{ ?, *, ? } length(2)", tmpl("{ ?, *, ? } length(2)"), TRUE, "2"},
      {"{ ?, *, ? }", tmpl("{ ?, *, ? }"), TRUE,
       "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLines with no exact size."},
      {"? length(3)", tmpl("? length(3)"), FALSE, "3"},
      {"?", tmpl("?"), FALSE,
       "Performing lengthof() operation on a template of type @HTTPmsg_Types.HeaderLines with no exact length."},
      {"{ ?, ? } length(3)", tmpl("{ ?, ? } length(3)"), TRUE,
       "Performing sizeof() operation on an invalid template of type @HTTPmsg_Types.HeaderLines. The size (2) "
       "contradicts the length restriction (3)."},
      {"{ ?, uninitialized } sizeof", any_and_uninit, TRUE, "2"},
      {"{ ?, uninitialized } lengthof", any_and_uninit, FALSE, "1"},
      {"({ ? }, { * } length(1))", tmpl("({ ? }, { * } length(1))"), TRUE, "1"},
      {"{ ?, omit }", tmpl("{ ?, omit }"), TRUE,
       "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLines containing omit element."},
      {"? ifpresent", tmpl("? ifpresent"), TRUE,
       "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLines which has an ifpresent "
       "attribute."},
      {"omit", tmpl("omit"), FALSE,
       "Performing lengthof() operation on a template of type @HTTPmsg_Types.HeaderLines containing omit value."},
      {"empty value list", empty_list, TRUE,
       "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLines containing an empty list."},
      {"({ ? }, { ?, ? })", tmpl("({ ? }, { ?, ? })"), TRUE,
       "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLines containing a value list with "
       "different sizes."},
      {"complement({ ? })", tmpl("complement({ ? })"), TRUE,
       "Performing sizeof() operation on a template of type @HTTPmsg_Types.HeaderLines containing complemented "
       "list."},
      {"conjunct(?, ?)", tmpl("conjunct(?, ?)"), TRUE,
       "Performing sizeof() operation on an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLines."},
  };
  // A * leaves the size open unless a length restriction settles it: { ?, *, ? } needs at least 2
  // elements, and length(2) makes that exact. In a value list the alternatives must agree, as { ?
  // } and { * } length(1) do with 1 each.
  for (auto& c : cases) {
    // If size_of() raises, the inner comparison is never reached and got holds the message, which
    // is compared below. If it returns, the number has already been compared here, so a row
    // expecting an error fails at this point instead of passing unnoticed.
    std::string got = dynamic_error([&] { EXPECT_EQ(std::to_string(c.t.size_of(c.is_size)), c.result) << c.what; });
    if (got != NO_ERROR) {
      EXPECT_EQ(got, c.result) << c.what;
    }
  }
  EXPECT_EQ(dynamic_error([] { HeaderLines_template().size_of(TRUE); }),
            "Performing sizeof() operation on an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLines.");
}

TEST(ListTemplate, ElementAccess) {
  struct Case {
    const char* start;  // nullptr: uninitialized
    // The log after writing access to index 1. Elements that were already there are kept.
    std::string log;
  } grow[] = {
      {"*", "{ ?, ? }"},
      {"? length(5) ifpresent", "{ ?, ? }"},
      {"omit", std::string("{ ") + UNINIT + ", " + UNINIT + " }"},
      {nullptr, std::string("{ ") + UNINIT + ", " + UNINIT + " }"},
      {"{ " CA " }", std::string("{ " LA ", ") + UNINIT + " }"},
  };
  for (auto& c : grow) {
    HeaderLines_template t = c.start ? tmpl(c.start) : HeaderLines_template();
    // The result is dropped because the access itself is what changes t: the non-const operator
    // turns it into a specific list of at least 2 elements. New elements become ? when the start
    // was * or ?, and stay uninitialized otherwise. The length(5) and ifpresent of the second row
    // disappear, as they described the former kind.
    t[1];
    EXPECT_EQ(log_text(t), c.log) << (c.start ? c.start : "uninitialized");
  }
  // A value list with two alternatives. list_item() and n_elem() address the alternatives here,
  // not list elements, so 2 is the first index out of range.
  HeaderLines_template list = tmpl("({ ? }, ?)");
  const HeaderLines_template any = tmpl("?");
  HeaderLines_template two = tmpl("{ " CA ", " CB " }");
  // The same object seen as const. Indexing through two selects the operator that may grow the
  // template, while indexing through ctwo selects the one that only reads and must refuse an index
  // past the end.
  const HeaderLines_template& ctwo = two;
  EXPECT_EQ(log_text(ctwo[INTEGER(1)]), LB);
  struct Err {
    const char* what;
    // The lambdas capture by reference, so the rows work on the shared templates above, and the
    // checks after the loop can tell whether a refused call changed anything.
    std::function<void()> op;
    const char* error;
  } errors[] = {
      {"write into a value list", [&] { list[0]; },
       "Accessing an element of a non-specific template for type @HTTPmsg_Types.HeaderLines."},
      {"read from ?", [&] { any[0]; }, "Accessing an element of a non-specific template for type @HTTPmsg_Types.HeaderLines."},
      {"read past the end", [&] { ctwo[2]; },
       "Index overflow in a template of type @HTTPmsg_Types.HeaderLines: The index is 2, but the template has only 2 "
       "elements."},
      {"read negative", [&] { ctwo[-1]; },
       "Accessing an element of a template for type @HTTPmsg_Types.HeaderLines using a negative index: -1."},
      {"write negative", [&] { two[-3]; },
       "Accessing an element of a template for type @HTTPmsg_Types.HeaderLines using a negative index: -3."},
      {"write unbound INTEGER", [&] { two[INTEGER()]; },
       "Using an unbound integer value for indexing a template of type @HTTPmsg_Types.HeaderLines."},
      {"read unbound INTEGER", [&] { ctwo[INTEGER()]; },
       "Using an unbound integer value for indexing a template of type @HTTPmsg_Types.HeaderLines."},
      // index + 1 does not fit an int: refused before anything changes
      {"write at INT_MAX", [&] { two[INT_MAX]; },
       "Index overflow in a template of type @HTTPmsg_Types.HeaderLines: The index is 2147483647, but the template "
       "cannot have more than 2147483647 elements."},
      {"negative size", [&] { two.set_size(-1); },
       "Internal error: Setting a negative size for a template of type @HTTPmsg_Types.HeaderLines."},
      {"n_elem of ?", [&] { any.n_elem(); }, "Performing n_elem"},
      {"list_item of a specific value", [&] { two.list_item(0); },
       "Internal error: Accessing a list element of a non-list template of type @HTTPmsg_Types.HeaderLines."},
      {"list_item past the end", [&] { list.list_item(2); },
       "Internal error: Index overflow in a value list template of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& e : errors) EXPECT_EQ(dynamic_error(e.op), e.error) << e.what;
  // The refused calls on this template (index -3, unbound index, INT_MAX, size -1) left both
  // elements as they were built.
  EXPECT_EQ(log_text(two), "{ " LA ", " LB " }");
  EXPECT_EQ(two.n_elem(), 2);
  EXPECT_EQ(list.n_elem(), 2);
  // Shrinking drops elements from the end and keeps the first one.
  two.set_size(1);
  EXPECT_EQ(log_text(two), "{ " LA " }");

  HeaderLines_template set_type_any = tmpl("{ " CA " }");
  // A count of 1 belongs with a list kind such as VALUE_LIST, so ANY_VALUE is refused here.
  EXPECT_EQ(dynamic_error([&] { set_type_any.set_type(ANY_VALUE, 1); }),
            "Internal error: Setting an invalid type for a template of type @HTTPmsg_Types.HeaderLines.");
  EXPECT_EQ(log_text(set_type_any), UNINIT);  // cleaned up before the kind is tested
}

TEST(ListTemplate, Valueof) {
  // One element is set and a second is added without a kind. valueof() does not raise for it but
  // passes it on as an unbound element, so the resulting value has size 2 and length 1.
  HeaderLines_template t;
  t[0] = HeaderLine(CHARSTRING("a"), CHARSTRING("1"));
  t.set_size(2);
  HeaderLines v = t.valueof();
  EXPECT_EQ(log_text(v), "{ " LA ", <unbound> }");
  EXPECT_EQ(v.size_of(), 2);
  EXPECT_EQ(v.lengthof(), 1);
  EXPECT_TRUE(HeaderLines_template(NULL_VALUE).valueof() == NULL_VALUE);
  // Because of the uninitialized element this is not a complete value, even though valueof() above
  // succeeded.
  EXPECT_FALSE(t.is_value());
  EXPECT_TRUE(tmpl("{ " CA " }").is_value());
  // The ifpresent flag alone is enough to stop a fully specific list from being a value.
  EXPECT_FALSE(tmpl("{ " CA " } ifpresent").is_value());
  struct Case {
    const char* t;
    // The type named tells where the failure arose. For { ? } the list itself is specific and its
    // element raises, so the message says HeaderLine; in the other rows the list raises and says
    // HeaderLines.
    const char* error;
  } cases[] = {
      {"{ ? }", "Performing a valueof or send operation on a non-specific template of type @HTTPmsg_Types.HeaderLine."},
      {"?", "Performing a valueof or send operation on a non-specific template of type @HTTPmsg_Types.HeaderLines."},
      {"{ " CA " } ifpresent",
       "Performing a valueof or send operation on a non-specific template of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error([&] { tmpl(c.t).valueof(); }), c.error) << c.t;
}

TEST(ListTemplate, SubstrAndReplace) {
  const HeaderLines_template abc = tmpl("{ " CA ", " CB ", " CC " }");
  const HeaderLines_template x = tmpl("{ { \"x\", \"0\" } }");
  // The list is specific but its one element is not, which is enough for both functions to refuse
  // it.
  const HeaderLines_template any = tmpl("{ ? }");
  const char* LX = "{ header_name := \"x\", header_value := \"0\" }";
  // The arguments are a start index and a count: from index 1, two elements give b and c.
  EXPECT_EQ(log_text(abc.substr(1, 2)), "{ " LB ", " LC " }");
  // Index 0 and count 2 remove a and b, and x takes their place in front of c.
  EXPECT_EQ(log_text(abc.replace(0, 2, x)), std::string("{ ") + LX + ", " LC " }");
  // An index equal to the size, with a count of 0, removes nothing and appends. Passing
  // x.valueof() takes the overload for a list value instead of a template.
  EXPECT_EQ(log_text(abc.replace(3, 0, x.valueof())), std::string("{ " LA ", " LB ", " LC ", ") + LX + " }");
  struct Case {
    const char* what;
    // The rows reach both overloads of replace(). An unbound list as the fourth argument has its
    // own message, separate from the one for a template that is not specific.
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"substr", [&] { any.substr(0, 1); }, "The first argument of function substr() is a template with non-specific value."},
      {"replace", [&] { any.replace(0, 1, x); },
       "The first argument of function replace() is a template with non-specific value."},
      {"replace with a list", [&] { any.replace(0, 1, x.valueof()); },
       "The first argument of function replace() is a template with non-specific value."},
      {"replace with a template", [&] { abc.replace(0, 1, any); },
       "The fourth argument of function replace() is a template with non-specific value."},
      {"replace with an unbound list", [&] { abc.replace(0, 1, HeaderLines()); },
       "The fourth argument of replace() is an unbound value of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;
}

TEST(ListTemplate, Configuration) {
  struct Case {
    const char* start;  // nullptr: uninitialized
    // Applied on top of start. A "-" keeps the element at that position, so "{ -, CB }" over ?
    // gives ?, b. Plain list notation also sets the size: two entries over a, b, c leave two
    // elements. Indexed notation leaves unnamed elements alone and grows as needed: [3] over two
    // elements gives four, with [2] uninitialized.
    const char* text;
    const char* error;
    // The state afterwards, checked for failing rows too. The index 2147483647 is refused only
    // once ? has already become a list, so "{ }" remains. A plain "*" also drops an earlier length
    // restriction.
    std::string log;
  } cases[] = {
      {nullptr, "{ {\"a\",\"b\"}, permutation({\"c\",\"d\"},?) } length(1..5)", NO_ERROR,
       "{ { header_name := \"a\", header_value := \"b\" }, permutation({ header_name := \"c\", header_value := \"d\" }, "
       "?) } length (1 .. 5)"},
      {nullptr, "{ permutation(" CA ", " CB "), " CC " } length(3) ifpresent", NO_ERROR,
       "{ permutation(" LA ", " LB "), " LC " } length (3) ifpresent"},
      {"?", "{ -, " CB " }", NO_ERROR, "{ ?, " LB " }"},
      {"{ " CA ", " CB ", " CC " }", "{ -, " CC " }", NO_ERROR, "{ " LA ", " LC " }"},
      {"?", "{ [2] := " CC " }", NO_ERROR, std::string("{ ") + UNINIT + ", " + UNINIT + ", " LC " }"},
      {"{ " CA ", " CB " }", "{ [0] := ?, [3] := * }", NO_ERROR, std::string("{ ?, " LB ", ") + UNINIT + ", * }"},
      {nullptr, "(omit, { " CA " }) ifpresent", NO_ERROR, "(omit, { " LA " }) ifpresent"},
      {nullptr, "complement(?) length(0)", NO_ERROR, "complement(?) length (0)"},
      {nullptr, "{ ? } implies { " CA " }", NO_ERROR, "{ ? } implies { " LA " }"},
      {"? length(4)", "*", NO_ERROR, "*"},
      {nullptr, "\"s\"",
       "Type mismatch: record of template was expected for type @HTTPmsg_Types.HeaderLines instead of charstring.",
       UNINIT},
      {"?", "{ [2147483647] := ? }",
       "Index overflow in a template of type @HTTPmsg_Types.HeaderLines: The index is 2147483647, but the template "
       "cannot have more than 2147483647 elements.",
       "{ }"},
  };
  for (auto& c : cases) {
    HeaderLines_template t = c.start ? tmpl(c.start) : HeaderLines_template();
    EXPECT_EQ(testkit::set_from_config(t, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(t), c.log) << c.text;
  }
  // A permutation is taken only inside a value list.
  Module_Param* mp = testkit::parse_param("{ permutation(?) }");
  HeaderLines_template top;
  EXPECT_EQ(testkit::param_error_text(dynamic_error([&] {
              Ttcn_String_Parsing string_parsing;
              // Passes the inner permutation itself, not the list around it, so the template sees
              // it as its whole value and has to refuse it.
              top.set_param(*mp->get_elem(0));
            })),
            "Type mismatch: record of template was expected for type @HTTPmsg_Types.HeaderLines instead of "
            "permutation template.");
  // parse_param() leaves its result to the caller. It can go only after set_param() has finished
  // with the element inside it.
  delete mp;
}

TEST(ListTemplate, Log) {
  HeaderLines_template dyn(new TwoLines);
  HeaderLines_template lengthened = tmpl("? length(2..infinity) ifpresent");
  struct Case {
    // Held by value, with the temporaries building the field in place. The uninitialized row
    // depends on that, since copying such a template raises an error. The dyn row is a real copy,
    // so it shows that a copied matcher still logs as a dynamic template.
    HeaderLines_template t;
    std::string log;
  } cases[] = {
      {HeaderLines_template(NULL_VALUE), "{ }"},
      {HeaderLines_template(), UNINIT},
      {tmpl("omit"), "omit"},
      {tmpl("({ " CA " }, *)"), "({ " LA " }, *)"},
      {tmpl("complement({ }, ?)"), "complement({ }, ?)"},
      {tmpl("conjunct(? length(1), { * })"), "conjunct(? length (1), { * })"},
      {tmpl("* implies { ? }"), "* implies { ? }"},
      {dyn, "@dynamic template"},
      {lengthened, "? length (2 .. infinity) ifpresent"},
  };
  for (auto& c : cases) EXPECT_EQ(log_text(c.t), c.log);
}

TEST(ListTemplate, LogMatch) {
  // Against { CA, CB }, the first list matches and the second differs only in the value of its
  // last header. The third has three elements and starts with b.
  const HeaderLines ab = val("{ " CA ", " CB " }");
  const HeaderLines ax = val("{ " CA ", { \"b\", \"x\" } }");
  const HeaderLines bcd = val("{ " CB ", " CC ", " CC " }");
  struct Case {
    const char* t;
    const HeaderLines& v;
    // Passed as the last argument of log_match_text(). FALSE gives the compact form, which names
    // just the differing field by its path, such as [1].header_value; TRUE spells out the matching
    // fields as well.
    bool full;
    std::string text;
  } cases[] = {
      {"{ " CA ", " CB " }", ab, false, " matched"},
      {"{ " CA ", " CB " }", ax, false, "[1].header_value := \"x\" with \"2\" unmatched"},
      {"{ " CA ", " CB " }", ax, true,
       "{ { header_name := \"a\" with \"a\" matched, header_value := \"1\" with \"1\" matched }, { header_name := "
       "\"b\" with \"b\" matched, header_value := \"x\" with \"2\" unmatched } }"},
      {"{ " CA ", * }", bcd, false, "{ " LB ", " LC ", " LC " } with { " LA ", * } unmatched"},
      {"{ " CA ", * }", bcd, true, "{ " LB ", " LC ", " LC " } with { " LA ", * } unmatched"},
      {"{ " CA ", * }", ab, true,
       "{ { header_name := \"a\" with \"a\" matched, header_value := \"1\" with \"1\" matched }, " LB
       " with * matched }"},
      {"{ permutation(" CA ", " CC ") }", ab, false,
       "{ " LA ", " LB " } with { permutation(" LA ", " LC ") } unmatched"},
      // every element matches: only the runtime's report of the length restriction
      {"{ ?, ? } length(3)", ab, false, " length (3) with 2 "},
      {"{ ?, ? } length(3)", ab, true, "{ " LA " with ? matched, " LB " with ? matched } length (3) with 2 unmatched"},
  };
  // Logging goes element by element when the template is a plain list with as many entries as the
  // value has elements. Three elements against { CA, * }, or a template with a permutation, have
  // no fixed pairing, so the whole list is logged against the whole template.
  for (auto& c : cases) EXPECT_EQ(log_match_text(tmpl(c.t), c.v, c.full), c.text) << c.t << (c.full ? " full" : "");
  // Element-wise needs the value's size: an unbound list raises its sizeof error there.
  EXPECT_EQ(dynamic_error([&] { log_match_text(tmpl("{ ? }"), HeaderLines(), true); }),
            "Performing sizeof operation on an unbound value of type @HTTPmsg_Types.HeaderLines.");
  // With ? there are no elements to pair up, so the size is not needed and the unbound list is
  // simply logged as unmatched.
  EXPECT_EQ(log_match_text(tmpl("?"), HeaderLines(), false), "<unbound> with ? unmatched");
}

// The encoding of a template's base part: an empty specific value without its element count.
void push_base(Text_Buf& buf, const HeaderLines_template& empty) {
  // Encoded into a scratch buffer first so that the trailing count can be cut off and the caller
  // can push another one. The argument must have no elements, or the last byte would not be the
  // count.
  Text_Buf whole;
  empty.encode_text(whole);
  buf.push_raw(whole.get_len() - 1, whole.get_data());  // a count of 0 takes one byte
}

TEST(ListTemplate, TextTransfer) {
  // Combines a permutation, a *, a length range and the ifpresent flag, so that losing one of them
  // in transfer shows in the log.
  const HeaderLines_template perm = tmpl("{ permutation(" CA ", " CB "), * } length(2..3) ifpresent");
  HeaderLines_template got;
  testkit::transfer(perm, got);
  EXPECT_EQ(log_text(got), log_text(perm));
  const char* values[] = {"{ " CA ", " CB " }", "{ " CB ", " CA ", " CC " }", "{ " CA ", " CC " }",
                          "{ " CB ", " CA ", " CC ", " CC " }"};
  // Compares behaviour, not just text. The value b, a, c fits; a, c lacks the b the permutation
  // needs; and b, a, c, c has the right start but exceeds the upper length of 3.
  for (const char* v : values) EXPECT_EQ(got.match(val(v)), perm.match(val(v))) << v;
  // The loop would also pass if both templates rejected everything, so one match is required
  // outright.
  EXPECT_TRUE(got.match(val(values[1])));

  const char* kinds[] = {"omit", "? length(1)", "*", "({ " CA " }, ?)", "complement({ })", "{ }"};
  for (const char* k : kinds) {
    HeaderLines_template t;
    testkit::transfer(tmpl(k), t);
    EXPECT_EQ(log_text(t), log_text(tmpl(k))) << k;
  }
  struct Unsupported {
    const char* what;
    // Built in place from temporaries; the last row could not be copied, because an uninitialized
    // template refuses that.
    HeaderLines_template t;
  } unsupported[] = {
      {"conjunction", tmpl("conjunct(?, *)")},
      {"implication", tmpl("? implies *")},
      {"dynamic match", HeaderLines_template(new TwoLines)},
      {"uninitialized", HeaderLines_template()},
  };
  for (auto& u : unsupported)
    EXPECT_EQ(dynamic_error([&] { Text_Buf buf; u.t.encode_text(buf); }),
              "Text encoder: Encoding an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLines.")
        << u.what;

  // The kind comes first, one byte for a small number: kinds that cannot travel are refused.
  for (int kind : {(int)VALUE_RANGE, (int)CONJUNCTION_MATCH, (int)IMPLICATION_MATCH, (int)DYNAMIC_MATCH}) {
    Text_Buf omit_buf;
    tmpl("omit").encode_text(omit_buf);
    // Built with an explicit length, because the encoding may contain zero bytes.
    std::string bytes(omit_buf.get_data(), omit_buf.get_len());
    // Starts from a valid encoding of omit and replaces only its kind, so the kind is what
    // decode_text() has to object to.
    bytes[0] = (char)kind;
    Text_Buf buf;
    buf.push_raw((int)bytes.size(), bytes.data());
    HeaderLines_template t;
    EXPECT_EQ(dynamic_error([&] { t.decode_text(buf); }),
              "Text decoder: An unknown/unsupported selection was received for a template of type "
              "@HTTPmsg_Types.HeaderLines.")
        << kind;
    EXPECT_EQ(log_text(t), UNINIT) << kind;
  }

  // Refused counts and ranges leave the template uninitialized, safe to destroy and to assign.
  const HeaderLines_template empty(NULL_VALUE);
  // The range covers indices 0 and 1 while the list is still empty. Decoded with a count of 1,
  // only index 0 exists, so the range reaches past the end.
  HeaderLines_template with_range(NULL_VALUE);
  with_range.add_permutation(0, 1);
  struct Corrupt {
    const char* what;
    const HeaderLines_template& base;
    // Wide enough for numbers beyond a native int, which the row with thirty digits needs.
    int_val_t count;
    const char* error;
  } corrupt[] = {
      {"negative", empty, int_val_t(-1),
       "Text decoder: Negative size was received for a template of type @HTTPmsg_Types.HeaderLines."},
      {"more than the buffer holds", empty, int_val_t(1 << 30),
       "Text decoder: Invalid size was received for a template of type @HTTPmsg_Types.HeaderLines."},
      {"no native int", empty, int_val_t("123456789012345678901234567890"),
       "Text decoder: Invalid size was received for a template of type @HTTPmsg_Types.HeaderLines."},
      {"permutation past the elements", with_range, int_val_t(1),
       "Text decoder: Invalid permutation was received for a template of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& c : corrupt) {
    Text_Buf buf;
    // The order follows the encoding: the base part, then the count under test, then element data.
    push_base(buf, c.base);
    buf.push_int(c.count);
    tmpl("{ " CA " }").encode_text(buf);  // one element's worth of bytes after the count
    // Starts with content, so an uninitialized log afterwards shows that the failed decode cleared
    // the old elements as well.
    HeaderLines_template t = tmpl("{ " CA " }");
    EXPECT_EQ(dynamic_error([&] { t.decode_text(buf); }), c.error) << c.what;
    EXPECT_EQ(log_text(t), UNINIT) << c.what;
    t = tmpl("{ " CB " }");
    EXPECT_EQ(log_text(t), "{ " LB " }");
  }
}

TEST(ListTemplate, Restriction) {
  const char* const OTHER = "@Other.Type";
  struct Case {
    const char* t;  // nullptr: uninitialized
    template_res res;
    // Replaces the list's own name in the message and also relaxes the check: with a name given,
    // the value restriction accepts omit. Elements are checked with a name, which is why { omit }
    // passes TR_VALUE while a plain omit without a name does not.
    const char* type_name;
    const char* error;
  } cases[] = {
      {nullptr, TR_VALUE, nullptr, NO_ERROR},
      {"omit", TR_VALUE, nullptr, "Restriction `value' on template of type @HTTPmsg_Types.HeaderLines violated."},
      {"omit", TR_VALUE, OTHER, NO_ERROR},
      {"omit ifpresent", TR_OMIT, nullptr, NO_ERROR},
      {"?", TR_OMIT, nullptr, "Restriction `omit' on template of type @HTTPmsg_Types.HeaderLines violated."},
      {"{ " CA " }", TR_VALUE, nullptr, NO_ERROR},
      {"{ " CA " } ifpresent", TR_VALUE, nullptr,
       "Restriction `value' on template of type @HTTPmsg_Types.HeaderLines violated."},
      // each element is checked with the list's name (or the name given)
      {"{ " CA ", ? }", TR_VALUE, nullptr,
       "Restriction `value' on template of type @HTTPmsg_Types.HeaderLines violated."},
      {"{ " CA ", ? }", TR_OMIT, OTHER, "Restriction `omit' on template of type @Other.Type violated."},
      {"{ omit }", TR_VALUE, nullptr, NO_ERROR},
      {"?", TR_PRESENT, nullptr, NO_ERROR},
      {"*", TR_PRESENT, nullptr, "Restriction `present' on template of type @HTTPmsg_Types.HeaderLines violated."},
      {"{ * }", TR_PRESENT, nullptr, NO_ERROR},
      {"? length(3)", TR_PRESENT, OTHER, NO_ERROR},
  };
  // An uninitialized template passes TR_VALUE here, so this check does not show that a template
  // has been filled in.
  for (auto& c : cases) {
    HeaderLines_template t = c.t ? tmpl(c.t) : HeaderLines_template();
    EXPECT_EQ(dynamic_error([&] { t.check_restriction(c.res, c.type_name); }), c.error) << (c.t ? c.t : "uninit");
  }
  // The last argument selects the mode in which (omit, ?) matches omit, as in the MatchOmit test,
  // and a template that can match omit breaks the present restriction.
  EXPECT_EQ(dynamic_error([] { tmpl("(omit, ?)").check_restriction(TR_PRESENT, NULL, TRUE); }),
            "Restriction `present' on template of type @HTTPmsg_Types.HeaderLines violated.");
}

TEST(ListTemplate, TemplateKind) {
  struct Case {
    const char* t;
    // The two wildcard kinds ask about elements inside a list, not about the template as a whole:
    // { ? } is AnyElement but a plain ? is not, and likewise for * and AnyElementsOrNone.
    const char* kind;
    bool is;
  } cases[] = {
      {"{ " CA ", * }", "AnyElementsOrNone", true},
      {"*", "AnyElementsOrNone", false},
      {"{ " CA ", ? }", "AnyElementsOrNone", false},
      {"{ ? }", "AnyElement", true},
      {"?", "AnyElement", false},
      {"{ permutation(" CA ", " CB ") }", "permutation", true},
      {"{ " CA ", " CB " }", "permutation", false},
      {"? length(2)", "length", true},
      {"?", "length", false},
      {"omit", "omit", true},
      {"?", "omit", false},
  };
  for (auto& c : cases) EXPECT_EQ(tmpl(c.t).get_istemplate_kind(c.kind), c.is) << c.t << " " << c.kind;
}

TEST(ListTemplate, FromValuesAndCopies) {
  // A value of size 2 whose second element is unbound. It is the source for the conversions below,
  // where that element has to become an uninitialized one instead of raising an error.
  HeaderLines holes;
  holes[0] = HeaderLine(CHARSTRING("a"), CHARSTRING("1"));
  holes.set_size(2);
  HeaderLines_template from_value(holes);
  EXPECT_EQ(log_text(from_value), std::string("{ " LA ", ") + UNINIT + " }");
  HeaderLines_template copied(from_value);  // an uninitialized element is copied as one
  EXPECT_EQ(log_text(copied), log_text(from_value));
  const HeaderLines_template perm = tmpl("{ permutation(" CA ", " CB ") } length(2) ifpresent");
  HeaderLines_template assigned;
  assigned = perm;
  EXPECT_EQ(log_text(assigned), log_text(perm));
  // Assigning to itself must keep the permutation, length and flag. Clearing the target before
  // noticing that it is also the source would lose them.
  assigned = assigned;
  EXPECT_EQ(log_text(assigned), log_text(perm));
  assigned = holes;  // a value brings no restriction, range or flag
  EXPECT_EQ(log_text(assigned), log_text(from_value));
  assigned = NULL_VALUE;
  EXPECT_EQ(log_text(assigned), "{ }");

  // The three states of an optional field: unbound, omitted and holding a value. The last two
  // convert to a template; the unbound one is refused in the table below.
  OPTIONAL<HeaderLines> unbound_opt, omitted(OMIT_VALUE), present(holes);
  EXPECT_EQ(log_text(HeaderLines_template(omitted)), "omit");
  EXPECT_EQ(log_text(HeaderLines_template(present)), log_text(from_value));
  struct Case {
    const char* what;
    // In the first row the extra parentheses around HeaderLines() matter: without them the line
    // would declare a function named t and construct nothing.
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"from an unbound value", [] { HeaderLines_template t((HeaderLines())); },
       "Initialization of a template of type @HTTPmsg_Types.HeaderLines with an unbound value."},
      {"assign an unbound value", [] { HeaderLines_template t; t = HeaderLines(); },
       "Initialization of a template of type @HTTPmsg_Types.HeaderLines with an unbound value."},
      {"from an unbound optional", [&] { HeaderLines_template t(unbound_opt); },
       "Creating a template of type @HTTPmsg_Types.HeaderLines from an unbound optional field."},
      {"assign an unbound optional", [&] { HeaderLines_template t; t = unbound_opt; },
       "Assignment of an unbound optional field to a template of type @HTTPmsg_Types.HeaderLines."},
      {"copy an uninitialized template", [] { HeaderLines_template u, c(u); },
       "Copying an uninitialized/unsupported template of type @HTTPmsg_Types.HeaderLines."},
      {"single kind", [] { HeaderLines_template t(VALUE_LIST); },
       "Initialization of a template with an invalid selection."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;
}

TEST(ListTemplate, ImplicitOmitReachesEveryElement) {
  // Only msg is set in the first element, so client_id has no kind yet and set_implicit_omit()
  // turns it into omit. The second element is ? and stays as it is, since it has no unset fields
  // to fill.
  Test_Types::Opts_template t;
  t[0].msg() = CHARSTRING("m");
  t[1] = ANY_VALUE;
  t.set_implicit_omit();
  EXPECT_EQ(log_text(t), "{ { client_id := omit, msg := \"m\" }, ? }");
  // A list that is ? as a whole has no elements to visit and is left unchanged.
  Test_Types::Opts_template any(ANY_VALUE);
  any.set_implicit_omit();
  EXPECT_EQ(log_text(any), "?");
}

}  // namespace
