// The ordered list value class on HeaderLines, and a list of records with an optional field.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "HTTPmsg_Types.hh"
#include "list_test_types.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_text;


namespace {

// Checks the ordered list value class through HeaderLines by comparing log texts and runtime error
// texts with exact strings. The tests build small lists with the helpers below, apply an operation
// and then look at the result and often at the operands too, because lists share their element
// block until one owner writes. Three states must stay apart throughout: an unbound list, a bound
// list without elements, and a list whose slots are empty or hold an unwritten element. Errors
// arrive as text from dynamic_error, which yields NO_ERROR when nothing was raised, so one table
// can mix success and refusal.
const char* const NO_ERROR = "<no error>";
const char* const A = "{ header_name := \"a\", header_value := \"1\" }";
const char* const B = "{ header_name := \"b\", header_value := \"2\" }";
const char* const C = "{ header_name := \"c\", header_value := \"3\" }";

HeaderLine hl(const char* n, const char* v) { return HeaderLine(CHARSTRING(n), CHARSTRING(v)); }

HeaderLines abc() {
  HeaderLines l;
  l[0] = hl("a", "1");
  l[1] = hl("b", "2");
  l[2] = hl("c", "3");
  return l;
}

// n slots, each holding an element that was created but never written. Two such lists that do not
// share their block cannot be compared without an error, so a comparison that answers true without
// one shows a shared block.
HeaderLines unwritten(int n) {
  HeaderLines l;
  for (int i = 0; i < n; i++) l[i];
  return l;
}

// The error text is tested first, and && guarantees that the lambda has run before equal is read.
// If the comparison raises an error, equal keeps its initial false and the answer is "not shared".
bool shares(const HeaderLines& x, const HeaderLines& y) {
  bool equal = false;
  return dynamic_error([&] { equal = x == y; }) == NO_ERROR && equal;
}

// Builds the log form of a list from the logs of its elements, so join({A, B}) gives "{ A, B }"
// with the texts filled in. With no parts it would give two spaces between the braces, which
// differs from the "{ }" an empty list logs, so the tests spell that one out.
std::string join(std::initializer_list<const char*> parts) {
  std::string s = "{ ";
  bool first = true;
  for (const char* p : parts) {
    if (!first) s += ", ";
    s += p;
    first = false;
  }
  return s + " }";
}

TEST(ListValue, UnboundListErrors) {
  // The const matters for the index case: it selects the read-only operator, which reports the
  // unbound list. The non-const operator would turn the list into a bound one by creating the
  // slot.
  const HeaderLines u;
  HeaderLines w;
  const HeaderLines bound = abc();
  EXPECT_FALSE(u.is_bound());
  EXPECT_FALSE(u.is_value());
  EXPECT_EQ(log_text(u), "<unbound>");
  // The operations are stored as lambdas and run in table order by the loop at the end. The
  // self-assignment row relies on this: w is still unbound there because the assignment in the row
  // before it was refused.
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"copy", [&] { HeaderLines c(u); }, "Copying an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"assign", [&] { w = u; }, "Assigning an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"assign to itself", [&] { w = w; }, "Assigning an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"size_of", [&] { u.size_of(); }, "Performing sizeof operation on an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"lengthof", [&] { u.lengthof(); },
       "Performing lengthof operation on an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"== null", [&] { (void)(u == NULL_VALUE); },
       "The left operand of comparison is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"null ==", [&] { (void)(NULL_VALUE == u); },
       "The right operand of comparison is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"left ==", [&] { (void)(u == bound); },
       "The left operand of comparison is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"right ==", [&] { (void)(bound == u); },
       "The right operand of comparison is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"read", [&] { u[0]; }, "Accessing an element in an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"rotate", [&] { u >>= 1; }, "Performing rotation operation on an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"rotate left", [&] { u <<= INTEGER(1); },
       "Performing rotation operation on an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"concat left", [&] { u + bound; }, "Unbound operand of @HTTPmsg_Types.HeaderLines concatenation."},
      {"concat right", [&] { bound + u; }, "Unbound operand of @HTTPmsg_Types.HeaderLines concatenation."},
      {"substr", [&] { u.substr(0, 0); },
       "The first argument of substr() is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"replace", [&] { u.replace(0, 0, bound); },
       "The first argument of replace() is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"replace with", [&] { bound.replace(0, 0, u); },
       "The fourth argument of replace() is an unbound value of type @HTTPmsg_Types.HeaderLines."},
      {"encode", [&] { Text_Buf b; u.encode_text(b); },
       "Text encoder: Encoding an unbound value of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;
}

// An empty list is a complete value: it is bound, has size 0 and equals NULL_VALUE, whereas the
// unbound list of the test above raises an error for the same questions.
TEST(ListValue, EmptyList) {
  const HeaderLines e(NULL_VALUE);
  EXPECT_TRUE(e.is_bound());
  EXPECT_TRUE(e.is_value());
  EXPECT_EQ(e.size_of(), 0);
  EXPECT_EQ(e.lengthof(), 0);
  EXPECT_TRUE(e == NULL_VALUE);
  EXPECT_TRUE(NULL_VALUE == e);
  EXPECT_FALSE(abc() == NULL_VALUE);
  EXPECT_TRUE(NULL_VALUE != abc());
  EXPECT_EQ(log_text(e), "{ }");
  HeaderLines r = abc();
  // Assigning NULL_VALUE to a filled list drops its elements but leaves it bound, so the
  // comparison that follows gives an answer instead of an error.
  r = NULL_VALUE;
  EXPECT_TRUE(r == NULL_VALUE);
}

TEST(ListValue, ElementAccess) {
  HeaderLines l;
  // Writing at index 2 of an unbound list makes it bound with three slots. Slots 0 and 1 stay
  // empty, which is why the size is 3 while is_value is still false.
  l[2] = hl("c", "3");
  EXPECT_EQ(l.size_of(), 3);
  EXPECT_EQ(l.lengthof(), 3);
  EXPECT_FALSE(l.is_value());
  EXPECT_EQ(log_text(l), join({"<unbound>", "<unbound>", C}));
  // Reads go through this const reference because l[0] on the list itself would create an element
  // in the empty slot and change what the later checks see.
  const HeaderLines& r = l;
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(r[0].is_bound()); }), NO_ERROR);
  // Comparing addresses shows that an empty slot is answered with the one static unbound element,
  // not with a new object per read.
  EXPECT_EQ(&r[0], &HeaderLines::UNBOUND_ELEM);
  EXPECT_EQ(l.size_of(), 3);  // read-only access creates nothing
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"read past the end", [&] { r[3]; },
       "Index overflow in a value of type @HTTPmsg_Types.HeaderLines: The index is 3, but the value has only 3 elements."},
      {"read negative", [&] { r[-1]; }, "Accessing an element of type @HTTPmsg_Types.HeaderLines using a negative index: -1."},
      {"write negative", [&] { l[-2]; }, "Accessing an element of type @HTTPmsg_Types.HeaderLines using a negative index: -2."},
      {"write unbound INTEGER", [&] { l[INTEGER()]; },
       "Using an unbound integer value for indexing a value of type @HTTPmsg_Types.HeaderLines."},
      {"read unbound INTEGER", [&] { r[INTEGER()]; },
       "Using an unbound integer value for indexing a value of type @HTTPmsg_Types.HeaderLines."},
      // index + 1 does not fit an int: refused before anything changes
      {"write at INT_MAX", [&] { l[INT_MAX]; },
       "Index overflow in a value of type @HTTPmsg_Types.HeaderLines: The index is 2147483647, but the value cannot "
       "have more than 2147483647 elements."},
      {"write at INTEGER INT_MAX", [&] { l[INTEGER(INT_MAX)]; },
       "Index overflow in a value of type @HTTPmsg_Types.HeaderLines: The index is 2147483647, but the value cannot "
       "have more than 2147483647 elements."},
      {"negative size", [&] { l.set_size(-1); },
       "Internal error: Setting a negative size for a value of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;
  // None of the refused accesses in the table may have grown the list or filled a slot, so the log
  // is the same as before the loop.
  EXPECT_EQ(log_text(l), join({"<unbound>", "<unbound>", C}));
  EXPECT_EQ(log_text(r[INTEGER(2)]), C);
  l[INTEGER(3)] = hl("d", "4");
  EXPECT_EQ(l.size_of(), 4);
  // writing at index == size appends
  l[l.size_of()] = hl("e", "5");
  EXPECT_EQ(l.size_of(), 5);
}

