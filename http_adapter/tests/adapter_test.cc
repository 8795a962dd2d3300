// Module HTTP_Adapter in process: registration and hooks, the endpoint record, the defaults, the
// request and response templates with their header lines, the client id of a response template.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HTTP_Adapter.hh"
#include "HTTP_Adapter_Module.hh"
#include "testkit/Runtime.hh"
#include "typekit/Alt.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Testcase.hh"

using namespace HTTP_Adapter;
using HTTPmsg_Types::HeaderLine;
using testkit::dynamic_error;
using testkit::log_text;

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Starts from NULL_VALUE, an empty list and not an unbound one, so an empty `l` still gives a
// usable value that logs as "{ }". Writing to the index just past the end grows the list by one
// line and keeps the order of `l`.
HeaderLines lines(const Lines& l) {
  HeaderLines h(NULL_VALUE);
  for (size_t i = 0; i < l.size(); i++) h[(int)i] = HeaderLine(l[i].first.c_str(), l[i].second.c_str());
  return h;
}

// Goes the opposite way to lines(), into standard containers that gtest can compare and print.
// Order and spelling are kept, so a check on the result also fails when header lines change places
// or a name changes its case.
Lines lines_of(const HeaderLines& h) {
  Lines l;
  for (int i = 0; i < h.lengthof(); i++)
    l.push_back({(const char*)h[i].header_name(), (const char*)h[i].header_value()});
  return l;
}

HTTP_Adapter_Params params(const char* host, int port, bool tls) { return HTTP_Adapter_Params(host, port, tls); }

// Runs `body` as a test case on an MTC of type http_CT; the verdict and what was logged.
std::pair<verdicttype, std::string> in_testcase(const std::function<void()>& body) {
  // The verdict leaves through this captured variable, since testkit::logged() hands back the log
  // text alone. NONE is what a caller would see if the run never assigned it.
  verdicttype v = NONE;
  std::string log = testkit::logged([&] {
    v = typekit::run_testcase({"HTTP_Adapter", "TC_unit", {"HTTP_Adapter", "http_CT"}, {"HTTP_Adapter", "http_CT"}, 1},
                              FALSE, 0.0, body);
  });
  return {v, log};
}

TEST(Adapter, Registration) {
  TTCN_Module* m = Module_List::lookup_module("HTTP_Adapter");
  // An ASSERT and not an EXPECT, because `m` is dereferenced in the rest of the test. It also
  // shows that the registry holds the very object the header declares.
  ASSERT_EQ(m, &module_object);
  for (const char* f : {"f_http_init", "f_http_tx_request", "f_http_rx_response", "f_http_transact"}) {
    SCOPED_TRACE(f);
    genericfunc_t fn = m->get_function_address_by_name(f);
    // A null address must stop the test here, before it is handed to the start lookup.
    ASSERT_NE(fn, nullptr);
    EXPECT_NE(m->get_function_start_by_address(fn), nullptr);
  }
  // These helpers can be looked up by name but have no start function. The address lookup
  // succeeds, and the error comes from the second step, with the function's own name in its text.
  for (const char* f : {"f_overlay_HTTP_Header", "f_ts_HTTP_Header", "f_ts_body_or_empty", "f_ts_body_or_empty_bin",
                        "f_http_client_id_from_http_response"}) {
    SCOPED_TRACE(f);
    genericfunc_t fn = m->get_function_address_by_name(f);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(dynamic_error([&] { m->get_function_start_by_address(fn); }),
              std::string("Function HTTP_Adapter.") + f + " cannot be started on a parallel test component.");
  }
  EXPECT_EQ(m->get_function_address_by_name("ts_HTTP_Req"), nullptr);  // templates are not registered
  // The start hook answers only for the four functions that run on http_CT, by exact name.
  Text_Buf empty;
  // Near misses of the accepted names: a registered function that cannot be started, a different
  // case, a trailing space and the empty name.
  for (const char* f : {"f_ts_HTTP_Header", "F_HTTP_INIT", "f_http_init ", ""})
    EXPECT_FALSE(start_ptc_function(f, empty)) << f;
  // A refused name must leave the argument buffer unread, so its position is still 0 after the
  // four calls.
  EXPECT_EQ(empty.get_pos(), 0);
}

