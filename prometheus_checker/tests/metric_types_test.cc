// The metric and expectation types: their texts, log renderings, matching, configuration and
// transfer, and the compositions (an enumeration in a record, a record in a record).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "metric_values.hh"
#include "testkit/Runtime.hh"

using namespace metric_values;
using testkit::dynamic_error;
using testkit::log_match_text;
using testkit::log_text;

namespace {

// Checks the two enumerations, the four records and their templates through the testkit helpers,
// mostly by comparing exact log texts and error messages. Typed suites run one body for the
// enumerations and one for the records, taking names and sizes from the type under test, and the
// plain tests after them cover nested, partly bound and very wide values. Refused operations sit
// in tables of lambdas that run later in a loop, so the locals they capture by reference are
// shared state and the order of rows can matter. Where a helper returns an error text, this
// constant is the result expected when nothing was raised.
const char* const NO_ERROR = "<no error>";
// The log text of a template field that was never set, as in "{ key := <uninitialized template>,
// val := 5 }".
const char* const UNINIT = "<uninitialized template>";

// A text with the type's name in place of %s (and further arguments after it).
template <class... A>
std::string fmt(const char* f, A... a) {
  // Longer texts would be cut at 511 characters, and the comparison would then fail on the
  // shortened expectation.
  char buf[512];
  // The arguments pass through C varargs, so callers must give plain values such as int and const
  // char*; a std::string needs c_str() first.
  snprintf(buf, sizeof buf, f, a...);
  return buf;
}

// A row of a table of refused operations: the text of the dynamic error that `op` raises.
struct ErrorCase {
  // Printed when the row fails, to tell which operation it was; it takes no part in the
  // comparison.
  const char* what;
  // Kept as a callable because the operation must run inside dynamic_error, not while the table is
  // being built.
  std::function<void()> op;
  std::string error;
};

// The two enumerations, with the same tables.
template <class E>
class EnumKind : public testing::Test {};
using Enums = testing::Types<PrometheusMetricType, PrometheusResultType>;
// Every TYPED_TEST of this suite is built once per listed type, so its body may use just what both
// enumerations offer.
TYPED_TEST_SUITE(EnumKind, Enums);

// Holds for enumerations whose items are numbered from 0 without gaps, because the loop index
// serves both as the position in names and as the item's number.
TYPED_TEST(EnumKind, ItemsAndNumbers) {
  using E = TypeParam;
  using enum_type = typename E::enum_type;
  // The number of items is also the first number that is not an item, so the refused cases below
  // use n itself.
  const int n = E::n_names;
  const char* name = E::type_name();
  for (int i = 0; i < n; i++) {
    const E v(i);
    EXPECT_EQ(log_text(v), fmt("%s (%d)", E::names[i], i));
    EXPECT_EQ(E::enum2int(v), i);
    EXPECT_STREQ(E::enum_to_str((enum_type)i), E::names[i]);
    EXPECT_EQ(E::str_to_enum(E::names[i]), i);
    EXPECT_TRUE(E::is_valid_enum(i));
  }
  // The two reserved numbers follow directly after the items: with two items, 0 and 1 are valid, 2
  // means unknown and 3 means unbound.
  EXPECT_EQ((int)E::UNKNOWN_VALUE, n);
  EXPECT_EQ((int)E::UNBOUND_VALUE, n + 1);
  EXPECT_FALSE(E::is_valid_enum(n));
  EXPECT_FALSE(E::is_valid_enum(-1));
  EXPECT_STREQ(E::enum_to_str((enum_type)n), "<unknown>");
  // The lower-case variant is a wrong name only while the last item contains a capital letter:
  // GAUGE becomes gauge, which must not be found.
  const std::string last = E::names[n - 1];
  std::string lower = last;
  for (char& c : lower) c = (char)tolower(c);
  const int one = 1;
  // Lookup is exact: another case, a trailing blank or an empty text gives the unknown number n
  // and raises no error.
  for (const std::string& text : {lower, last + " ", std::string()})
    EXPECT_EQ(E::str_to_enum(text.c_str()), n) << "'" << text << "'";
  EXPECT_EQ(E::str_to_enum(last.c_str(), &one), n);
  EXPECT_TRUE(E(0) < E(1));
  EXPECT_TRUE(E(1) > E(0));
  EXPECT_TRUE(E(n - 1) == (enum_type)(n - 1));

  // u is const so that no row can bind it by accident; the unbound cases depend on it staying that
  // way.
  const E u, first(0);
  // The target of the refused assignments, reused by the configuration rows, which finally give it
  // a value.
  E w;
  ErrorCase cases[] = {
      {"from a number", [&] { E v(n); }, fmt("Initializing a variable of enumerated type %s with invalid numeric value %d.", name, n)},
      {"from -1", [&] { E v(-1); }, fmt("Initializing a variable of enumerated type %s with invalid numeric value -1.", name)},
      {"copy", [&] { E v(u); }, fmt("Copying an unbound value of enumerated type %s.", name)},
      {"assign a number", [&] { w = n; }, fmt("Assigning unknown numeric value %d to a variable of enumerated type %s.", n, name)},
      {"assign", [&] { w = u; }, fmt("Assignment of an unbound value of enumerated type %s.", name)},
      {"left", [&] { (void)(u == (enum_type)0); }, fmt("The left operand of comparison is an unbound value of enumerated type %s.", name)},
      {"right", [&] { (void)(first < u); }, fmt("The right operand of comparison is an unbound value of enumerated type %s.", name)},
      {"a number", [&] { (void)(first == 5); },
       fmt("The right operand of enumerated type %s comparison is an unknown numeric value 5", name)},
      {"enum2int unbound", [&] { E::enum2int(u); },
       fmt("The argument of function enum2int() is an unbound value of enumerated type %s.", name)},
      {"enum2int invalid", [&] { E::enum2int(E::UNKNOWN_VALUE); },
       fmt("The argument of function enum2int() is an invalid value of enumerated type %s.", name)},
      {"int2enum", [&] { w.int2enum(n); }, fmt("Assigning invalid numeric value %d to a variable of enumerated type %s.", n, name)},
      {"enum_type", [&] { (void)(enum_type)u; }, fmt("Using the value of an unbound variable of enumerated type %s.", name)},
      {"encode", [&] { Text_Buf b; u.encode_text(b); }, fmt("Text encoder: Encoding an unbound value of enumerated type %s.", name)},
      {"decode", [&] { Text_Buf b; b.push_int(n); w.decode_text(b); },
       fmt("Text decoder: Unknown numeric value %d was received for enumerated type %s.", n, name)},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;

  struct Config {
    std::string text;
    std::string error;
  } configs[] = {
      {lower, fmt("Invalid enumerated value for type %s.", name)},
      {"1", fmt("Type mismatch: enumerated value was expected for type %s instead of integer.", name)},
      {last, NO_ERROR},
  };
  // The accepted row has to stay last: it leaves w holding item n - 1, which the log check and the
  // transfer below rely on. For the metric type, w then logs as "GAUGE (1)".
  for (auto& c : configs) EXPECT_EQ(testkit::set_from_config(w, c.text.c_str()), c.error) << c.text;
  EXPECT_EQ(log_text(w), fmt("%s (%d)", last.c_str(), n - 1));
  E back;
  testkit::transfer(w, back);
  EXPECT_TRUE(back == w);
}

TYPED_TEST(EnumKind, Templates) {
  using E = TypeParam;
  using T = typename E::template_type;
  using enum_type = typename E::enum_type;
  const int n = E::n_names;
  const char* name = E::type_name();
  // Kept for the whole test: the decoding row further down encodes this same template.
  T seven;
  // Assigning an unknown number to a template only warns and keeps the number, whereas
  // constructing a template from one is an error. The literal 7 works as long as neither
  // enumeration has more than seven items.
  EXPECT_EQ(testkit::warnings([&] { seven = 7; }),
            fmt("Assigning unknown numeric value 7 to a template of enumerated type %s.\n", name));
  EXPECT_EQ(log_text(seven), "<unknown> (7)");
  // The stored 7 equals no item, so the template is usable but matches none of them.
  for (int i = 0; i < n; i++) EXPECT_FALSE(seven.match(E(i)));

  // Matching an unbound value is an error whatever the template, "?" included.
  for (template_sel kind : {ANY_VALUE, ANY_OR_OMIT, OMIT_VALUE})
    EXPECT_EQ(dynamic_error([&] { T(kind).match(E()); }),
              fmt("Matching a template of enumerated type %s with an unbound value.", name))
        << kind;

  // From an optional field of the enumeration: omit, the present value, or the errors.
  OPTIONAL<E> unbound_opt, omitted(OMIT_VALUE), present(E(n - 1)), present_unbound;
  // This differs from unbound_opt, where presence itself is undecided. Here the template gets as
  // far as reading the value, so the error is the enumeration's own and not the one about optional
  // fields.
  present_unbound();  // present, its value never written
  EXPECT_EQ(log_text(T(omitted)), "omit");
  EXPECT_EQ(log_text(T(present)), log_text(E(n - 1)));
  T assigned(ANY_VALUE);
  assigned = present;
  EXPECT_TRUE(assigned.match(E(n - 1)));
  assigned = omitted;
  EXPECT_TRUE(assigned.match_omit());
  // Shared by several rows, which expect it to be still "?" when they run.
  T any(ANY_VALUE);
  // The doubled parentheses in T t((E())) matter: with a single pair the line would declare a
  // function, and nothing would be raised. In the overflow row a list of one element has only
  // index 0, so index 1 is the first refused. The row that decodes a number shows that encoding
  // lets 7 through and the receiving side refuses it.
  ErrorCase cases[] = {
      {"from a number", [&] { T t(n); }, fmt("Initializing a template of enumerated type %s with unknown numeric value %d.", name, n)},
      {"from unbound", [&] { T t((E())); }, fmt("Creating a template from an unbound value of enumerated type %s.", name)},
      {"assign unbound", [&] { T t; t = E(); }, fmt("Assignment of an unbound value of enumerated type %s to a template.", name)},
      {"from an unbound optional", [&] { T t(unbound_opt); },
       fmt("Creating a template of enumerated type %s from an unbound optional field.", name)},
      {"assign an unbound optional", [&] { T t; t = unbound_opt; },
       fmt("Assignment of an unbound optional field to a template of enumerated type %s.", name)},
      {"from a present unbound optional", [&] { T t(present_unbound); },
       fmt("Using the value of an unbound variable of enumerated type %s.", name)},
      {"copy", [&] { T u, c(u); }, fmt("Copying an uninitialized/unsupported template of enumerated type %s.", name)},
      {"match", [&] { T().match(E(0)); }, fmt("Matching an uninitialized/unsupported template of enumerated type %s.", name)},
      {"valueof", [&] { any.valueof(); },
       fmt("Performing a valueof or send operation on a non-specific template of enumerated type %s.", name)},
      {"set_type", [&] { T t; t.set_type(ANY_VALUE, 1); }, fmt("Setting an invalid type for a template of enumerated type %s.", name)},
      {"list_item", [&] { any.list_item(0); }, fmt("Accessing a list element in a non-list template of enumerated type %s.", name)},
      {"list_item overflow", [&] { T t; t.set_type(VALUE_LIST, 1); t.list_item(1); },
       fmt("Index overflow in a value list template of enumerated type %s.", name)},
      {"encode", [&] { Text_Buf b; T().encode_text(b); },
       fmt("Text encoder: Encoding an uninitialized/unsupported template of enumerated type %s.", name)},
      {"decode a number", [&] { Text_Buf b; seven.encode_text(b); T t; t.decode_text(b); },
       fmt("Text decoder: Unknown numeric value 7 was received for a template of enumerated type %s.", name)},
      {"restriction", [&] { any.check_restriction(TR_VALUE); }, fmt("Restriction `value' on template of type %s violated.", name)},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;

  // log_match is the same at both verbosities.
  const T last((enum_type)(n - 1));
  for (bool full : {false, true}) {
    EXPECT_EQ(log_match_text(last, E(0), full), log_text(E(0)) + " with " + log_text(last) + " unmatched");
    EXPECT_EQ(log_match_text(last, E(n - 1), full), log_text(E(n - 1)) + " with " + log_text(last) + " matched");
  }
  T list;
  // For the metric type the text is "(COUNTER, GAUGE) ifpresent", which sets a value list and the
  // attribute in one step.
  EXPECT_EQ(testkit::set_from_config(list, (std::string("(") + E::names[0] + ", " + E::names[n - 1] + ") ifpresent").c_str()),
            NO_ERROR);
  T got;
  testkit::transfer(list, got);
  // The ifpresent attribute must survive the transfer along with the list. For the metric type the
  // expected log is "(COUNTER (0), GAUGE (1)) ifpresent".
  EXPECT_EQ(log_text(got), log_text(E(0)).insert(0, "(") + ", " + log_text(E(n - 1)) + ") ifpresent");
}

// A complete sample of each record, its log and its transfer encoding (the fields in order).
template <class R>
struct RecordCase;
// The three members of a specialization describe one and the same value, so a change to sample()
// must be repeated in log and in fields().
template <>
struct RecordCase<PrometheusMetricKey> {
  static PrometheusMetricKey sample() { return key("s6a_rx_ulr"); }
  static constexpr const char* log = "{ name := \"s6a_rx_ulr\", mtype := COUNTER (0) }";
  static void fields(Text_Buf& b) {
    CHARSTRING("s6a_rx_ulr").encode_text(b);
    // An enumerated field travels as its plain number; 0 is COUNTER, the default type of key().
    b.push_int(0);
  }
};
template <>
struct RecordCase<PrometheusMetric> {
  static PrometheusMetric sample() { return PrometheusMetric(key("up", PrometheusMetricType::GAUGE), INTEGER(1)); }
  static constexpr const char* log = "{ key := { name := \"up\", mtype := GAUGE (1) }, val := 1 }";
  // The nested key adds nothing of its own to the encoding: its name and type number come first,
  // directly followed by val.
  static void fields(Text_Buf& b) {
    CHARSTRING("up").encode_text(b);
    b.push_int(1);
    INTEGER(1).encode_text(b);
  }
};
template <>
struct RecordCase<PrometheusExpect> {
  static PrometheusExpect sample() { return PrometheusExpect(key("s6a_tx_ula"), INTEGER(1), INTEGER(2)); }
  static constexpr const char* log = "{ key := { name := \"s6a_tx_ula\", mtype := COUNTER (0) }, min := 1, max := 2 }";
  // Both bounds are integers, so the sample gives them different values; with equal ones, a swap
  // of min and max would go unnoticed.
  static void fields(Text_Buf& b) {
    CHARSTRING("s6a_tx_ula").encode_text(b);
    b.push_int(0);
    INTEGER(1).encode_text(b);
    INTEGER(2).encode_text(b);
  }
};
template <>
struct RecordCase<PrometheusExpectResult> {
  static PrometheusExpectResult sample() {
    // The index is negative here, so the log and the encoding are also checked with a sign.
    return PrometheusExpectResult(PrometheusResultType(PrometheusResultType::e_NotFound), INTEGER(-1));
  }
  static constexpr const char* log = "{ kind := e_NotFound (2), idx := -1 }";
  static void fields(Text_Buf& b) {
    b.push_int(2);
    INTEGER(-1).encode_text(b);
  }
};

template <class R>
class RecordKind : public testing::Test {};
using Records = testing::Types<PrometheusMetricKey, PrometheusMetric, PrometheusExpect, PrometheusExpectResult>;
TYPED_TEST_SUITE(RecordKind, Records);

// Takes one complete sample through log, template, encoding and decoding, then runs the refused
// operations and configurations against copies of it.
TYPED_TEST(RecordKind, TextsAndTransfer) {
  using R = TypeParam;
  using T = typename R::template_type;
  const char* name = R::type_name();
  const int n = (int)R::n_fields;
  const char* first_field = R::desc::field_names[0];
  EXPECT_STREQ(R().get_descriptor()->name, name);

  const R v = RecordCase<R>::sample();
  EXPECT_EQ(log_text(v), RecordCase<R>::log);
  EXPECT_EQ(log_text(T(v)), RecordCase<R>::log);
  EXPECT_EQ(T(v).size_of(), n);
  EXPECT_TRUE(T(v).valueof() == v);
  Text_Buf sent, expected;
  // The same buffer is decoded below, so this covers both directions: the bytes against a
  // hand-written field order, and the way back to an equal value.
  v.encode_text(sent);
  RecordCase<R>::fields(expected);
  // An ASSERT, because decoding a buffer with the wrong layout would tell nothing more. The
  // strings are built with explicit lengths since encoded data may contain zero bytes.
  ASSERT_EQ(std::string(sent.get_data(), sent.get_len()), std::string(expected.get_data(), expected.get_len()));
  R back;
  back.decode_text(sent);
  EXPECT_TRUE(back == v);
  T tback;
  testkit::transfer(T(v), tback);
  EXPECT_TRUE(tback.match(v));

  // A value list one longer than the fields: "{ -, -, ... }".
  std::string too_long = "{ -";
  // One "-" is there already, so n more make n + 1 entries: a record of two fields gets "{ -, -, -
  // }" and the message must speak of 2 and 3 fields.
  for (int i = 0; i < n; i++) too_long += ", -";
  too_long += " }";
  const R u;
  // Starts as the complete sample and must still be that at the end, so the refused assignment
  // from u and the refused configurations must all leave it untouched.
  R w = v;
  T any(ANY_VALUE), t(ANY_VALUE);
  T ifp(v);
  ifp.set_ifpresent();
  T empty_list;
  // A list with no elements makes index 0 an overflow already, and gives sizeof nothing to
  // measure.
  empty_list.set_type(VALUE_LIST, 0);
  // Const on purpose: reading a field of a const "?" template is refused, while access through a
  // writable one, as with from_any.val() further down, turns the template into a specific one.
  const T cany(ANY_VALUE);
  OPTIONAL<R> unbound_opt;
  ErrorCase cases[] = {
      {"copy", [&] { R c(u); }, fmt("Copying an unbound value of type %s.", name)},
      {"assign", [&] { w = u; }, fmt("Assignment of an unbound value of type %s.", name)},
      {"template copy", [&] { T a, c(a); }, fmt("Copying an uninitialized/unsupported template of type %s.", name)},
      {"from an unbound optional", [&] { T c(unbound_opt); },
       fmt("Creating a template of type %s from an unbound optional field.", name)},
      {"assign an unbound optional", [&] { T c; c = unbound_opt; },
       fmt("Assignment of an unbound optional field to a template of type %s.", name)},
      {"match", [&] { T().match(v); }, fmt("Matching an uninitialized/unsupported template of type %s.", name)},
      {"valueof", [&] { any.valueof(); }, fmt("Performing a valueof or send operation on a non-specific template of type %s.", name)},
      {"set_type", [&] { T c; c.set_type(OMIT_VALUE, 1); }, fmt("Setting an invalid list for a template of type %s.", name)},
      {"list_item", [&] { any.list_item(0); }, fmt("Accessing a list element of a non-list template of type %s.", name)},
      {"list_item overflow", [&] { empty_list.list_item(0); }, fmt("Index overflow in a value list template of type %s.", name)},
      {"field", [&] { cany.template field<0>(); },
       fmt("Accessing field %s of a non-specific template of type %s.", first_field, name)},
      {"sizeof ifpresent", [&] { ifp.size_of(); },
       fmt("Performing sizeof() operation on a template of type %s which has an ifpresent attribute.", name)},
      {"sizeof omit", [&] { T(OMIT_VALUE).size_of(); },
       fmt("Performing sizeof() operation on a template of type %s containing omit value.", name)},
      {"sizeof ?", [&] { any.size_of(); },
       fmt("Performing sizeof() operation on a template of type %s containing */? value.", name)},
      {"sizeof empty list", [&] { empty_list.size_of(); },
       fmt("Internal error: Performing sizeof() operation on a template of type %s containing an empty list.", name)},
      {"sizeof uninitialized", [&] { T().size_of(); },
       fmt("Performing sizeof() operation on an uninitialized/unsupported template of type %s.", name)},
      {"encode", [&] { Text_Buf b; T().encode_text(b); },
       fmt("Text encoder: Encoding an uninitialized/unsupported template of type %s.", name)},
      {"restriction", [&] { any.check_restriction(TR_OMIT); }, fmt("Restriction `omit' on template of type %s violated.", name)},
  };
  for (auto& c : cases) EXPECT_EQ(dynamic_error(c.op), c.error) << c.what;

  struct Config {
    std::string text;
    std::string value_error, template_error;
  } configs[] = {
      {too_long, fmt("record value of type %s has %d fields but list value has %d fields", name, n, n + 1),
       fmt("record template of type %s has %d fields but list value has %d fields", name, n, n + 1)},
      {"{ nope := 1 }", fmt("Non existent field name in type %s: nope", name),
       fmt("Non existent field name in type %s: nope", name)},
      {"\"s\"", fmt("Type mismatch: record value was expected for type %s instead of charstring.", name),
       fmt("Type mismatch: record template was expected for type %s instead of charstring.", name)},
  };
  // Each text is applied to a value and to a template, since two of the three messages differ in
  // saying "record value" or "record template".
  for (auto& c : configs) {
    EXPECT_EQ(testkit::set_from_config(w, c.text.c_str()), c.value_error) << c.text;
    EXPECT_EQ(testkit::set_from_config(t, c.text.c_str()), c.template_error) << c.text;
  }
  EXPECT_EQ(log_text(w), RecordCase<R>::log);  // refused configurations changed nothing
}

// Covers records with some fields set: what counts as bound, what can still be copied, and which
// operations reach the unbound field and raise its error.
TEST(MetricTypes, PartlyBoundRecords) {
  PrometheusMetricKey half;
  half.name() = CHARSTRING("s6a_rx_ulr");
  // One bound field makes the record bound, but it is a value only when all its fields are.
  EXPECT_TRUE(half.is_bound());
  EXPECT_FALSE(half.is_value());
  // Copying is refused for a wholly unbound record but allowed for this one, and the gap is
  // carried over to the copy.
  const PrometheusMetricKey copy(half);
  EXPECT_FALSE(copy.mtype().is_bound());
  EXPECT_EQ(log_text(copy), "{ name := \"s6a_rx_ulr\", mtype := <unbound> }");
  PrometheusMetric m;
  m.key() = half;
  // The bound name two levels down is enough: m counts as bound although val was never set.
  EXPECT_TRUE(m.is_bound());
  EXPECT_FALSE(m.is_value());
  EXPECT_EQ(log_text(m), "{ key := { name := \"s6a_rx_ulr\", mtype := <unbound> }, val := <unbound> }");
  // The name is encoded without trouble and the error comes from mtype, so the message names the
  // enumeration and not the record.
  EXPECT_EQ(dynamic_error([&] { Text_Buf b; half.encode_text(b); }),
            "Text encoder: Encoding an unbound value of enumerated type @Prometheus_Checker.PrometheusMetricType.");
  // Comparison stops at the first unequal field; an equal name reaches the unbound type.
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(half == key("other")); }), NO_ERROR);
  // The names are equal here, so the comparison goes on to mtype, where the left side is unbound.
  EXPECT_EQ(dynamic_error([&] { (void)(half == key("s6a_rx_ulr")); }),
            "The left operand of comparison is an unbound value of enumerated type @Prometheus_Checker.PrometheusMetricType.");
  // A wholly unbound record matches nothing, without a message.
  EXPECT_EQ(dynamic_error([] { EXPECT_FALSE(PrometheusMetric_template(metric("a", 1)).match(PrometheusMetric())); }),
            NO_ERROR);
  // Unlike an enumeration's "?" template, which raises an error for an unbound value, a record's
  // "?" accepts the call quietly.
  EXPECT_EQ(dynamic_error([] { PrometheusMetricKey_template(ANY_VALUE).match(PrometheusMetricKey()); }), NO_ERROR);
  // A bound record with an unbound field does not match, without asking the field's template.
  PrometheusMetricKey_template any_type(ANY_VALUE);
  // Writing the name makes the template specific and leaves mtype as "?". Asking that field about
  // the unbound type would raise an error, so the check below shows that it is not asked.
  any_type.name() = CHARSTRING("s6a_rx_ulr");
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(any_type.match(half)); }), NO_ERROR);
}

