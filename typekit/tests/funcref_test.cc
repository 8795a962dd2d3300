// Function reference types: the value's three states, apply, comparison, logging, text transfer
// through the function registry, start, and the template's kinds, texts and logs.
#include <gtest/gtest.h>

#include <string>

#include "testkit/Runtime.hh"
#include "typekit/FunctionRef.hh"
#include "typekit/Module.hh"
#include "typekit/Record.hh"

using testkit::dynamic_error;
using testkit::log_text;

namespace FuncRef_Unit {

// Exercises function reference types from single values up to fields of a record: state, calls,
// comparison, logging, transfer and template matching. The functions below are registered with a
// module object, and logging, text transfer and start all look them up there, so those tests
// depend on the registration having run. Most checks are tables of cases whose operation runs
// inside a helper that returns the error text, or a fixed text when nothing was raised. The type
// name given here appears in the type's error messages, while logs show the module and name under
// which a function was registered.
TYPEKIT_FUNCTION_REF(void_fn, "@HSS_Tests.void_fn", void())
TYPEKIT_FUNCTION_REF(sum_fn, "@FuncRef_Unit.sum_fn", INTEGER(const INTEGER&, const CHARSTRING&))

// References as record fields, as a set of callbacks travels.
#define Ops_FIELDS(F) F(0, create_cb) F(1, unitdata_cb) F(2, raw)
TYPEKIT_RECORD(Ops, "@FuncRef_Unit.Ops", Ops_FIELDS, void_fn, sum_fn, BOOLEAN)
TYPEKIT_NAME_DESCRIPTOR(Ops_descr_, "@FuncRef_Unit.Ops");

// Counters and records at namespace scope outlive a single test, so a test compares a difference
// or clears the record before it relies on them.
static int calls_one, calls_two;
static COMPONENT started_on;
static INTEGER started_a;
static CHARSTRING started_b;

static void f_one() { calls_one++; }
static void f_two() { calls_two++; }
static void f_stray() {}  // never registered
// The two functions share a signature but give different results for the inputs used: with 2 and
// "abc" the sum is 5 and the product 6, which shows which one a reference called.
static INTEGER f_sum(const INTEGER& a, const CHARSTRING& b) { return a + b.lengthof(); }
static INTEGER f_product(const INTEGER& a, const CHARSTRING& b) { return a * b.lengthof(); }

// Start wrappers that record what they were handed instead of sending a start request.
static void start_f_one(const COMPONENT& c) { started_on = c; }
// A start wrapper takes the component first and then the parameters of the function it stands for,
// in the same order. It does not run the function itself.
static void start_f_sum(const COMPONENT& c, const INTEGER& a, const CHARSTRING& b) {
  started_on = c;
  started_a = a;
  started_b = b;
}

// Declared ahead because the module object takes its address, while its body in turn needs the
// module object.
static void pre_init_module();
static const unsigned char module_checksum[16] = {0x46, 0x52};
TTCN_Module module_object("FuncRef_Unit", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
static void pre_init_module() {
  // The arguments are the name used in logs and in transferred text, the address, and the start
  // wrapper. The casts store unlike signatures as one pointer type, so a pointer must be cast back
  // to its real signature before it is called; a wrapper whose parameters do not fit its function
  // would not be noticed by the compiler.
  module_object.add_function("f_one", (genericfunc_t)&f_one, (genericfunc_t)&start_f_one);
  // NULL in place of a wrapper means that the function can be called and transferred but not
  // started; the start test relies on this for f_two.
  module_object.add_function("f_two", (genericfunc_t)&f_two, NULL);
  module_object.add_function("f_sum", (genericfunc_t)&f_sum, (genericfunc_t)&start_f_sum);
  module_object.add_function("f_product", (genericfunc_t)&f_product, NULL);
}

}  // namespace FuncRef_Unit

namespace {

using namespace FuncRef_Unit;

// The null reference is a bound value of its own, distinct from an unbound one. Its pointer type
// belongs to void_fn; sum_fn has its own null function.
const void_fn::function_pointer kNull = void_fn::null_function();

TEST(FunctionRefValue, ThreeStates) {
  struct Case {
    const char* what;
    void_fn v;
    bool bound;
    const char* log;
    const char* invoke_error;
  } cases[] = {
      {"unbound", void_fn(), false, "<unbound>", "Call of unbound function."},
      {"null", void_fn(kNull), true, "null", "null reference cannot be invoked."},
      {"function", void_fn(f_one), true, "refers(FuncRef_Unit.f_one)", "<no error>"},
  };
  // Taken by reference because copying a case would copy its value, and copying an unbound value
  // is an error.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ((bool)c.v.is_bound(), c.bound);
    EXPECT_EQ((bool)c.v.is_value(), c.bound);
    EXPECT_EQ(log_text(c.v), c.log);
    // The counter keeps growing across tests, so only the difference shows whether this call
    // reached the function.
    const int before = calls_one;
    EXPECT_EQ(dynamic_error([&] { c.v.invoke(); }), c.invoke_error);
    // The bound flag is tested first because comparing an unbound value raises an error. One call
    // is expected for the function and none for the unbound and null cases, whose invoke fails
    // before reaching f_one.
    EXPECT_EQ(calls_one - before, c.bound && c.v != kNull ? 1 : 0);
  }
  // clean_up takes a bound value back to the unbound state rather than to null.
  void_fn v(f_one);
  v.clean_up();
  EXPECT_FALSE(v.is_bound());
}

TEST(FunctionRefValue, ApplyWithParametersAndResult) {
  sum_fn s(f_sum);
  EXPECT_EQ(s.invoke(INTEGER(2), CHARSTRING("abc")), 5);
  // Assigning a plain function repoints the same object, so the next call multiplies, 2 * 3 = 6,
  // and the log shows the new name.
  s = f_product;
  EXPECT_EQ(s.invoke(INTEGER(2), CHARSTRING("abc")), 6);
  EXPECT_EQ(log_text(s), "refers(FuncRef_Unit.f_product)");
  EXPECT_EQ(dynamic_error([] { sum_fn().invoke(INTEGER(1), CHARSTRING("")); }), "Call of unbound function.");
}

TEST(FunctionRefValue, CopyAndAssignment) {
  const void_fn unbound;
  // Copy construction names the type in its error, whereas assignment from an unbound value,
  // checked further down, gives a text without it.
  EXPECT_EQ(dynamic_error([&] { void_fn c(unbound); }), "Copying an unbound @HSS_Tests.void_fn value.");
  const sum_fn unbound_sum;
  EXPECT_EQ(dynamic_error([&] { sum_fn c(unbound_sum); }), "Copying an unbound @FuncRef_Unit.sum_fn value.");
  EXPECT_EQ(dynamic_error([&] {
              void_fn c(f_one);
              c = unbound;
            }),
            "Assignment of an unbound value.");
  void_fn a(f_one), b;
  b = a;
  EXPECT_TRUE(b == f_one);
  // Assigning null replaces f_one and leaves the value bound; it can then be copied and logged
  // like a function.
  b = kNull;
  EXPECT_TRUE(b.is_bound());
  EXPECT_EQ(log_text(void_fn(b)), "null");
  const void_fn& same = b;
  b = same;  // self-assignment of a bound value
  EXPECT_EQ(log_text(b), "null");
}

TEST(FunctionRefValue, Comparison) {
  const void_fn u, n(kNull), n2(kNull), one(f_one), one2(f_one), two(f_two);
  struct Case {
    const char* what;
    // Each comparison is kept as a callable so that it runs inside the error check and not while
    // the table is being built.
    std::function<bool()> op;
    const char* error;
    bool result;
  } cases[] = {
      {"null == null", [&] { return n == n2; }, "<no error>", true},
      {"f == same f", [&] { return one == one2; }, "<no error>", true},
      {"f == other f", [&] { return one == two; }, "<no error>", false},
      {"f == null", [&] { return one == n; }, "<no error>", false},
      {"f != other f", [&] { return one != two; }, "<no error>", true},
      {"value == function", [&] { return one == f_one; }, "<no error>", true},
      {"value != function", [&] { return one != f_two; }, "<no error>", true},
      {"function == value", [&] { return f_two == two; }, "<no error>", true},
      {"function != value", [&] { return f_two != one; }, "<no error>", true},
      {"null value == null function", [&] { return n == kNull; }, "<no error>", true},
      {"unbound == function", [&] { return u == f_one; }, "Unbound left operand of @HSS_Tests.void_fn comparison.",
       false},
      {"unbound == value", [&] { return u == one; }, "Unbound left operand of @HSS_Tests.void_fn comparison.", false},
      {"value == unbound", [&] { return one == u; }, "Unbound right operand of @HSS_Tests.void_fn comparison.", false},
      {"function == unbound", [&] { return f_one == u; }, "Unbound right operand of @HSS_Tests.void_fn comparison.",
       false},
      {"unbound != value", [&] { return u != one; }, "Unbound left operand of @HSS_Tests.void_fn comparison.", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stays false when the comparison raises an error, which is why the rows with an error text
    // expect false, the one with != included.
    bool got = false;
    EXPECT_EQ(dynamic_error([&] { got = c.op(); }), c.error);
    EXPECT_EQ(got, c.result);
  }
}

// Reads back what `from` wrote; the result refers to the function registered under the same names.
template <class T>
T through_buffer(const T& from) {
  // Starts out unbound, so whatever the result refers to must have come from the buffer.
  T to;
  testkit::transfer(from, to);
  return to;
}

TEST(FunctionRefValue, TextTransfer) {
  // The decoded reference equals the function again because the names are resolved in the same
  // process that registered them.
  EXPECT_TRUE(through_buffer(void_fn(f_two)) == f_two);
  EXPECT_TRUE(through_buffer(void_fn(kNull)) == kNull);
  // The decoded reference is called as well as compared: 1 plus the length of "xy" gives 3.
  EXPECT_EQ(through_buffer(sum_fn(f_sum)).invoke(INTEGER(1), CHARSTRING("xy")), 3);
  // The buffer holds the registered names, not the address.
  Text_Buf buf;
  void_fn(f_one).encode_text(buf);
  const std::string bytes(buf.get_data(), buf.get_len());
  EXPECT_NE(bytes.find("FuncRef_Unit"), std::string::npos);
  EXPECT_NE(bytes.find("f_one"), std::string::npos);
  // Errors are the runtime's.
  EXPECT_EQ(dynamic_error([] {
              Text_Buf b;
              void_fn().encode_text(b);
            }),
            "Text encoder: Encoding an unbound function reference.");
  char address[32];
  // The address differs from run to run, so the expected texts are put together here. The same
  // string serves both the encoder's error and the log, which show an unregistered function by its
  // address for want of a name.
  snprintf(address, sizeof address, "%p", (void*)&f_stray);
  EXPECT_EQ(dynamic_error([] {
              Text_Buf b;
              void_fn(f_stray).encode_text(b);
            }),
            std::string("Text encoder: Encoding function reference ") + address +
                ", which does not point to a valid function.");
  EXPECT_EQ(log_text(void_fn(f_stray)), std::string("<invalid function reference: ") + address + ">");
}

TEST(FunctionRefValue, DecodeUnknownNames) {
  // encode_text writes the module and the function name as two strings; names that this process
  // does not have are the runtime's errors, and the value stays unbound.
  struct Case {
    const char* module;
    const char* function;
    const char* error;
  } cases[] = {
      {"No_Such_Module", "f_two",
       "Text decoder: Module No_Such_Module does not exist when trying to decode a function reference."},
      {"FuncRef_Unit", "f_none", "Text decoder: Reference to non-existent function FuncRef_Unit.f_none was received."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.function);
    Text_Buf bad;
    // Module first, then function: the decoder reads them in this order. The first case fails on
    // the module although f_two is a registered name, the second finds the module but not the
    // function.
    bad.push_string(c.module);
    bad.push_string(c.function);
    void_fn v;
    EXPECT_EQ(dynamic_error([&] { v.decode_text(bad); }), c.error);
    // A failed decode must not leave a half-made reference behind that a later call could use.
    EXPECT_FALSE(v.is_bound());
  }
  // Written by hand in the same layout, with names that do exist, to show that the two strings are
  // enough for the decoder.
  Text_Buf good;
  good.push_string("FuncRef_Unit");
  good.push_string("f_two");
  EXPECT_TRUE(through_buffer(void_fn(f_two)) == f_two);
  void_fn v;
  v.decode_text(good);
  EXPECT_TRUE(v == f_two);
}

TEST(FunctionRefValue, Start) {
  // Cleared first so that the component checked below must come from this start and not from an
  // earlier one.
  started_on.clean_up();
  void_fn(f_one).start(COMPONENT(7));
  EXPECT_TRUE(started_on == 7);
  // The wrapper receives the component followed by the two arguments unchanged: 9, 4 and "ab".
  sum_fn(f_sum).start(COMPONENT(9), INTEGER(4), CHARSTRING("ab"));
  EXPECT_TRUE(started_on == 9);
  EXPECT_EQ(started_a, 4);
  EXPECT_EQ(started_b, "ab");
  struct Case {
    void_fn v;
    std::string error;
  } cases[] = {
      {void_fn(), "Performing a start test component operation with an unbound function reference."},
      {void_fn(kNull), "Start test component operation cannot be performed with a null function reference."},
      {void_fn(f_two), "Function FuncRef_Unit.f_two cannot be started on a parallel test component."},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error([&] { c.v.start(COMPONENT(7)); }), c.error);
}

TEST(FunctionRefValue, ConfigurationRefused) {
  void_fn v(f_one);
  EXPECT_EQ(testkit::set_from_config(v, "5"), "Not supported.");
  // The refusal comes back as text and leaves the value as it was; the template below likewise
  // keeps its kind.
  EXPECT_TRUE(v == f_one);
  void_fn_template t(ANY_VALUE);
  EXPECT_EQ(testkit::set_from_config(t, "?"), "Not supported.");
  EXPECT_EQ(t.get_selection(), ANY_VALUE);
}

// A list template of the given kind over the given references.
void_fn_template list_of(template_sel kind, std::initializer_list<void_fn::function_pointer> members) {
  void_fn_template t;
  // The kind and size must be set before the members: list_item is refused on a template that is
  // not a list and for an index beyond the size. A size of 0 is allowed and gives an empty list.
  t.set_type(kind, members.size());
  unsigned int i = 0;
  for (auto m : members) t.list_item(i++) = m;
  return t;
}

TEST(FunctionRefTemplate, Matching) {
  const void_fn u, n(kNull), one(f_one), two(f_two), stray(f_stray);
  struct Case {
    const char* what;
    void_fn_template t;
    // The expected answer for each of the five values above, in the same order. The unbound value
    // matches none of the templates here, while null counts as an ordinary value and matches
    // "any".
    bool u, n, one, two, stray;
  } cases[] = {
      {"specific", void_fn_template(f_one), false, false, true, false, false},
      {"specific null", void_fn_template(kNull), false, true, false, false, false},
      {"omit", void_fn_template(OMIT_VALUE), false, false, false, false, false},
      {"any", void_fn_template(ANY_VALUE), false, true, true, true, true},
      {"any or omit", void_fn_template(ANY_OR_OMIT), false, true, true, true, true},
      {"value list", list_of(VALUE_LIST, {f_one, f_two}), false, false, true, true, false},
      {"complement", list_of(COMPLEMENTED_LIST, {f_one, f_two}), false, true, false, false, true},
      {"empty complement", list_of(COMPLEMENTED_LIST, {}), false, true, true, true, true},
  };
  // Members are compared as references, not by registered name, so the unregistered f_stray can be
  // matched too. It falls outside the list of f_one and f_two and therefore inside its complement;
  // an empty complement excludes nothing and accepts the four bound values.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ((bool)c.t.match(u), c.u);
    EXPECT_EQ((bool)c.t.match(n), c.n);
    EXPECT_EQ((bool)c.t.match(one), c.one);
    EXPECT_EQ((bool)c.t.match(two), c.two);
    EXPECT_EQ((bool)c.t.match(stray), c.stray);
    EXPECT_EQ((bool)c.t.match(f_two), c.two);  // a function itself
  }
  // A bound value does reach the check of the template's kind, and an uninitialised template has
  // nothing to match with.
  EXPECT_EQ(dynamic_error([&] { void_fn_template().match(one); }),
            "Matching with an unitialized/unsupported @HSS_Tests.void_fn template.");
  // An uninitialised template never meets an unbound value: that answers false first.
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(void_fn_template().match(u)); }), "<no error>");
}

