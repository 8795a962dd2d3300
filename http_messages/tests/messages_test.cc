// The record types of HTTPmsg_Types on the shared record machinery (a table over all of them), what
// an optional field, an octetstring body and a union field make of the record rules, and the codec
// declarations with their registration.
#include <gtest/gtest.h>

#include <string>

#include "HTTPmsg_Types.hh"
#include "samples.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_match_text;
using testkit::log_text;

namespace {

// Runs one set of checks over fourteen record types and then looks closer at what their fields
// add. RecordCase supplies a sample value, a variant with one field changed and the expected texts
// for each type, and the typed test sends these through logging, matching, transfer and
// configuration. The later tests cover the optional client_id, octetstring bodies, the union
// inside Send_failed and the registration of the codec functions. Expected results are exact log
// and error texts, so a change of field order, field name or wording shows up here.
std::string hex(const OCTETSTRING& o) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "'";
  for (int i = 0; i < o.lengthof(); i++) {
    // The byte is unsigned so that the shift yields an index from 0 to 15. For 0xA7 the two digits
    // are digits[10] and digits[7], giving A7. A signed char of that value could shift to a
    // negative index.
    const unsigned char b = ((const unsigned char*)o)[i];
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s + "'O";
}
// Used both for the expected logs of the binary records and for direct comparison of bodies. The
// record cases read it inside a function, so it is already initialised when the tests run.
const std::string kAllBytes = hex(samples::all_bytes());

// The log of a request wrapped in the union, with the alternative's name outside the record. The
// Send_failed case puts it into its own expected log.
const char* const kRequestLog =
    "{ request := { client_id := 3, method := \"GET\", uri := \"/metrics\", version_major := 1, version_minor := 1, "
    "header := { { header_name := \"Host\", header_value := \"127.0.0.1:9090\" } }, body := \"\" } }";

// Per record type: its qualified name, field count and first field; a complete sample value with
// its log; and a value that differs in one field, with the compact match report against the sample.
template <class T>
struct RecordCase;

// CHANGE is pasted into other(), so it has to be a statement on the local v, which starts as a
// copy of the sample. MISMATCH puts the changed value first and the template's value second,
// because the template is built from the sample and matched against other().
#define RECORD_CASE(T, NAME, N_FIELDS, FIRST, SAMPLE, LOG, CHANGE, MISMATCH) \
  template <>                                                                \
  struct RecordCase<T> {                                                     \
    static constexpr const char* name = NAME;                                \
    static constexpr int n_fields = N_FIELDS;                                \
    static constexpr const char* first_field = FIRST;                        \
    static T value() { return SAMPLE; }                                      \
    static std::string log() { return LOG; }                                 \
    static T other() {                                                       \
      T v = value();                                                         \
      CHANGE;                                                                \
      return v;                                                              \
    }                                                                        \
    static constexpr const char* mismatch = MISMATCH;                        \
  };

// For this row other() has the header_value "y" and the template expects "x". The compact report
// leaves out header_name, which matches, and names the differing field alone.
RECORD_CASE(HeaderLine, "@HTTPmsg_Types.HeaderLine", 2, "header_name", HeaderLine(CHARSTRING("Host"), CHARSTRING("x")),
            "{ header_name := \"Host\", header_value := \"x\" }", v.header_value() = CHARSTRING("y"),
            ".header_value := \"y\" with \"x\" unmatched")
RECORD_CASE(HTTPResponse, "@HTTPmsg_Types.HTTPResponse", 7, "client_id", samples::response(),
            "{ client_id := omit, version_major := 1, version_minor := 1, statuscode := 200, statustext := \"OK\", "
            "header := { { header_name := \"Content-Type\", header_value := \"text/plain\" } }, body := \"hello\" }",
            v.statuscode() = 404, ".statuscode := 404 with 200 unmatched")
RECORD_CASE(HTTPRequest, "@HTTPmsg_Types.HTTPRequest", 7, "client_id", samples::request(),
            "{ client_id := 3, method := \"GET\", uri := \"/metrics\", version_major := 1, version_minor := 1, header "
            ":= { { header_name := \"Host\", header_value := \"127.0.0.1:9090\" } }, body := \"\" }",
            v.uri() = CHARSTRING("/x"), ".uri := \"/x\" with \"/metrics\" unmatched")
RECORD_CASE(HTTPResponse_binary_body, "@HTTPmsg_Types.HTTPResponse_binary_body", 7, "client_id",
            samples::response_binary(),
            "{ client_id := 4, version_major := 1, version_minor := 0, statuscode := 200, statustext := \"OK\", "
            "header := { }, body := " +
                kAllBytes + " }",
            v.version_minor() = 1, ".version_minor := 1 with 0 unmatched")
RECORD_CASE(HTTPRequest_binary_body, "@HTTPmsg_Types.HTTPRequest_binary_body", 7, "client_id",
            samples::request_binary(),
            "{ client_id := omit, method := \"POST\", uri := \"/up\", version_major := 1, version_minor := 1, header "
            ":= { { header_name := \"Content-Length\", header_value := \"256\" } }, body := " +
                kAllBytes + " }",
            v.method() = CHARSTRING("PUT"), ".method := \"PUT\" with \"POST\" unmatched")
RECORD_CASE(HTTP_erronous_msg, "@HTTPmsg_Types.HTTP_erronous_msg", 2, "client_id", samples::erronous("GARBAGE"),
            "{ client_id := omit, msg := \"GARBAGE\" }", v.client_id() = 1, ".client_id := 1 with omit unmatched")
RECORD_CASE(Connect, "@HTTPmsg_Types.Connect", 3, "hostname", samples::connect(),
            "{ hostname := \"localhost\", portnumber := 8080, use_ssl := false }", v.use_ssl() = TRUE,
            ".use_ssl := true with false unmatched")
RECORD_CASE(Connect_result, "@HTTPmsg_Types.Connect_result", 1, "client_id", samples::connect_result(),
            "{ client_id := 5 }", v.client_id() = -1, ".client_id := -1 with 5 unmatched")
RECORD_CASE(Close, "@HTTPmsg_Types.Close", 1, "client_id", samples::close(), "{ client_id := omit }", v.client_id() = 3,
            ".client_id := 3 with omit unmatched")
RECORD_CASE(Half_close, "@HTTPmsg_Types.Half_close", 1, "client_id", samples::half_close(), "{ client_id := 7 }",
            v.client_id() = OMIT_VALUE, ".client_id := omit with 7 unmatched")
RECORD_CASE(Listen, "@HTTPmsg_Types.Listen", 3, "local_hostname", samples::listen(),
            "{ local_hostname := omit, portnumber := 8080, use_ssl := true }", v.local_hostname() = CHARSTRING("h"),
            ".local_hostname := \"h\" with omit unmatched")
RECORD_CASE(Listen_result, "@HTTPmsg_Types.Listen_result", 1, "portnumber", samples::listen_result(),
            "{ portnumber := -1 }", v.portnumber() = 8080, ".portnumber := 8080 with -1 unmatched")
RECORD_CASE(Client_connected, "@HTTPmsg_Types.Client_connected", 3, "hostname", samples::client_connected(),
            "{ hostname := \"127.0.0.1\", portnumber := 40000, client_id := 2 }", v.client_id() = 3,
            ".client_id := 3 with 2 unmatched")
RECORD_CASE(Send_failed, "@HTTPmsg_Types.Send_failed", 2, "msg", samples::send_failed(),
            std::string("{ msg := ") + kRequestLog + ", already_half_closed := true }", v.already_half_closed() = FALSE,
            ".already_half_closed := false with true unmatched")
#undef RECORD_CASE

template <class T>
class RecordWiring : public ::testing::Test {};
using RecordTypes = ::testing::Types<HeaderLine, HTTPResponse, HTTPRequest, HTTPResponse_binary_body,
                                     HTTPRequest_binary_body, HTTP_erronous_msg, Connect, Connect_result, Close,
                                     Half_close, Listen, Listen_result, Client_connected, Send_failed>;
// Each type listed needs a RECORD_CASE. The primary RecordCase template is declared without a
// body, so a type without one fails to compile instead of going untested.
TYPED_TEST_SUITE(RecordWiring, RecordTypes);

// Every check compares with the data of RecordCase, so a failure for a single type points to its
// declaration, while a failure for all of them points to the shared machinery.
TYPED_TEST(RecordWiring, NameFieldsAndOrder) {
  using T = TypeParam;
  using C = RecordCase<T>;
  using Tmpl = typename T::template_type;
  const std::string name = C::name;
  EXPECT_EQ(T::type_name(), name);
  // A default-constructed record is unbound, and its descriptor must be available all the same.
  EXPECT_EQ(T().get_descriptor()->name, name);
  EXPECT_EQ(log_text(C::value()), C::log());
  EXPECT_EQ(log_text(Tmpl(C::value())), C::log());

  const Tmpl t(C::value());
  EXPECT_TRUE(t.match(C::value()));
  EXPECT_FALSE(t.match(C::other()));
  EXPECT_EQ(log_match_text(t, C::other(), false), C::mismatch);

  T back;
  // The round trip is compared with both values. Equality with the sample alone would also hold if
  // the comparison ignored the field that other() changes.
  testkit::transfer(C::value(), back);
  EXPECT_TRUE(back == C::value());
  EXPECT_FALSE(back == C::other());
  Tmpl tback;
  testkit::transfer(t, tback);
  EXPECT_EQ(log_text(tback), C::log());
  EXPECT_TRUE(tback.valueof() == C::value());
  // Input that ends after the kind leaves the template without content, safe to destroy.
  Tmpl cut(C::value());
  Text_Buf kind_only;
  // The buffer says that a specific value follows but holds no fields. The next read is again for
  // an integer, hence the error text is the same for all record types.
  kind_only.push_int(SPECIFIC_VALUE);
  EXPECT_EQ(dynamic_error([&] { cut.decode_text(kind_only); }), "Text decoder: Decoding of integer failed.");
  EXPECT_EQ(cut.get_selection(), UNINITIALIZED_TEMPLATE);

  EXPECT_EQ(dynamic_error([] { T u, c(u); }), "Copying an unbound value of type " + name + ".");
  // The const selects the read-only field access, which refuses a wildcard. Access through a
  // non-const template turns the wildcard into one template per field instead, as later tests use.
  const Tmpl any(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { any.template field<0>(); }),
            std::string("Accessing field ") + C::first_field + " of a non-specific template of type " + name + ".");
  // Builds a list with one entry more than the record has fields: for the two fields of HeaderLine
  // it is "{ -, -, - }". Since "-" changes nothing, the number of entries is the one thing that
  // can be refused.
  std::string too_long = "{ -";
  for (int i = 0; i < C::n_fields; i++) too_long += ", -";
  too_long += " }";
  const std::string counts = " of type " + name + " has " + std::to_string(C::n_fields) +
                             " fields but list value has " + std::to_string(C::n_fields + 1) + " fields";
  T v = C::value();
  EXPECT_EQ(testkit::set_from_config(v, too_long.c_str()), "record value" + counts);
  Tmpl tv(ANY_VALUE);
  EXPECT_EQ(testkit::set_from_config(tv, too_long.c_str()), "record template" + counts);
  EXPECT_EQ(testkit::set_from_config(v, "{ nope := 1 }"), "Non existent field name in type " + name + ": nope");
  // Neither the list that was too long nor the unknown field name may have altered the value.
  EXPECT_EQ(log_text(v), C::log());
}