// The fields of built-in type: each descriptor's exact name, with the runtime's codings of its type.
TEST(MetricTypes, FieldDescriptors) {
  // Holds references, so the checks see the descriptors themselves and can compare their coding
  // pointers.
  const struct {
    const TTCN_Typedescriptor_t& descr;
    const char* name;
    const TTCN_Typedescriptor_t& runtime;
  } fields[] = {
      {PrometheusMetricKey_name_descr_, "@Prometheus_Checker.PrometheusMetricKey.name", CHARSTRING_descr_},
      {PrometheusMetric_val_descr_, "@Prometheus_Checker.PrometheusMetric.val", INTEGER_descr_},
      {PrometheusExpect_min_descr_, "@Prometheus_Checker.PrometheusExpect.min", INTEGER_descr_},
      {PrometheusExpect_max_descr_, "@Prometheus_Checker.PrometheusExpect.max", INTEGER_descr_},
      {PrometheusExpectResult_idx_descr_, "@Prometheus_Checker.PrometheusExpectResult.idx", INTEGER_descr_},
  };
  for (const auto& f : fields) {
    // The name is compared as text, the codings after it as pointers: a field must share the
    // runtime's own coding objects, and an equal copy would fail.
    EXPECT_STREQ(f.descr.name, f.name);
    EXPECT_EQ(f.descr.ber, f.runtime.ber) << f.name;
    EXPECT_EQ(f.descr.raw, f.runtime.raw) << f.name;
    EXPECT_EQ(f.descr.text, f.runtime.text) << f.name;
    EXPECT_EQ(f.descr.xer, f.runtime.xer) << f.name;
    EXPECT_EQ(f.descr.json, f.runtime.json) << f.name;
    EXPECT_EQ(f.descr.oer, f.runtime.oer) << f.name;
    // These fields are not lists, so there is no element type to point to.
    EXPECT_EQ(f.descr.oftype_descr, nullptr) << f.name;
  }
}