// lengthof is the index of the last filled slot plus one, not a count of filled slots. With three
// elements in five slots it is 3, and with one element at index 3 after three empty slots it is 4.
// size_of counts the slots themselves.
TEST(ListValue, LengthCountsFilledSlots) {
  HeaderLines l = abc();
  l.set_size(5);
  EXPECT_EQ(l.size_of(), 5);
  EXPECT_EQ(l.lengthof(), 3);
  HeaderLines w;
  w[3];  // a slot holding an element counts, bound or not
  EXPECT_EQ(w.lengthof(), 4);
  HeaderLines s;
  s.set_size(2);
  EXPECT_EQ(s.lengthof(), 0);
  // Shrinking to zero leaves a bound empty list, not an unbound one, so it can be compared with
  // NULL_VALUE.
  l.set_size(0);
  EXPECT_TRUE(l == NULL_VALUE);
}

TEST(ListValue, CopyOnWrite) {
  HeaderLines a = abc();
  HeaderLines b;
  // After this assignment a and b may use the same block. The write to b[0] has to give b a block
  // of its own first, or a would log the new element as well.
  b = a;
  b[0] = hl("x", "0");
  EXPECT_EQ(log_text(a), join({A, B, C}));
  EXPECT_EQ(log_text(b), join({"{ header_name := \"x\", header_value := \"0\" }", B, C}));
  EXPECT_FALSE(a == b);

  // Shared until written: equal at once, without looking at the unwritten elements.
  HeaderLines u = unwritten(2);
  HeaderLines v(u);
  EXPECT_TRUE(shares(u, v));
  // Two separately built lists have to be compared element by element, and comparing unwritten
  // elements raises an error. This is the counterpart that makes a true answer from shares
  // meaningful.
  EXPECT_FALSE(shares(unwritten(2), unwritten(2)));
  // Making v private copies the unwritten element, which fails; both stay on the shared block.
  EXPECT_EQ(dynamic_error([&] { v[1]; }), "Copying an unbound value of type @HTTPmsg_Types.HeaderLine.");
  EXPECT_TRUE(shares(u, v));

  // set_size on a shared list keeps the other owner's elements.
  HeaderLines three = abc();
  HeaderLines one = three;
  one.set_size(1);
  EXPECT_EQ(log_text(three), join({A, B, C}));
  EXPECT_EQ(log_text(one), join({A}));
  HeaderLines grown = three;
  // Growing a shared list must copy the old elements into the new block and leave the added slot
  // empty, while the other owner keeps its size of 3.
  grown.set_size(4);
  EXPECT_EQ(log_text(grown), join({A, B, C, "<unbound>"}));
  EXPECT_EQ(three.size_of(), 3);

  HeaderLines self = abc();
  // Assigning a list to itself must not release the block before taking it over again, otherwise
  // the elements would be gone.
  self = self;
  EXPECT_EQ(log_text(self), join({A, B, C}));
}