TEST(FunctionRefTemplate, Construction) {
  const void_fn u, one(f_one);
  // An optional field can be present, omitted or unbound. The first two become a specific template
  // and an omit template; the third has no counterpart and is an error both in construction and in
  // assignment.
  OPTIONAL<void_fn> present(one), omitted(OMIT_VALUE), unbound_opt;
  const void_fn_template uninitialised;
  EXPECT_EQ(void_fn_template(present).get_selection(), SPECIFIC_VALUE);
  EXPECT_TRUE(void_fn_template(present).match(one));
  EXPECT_EQ(void_fn_template(omitted).get_selection(), OMIT_VALUE);
  void_fn_template t;
  // The same template is assigned one source after another, so each check shows that the new
  // content has replaced the previous kind.
  t = present;
  EXPECT_TRUE(t.valueof() == f_one);
  t = omitted;
  EXPECT_EQ(t.get_selection(), OMIT_VALUE);
  t = one;
  EXPECT_TRUE(t.match(one));
  t = f_two;
  EXPECT_TRUE(t.match(f_two));
  t = ANY_OR_OMIT;
  EXPECT_EQ(t.get_selection(), ANY_OR_OMIT);
  struct Case {
    const char* what;
    // The operations that assign work on the shared t from above, captured by reference; the table
    // checks their error texts and not what t holds afterwards.
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"from unbound value", [&] { void_fn_template x(u); },
       "Creating a template from an unbound @HSS_Tests.void_fn value."},
      {"assign unbound value", [&] { t = u; }, "Assignment of an unbound @HSS_Tests.void_fn value to a template."},
      {"from unbound optional", [&] { void_fn_template x(unbound_opt); }, "Using an unbound optional field."},
      {"assign unbound optional", [&] { t = unbound_opt; }, "Using an unbound optional field."},
      {"from value list kind", [] { void_fn_template x(VALUE_LIST); },
       "Initialization of a template with an invalid selection."},
      {"assign complemented list kind", [&] { t = COMPLEMENTED_LIST; },
       "Initialization of a template with an invalid selection."},
      {"copy uninitialised", [&] { void_fn_template x(uninitialised); },
       "Copying an unitialized/unsupported @HSS_Tests.void_fn template."},
      {"assign uninitialised", [&] { t = uninitialised; },
       "Copying an unitialized/unsupported @HSS_Tests.void_fn template."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dynamic_error(c.op), c.error);
  }
}