TEST(MetricTypes, ValuesWiderThan64Bits) {
  const char* big = "1180591620717411303424";  // 2^70
  PrometheusMetric m = metric("bytes", 0);
  // Only val is named, so the key set by metric() must remain, as the log in the next check shows.
  EXPECT_EQ(testkit::set_from_config(m, (std::string("{ val := ") + big + " }").c_str()), NO_ERROR);
  EXPECT_EQ(log_text(m), std::string("{ key := { name := \"bytes\", mtype := COUNTER (0) }, val := ") + big + " }");
  PrometheusMetric back;
  testkit::transfer(m, back);
  EXPECT_TRUE(back == m);
  EXPECT_TRUE(back.val() == INTEGER(big) );
  // Guards against lost precision: in a double, 2^70 and 2^70 + 1 are the same number, so a value
  // kept that way would wrongly compare equal.
  EXPECT_FALSE(back.val() == INTEGER(big) + 1);
  PrometheusExpect_template e(ANY_VALUE);
  e.max() = INTEGER(big) + 1;
  // The sum must come out exact to the last digit, which goes from 4 to 5.
  EXPECT_EQ(log_text(e.max()), "1180591620717411303425");
}

TEST(MetricTypes, TemplatesFieldByField) {
  PrometheusMetric_template from_any(ANY_VALUE);
  from_any.val();  // writable access makes it specific, every field "?"
  EXPECT_EQ(log_text(from_any), "{ key := ?, val := ? }");
  PrometheusMetric_template from_omit(OMIT_VALUE);
  // Writing a field of an omit template also makes it specific, but the other fields become
  // uninitialized, not "?" as they do when starting from "?".
  from_omit.val() = 5;
  EXPECT_EQ(log_text(from_omit), std::string("{ key := ") + UNINIT + ", val := 5 }");
  PrometheusExpect_template e;
  e.key() = ANY_VALUE;
  // The size counts the fields of the record type, whether set or not: min and max are still
  // uninitialized and the result is 3.
  EXPECT_EQ(e.size_of(), 3);
  PrometheusExpectResult_template r;
  r.idx() = ANY_VALUE;
  EXPECT_EQ(r.size_of(), 2);

  PrometheusMetricKey_template k;
  k.name() = CHARSTRING("up");
  // valueof() tolerates a field that was never set and leaves it unbound in the result.
  EXPECT_FALSE(k.valueof().mtype().is_bound());
  k.mtype() = ANY_VALUE;
  // Once mtype is "?", the same call fails, and the message names the enumeration's template
  // because the error arises in the field.
  EXPECT_EQ(dynamic_error([&] { k.valueof(); }),
            "Performing a valueof or send operation on a non-specific template of enumerated type "
            "@Prometheus_Checker.PrometheusMetricType.");
}