// Two empty slots at the same index count as equal, but an empty slot never equals a filled one,
// whichever side it is on. Sizes have to agree too: abc() has 3 slots and holes has 4, so they
// differ although their filled elements are the same.
TEST(ListValue, Equality) {
  HeaderLines holes = abc();
  holes.set_size(4);
  HeaderLines filled = holes;
  filled[3] = hl("d", "4");
  HeaderLines other_holes = abc();
  other_holes.set_size(4);
  EXPECT_TRUE(abc() == abc());
  EXPECT_TRUE(holes == other_holes);
  EXPECT_FALSE(holes == filled);
  EXPECT_FALSE(filled == holes);
  EXPECT_FALSE(abc() == holes);
  HeaderLines changed = abc();
  changed[1] = hl("b", "9");
  EXPECT_TRUE(abc() != changed);
}

TEST(ListValue, Rotation) {
  // The counts are reduced modulo the length of 3. Right by 4 is right by 1, and since 2147483647
  // mod 3 is 1, INT_MAX also moves one place. INT_MIN is there because its negation does not fit
  // an int, so turning a left rotation into a right one by changing the sign would overflow.
  struct Case {
    const char* what;
    HeaderLines result;
    std::string log;
  } cases[] = {
      {">>= 1", abc() >>= 1, join({C, A, B})},
      {">>= 4", abc() >>= 4, join({C, A, B})},
      {">>= -1", abc() >>= -1, join({B, C, A})},
      {">>= INT_MAX", abc() >>= INT_MAX, join({C, A, B})},
      {">>= INT_MIN", abc() >>= INT_MIN, join({C, A, B})},
      {"<<= 1", abc() <<= 1, join({B, C, A})},
      {"<<= -1", abc() <<= -1, join({C, A, B})},
      {"<<= INT_MAX", abc() <<= INT_MAX, join({B, C, A})},
      // 2^31 mod 3 is 2: left by -2^31 is right by 2^31
      {"<<= INT_MIN", abc() <<= INT_MIN, join({B, C, A})},
      {">>= INTEGER 2", abc() >>= INTEGER(2), join({B, C, A})},
      {"<<= INTEGER 2", abc() <<= INTEGER(2), join({C, A, B})},
      {"<<= INTEGER -1", abc() <<= INTEGER(-1), join({C, A, B})},
  };
  for (auto& c : cases) EXPECT_EQ(log_text(c.result), c.log) << c.what;

  HeaderLines holes;
  holes[0] = hl("a", "1");
  holes[2] = hl("c", "3");
  // Empty slots travel with the rotation: { A, empty, C } moved right by one becomes { C, A, empty
  // }. The next check shows that >>= returns a new list here and leaves its operand alone, despite
  // looking like an assignment.
  EXPECT_EQ(log_text(holes >>= 1), join({C, A, "<unbound>"}));
  EXPECT_EQ(log_text(holes), join({A, "<unbound>", C}));
  // With a length of 0 there is nothing to reduce the count by, as a division by zero would be
  // undefined, so the empty list has to be handled before the modulo step.
  EXPECT_TRUE((HeaderLines(NULL_VALUE) >>= 5) == NULL_VALUE);

  // Counts of 0, 3 and -6 are multiples of the length and must hand back the same block. A real
  // copy would fail on the unwritten elements, as the rotation by 1 below does.
  const HeaderLines u3 = unwritten(3);
  EXPECT_TRUE(shares(u3 >>= 0, u3));
  EXPECT_TRUE(shares(u3 >>= 3, u3));
  EXPECT_TRUE(shares(u3 <<= -6, u3));
  EXPECT_EQ(dynamic_error([&] { u3 >>= 1; }), "Copying an unbound value of type @HTTPmsg_Types.HeaderLine.");
  EXPECT_EQ(dynamic_error([&] { abc() <<= INTEGER(); }), "Unbound integer operand of rotate left operator.");
  EXPECT_EQ(dynamic_error([&] { abc() >>= INTEGER(); }), "Unbound integer operand of rotate right operator.");
}