TEST(OptionalField, ResponseCountsAndTransfer) {
  HTTPResponse r;
  // The size depends on whether client_id is present, and an unbound optional field cannot answer
  // that, so the call raises an error.
  EXPECT_EQ(dynamic_error([&] { r.size_of(); }), "Using an unbound optional field.");
  // Omit is a definite state of the field, so setting it makes the record bound even though the
  // six mandatory fields are not. Those six are counted by size_of whether they are bound or not.
  r.client_id() = OMIT_VALUE;
  EXPECT_TRUE(r.is_bound());
  EXPECT_FALSE(r.is_value());
  EXPECT_EQ(r.size_of(), 6);
  HTTPResponse fresh;
  fresh.set_implicit_omit();
  EXPECT_EQ(log_text(fresh),
            "{ client_id := omit, version_major := <unbound>, version_minor := <unbound>, statuscode := <unbound>, "
            "statustext := <unbound>, header := <unbound>, body := <unbound> }");
  HTTPResponse with_id = samples::response();
  // Zero is a value like any other and must not be taken for an absent field: the size becomes 7
  // and the record differs from the sample, where client_id is omitted.
  with_id.client_id() = 0;
  EXPECT_EQ(with_id.size_of(), 7);
  EXPECT_FALSE(with_id == samples::response());
  EXPECT_EQ(dynamic_error([&] { (void)(HTTPResponse() == with_id); }),
            "The left operand of comparison is an unbound optional value.");

  // The presence flag of client_id, then its value, precede version_major.
  for (bool present : {true, false}) {
    Text_Buf buf;
    (present ? with_id : samples::response()).encode_text(buf);
    EXPECT_EQ((int)buf.pull_int().get_val(), present ? 1 : 0);
    if (present) {
      EXPECT_EQ((int)buf.pull_int().get_val(), 0);
    }
    EXPECT_EQ((int)buf.pull_int().get_val(), 1);  // version_major
  }
  Text_Buf flag2;
  // A flag other than 0 or 1 is read as present, so the 9 that follows becomes the value of
  // client_id.
  flag2.push_int(2);
  flag2.push_int(9);
  Close c;
  c.decode_text(flag2);
  EXPECT_EQ(log_text(c), "{ client_id := 9 }");

  HTTPResponse cfg = samples::response();
  // A value list may be shorter than the record. The three entries set the first three fields, and
  // statuscode keeps its 200 from the sample.
  EXPECT_EQ(testkit::set_from_config(cfg, "{ 5, 2, 0 }"), "<no error>");
  EXPECT_EQ(log_text(cfg).find("{ client_id := 5, version_major := 2, version_minor := 0, statuscode := 200, "), 0u);
  EXPECT_EQ(testkit::set_from_config(cfg, "{ client_id := omit ifpresent }"),
            "An optional field of a record value cannot have an 'ifpresent' attribute");

  // "?" with one field set: client_id "*" so a response with and without one matches.
  HTTPResponse_template t(ANY_VALUE);
  t.statuscode() = 200;
  EXPECT_TRUE(t.match(samples::response()));
  EXPECT_TRUE(t.match(with_id));
  HTTPResponse_template all_any(ANY_VALUE);
  // Setting "?" explicitly demands that the field is present, unlike the "*" it gets when the
  // wildcard is expanded. That is why the sample with client_id omitted no longer matches.
  all_any.client_id() = ANY_VALUE;
  all_any.statuscode() = 200;
  EXPECT_FALSE(all_any.match(samples::response()));
  EXPECT_TRUE(all_any.match(with_id));
  // The template size follows the same rule: "?" stands for a present field and gives 7, while "*"
  // may match nothing and is left out, giving 6.
  EXPECT_EQ(all_any.size_of(), 7);
  EXPECT_EQ(t.size_of(), 6);
}