// Compares the two forms of the match log. The compact one gives the path and outcome of fields
// that failed, the full one writes out every field.
TEST(MetricTypes, LogMatch) {
  PrometheusMetric_template t(metric("s6a_rx_ulr", 1));
  PrometheusExpect_template e(PrometheusExpect(key("up", PrometheusMetricType::GAUGE), INTEGER(0), INTEGER(1)));
  PrometheusMetric_template list;
  // Room for one element, which the next line fills at index 0.
  list.set_type(VALUE_LIST, 1);
  list.list_item(0) = metric("a", 1);
  // Differs from t in the type alone, so the compact log has a single mismatch to show.
  const PrometheusMetric gauge(key("s6a_rx_ulr", PrometheusMetricType::GAUGE), INTEGER(1));
  // Each row is run twice, with the flag choosing the form. Compact mismatches follow each other
  // without a separator, as in "unmatched.val := 2", and a complete match leaves just " matched"
  // with its leading blank. A value list is not broken down by field, so its two texts are the
  // same.
  struct Case {
    const char* what;
    std::function<std::string(bool)> run;
    const char* compact;
    const char* full;
  } cases[] = {
      {"match", [&](bool full) { return log_match_text(t, metric("s6a_rx_ulr", 1), full); }, " matched",
       "{ key := { name := \"s6a_rx_ulr\" with \"s6a_rx_ulr\" matched, mtype := COUNTER (0) with COUNTER (0) matched }, "
       "val := 1 with 1 matched }"},
      {"name through key", [&](bool full) { return log_match_text(t, metric("s6a_tx_ula", 2), full); },
       ".key.name := \"s6a_tx_ula\" with \"s6a_rx_ulr\" unmatched.val := 2 with 1 unmatched",
       "{ key := { name := \"s6a_tx_ula\" with \"s6a_rx_ulr\" unmatched, mtype := COUNTER (0) with COUNTER (0) matched }, "
       "val := 2 with 1 unmatched }"},
      // an enumerated field logs its match without the path
      {"type through key", [&](bool full) { return log_match_text(t, gauge, full); },
       "GAUGE (1) with COUNTER (0) unmatched",
       "{ key := { name := \"s6a_rx_ulr\" with \"s6a_rx_ulr\" matched, mtype := GAUGE (1) with COUNTER (0) unmatched }, "
       "val := 1 with 1 matched }"},
      {"bounds", [&](bool full) {
         // Only max differs from the template, 9 against 1, so the fields that match must be
         // missing from the compact text.
         return log_match_text(e, PrometheusExpect(key("up", PrometheusMetricType::GAUGE), INTEGER(0), INTEGER(9)), full);
       },
       ".max := 9 with 1 unmatched",
       "{ key := { name := \"up\" with \"up\" matched, mtype := GAUGE (1) with GAUGE (1) matched }, min := 0 with 0 "
       "matched, max := 9 with 1 unmatched }"},
      {"value list", [&](bool full) { return log_match_text(list, metric("b", 1), full); },
       "{ key := { name := \"b\", mtype := COUNTER (0) }, val := 1 } with ({ key := { name := \"a\", mtype := COUNTER "
       "(0) }, val := 1 }) unmatched",
       "{ key := { name := \"b\", mtype := COUNTER (0) }, val := 1 } with ({ key := { name := \"a\", mtype := COUNTER "
       "(0) }, val := 1 }) unmatched"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.run(false), c.compact) << c.what;
    EXPECT_EQ(c.run(true), c.full) << c.what;
  }
}