TEST(ListValue, Concatenation) {
  HeaderLines a;
  a[0] = hl("a", "1");
  const HeaderLines e(NULL_VALUE);
  HeaderLines ab = a;
  ab[1] = hl("b", "2");
  HeaderLines c;
  c[0] = hl("c", "3");
  EXPECT_EQ(log_text(ab + c), join({A, B, C}));
  HeaderLines holes;
  // set_size gives one empty slot and the write after it appends at index 1, so the list is {
  // empty, B }. Concatenation has to keep that gap in the middle of the result.
  holes.set_size(1);
  holes[1] = hl("b", "2");
  EXPECT_EQ(log_text(a + holes), join({A, "<unbound>", B}));
  const HeaderLines u = unwritten(1);
  // When one operand is empty the result is the other operand's block, without copying. Copying
  // the unwritten element would raise an error and make shares answer false.
  EXPECT_TRUE(shares(u + e, u));
  EXPECT_TRUE(shares(e + u, u));
}

TEST(ListValue, SubstrAndReplace) {
  const HeaderLines l = abc();
  HeaderLines bc = l.substr(1, 2);
  EXPECT_EQ(log_text(bc), join({B, C}));
  // An index equal to the length is valid as long as no elements are asked for, and the result is
  // an empty list.
  EXPECT_TRUE(l.substr(3, 0) == NULL_VALUE);
  HeaderLines x;
  x[0] = hl("x", "0");
  const char* X = "{ header_name := \"x\", header_value := \"0\" }";
  // The arguments are the start index, the number of elements removed and the list put in their
  // place. A count of 0 inserts: replace(3, 0, x) appends x, since 3 is the length.
  EXPECT_EQ(log_text(l.replace(1, 1, x)), join({A, X, C}));
  EXPECT_EQ(log_text(l.replace(0, 3, x)), join({X}));
  EXPECT_EQ(log_text(l.replace(3, 0, x)), join({A, B, C, X}));
  HeaderLines holes;
  holes.set_size(1);
  EXPECT_EQ(log_text(l.replace(1, 0, holes)), join({A, "<unbound>", B, C}));

  // replace also takes a template as its fourth argument, provided it stands for one specific
  // value. A wildcard has no elements to insert and is refused.
  HeaderLines_template specific(x);
  EXPECT_EQ(log_text(l.replace(0, 1, specific)), join({X, B, C}));
  HeaderLines_template any(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { l.replace(0, 1, any); }),
            "The fourth argument of function replace() is a template with non-specific value.");
  // The runtime's argument checks, in its own words.
  EXPECT_EQ(dynamic_error([&] { l.substr(1, 5); }),
            "The first argument of function substr(), the length of which is 3, does not have enough elements "
            "starting at index 1: 5 elements are needed, but there are only 2.");
  EXPECT_EQ(dynamic_error([&] { l.replace(4, 0, x); }),
            "The second argument (index) of function replace(), which is 4, is greater than the length of the "
            "@HTTPmsg_Types.HeaderLines value: 3.");
  // index + count past INT_MAX slips through the runtime's 32-bit check: refused all the same.
  EXPECT_EQ(dynamic_error([&] { l.substr(1, INT_MAX); }),
            "The first argument of function substr(), the length of which is 3, does not have enough elements "
            "starting at index 1: 2147483647 elements are needed, but there are only 2.");
  EXPECT_EQ(dynamic_error([&] { l.substr(3, INT_MAX); }),
            "The first argument of function substr(), the length of which is 3, does not have enough elements "
            "starting at index 3: 2147483647 elements are needed, but there is only 0.");
}