// Works on the real globals HTTP and g_http_pars, which other tests share. The steps depend on
// each other: initialise the component, deactivate the port, then start it as a system port and
// stop it again.
TEST(Adapter, ComponentTypeHooks) {
  // Gives the component variable a value first. Without it, the check for UNINITIALIZED_TEMPLATE
  // below could pass although the initialisation had cleared nothing.
  g_http_pars = params("h", 1, false);
  // dynamic_error() returns the text of the error that the body raises, or "<no error>" when it
  // raises none.
  EXPECT_EQ(dynamic_error([] { Module_List::initialize_component("HTTP_Adapter", "http_CT", TRUE); }), "<no error>");
  EXPECT_EQ(g_http_pars.get_selection(), UNINITIALIZED_TEMPLATE);
  // Initialising the component activated the port. It is taken down here so that the change from
  // ALT_NO to ALT_MAYBE below can be put down to initialize_system_port().
  HTTP.deactivate_port(FALSE);
  // As the test system's port: started by the runtime's safe start.
  EXPECT_EQ(HTTP.check_receive(any_compref, NULL, NULL, NULL), ALT_NO);
  EXPECT_EQ(dynamic_error([] { Module_List::initialize_system_port("HTTP_Adapter", "http_CT", "HTTP"); }),
            "<no error>");
  EXPECT_EQ(HTTP.check_receive(any_compref, NULL, NULL, NULL), ALT_MAYBE);  // started, nothing queued
  // The port object outlives this test, so it is stopped before the next one uses it.
  HTTP.stop();
  // Names the hooks do not know are refused by the runtime (the hook answered false).
  EXPECT_EQ(dynamic_error([] { Module_List::initialize_component("HTTP_Adapter", "Prometheus_Checker_CT", TRUE); }),
            "Internal error: Component type Prometheus_Checker_CT does not exist in module HTTP_Adapter.");
  // The runtime has one text for both failures, an unknown port in a known component type and a
  // known port in an unknown type, because the hook's plain false does not tell them apart. The
  // two calls cover one case each.
  EXPECT_EQ(dynamic_error([] { Module_List::initialize_system_port("HTTP_Adapter", "http_CT", "S6a"); }),
            "Internal error: Cannot find port S6a in component type http_CT, or component type http_CT in module "
            "HTTP_Adapter.");
  EXPECT_EQ(dynamic_error([] { Module_List::initialize_system_port("HTTP_Adapter", "Cli_Session_CT", "HTTP"); }),
            "Internal error: Cannot find port HTTP in component type Cli_Session_CT, or component type Cli_Session_CT "
            "in module HTTP_Adapter.");
}

// A type of another module that extends http_CT, as the metrics checker's does.
template_sel seen_by_own_init;
// Stores the state of g_http_pars at the moment the extending type's own initialisation runs. That
// is how the test can tell whether the base was initialised before it.
void own_init() { seen_by_own_init = g_http_pars.get_selection(); }

TEST(Adapter, ExtendingType) {
  // One type table entry as an extending module would write it: the type's name, its base given by
  // module and type, its own initialisation, and the port it inherits.
  const std::vector<typekit::ComponentType> types = {
      {"Checker_CT", {{"HTTP_Adapter", "http_CT"}}, {}, own_init, {&HTTP}}};
  for (boolean bases : {TRUE, FALSE}) {
    // Set again in each round, because the round with bases TRUE clears it. With bases FALSE the
    // value survives, so own_init() sees SPECIFIC_VALUE.
    g_http_pars = params("h", 1, false);
    EXPECT_TRUE(typekit::init_comp_type(types, "Checker_CT", bases));
    // The base is initialised first (its variable cleared), and only when asked.
    EXPECT_EQ(seen_by_own_init, bases ? UNINITIALIZED_TEMPLATE : SPECIFIC_VALUE);
    HTTP.deactivate_port(FALSE);
  }
  // The table is searched by the names of its own entries. http_CT appears in it only as a base of
  // Checker_CT, so asking for it by name is answered with false.
  EXPECT_FALSE(typekit::init_comp_type(types, "http_CT", TRUE));
  EXPECT_FALSE(typekit::init_system_port(types, "Checker_CT", "S6a"));
  EXPECT_TRUE(typekit::init_system_port(types, "Checker_CT", "HTTP"));  // the inherited port
  // ALT_MAYBE shows that the port was really started by the call above and has nothing queued; a
  // true result alone would not prove that.
  EXPECT_EQ(HTTP.check_receive(any_compref, NULL, NULL, NULL), ALT_MAYBE);
  HTTP.stop();
}