TEST(FunctionRefTemplate, CopyKeepsKindMembersAndIfpresent) {
  // A complement with a null member and the ifpresent flag, so that one log text shows whether the
  // kind, the members and the flag were all carried over.
  void_fn_template lists = list_of(COMPLEMENTED_LIST, {f_one, kNull});
  lists.set_ifpresent();
  void_fn_template copy(lists);
  EXPECT_EQ(log_text(copy), "complement(refers(FuncRef_Unit.f_one), null) ifpresent");
  void_fn_template assigned(ANY_VALUE);
  assigned = copy;
  // Compared before the original is changed in the next step; afterwards the two logs would differ
  // in their first member.
  EXPECT_EQ(log_text(assigned), log_text(lists));
  lists.list_item(0) = f_two;  // the copies own their members
  EXPECT_EQ(log_text(copy), "complement(refers(FuncRef_Unit.f_one), null) ifpresent");
}

TEST(FunctionRefTemplate, ValueofSetTypeListItem) {
  void_fn_template specific(f_one);
  EXPECT_TRUE(specific.valueof() == f_one);
  EXPECT_TRUE(specific.is_value());
  void_fn_template with_ifpresent(f_one);
  // The template still holds a single reference, but with this flag it also accepts omit, so it no
  // longer stands for one value and valueof refuses it.
  with_ifpresent.set_ifpresent();
  // One member does not make a list specific: valueof is refused here as well. Its size of 1
  // leaves 0 as the last valid index, so index 1 is reported as an overflow and does not extend
  // the list.
  void_fn_template value_list = list_of(VALUE_LIST, {f_one});
  const char* const nonspecific =
      "Performing a valueof or send operation on a non-specific @HSS_Tests.void_fn template.";
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"valueof any", [] { void_fn_template(ANY_VALUE).valueof(); }, nonspecific},
      {"valueof ifpresent", [&] { with_ifpresent.valueof(); }, nonspecific},
      {"valueof list", [&] { value_list.valueof(); }, nonspecific},
      {"valueof uninitialised", [] { void_fn_template().valueof(); }, nonspecific},
      {"set_type conjunction", [&] { specific.set_type(CONJUNCTION_MATCH, 1); },
       "Setting an invalid type for an @HSS_Tests.void_fn template."},
      {"set_type specific", [&] { specific.set_type(SPECIFIC_VALUE, 0); },
       "Setting an invalid type for an @HSS_Tests.void_fn template."},
      {"list_item of specific", [&] { specific.list_item(0); },
       "Accessing a list element of a non-list template of type @HSS_Tests.void_fn"},
      {"list_item of any", [] { void_fn_template(ANY_VALUE).list_item(0); },
       "Accessing a list element of a non-list template of type @HSS_Tests.void_fn"},
      {"list_item overflow", [&] { value_list.list_item(1); },
       "Index overflow in a value list template of type @HSS_Tests.void_fn."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dynamic_error(c.op), c.error);
  }
  // A refused set_type leaves the template as it was.
  EXPECT_TRUE(specific.valueof() == f_one);
  // A permitted set_type discards the reference held so far and creates uninitialised members,
  // which have to be filled through list_item before the list can be used for matching.
  specific.set_type(COMPLEMENTED_LIST, 2);
  EXPECT_EQ(log_text(specific), "complement(<uninitialized template>, <uninitialized template>)");
}