TEST(OptionalField, OnlyField) {
  Close a, b;
  // Two unbound fields compare as equal without an error. The error needs one side to be unbound
  // and the other not, as in the comparison with omitted below.
  EXPECT_EQ(dynamic_error([&] { EXPECT_TRUE(a == b); }), "<no error>");
  Close omitted(OMIT_VALUE);
  EXPECT_EQ(dynamic_error([&] { (void)(a == omitted); }),
            "The left operand of comparison is an unbound optional value.");
  EXPECT_EQ(omitted.size_of(), 0);
  EXPECT_EQ(samples::half_close().size_of(), 1);
  EXPECT_EQ(dynamic_error([&] {
              Text_Buf buf;
              a.encode_text(buf);
            }),
            "Text encoder: Encoding an unbound optional value.");
  // Implicit omit turns the unbound field into an omitted one, which makes this record bound and
  // equal to the one constructed from OMIT_VALUE.
  a.set_implicit_omit();
  EXPECT_TRUE(a == omitted);

  Close_template q(ANY_VALUE), star(ANY_OR_OMIT);
  q.client_id() = ANY_VALUE;
  // The call is made for its effect: accessing a field replaces the wildcard by a template per
  // field. The optional field becomes "*", so star still matches an omitted client_id and has size
  // 0.
  star.client_id();
  EXPECT_TRUE(q.match(Close(INTEGER(3))));
  EXPECT_FALSE(q.match(omitted));
  EXPECT_TRUE(star.match(omitted));
  EXPECT_EQ(q.size_of(), 1);
  EXPECT_EQ(star.size_of(), 0);
  Close_template never_set;
  // Access also makes an uninitialised template specific, with its field left unset. valueof then
  // returns an unbound record and raises no error.
  never_set.client_id();
  EXPECT_FALSE(never_set.valueof().is_bound());
  Close_template from_omitted(omitted);
  EXPECT_EQ(dynamic_error([&] { from_omitted.check_restriction(TR_VALUE); }), "<no error>");
  // Field names in a configuration entry are matched with regard to case.
  EXPECT_EQ(testkit::set_from_config(omitted, "{ client_Id := 1 }"),
            "Non existent field name in type @HTTPmsg_Types.Close: client_Id");
}