// Shows what a configuration leaves behind, including when it is refused. A list with too many
// entries changes nothing, but an unknown field name is reported after the valid fields beside it
// were stored, and a wrong enumerated name leaves the field as "<unknown> (2)". Fields not
// mentioned keep their earlier value.
TEST(MetricTypes, Configuration) {
  struct Case {
    const char* text;
    const char* error;
    const char* log;
  } cases[] = {
      {"{ \"a\", COUNTER, \"x\" }",
       "record value of type @Prometheus_Checker.PrometheusMetricKey has 2 fields but list value has 3 fields",
       "{ name := \"n\", mtype := GAUGE (1) }"},
      {"{ \"a\" }", NO_ERROR, "{ name := \"a\", mtype := GAUGE (1) }"},
      {"{ }", NO_ERROR, "{ name := \"n\", mtype := GAUGE (1) }"},
      {"{ mtype := COUNTER, name := \"b\", nope := 1 }", "Non existent field name in type @Prometheus_Checker.PrometheusMetricKey: nope",
       "{ name := \"b\", mtype := COUNTER (0) }"},
      {"{ mtype := counter }", "Invalid enumerated value for type @Prometheus_Checker.PrometheusMetricType.",
       "{ name := \"n\", mtype := <unknown> (2) }"},
  };
  for (auto& c : cases) {
    // Made afresh for each row, because a refused text can still have changed some fields and
    // would spoil the next expected log.
    PrometheusMetricKey k = key("n", PrometheusMetricType::GAUGE);
    EXPECT_EQ(testkit::set_from_config(k, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(k), c.log) << c.text;
  }
  PrometheusExpect e;
  // Starts from a wholly unbound record, so this text has to name every field, down to those of
  // the nested key.
  EXPECT_EQ(testkit::set_from_config(e, "{ key := { name := \"s6a_rx_ulr\", mtype := COUNTER }, min := 1, max := 1 }"),
            NO_ERROR);
  EXPECT_EQ(log_text(e), "{ key := { name := \"s6a_rx_ulr\", mtype := COUNTER (0) }, min := 1, max := 1 }");
  PrometheusExpect_template et;
  // The key's name is left out deliberately and must log as uninitialized, while ifpresent after
  // the closing brace belongs to the whole template and not to max.
  EXPECT_EQ(testkit::set_from_config(et, "{ key := { mtype := (COUNTER, GAUGE) }, min := ?, max := 1 } ifpresent"),
            NO_ERROR);
  EXPECT_EQ(log_text(et), std::string("{ key := { name := ") + UNINIT +
                              ", mtype := (COUNTER (0), GAUGE (1)) }, min := ?, max := 1 } ifpresent");
}

}  // namespace
