// The unordered list value class on the checker's three lists: equality regardless of order, the
// texts with each type's name, configuration and transfer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "set_cases.hh"

using namespace Prometheus_Checker;
using set_cases::Elements;
using set_cases::expand;
using set_cases::Lists;
using set_cases::NO_ERROR;
using testkit::dynamic_error;
using testkit::log_text;

namespace {

// Holds no state between tests, only static builders. Since L is a template parameter, the tests
// have to reach them as TestFixture::list and TestFixture::x.
template <class L>
class SetValue : public testing::Test {
 protected:
  using E = Elements<L>;
  // A list of the elements numbered in `items`; -1 leaves the slot empty.
  static L list(std::initializer_list<int> items) {
    // Starting from NULL_VALUE gives a bound, empty list even when `items` is empty; a
    // default-constructed L would be unbound.
    L l(NULL_VALUE);
    l.set_size((int)items.size());
    int i = 0;
    for (int item : items) {
      // A skipped slot still counts, because set_size has already made room for it: {0, -1} gives
      // two slots, the second unbound.
      if (item >= 0) l[i] = E::elem(item);
      i++;
    }
    return l;
  }
  static std::string x(const char* text) { return expand<L>(text); }
};
TYPED_TEST_SUITE(SetValue, Lists);

// Equality needs a one-to-one pairing of slots, not just the same set of elements: {0, 0, 1} and
// {0, 1, 1} have equal sizes and each element occurs in the other list, yet they differ because
// the counts do.
TYPED_TEST(SetValue, EqualityIgnoresOrder) {
  using L = TypeParam;
  const int EMPTY = -1;
  struct Case {
    // An initializer_list only refers to its backing array. These arrays live as long as `cases`
    // because the braces initialize it directly; copying rows into a longer-lived container would
    // leave them dangling.
    std::initializer_list<int> left, right;
    bool equal;
  } cases[] = {
      {{0, 1}, {1, 0}, true},
      {{0, 1, 2}, {2, 0, 1}, true},
      {{0, 0, 1}, {0, 1, 1}, false},
      {{0, 0, 1}, {1, 0, 0}, true},
      {{0}, {0, 0}, false},
      {{EMPTY}, {EMPTY}, true},
      {{EMPTY}, {0}, false},
      {{0, EMPTY}, {EMPTY, 0}, true},
      {{0, EMPTY}, {0}, false},  // slots count, empty ones included
      {{0, 1}, {0, 2}, false},
      {{}, {}, true},
  };
  for (auto& c : cases) {
    const L l = TestFixture::list(c.left), r = TestFixture::list(c.right);
    EXPECT_EQ((bool)(l == r), c.equal) << log_text(l) << " == " << log_text(r);
    // Swapping the operands covers the mirrored pair of each row, so the table need not list both
    // directions.
    EXPECT_EQ((bool)(r == l), c.equal) << log_text(r) << " == " << log_text(l);
    EXPECT_EQ((bool)(l != r), !c.equal) << log_text(l) << " != " << log_text(r);
  }
  // NULL_VALUE equals a list of size zero only; two empty slots are still two slots.
  EXPECT_FALSE(TestFixture::list({EMPTY, EMPTY}) == NULL_VALUE);
  EXPECT_TRUE(TestFixture::list({}) == NULL_VALUE);
  EXPECT_TRUE(NULL_VALUE != TestFixture::list({0}));

  // Copies share their block: equal without looking at elements that could not be compared.
  L unwritten;
  // Indexing through a non-const list creates the element without a value, whereas the EMPTY slots
  // above are never indexed at all.
  unwritten[0];
  unwritten[1];
  const L copy(unwritten);
  // This is the control for the next check: the two elements do raise an error when compared, so
  // an error-free list comparison shows that no element was looked at.
  EXPECT_NE(dynamic_error([&] { (void)(unwritten[0] == unwritten[1]); }), NO_ERROR);
  EXPECT_EQ(dynamic_error([&] { EXPECT_TRUE(copy == unwritten); }), NO_ERROR);
}

TYPED_TEST(SetValue, Texts) {
  using L = TypeParam;
  const std::string name = L::type_name();
  const L u;
  // Non-const on purpose: indexing `w` picks the writing operator, indexing `bound` the reading
  // one. Only the latter can report an index past the end, since writing there extends the list.
  L w;
  const L bound = TestFixture::list({0, 1});
  EXPECT_EQ(log_text(u), "<unbound>");
  struct Case {
    const char* what;
    // std::function lets lambdas of different types share one array. They capture by reference, so
    // a row must not outlive the lists above.
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"copy", [&] { L c(u); }, "Copying an unbound value of type %T."},
      {"assign", [&] { w = u; }, "Assigning an unbound value of type %T."},
      {"left ==", [&] { (void)(u == bound); }, "The left operand of comparison is an unbound value of type %T."},
      {"right ==", [&] { (void)(bound == u); }, "The right operand of comparison is an unbound value of type %T."},
      {"== null", [&] { (void)(u == NULL_VALUE); }, "The left operand of comparison is an unbound value of type %T."},
      {"null ==", [&] { (void)(NULL_VALUE == u); }, "The right operand of comparison is an unbound value of type %T."},
      {"read unbound", [&] { u[0]; }, "Accessing an element in an unbound value of type %T."},
      {"read negative", [&] { bound[-1]; }, "Accessing an element of type %T using a negative index: -1."},
      {"write negative", [&] { w[-2]; }, "Accessing an element of type %T using a negative index: -2."},
      {"read past the end", [&] { bound[2]; },
       "Index overflow in a value of type %T: The index is 2, but the value has only 2 elements."},
      {"unbound index", [&] { bound[INTEGER()]; }, "Using an unbound integer value for indexing a value of type %T."},
      {"rotate", [&] { u <<= 1; }, "Performing rotation operation on an unbound value of type %T."},
      {"rotate left count", [&] { bound <<= INTEGER(); }, "Unbound integer operand of rotate left operator."},
      {"rotate right count", [&] { bound >>= INTEGER(); }, "Unbound integer operand of rotate right operator."},
      {"concat", [&] { bound + u; }, "Unbound operand of %T concatenation."},
      {"substr", [&] { u.substr(0, 0); }, "The first argument of substr() is an unbound value of type %T."},
      {"replace", [&] { u.replace(0, 0, bound); }, "The first argument of replace() is an unbound value of type %T."},
      {"replace with", [&] { bound.replace(0, 0, u); }, "The fourth argument of replace() is an unbound value of type %T."},
      {"replace with a template", [&] { bound.replace(0, 0, typename L::template_type(ANY_VALUE)); },
       "The fourth argument of function replace() is a template with non-specific value."},
      {"negative size", [&] { w.set_size(-1); }, "Internal error: Setting a negative size for a value of type %T."},
      {"sizeof", [&] { u.size_of(); }, "Performing sizeof operation on an unbound value of type %T."},
      {"lengthof", [&] { u.lengthof(); }, "Performing lengthof operation on an unbound value of type %T."},
      {"encode", [&] { Text_Buf b; u.encode_text(b); }, "Text encoder: Encoding an unbound value of type %T."},
      {"decode", [&] { Text_Buf b; b.push_int(-1); w.decode_text(b); },
       "Text decoder: Negative size was received for a value of type %T."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), TestFixture::x(c.error)) << c.what;
  // From index 1 of two elements only 2 - 1 = 1 is left, while 2 are asked for. The text names no
  // type, so it is compared without expansion.
  EXPECT_EQ(dynamic_error([&] { bound.substr(1, 2); }),
            "The first argument of function substr(), the length of which is 2, does not have enough elements "
            "starting at index 1: 2 elements are needed, but there is only 1.");
  EXPECT_EQ(dynamic_error([&] { bound.replace(3, 0, bound); }),
            TestFixture::x("The second argument (index) of function replace(), which is 3, is greater than the length "
                           "of the %T value: 2."));
}