TEST(BinaryBody, BytesSurviveEveryCopy) {
  const HTTPResponse_binary_body src = samples::response_binary();
  // The body is taken through assignment, copy construction, transfer and a template. Each result
  // is checked by equality and by its bytes, so a comparison that missed a damaged body could not
  // hide it.
  HTTPResponse_binary_body assigned;
  assigned = src;
  const HTTPResponse_binary_body copied(src);
  HTTPResponse_binary_body transferred;
  testkit::transfer(src, transferred);
  const HTTPResponse_binary_body from_template = HTTPResponse_binary_body_template(src).valueof();
  for (const HTTPResponse_binary_body* v :
       std::initializer_list<const HTTPResponse_binary_body*>{&assigned, &copied, &transferred, &from_template}) {
    EXPECT_TRUE(*v == src);
    EXPECT_EQ(hex(v->body()), kAllBytes);
  }
  HTTPRequest_binary_body req_back;
  testkit::transfer(samples::request_binary(), req_back);
  EXPECT_EQ(hex(req_back.body()), kAllBytes);
  HTTPMessage m, m_back;
  // The same bytes now go through the union, as a value and then as a template, which adds the
  // alternative as another layer of encoding and copying.
  m.response_binary() = src;
  testkit::transfer(m, m_back);
  EXPECT_EQ(hex(m_back.response_binary().body()), kAllBytes);
  HTTPMessage_template mt(m), mt_back;
  testkit::transfer(mt, mt_back);
  EXPECT_EQ(hex(mt_back.valueof().response_binary().body()), kAllBytes);

  HTTPResponse_binary_body one_byte = src;
  unsigned char changed[256];
  memcpy(changed, (const unsigned char*)src.body(), 256);
  // Flips the lowest bit of the byte at index 128. The lengths stay equal, so the records differ
  // only if the comparison reaches the middle of the body.
  changed[0x80] ^= 1;
  one_byte.body() = OCTETSTRING(256, changed);
  EXPECT_FALSE(one_byte == src);
  HTTPResponse_binary_body shorter = src;
  // Here the first 255 bytes agree and the length differs, so comparing the common part is not
  // enough.
  shorter.body() = OCTETSTRING(255, (const unsigned char*)src.body());
  EXPECT_FALSE(shorter == src);

  HTTPResponse_binary_body empty = src;
  empty.client_id() = OMIT_VALUE;
  // A body of no bytes is still a bound value. The record is complete, and its size of 6 comes
  // from the omitted client_id, not from the empty body.
  empty.body() = OCTETSTRING(0, NULL);
  EXPECT_TRUE(empty.is_value());
  EXPECT_EQ(empty.size_of(), 6);

  HTTPRequest_binary_body_template any(ANY_VALUE);
  // Expanding the wildcard gives "*" to the optional client_id and "?" to the six mandatory
  // fields.
  any.body();
  EXPECT_EQ(
      log_text(any),
      "{ client_id := *, method := ?, uri := ?, version_major := ?, version_minor := ?, header := ?, body := ? }");
  EXPECT_EQ(testkit::set_from_config(empty, "{ statuscode := 1, body := '00FF'O }"), "<no error>");
  EXPECT_EQ(hex(empty.body()), "'00FF'O");
  HTTPRequest_binary_body req = samples::request_binary();
  // The response and request records have similar fields, but statuscode belongs to the response,
  // so the request must refuse it.
  EXPECT_EQ(testkit::set_from_config(req, "{ statuscode := 1 }"),
            "Non existent field name in type @HTTPmsg_Types.HTTPRequest_binary_body: statuscode");
}