TEST(Adapter, Params) {
  EXPECT_EQ(log_text(params("127.0.0.1", 9090, false)),
            "{ http_host := \"127.0.0.1\", http_port := 9090, use_ssl := false }");
  EXPECT_STREQ(HTTP_Adapter_Params_http_host_descr_.name, "@HTTP_Adapter.HTTP_Adapter_Params.http_host");
  EXPECT_STREQ(HTTP_Adapter_Params_http_port_descr_.name, "@HTTP_Adapter.HTTP_Adapter_Params.http_port");
  EXPECT_STREQ(HTTP_Adapter_Params_use_ssl_descr_.name, "@HTTP_Adapter.HTTP_Adapter_Params.use_ssl");
  HTTP_Adapter_Params p;
  EXPECT_EQ(testkit::set_from_config(p, "{ \"a\", 1, true, 4 }"),
            "record value of type @HTTP_Adapter.HTTP_Adapter_Params has 3 fields but list value has 4 fields");
  // Named fields may come in any order. The log below prints them in declaration order, host,
  // port, then use_ssl, which shows that each value reached its own field.
  EXPECT_EQ(testkit::set_from_config(p, "{ use_ssl := true, http_host := \"h\", http_port := 8 }"), "<no error>");
  EXPECT_EQ(log_text(p), "{ http_host := \"h\", http_port := 8, use_ssl := true }");
  EXPECT_EQ(testkit::set_from_config(p, "{ host := \"h\" }"),
            "Non existent field name in type @HTTP_Adapter.HTTP_Adapter_Params: host");
  HTTP_Adapter_Params_template t;
  // "?" and "-" are acceptable in a template, so the error is about the length alone: four items
  // for three fields.
  EXPECT_EQ(testkit::set_from_config(t, "{ \"a\", ?, -, 4 }"),
            "record template of type @HTTP_Adapter.HTTP_Adapter_Params has 3 fields but list value has 4 fields");
  EXPECT_EQ(dynamic_error([] { HTTP_Adapter_Params_template().valueof(); }),
            "Performing a valueof or send operation on a non-specific template of type "
            "@HTTP_Adapter.HTTP_Adapter_Params.");
  // Copying a record with no field set is an error at the copy itself, not later when a field is
  // read.
  EXPECT_EQ(dynamic_error([] {
              HTTP_Adapter_Params unbound;
              HTTP_Adapter_Params c(unbound);
            }),
            "Copying an unbound value of type @HTTP_Adapter.HTTP_Adapter_Params.");
  HTTP_Adapter_Params back;
  testkit::transfer(params("x", 7, true), back);
  EXPECT_TRUE(back == params("x", 7, true));
  // Host and port both match, the port through "?", so the mismatch text must name use_ssl alone.
  // This pins down that matching fields are left out of the text.
  HTTP_Adapter_Params_template any_port;
  any_port.http_host() = CHARSTRING("x");
  any_port.http_port() = ANY_VALUE;
  any_port.use_ssl() = false;
  EXPECT_EQ(testkit::log_match_text(any_port, params("x", 7, true), false), ".use_ssl := true with false unmatched");
}