// The ordered list's operations keep the slots in their order; equality alone ignores it.
TYPED_TEST(SetValue, SlotsKeepTheirOrder) {
  using L = TypeParam;
  const L abc = TestFixture::list({0, 1, 2});
  EXPECT_EQ(log_text(abc), TestFixture::x("{ %a, %b, %c }"));
  // Rotating right by one moves the last element to the front. The result is a new list; `abc` is
  // const and stays usable for the checks below.
  EXPECT_EQ(log_text(abc >>= 1), TestFixture::x("{ %c, %a, %b }"));
  EXPECT_EQ(log_text(abc.substr(1, 2) + abc.substr(0, 1)), TestFixture::x("{ %b, %c, %a }"));
  EXPECT_EQ(log_text(abc.replace(1, 1, TestFixture::list({-1}))), TestFixture::x("{ %a, <unbound>, %c }"));
  L copy = abc;
  copy[0] = Elements<L>::elem(1);  // written: no longer shares the block
  EXPECT_EQ(log_text(abc), TestFixture::x("{ %a, %b, %c }"));
  EXPECT_EQ(log_text(copy), TestFixture::x("{ %b, %b, %c }"));
  // Growing from 3 to 5 adds two unbound slots at the end. size_of counts them, while lengthof
  // stops after the last bound element and so stays at 3.
  copy.set_size(5);
  EXPECT_EQ(copy.size_of(), 5);
  EXPECT_EQ(copy.lengthof(), 3);
  // The cast selects the reading operator, which returns the shared UNBOUND_ELEM for an empty
  // slot; the non-const one would create an element there.
  EXPECT_EQ(&((const L&)copy)[4], &L::UNBOUND_ELEM);
  EXPECT_STREQ(abc.get_descriptor()->name, L::type_name());
  EXPECT_STREQ(abc.get_descriptor()->oftype_descr->name, Elements<L>::elem(0).get_descriptor()->name);
}