TEST(FunctionRefTemplate, Log) {
  void_fn_template optional_any(ANY_VALUE);
  optional_any.set_ifpresent();
  struct Case {
    void_fn_template t;
    const char* log;
  } cases[] = {
      {void_fn_template(f_one), "refers(FuncRef_Unit.f_one)"},
      {void_fn_template(kNull), "null"},
      {void_fn_template(OMIT_VALUE), "omit"},
      {void_fn_template(ANY_VALUE), "?"},
      {void_fn_template(ANY_OR_OMIT), "*"},
      {optional_any, "? ifpresent"},
      {void_fn_template(), "<uninitialized template>"},
      {list_of(VALUE_LIST, {f_one, f_two}), "(refers(FuncRef_Unit.f_one), refers(FuncRef_Unit.f_two))"},
      {list_of(COMPLEMENTED_LIST, {f_two}), "complement(refers(FuncRef_Unit.f_two))"},
      {list_of(VALUE_LIST, {}), "()"},
  };
  // By reference, because copying a case would copy its template, and copying an uninitialised
  // template is an error.
  for (auto& c : cases) EXPECT_EQ(log_text(c.t), c.log);
}

TEST(FunctionRefTemplate, LogMatch) {
  struct Case {
    void_fn_template t;
    void_fn v;
    // The template comes first, then "with", the value and the verdict. An unbound value is logged
    // and reported as unmatched instead of raising an error.
    const char* text;
  } cases[] = {
      {list_of(VALUE_LIST, {f_one, f_two}), void_fn(f_two),
       "(refers(FuncRef_Unit.f_one), refers(FuncRef_Unit.f_two)) with refers(FuncRef_Unit.f_two) matched"},
      {list_of(COMPLEMENTED_LIST, {f_one}), void_fn(f_one),
       "complement(refers(FuncRef_Unit.f_one)) with refers(FuncRef_Unit.f_one) unmatched"},
      {void_fn_template(ANY_VALUE), void_fn(), "? with <unbound> unmatched"},
      {void_fn_template(OMIT_VALUE), void_fn(kNull), "omit with null unmatched"},
  };
  for (auto& c : cases) {
    // The same layout at both verbosities.
    EXPECT_EQ(testkit::log_match_text(c.t, c.v, true), c.text);
    EXPECT_EQ(testkit::log_match_text(c.t, c.v, false), c.text);
  }
}