// The defaults are values and templates of many types. Comparing their logged text lets one table
// hold them all, and a failure prints both texts.
TEST(Adapter, Defaults) {
  // Rows that set log_text(tr_HTTP_Resp2xx) as the wanted text tie a function's default to that
  // template, whose own text is spelled out once in the table. A change to the accepted range 200
  // .. 299 therefore needs one edit here.
  struct Case {
    std::string logged, want;
  } cases[] = {
      {log_text(f_http_init_http_pars_defval), "omit"},
      {log_text(ts_HTTP_Connect_http_port_defval), "80"},
      {log_text(ts_HTTP_Connect_use_ssl_defval), "false"},
      {log_text(ts_HTTP_Close_client_id_defval), "omit"},
      {log_text(f_ts_HTTP_Header_host_defval), "omit"},
      {log_text(f_ts_HTTP_Header_custom_hdr_defval), "{ }"},
      {log_text(ts_HTTP_Req_method_defval), "\"GET\""},
      {log_text(ts_HTTP_Req_v_maj_defval) + "." + log_text(ts_HTTP_Req_v_min_defval), "1.1"},
      {log_text(ts_HTTP_Req_Bin_body_defval), "omit"},
      {log_text(tr_HTTP_Resp_sts_defval), "?"},
      {log_text(tr_HTTP_Resp2xx),
       "{ response := { client_id := ?, version_major := ?, version_minor := ?, statuscode := (200 .. 299), "
       "statustext := ?, header := ?, body := ? } }"},
      {log_text(f_http_tx_request_content_type_defval), "\"application/json\""},
      {log_text(f_http_tx_request_tout_defval), "2.000000"},
      {log_text(f_http_tx_request_http_pars_defval), "omit"},
      {log_text(f_http_rx_response_exp_defval), log_text(tr_HTTP_Resp2xx)},
      {log_text(f_http_rx_response_keep_connection_defval), "false"},
      {log_text(f_http_transact_exp_defval), log_text(tr_HTTP_Resp2xx)},
      {log_text(f_http_transact_tout_defval), "2.000000"},
      {log_text(f_http_transact_custom_hdr_defval), "{ }"},
      {log_text(f_http_transact_client_id_defval), "omit"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.logged, c.want);
}

// Builds a complete response with an empty header and an empty body. `binary` selects the union
// alternative, and `with_id` chooses between client id 3 and omit.
HTTPMessage response(bool binary, int status, bool with_id = true) {
  HTTPMessage m;
  // A generic lambda, because the text and binary responses are distinct record types that share
  // these field names. The body is set outside it, as its type differs: charstring in one,
  // octetstring in the other.
  auto fill = [&](auto& r) {
    if (with_id)
      r.client_id() = 3;
    else
      r.client_id() = OMIT_VALUE;
    r.version_major() = 1;
    r.version_minor() = 1;
    r.statuscode() = status;
    r.statustext() = "X";
    // An empty list, not an unset field: the header has to be bound for the message to be matched
    // and logged.
    r.header() = HeaderLines(NULL_VALUE);
  };
  if (binary) {
    fill(m.response_binary());
    m.response_binary().body() = OCTETSTRING(0, NULL);
  } else {
    fill(m.response());
    m.response().body() = "";
  }
  return m;
}

// The statuses sit on both edges of the 2xx range: 200 and 299 match tr_HTTP_Resp2xx, 199 and 300
// do not. Text templates refuse binary responses and the other way round, whatever the status.
TEST(Adapter, ResponseTemplates) {
  struct Case {
    HTTPMessage msg;
    // The expected results, in the order of the four match checks below: 2xx text, text with any
    // status, binary with any status, binary with status 404.
    bool resp2xx, resp, resp_bin, resp_bin_404;
  } cases[] = {
      {response(false, 200), true, true, false, false},   {response(false, 299), true, true, false, false},
      {response(false, 199), false, true, false, false},  {response(false, 300), false, true, false, false},
      {response(true, 200), false, false, true, false},   {response(true, 404), false, false, true, true},
      {response(false, 200, false), false, false, false, false},  // no client id: no match
  };
  const HTTPMessage_template bin404 = tr_HTTP_Resp_Bin(404);
  for (const Case& c : cases) {
    SCOPED_TRACE(log_text(c.msg));
    EXPECT_EQ((bool)tr_HTTP_Resp2xx.match(c.msg), c.resp2xx);
    EXPECT_EQ((bool)tr_HTTP_Resp().match(c.msg), c.resp);
    EXPECT_EQ((bool)tr_HTTP_Resp_Bin().match(c.msg), c.resp_bin);
    EXPECT_EQ((bool)bin404.match(c.msg), c.resp_bin_404);
  }
}

// Pins the order of the lines: Host, Content-Type, Content-Length, then custom names not seen
// before. A custom line with a known name takes the old line's place and brings its own spelling,
// so X-A: 1 followed by x-a: 2 ends as the single line x-a: 2.
TEST(Adapter, HeaderLines) {
  const CHARSTRING_template omit_text(OMIT_VALUE);
  const OCTETSTRING_template omit_octets(OMIT_VALUE);
  const CHARSTRING_template json(CHARSTRING("application/json")), host(CHARSTRING("h:80"));
  struct Case {
    const char* what;
    // An omitted body and an empty one differ: omit gives no Content-Length line, while "" gives
    // Content-Length: 0.
    CHARSTRING_template body;
    OCTETSTRING_template binary_body;
    CHARSTRING_template content_type;
    CHARSTRING_template host;
    Lines custom;
    Lines want;
  } cases[] = {
      {"nothing", omit_text, omit_octets, omit_text, omit_text, {}, {}},
      {"host only", omit_text, omit_octets, omit_text, host, {}, {{"Host", "h:80"}}},
      {"text body of three", CHARSTRING_template(CHARSTRING("abc")), omit_octets, json, host, {},
       {{"Host", "h:80"}, {"Content-Type", "application/json"}, {"Content-Length", "3"}}},
      {"binary body of five", omit_text, OCTETSTRING_template(OCTETSTRING(5, (const unsigned char*)"\x80\1\2\3\4")), json,
       host, {}, {{"Host", "h:80"}, {"Content-Type", "application/json"}, {"Content-Length", "5"}}},
      {"empty body", CHARSTRING_template(CHARSTRING("")), omit_octets, omit_text, host, {},
       {{"Host", "h:80"}, {"Content-Length", "0"}}},
      {"override in place, its spelling", CHARSTRING_template(CHARSTRING("abc")), omit_octets, json, host,
       {{"content-type", "text/plain"}},
       {{"Host", "h:80"}, {"content-type", "text/plain"}, {"Content-Length", "3"}}},
      {"new name appended", CHARSTRING_template(CHARSTRING("abc")), omit_octets, json, host, {{"X-Test", "1"}},
       {{"Host", "h:80"}, {"Content-Type", "application/json"}, {"Content-Length", "3"}, {"X-Test", "1"}}},
      {"two names differing in case: one line, the last", omit_text, omit_octets, omit_text, host,
       {{"X-A", "1"}, {"x-a", "2"}}, {{"Host", "h:80"}, {"x-a", "2"}}},
      {"Host replaced", omit_text, omit_octets, omit_text, host, {{"HOST", "other"}}, {{"HOST", "other"}}},
      {"no host, overrides alone", omit_text, omit_octets, omit_text, omit_text, {{"A", "1"}}, {{"A", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeaderLines_template got = f_ts_HTTP_Header(c.body, c.binary_body, c.content_type, c.host, lines(c.custom));
    // valueof() raises a dynamic error on a template that is not a specific value, so the row is
    // given up here before the lines are read.
    ASSERT_TRUE(got.is_value());
    EXPECT_EQ(lines_of(got.valueof()), c.want);
  }
  // Every base line of the name is replaced, in place.
  EXPECT_EQ(lines_of(f_overlay_HTTP_Header(lines({{"A", "1"}, {"B", "2"}, {"a", "3"}}), lines({{"a", "9"}})).valueof()),
            (Lines{{"a", "9"}, {"B", "2"}, {"a", "9"}}));
  // An empty overlay leaves the base lines as they are.
  EXPECT_EQ(lines_of(f_overlay_HTTP_Header(lines({{"A", "1"}}), HeaderLines(NULL_VALUE)).valueof()), (Lines{{"A", "1"}}));
  // A given host or content type that is not a specific value.
  EXPECT_EQ(dynamic_error([&] { f_ts_HTTP_Header(omit_text, omit_octets, omit_text, CHARSTRING_template(ANY_VALUE)); }),
            "Performing a valueof or send operation on a non-specific charstring template.");
}

// Giving both bodies sets the verdict to fail but does not stop the function: it still returns a
// header, counted from the text body. "ab" has 2 characters and "abcd" 4 octets, and the length
// comes out as 2. The call runs inside a test case so that there is a verdict to set.
TEST(Adapter, BothBodiesFail) {
  // Declared outside the body so that the header can still be checked once the test case has
  // ended.
  Lines got;
  auto r = in_testcase([&] {
    got = lines_of(f_ts_HTTP_Header(CHARSTRING_template(CHARSTRING("ab")),
                                    OCTETSTRING_template(OCTETSTRING(4, (const unsigned char*)"abcd")))
                       .valueof());
  });
  EXPECT_EQ(r.first, FAIL);
  EXPECT_NE(r.second.find("setverdict(fail): none -> fail reason: \"use wither (ascii) body or binary_body\""),
            std::string::npos)
      << r.second;
  EXPECT_EQ(got, (Lines{{"Content-Length", "2"}}));
}

TEST(Adapter, Requests) {
  const CHARSTRING_template omit_text(OMIT_VALUE);
  // With the body omitted there is no Content-Length line, yet the body field of the request holds
  // "" and not omit, as the field needs a value.
  HTTPMessage get = ts_HTTP_Req("/metrics", "GET", omit_text, omit_text, 1, 1, "127.0.0.1:9090").valueof();
  EXPECT_EQ(log_text(get),
            "{ request := { client_id := omit, method := \"GET\", uri := \"/metrics\", version_major := 1, "
            "version_minor := 1, header := { { header_name := \"Host\", header_value := \"127.0.0.1:9090\" } }, "
            "body := \"\" } }");
  // The version 1.0 and client id 7 differ from the defaults, so the text shows that the arguments
  // reach their fields. The two octets FF 01 give Content-Length 2.
  HTTPMessage bin = ts_HTTP_Req_Bin("/up", "PUT", OCTETSTRING_template(OCTETSTRING(2, (const unsigned char*)"\xff\x01")),
                                    CHARSTRING_template(CHARSTRING("application/octet-stream")), 1, 0, "h:1",
                                    HeaderLines(NULL_VALUE), INTEGER_template(7))
                        .valueof();
  EXPECT_EQ(log_text(bin),
            "{ request_binary := { client_id := 7, method := \"PUT\", uri := \"/up\", version_major := 1, "
            "version_minor := 0, header := { { header_name := \"Host\", header_value := \"h:1\" }, { header_name := "
            "\"Content-Type\", header_value := \"application/octet-stream\" }, { header_name := \"Content-Length\", "
            "header_value := \"2\" } }, body := 'FF01'O } }");
  HTTPMessage empty_bin = ts_HTTP_Req_Bin("/", "GET", OCTETSTRING_template(OMIT_VALUE), omit_text, 1, 1, "h").valueof();
  EXPECT_EQ(log_text(empty_bin.request_binary().body()), "''O");
  // A request's client id may be a value or omit. "?" is refused while the template is being
  // built, so no valueof() is needed to raise the error.
  EXPECT_EQ(dynamic_error([&] {
              ts_HTTP_Req("/", "GET", omit_text, omit_text, 1, 1, "h", HeaderLines(NULL_VALUE),
                          INTEGER_template(ANY_VALUE));
            }),
            "Restriction `omit' on template of type integer violated.");
  // The header is computed before the body: the length of a body that is no value fails first.
  EXPECT_EQ(dynamic_error([&] { ts_HTTP_Req("/", "POST", CHARSTRING_template(ANY_VALUE), omit_text, 1, 1, "h"); }),
            "Performing lengthof() operation on a charstring template with no exact length.");
  // With only the host given, the port falls back to 80 and use_ssl to false.
  EXPECT_EQ(log_text(ts_HTTP_Connect(CHARSTRING("h")).valueof()),
            "{ hostname := \"h\", portnumber := 80, use_ssl := false }");
  EXPECT_EQ(log_text(ts_HTTP_Close().valueof()), "{ client_id := omit }");
  EXPECT_EQ(log_text(ts_HTTP_Close(4).valueof()), "{ client_id := 4 }");
}

// Omit becomes the empty body and a specific value passes unchanged. Any other template is
// refused, since a request cannot be sent with a body that is only a pattern.
TEST(Adapter, BodyOrEmpty) {
  EXPECT_EQ(log_text(f_ts_body_or_empty(CHARSTRING_template(OMIT_VALUE))), "\"\"");
  EXPECT_EQ(log_text(f_ts_body_or_empty(CHARSTRING_template(CHARSTRING("x")))), "\"x\"");
  EXPECT_EQ(log_text(f_ts_body_or_empty_bin(OCTETSTRING_template(OMIT_VALUE))), "''O");
  EXPECT_EQ(dynamic_error([] { f_ts_body_or_empty(CHARSTRING_template(ANY_VALUE)); }),
            "Restriction `value' on template of type charstring violated.");
  // ANY_OR_OMIT could match omit but is not omit itself, so it is refused and not turned into the
  // empty body.
  EXPECT_EQ(dynamic_error([] { f_ts_body_or_empty_bin(OCTETSTRING_template(ANY_OR_OMIT)); }),
            "Restriction `value' on template of type octetstring violated.");
}

// The texts of the two waits that cannot go on, built from the line table: the system's own.
TEST(Adapter, WaitErrorTexts) {
  // The bounds 214 and 224 come from the constants tx_connect_alt and tx_connect_alt_end. When
  // those are changed, the expected text has to change with them.
  EXPECT_EQ(typekit::alt_error_text(kModule, line::tx_connect_alt, line::tx_connect_alt_end),
            "None of the branches can be chosen in the alt statement in file HTTP_Adapter between lines 214 and 224.");
  EXPECT_EQ(typekit::alt_error_text(kModule, line::rx_alt, line::rx_alt_end),
            "None of the branches can be chosen in the alt statement in file HTTP_Adapter between lines 257 and 271.");
}

// A client id is returned when the template is one specific response, text or binary. The other
// shapes tried here give omit and raise no error, so a caller has to be ready for omit.
TEST(Adapter, ClientIdOfResponseTemplate) {
  HTTPMessage_template list;
  // The single item in the list would give "?" on its own. Wrapped in a value list it gives omit,
  // which shows that the function does not look inside lists.
  list.set_type(VALUE_LIST, 1);
  list.list_item(0) = tr_HTTP_Resp();
  struct Case {
    const char* what;
    HTTPMessage_template t;
    std::string want;
  } cases[] = {
      {"tr_HTTP_Resp", tr_HTTP_Resp(), "?"},
      {"binary response value with id 7", HTTPMessage_template([] {
         // response() fills in client id 3. It is overwritten with 7 so that the expected text can
         // be traced to this message.
         HTTPMessage m = response(true, 200);
         m.response_binary().client_id() = 7;
         return m;
       }()),
       "7"},
      {"text response value without id", HTTPMessage_template(response(false, 200, false)), "omit"},
      {"any value", HTTPMessage_template(ANY_VALUE), "omit"},
      {"omit", HTTPMessage_template(OMIT_VALUE), "omit"},
      {"value list", list, "omit"},
      {"a request", ts_HTTP_Req("/", "GET", CHARSTRING_template(OMIT_VALUE), CHARSTRING_template(OMIT_VALUE), 1, 1,
                                "h", HeaderLines(NULL_VALUE), INTEGER_template(5)),
       "omit"},
  };
  for (const Case& c : cases) EXPECT_EQ(log_text(f_http_client_id_from_http_response(c.t)), c.want) << c.what;
  // An uninitialised template is accepted too and gives omit, where valueof() on one would be a
  // dynamic error.
  EXPECT_EQ(log_text(f_http_client_id_from_http_response(HTTPMessage_template())), "omit");
}

}  // namespace