// Applies a configuration entry to the list and returns the error text, or NO_ERROR. dynamic_error
// turns a failure into text before control returns here, so the parsed parameter is deleted on
// both paths.
std::string set_with(HeaderLines& l, const char* text, Module_Param::operation_type_t op) {
  Module_Param* mp = testkit::parse_param(text);
  mp->set_operation_type(op);
  std::string err = dynamic_error([&] {
    // This object lives inside the lambda so that its destructor runs as soon as set_param ends,
    // whether it returns or throws.
    Ttcn_String_Parsing string_parsing;
    l.set_param(*mp);
  });
  delete mp;
  return testkit::param_error_text(err);
}

// Each row gives a starting list, an operation and an entry. Assignment takes the size from the
// entry, and "-" keeps what the slot held: { A } with "{ -, B }" becomes { A, B }, while an
// unbound list gets an empty slot there. Appending starts at lengthof, not at the size, so { A,
// empty, empty } receives its first new element at index 1. The refused rows expect the starting
// list to be unchanged.
TEST(ListValue, Configuration) {
  enum Start { UNBOUND, EMPTY, ONE, HOLES };
  const auto make = [](Start s) {
    HeaderLines l;
    if (s == EMPTY) l = NULL_VALUE;
    if (s == ONE) l[0] = hl("a", "1");
    if (s == HOLES) {
      l[0] = hl("a", "1");
      l.set_size(3);
    }
    return l;
  };
  const Module_Param::operation_type_t SET = Module_Param::OT_ASSIGN, ADD = Module_Param::OT_CONCAT;
  struct Case {
    Start start;
    Module_Param::operation_type_t op;
    const char* text;
    const char* error;
    std::string log;
    int length;  // lengthof afterwards: an empty slot and an unbound element log alike
  } cases[] = {
      {ONE, SET, "{ }", NO_ERROR, "{ }", 0},
      {UNBOUND, SET, "{ -, { \"b\", \"2\" } }", NO_ERROR, join({"<unbound>", B}), 2},
      {ONE, SET, "{ -, { \"b\", \"2\" } }", NO_ERROR, join({A, B}), 2},
      {HOLES, SET, "{ { \"c\", \"3\" } }", NO_ERROR, join({C}), 1},
      // an element that the entry leaves unbound empties its slot again
      {UNBOUND, SET, "{ { -, - }, { \"b\", \"2\" }, { -, - } }", NO_ERROR, join({"<unbound>", B, "<unbound>"}), 2},
      {EMPTY, SET, "{ [4] := { \"c\", \"3\" } }", NO_ERROR, join({"<unbound>", "<unbound>", "<unbound>", "<unbound>", C}), 5},
      {ONE, SET, "{ [1] := { \"b\", \"2\" }, [0] := { header_value := \"9\" } }", NO_ERROR,
       join({"{ header_name := \"a\", header_value := \"9\" }", B}), 2},
      {UNBOUND, ADD, "{ { \"a\", \"1\" } }", NO_ERROR, join({A}), 1},
      // appended from the first empty slot after the last element
      {HOLES, ADD, "{ { \"b\", \"2\" }, -, { \"c\", \"3\" } }", NO_ERROR, join({A, B, "<unbound>", C}), 4},
      // here an element left unbound keeps its slot
      {ONE, ADD, "{ { -, - } }", NO_ERROR, join({A, "<unbound>"}), 2},
      {ONE, ADD, "{ [0] := { \"b\", \"2\" } }", "Cannot concatenate an indexed value list", join({A}), 1},
      {ONE, SET, "\"s\"",
       "Type mismatch: record of value was expected for type @HTTPmsg_Types.HeaderLines instead of charstring.",
       join({A}), 1},
      {ONE, ADD, "?", "Type mismatch: record of value was expected for type @HTTPmsg_Types.HeaderLines instead of ?.",
       join({A}), 1},
      {ONE, SET, "{ [2147483647] := { \"b\", \"2\" } }",
       "Index overflow in a value of type @HTTPmsg_Types.HeaderLines: The index is 2147483647, but the value cannot "
       "have more than 2147483647 elements.",
       join({A}), 1},
      {ONE, SET, "{ { \"b\", \"2\", \"3\" } }",
       "record value of type @HTTPmsg_Types.HeaderLine has 2 fields but list value has 3 fields", join({A}), 1},
  };
  for (auto& c : cases) {
    // A fresh list per row keeps the rows independent of each other and of their order.
    HeaderLines l = make(c.start);
    EXPECT_EQ(set_with(l, c.text, c.op), c.error) << c.text;
    EXPECT_EQ(log_text(l), c.log) << c.text;
    EXPECT_EQ(l.lengthof(), c.length) << c.text;
  }
}