TEST(FunctionRefTemplate, TextTransfer) {
  void_fn_template with_ifpresent = list_of(VALUE_LIST, {f_one, kNull});
  with_ifpresent.set_ifpresent();
  const void_fn_template cases[] = {
      void_fn_template(f_two),
      void_fn_template(kNull),
      void_fn_template(OMIT_VALUE),
      void_fn_template(ANY_VALUE),
      void_fn_template(ANY_OR_OMIT),
      list_of(COMPLEMENTED_LIST, {f_one, f_two}),
      with_ifpresent,
  };
  for (auto& t : cases) {
    // Starts with other content, so the decoder has to replace both the kind and the reference,
    // not just fill an empty template.
    void_fn_template back(f_one);
    testkit::transfer(t, back);
    // The log text stands for the whole content: kind, members and the ifpresent flag. The match
    // below adds a check that the decoded references still work and do not merely print alike.
    EXPECT_EQ(log_text(back), log_text(t));
    EXPECT_EQ((bool)back.match(void_fn(f_two)), (bool)t.match(void_fn(f_two)));
  }
  EXPECT_EQ(dynamic_error([] {
              Text_Buf b;
              void_fn_template().encode_text(b);
            }),
            "Text encoder: Encoding an uninitialized/unsupported template of type @HSS_Tests.void_fn.");
  EXPECT_EQ(dynamic_error([] {
              Text_Buf b;
              // The member's own encoding error comes through the list. Searching backwards from
              // position 0 can find the text only at the very start, so a result of 0 means that
              // it begins this way; the address after it varies.
              list_of(VALUE_LIST, {f_stray}).encode_text(b);
            }).rfind("Text encoder: Encoding function reference 0x", 0),
            0u);
  // Kinds that a function reference template does not have are refused on arrival.
  for (template_sel kind : {CONJUNCTION_MATCH, VALUE_RANGE, DYNAMIC_MATCH}) {
    Text_Buf b;
    // The buffer imitates the start of an encoded template: the kind first, then the ifpresent
    // flag. No content follows, as the kind alone is enough for the refusal.
    b.push_int(kind);
    b.push_int(0);  // ifpresent flag
    void_fn_template back(f_one);
    EXPECT_EQ(dynamic_error([&] { back.decode_text(b); }),
              "Text decoder: An unknown/unsupported selection was received in a template of type @HSS_Tests.void_fn.");
    // Unlike a refused set_type, a refused decode does not keep the old content: the template held
    // f_one before and is uninitialised now.
    EXPECT_EQ(back.get_selection(), UNINITIALIZED_TEMPLATE);
  }
}