TEST(UnionField, SendFailed) {
  Send_failed u;
  EXPECT_EQ(log_text(u), "<unbound>");
  Send_failed half;
  half.already_half_closed() = FALSE;
  EXPECT_TRUE(half.is_bound());
  EXPECT_FALSE(half.is_value());
  EXPECT_EQ(log_text(half), "{ msg := <unbound>, already_half_closed := false }");
  // Copying a record allows an unbound field as long as the record itself is bound, and the copy
  // keeps it unbound. Passing an unbound union to the field-wise constructor is different and
  // raises an error further down.
  Send_failed copy(half);
  EXPECT_FALSE(copy.msg().is_bound());
  EXPECT_EQ(dynamic_error([&] {
              Text_Buf buf;
              copy.encode_text(buf);
            }),
            "Text encoder: Encoding an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([&] { (void)(half == samples::send_failed()); }),
            "The left operand of comparison is an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  Send_failed other_alt(samples::message_response(), BOOLEAN(TRUE)), unbound_flag;
  unbound_flag.msg() = samples::message_request();
  // Fields are compared in order, and the two messages already differ in the alternative chosen.
  // The unbound flag after them is not looked at, so the result is false and not an error.
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(other_alt == unbound_flag); }), "<no error>");
  HTTPMessage unbound_msg;
  EXPECT_EQ(dynamic_error([&] { Send_failed s(unbound_msg, BOOLEAN(TRUE)); }),
            "Assignment of an unbound union value of type @HTTPmsg_Types.HTTPMessage.");

  Send_failed cfg;
  EXPECT_EQ(testkit::set_from_config(
                cfg, "{ msg := { erronous_msg := { client_id := omit, msg := \"x\" } }, already_half_closed := true }"),
            "<no error>");
  EXPECT_EQ(log_text(cfg),
            "{ msg := { erronous_msg := { client_id := omit, msg := \"x\" } }, already_half_closed := true }");
  // A union entry has to name its alternative, since a position in a list would not tell which one
  // is meant.
  EXPECT_EQ(testkit::set_from_config(cfg, "{ msg := { 1 } }"), "union value with field name was expected");

  // The match report follows the path through the union into the alternative's field.
  Send_failed_template t(samples::send_failed());
  Send_failed wrong_uri = samples::send_failed();
  wrong_uri.msg().request().uri() = CHARSTRING("/x");
  EXPECT_EQ(log_match_text(t, wrong_uri, false), ".msg.request.uri := \"/x\" with \"/metrics\" unmatched");
  Send_failed response_msg(samples::message_response(), BOOLEAN(TRUE));
  // When the alternatives differ there is no common field to descend into. The report stops at
  // .msg and prints the whole value and the whole template.
  EXPECT_EQ(log_match_text(t, response_msg, false),
            ".msg" + log_text(samples::message_response()) + " with " + log_text(t.msg()) + " unmatched");
  EXPECT_EQ(t.size_of(), 2);
  Send_failed_template any(ANY_VALUE);
  // Setting the flag expands the wildcard, so msg becomes "?" and still accepts any message that
  // has a value.
  any.already_half_closed() = TRUE;
  EXPECT_EQ(log_text(any), "{ msg := ?, already_half_closed := true }");
  EXPECT_TRUE(any.match(samples::send_failed()));
  Send_failed_template omit_msg(ANY_VALUE);
  omit_msg.msg() = OMIT_VALUE;
  omit_msg.already_half_closed() = TRUE;
  EXPECT_EQ(dynamic_error([&] { omit_msg.check_restriction(TR_VALUE); }), "<no error>");

  // An alternative chosen but never set cannot be copied; the half-made copy is freed (ASan).
  Send_failed_template unset_alt;
  // The access alone selects the response alternative and leaves its template uninitialised, which
  // is the state the copy below has to refuse.
  unset_alt.msg().response();
  EXPECT_EQ(dynamic_error([&] { Send_failed_template c(unset_alt); }),
            "Copying an uninitialized/unsupported template of type @HTTPmsg_Types.HTTPResponse.");
}