TEST(ListValue, TextTransfer) {
  HeaderLines a = abc(), b;
  testkit::transfer(a, b);
  EXPECT_TRUE(a == b);
  HeaderLines e(NULL_VALUE), f = abc();
  // The target already holds three elements, so this shows that decoding a count of 0 replaces the
  // old content.
  testkit::transfer(e, f);
  EXPECT_TRUE(f == NULL_VALUE);

  // Encoding does not skip an empty slot. It is encoded as an unbound element, and the error
  // therefore names the element's charstring field, not the list.
  HeaderLines holes = abc();
  holes.set_size(4);
  EXPECT_EQ(dynamic_error([&] { Text_Buf buf; holes.encode_text(buf); }),
            "Text encoder: Encoding an unbound charstring value.");

  // A refused count leaves the list unbound, safe to destroy and to assign.
  struct Case {
    const char* what;
    int_val_t count;
    const char* error;
  } cases[] = {
      {"negative", int_val_t(-1), "Text decoder: Negative size was received for a value of type @HTTPmsg_Types.HeaderLines."},
      {"more than the buffer holds", int_val_t(1000000),
       "Text decoder: Invalid size was received for a value of type @HTTPmsg_Types.HeaderLines."},
      {"no native int", int_val_t("123456789012345678901234567890"),
       "Text decoder: Invalid size was received for a value of type @HTTPmsg_Types.HeaderLines."},
  };
  for (auto& c : cases) {
    HeaderLines l = abc();
    // The buffer holds a count and nothing after it. The count must be checked before slots are
    // created for it, and the last one is too large for a native int altogether.
    Text_Buf buf;
    buf.push_int(c.count);
    EXPECT_EQ(dynamic_error([&] { l.decode_text(buf); }), c.error) << c.what;
    EXPECT_FALSE(l.is_bound()) << c.what;
    l = abc();
    EXPECT_EQ(l.size_of(), 3);
  }
  // A truncated element: the slots decoded so far stay, the rest are empty.
  Text_Buf buf;
  // Two elements are announced but one follows, so decoding fails in the second. The list already
  // has its two slots by then.
  buf.push_int(2);
  hl("a", "1").encode_text(buf);
  HeaderLines cut;
  EXPECT_NE(dynamic_error([&] { cut.decode_text(buf); }), NO_ERROR);
  EXPECT_EQ(cut.size_of(), 2);
}

TEST(ListValue, ImplicitOmitReachesEveryElement) {
  Test_Types::Opts l;
  // Writing msg leaves client_id unbound in elements 0 and 2, and slot 1 is never touched.
  // Implicit omit fills in the two optional fields but does not create an element in the empty
  // slot.
  l[0].msg() = CHARSTRING("m");
  l[2].msg() = CHARSTRING("n");
  l.set_implicit_omit();
  EXPECT_EQ(log_text(l), "{ { client_id := omit, msg := \"m\" }, <unbound>, { client_id := omit, msg := \"n\" } }");
  Test_Types::Opts u;
  // There are no elements to visit in an unbound list, and the call must not make it bound.
  u.set_implicit_omit();
  EXPECT_FALSE(u.is_bound());
}

}  // namespace