TEST(FunctionRefTemplate, RestrictionAndPresence) {
  void_fn_template specific_ifpresent(f_one);
  specific_ifpresent.set_ifpresent();
  struct Case {
    const char* what;
    void_fn_template t;
    // The first three say whether the value, omit and present restrictions accept the template.
    // Omit passes only the omit restriction, "any" only present, and "any or omit" none of them.
    // The uninitialised template passes all three.
    bool value_ok, omit_ok, present_ok, match_omit;
  } cases[] = {
      {"uninitialised", void_fn_template(), true, true, true, false},
      {"specific", void_fn_template(f_one), true, true, true, false},
      {"specific ifpresent", specific_ifpresent, false, false, false, true},
      {"omit", void_fn_template(OMIT_VALUE), false, true, false, true},
      {"any", void_fn_template(ANY_VALUE), false, false, true, false},
      {"any or omit", void_fn_template(ANY_OR_OMIT), false, false, false, true},
      {"value list", list_of(VALUE_LIST, {f_one}), false, false, true, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto check = [&](template_res r, const char* t_name) {
      return dynamic_error([&] { c.t.check_restriction(r, t_name); });
    };
    const std::string no = "<no error>";
    EXPECT_EQ(check(TR_VALUE, NULL) == no, c.value_ok);
    EXPECT_EQ(check(TR_OMIT, NULL) == no, c.omit_ok);
    EXPECT_EQ(check(TR_PRESENT, NULL) == no, c.present_ok);
    EXPECT_EQ((bool)c.t.match_omit(), c.match_omit);
    // For an initialised template, presence is the opposite of matching omit. An uninitialised one
    // is neither present nor a match for omit, so it needs its own condition.
    EXPECT_EQ((bool)c.t.is_present(), c.t.get_selection() != UNINITIALIZED_TEMPLATE && !c.match_omit);
    if (!c.value_ok) {
      EXPECT_EQ(check(TR_VALUE, NULL), "Restriction `value' on template of type @HSS_Tests.void_fn violated.");
    }
  }
  // With a type name handed in, value is checked as omit and the message names that type.
  EXPECT_EQ(dynamic_error([] { void_fn_template(OMIT_VALUE).check_restriction(TR_VALUE, "@Other.T"); }), "<no error>");
  EXPECT_EQ(dynamic_error([] { void_fn_template(ANY_VALUE).check_restriction(TR_VALUE, "@Other.T"); }),
            "Restriction `value' on template of type @Other.T violated.");
  // The legacy flag lets a value list that matches omit count as omit.
  void_fn_template list_with_omit;
  list_with_omit.set_type(VALUE_LIST, 2);
  list_with_omit.list_item(0) = f_one;
  list_with_omit.list_item(1) = OMIT_VALUE;
  // By default a list does not count as omit even if it has an omit member; passing TRUE makes the
  // members count.
  EXPECT_FALSE(list_with_omit.match_omit());
  EXPECT_TRUE(list_with_omit.match_omit(TRUE));
}

TEST(FunctionRefInRecord, LogTransferAndMatch) {
  const Ops ops(void_fn(f_one), sum_fn(f_sum), BOOLEAN(FALSE));
  EXPECT_EQ(log_text(ops),
            "{ create_cb := refers(FuncRef_Unit.f_one), unitdata_cb := refers(FuncRef_Unit.f_sum), raw := false }");
  Ops back;
  // The record carries its references as registered names, and the decoded field can be called: 1
  // plus the length of "abcd" gives 5.
  testkit::transfer(ops, back);
  EXPECT_TRUE(back == ops);
  EXPECT_EQ(back.unitdata_cb().invoke(INTEGER(1), CHARSTRING("abcd")), 5);
  Ops partial;
  // Setting one field leaves the two references unbound, yet the record can still be logged.
  // Comparing it fails at the first field with the error of that field's type, not one of the
  // record's.
  partial.raw() = TRUE;
  EXPECT_EQ(log_text(partial), "{ create_cb := <unbound>, unitdata_cb := <unbound>, raw := true }");
  EXPECT_EQ(dynamic_error([&] { (void)(partial == ops); }), "Unbound left operand of @HSS_Tests.void_fn comparison.");

  Ops_template t(ANY_VALUE);
  // Reaching for a field turns the "any" template into one with a template per field. The fields
  // not touched stay at "any", as the question marks in the log below show.
  t.unitdata_cb().set_type(VALUE_LIST, 2);
  t.unitdata_cb().list_item(0) = f_product;
  t.unitdata_cb().list_item(1) = f_sum;
  EXPECT_TRUE(t.match(ops));
  Ops_template back_t;
  testkit::transfer(t, back_t);
  EXPECT_EQ(
      log_text(back_t),
      "{ create_cb := ?, unitdata_cb := (refers(FuncRef_Unit.f_product), refers(FuncRef_Unit.f_sum)), raw := ? }");
  Ops other(ops);
  // Null is a bound value but not a member of the list, so this one field makes the whole record
  // unmatched.
  other.unitdata_cb() = sum_fn(sum_fn::null_function());
  EXPECT_FALSE(back_t.match(other));
  // The field reports its match in its own layout, template first, without the match path.
  EXPECT_EQ(testkit::log_match_text(back_t, other, false),
            "(refers(FuncRef_Unit.f_product), refers(FuncRef_Unit.f_sum)) with null unmatched");
  // A template made from a complete value is specific in every field, so it gives the value back
  // and passes the value restriction. The decoded template, with its "any" fields and its list,
  // does not.
  Ops_template exact(ops);
  EXPECT_TRUE(exact.valueof() == ops);
  EXPECT_EQ(dynamic_error([&] { exact.check_restriction(TR_VALUE); }), "<no error>");
  EXPECT_EQ(dynamic_error([&] { back_t.check_restriction(TR_VALUE); }),
            "Restriction `value' on template of type @FuncRef_Unit.Ops violated.");
}

}  // namespace