TEST(CodecDeclarations, RegisteredWithoutStartAndDefaultFromParameter) {
  // Both functions are cast to the runtime's generic function type so that one loop can look them
  // up by address and by name. The two lookups must be inverse to each other.
  for (auto f : {(genericfunc_t)&enc_HTTPMessage, (genericfunc_t)&dec_HTTPMessage}) {
    const char* name = module_object.get_function_name_by_address(f);
    // An assertion that ends the test is needed here, because name is used below to build a
    // std::string, which must not be given a null pointer.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(module_object.get_function_address_by_name(name), f);
    EXPECT_EQ(dynamic_error([&] { module_object.get_function_start_by_address(f); }),
              std::string("Function HTTPmsg_Types.") + name + " cannot be started on a parallel test component.");
  }
  EXPECT_STREQ(module_object.get_function_name_by_address((genericfunc_t)&enc_HTTPMessage), "enc_HTTPMessage");
  EXPECT_STREQ(module_object.get_function_name_by_address((genericfunc_t)&dec_HTTPMessage), "dec_HTTPMessage");
  // Post-initialisation copied the unconfigured parameter.
  ASSERT_TRUE(dec_HTTPMessage_socket_debugging_defval.is_bound());
  EXPECT_FALSE((boolean)dec_HTTPMessage_socket_debugging_defval);
}

}  // namespace