TYPED_TEST(SetValue, Configuration) {
  using L = TypeParam;
  struct Case {
    const char* text;
    Module_Param::operation_type_t op;
    const char* error;
    const char* log;
  } cases[] = {
      {"{ %A, -, %C }", Module_Param::OT_ASSIGN, NO_ERROR, "{ %a, <unbound>, %c }"},
      {"{ }", Module_Param::OT_ASSIGN, NO_ERROR, "{ }"},
      {"{ [2] := %C }", Module_Param::OT_ASSIGN, NO_ERROR, "{ %b, <unbound>, %c }"},
      {"{ %A }", Module_Param::OT_CONCAT, NO_ERROR, "{ %b, %a }"},
      {"{ [0] := %A }", Module_Param::OT_CONCAT, "Cannot concatenate an indexed value list", "{ %b }"},
      {"superset(%A)", Module_Param::OT_ASSIGN,
       "Type mismatch: set of value was expected for type %T instead of superset template.", "{ %b }"},
      {"\"s\"", Module_Param::OT_CONCAT, "Type mismatch: set of value was expected for type %T instead of charstring.",
       "{ %b }"},
  };
  for (auto& c : cases) {
    // Every row starts from { %b }, so the log shows what survives: the indexed assignment to [2]
    // keeps slot 0 and leaves slot 1 unbound, and the rejected rows leave the list as it was.
    L l = TestFixture::list({1});
    const std::string text = TestFixture::x(c.text);
    Module_Param* mp = testkit::parse_param(text.c_str());
    mp->set_operation_type(c.op);
    const std::string err = dynamic_error([&] {
      // Scoped to the lambda, so it is destroyed on the error path as well, before the next row is
      // parsed.
      Ttcn_String_Parsing string_parsing;
      l.set_param(*mp);
    });
    // The parsed parameter belongs to this loop. dynamic_error hands the error back as text, so
    // the delete is reached for failing rows too.
    delete mp;
    EXPECT_EQ(testkit::param_error_text(err), TestFixture::x(c.error)) << text;
    EXPECT_EQ(log_text(l), TestFixture::x(c.log)) << text;
  }
}

TYPED_TEST(SetValue, TextTransfer) {
  using L = TypeParam;
  const L l = TestFixture::list({2, 0, 1});
  Text_Buf sent, expected;
  l.encode_text(sent);
  // The expected bytes are the element count followed by each element in slot order.
  expected.push_int(3);
  for (int i : {2, 0, 1}) Elements<L>::elem(i).encode_text(expected);
  EXPECT_EQ(std::string(sent.get_data(), sent.get_len()), std::string(expected.get_data(), expected.get_len()));
  L back;
  back.decode_text(sent);
  // Texts are compared because == would also accept the elements in another order.
  EXPECT_EQ(log_text(back), log_text(l));  // the order travels too
  // The target starts with one element, so the check proves that decoding an empty list clears old
  // content.
  L from_empty = TestFixture::list({0});
  testkit::transfer(L(NULL_VALUE), from_empty);
  EXPECT_TRUE(from_empty == NULL_VALUE);
  // A bound list is not enough for encoding; one empty slot makes it fail.
  EXPECT_NE(dynamic_error([] { Text_Buf b; TestFixture::list({0, -1}).encode_text(b); }), NO_ERROR);
}

}  // namespace
