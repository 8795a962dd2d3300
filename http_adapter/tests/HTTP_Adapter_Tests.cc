// Test module HTTP_Adapter_Tests: the adapter's transactions on a component of type
// HTTP_Adapter.http_CT against real servers on 127.0.9.1 (HTTP_Adapter_Tests_peers.py): nginx for
// real responses, a recorder that keeps the exact request bytes, an HTTP/1.0 server and a
// "Connection: close" server that close after each answer. Each case runs on a parallel
// component named after the port parameters it needs (HTTP_Adapter_Tests.cfg.in); a check that
// does not hold is a dynamic error, so that it also shows in cases that expect a fail.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <TTCN3.hh>

#include "HTTP_Adapter.hh"
#include "testkit/Testcase.hh"
#include "typekit/Alt.hh"
#include "typekit/Start.hh"

namespace HTTP_Adapter_Tests {

using namespace HTTP_Adapter;
using HTTPmsg_Types::HeaderLine;

static const char* const kModule = "HTTP_Adapter_Tests";
static const unsigned char module_checksum[16] = {'H', 'T', 'T', 'P', 'A', 'd', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object(kModule, __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, post_init_module, set_module_param, NULL, NULL,
                          init_comp_type, NULL, start_ptc_function, NULL);

static INTEGER mp_nginx_port(0), mp_http10_port(0), mp_close_port(0), mp_recorder_port(0);
static CHARSTRING mp_peers("");  // the fixture's folder: the recorder keeps requests in rec/
static const testkit::Modulepar moduleparams[] = {{"mp_nginx_port", mp_nginx_port},
                                                  {"mp_http10_port", mp_http10_port},
                                                  {"mp_close_port", mp_close_port},
                                                  {"mp_recorder_port", mp_recorder_port},
                                                  {"mp_peers", mp_peers}};

static const char* const kHost = "127.0.9.1";
static const char* const went_on = "went on after the stop";

// ---- checks

using testkit::text;

static void check(bool ok, const std::string& what) {
  if (!ok) TTCN_error("Check failed: %s", what.c_str());
}

static void check_equal(const std::string& got, const std::string& want, const std::string& what) {
  if (got != want) TTCN_error("Check failed: %s: got '%s', want '%s'", what.c_str(), got.c_str(), want.c_str());
}

// A text response with this status and body on connection `id` (any connection: -1).
static void check_response(const HTTPMessage& m, int id, int status, const std::string& body, const char* what) {
  check(m.get_selection() == HTTPMessage::ALT_response, std::string(what) + ": a text response");
  const HTTPmsg_Types::HTTPResponse& r = m.response();
  check(r.client_id().ispresent() && (id < 0 || (int)r.client_id()() == id), std::string(what) + ": client id");
  check((int)r.statuscode() == status, std::string(what) + ": status " + std::to_string(status));
  check_equal(text(r.body()), body, std::string(what) + ": body");
}

// ---- servers and requests

static HTTP_Adapter_Params server(const INTEGER& port) { return HTTP_Adapter_Params(kHost, port, false); }
static std::string host_of(const INTEGER& port) { return std::string(kHost) + ":" + std::to_string((int)port); }

static HeaderLines lines(std::initializer_list<std::pair<const char*, const char*>> l) {
  HeaderLines h(NULL_VALUE);
  for (const auto& p : l) h[h.lengthof()] = HeaderLine(p.first, p.second);
  return h;
}

static CHARSTRING_template text_body(const char* s) { return CHARSTRING_template(CHARSTRING(s)); }
static OCTETSTRING_template binary_body(const std::string& s) {
  return OCTETSTRING_template(OCTETSTRING((int)s.size(), (const unsigned char*)s.data()));
}
static const CHARSTRING_template no_text(OMIT_VALUE);
static const OCTETSTRING_template no_octets(OMIT_VALUE);

// The octets 0 to 255 in order: the content of binary.bin.
static std::string every_octet() {
  std::string all(256, '\0');
  for (int i = 0; i < 256; i++) all[i] = (char)i;
  return all;
}

// The bytes the recorder kept of request NAME; "<none>" when it kept none.
static std::string recorded(const char* name) {
  std::ifstream in(text(mp_peers) + "/rec/" + name, std::ios::binary);
  if (!in) return "<none>";
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lets the component handle events for a while (the port reads what has come).
static void settle(double seconds) { testkit::wait(seconds); }

// ---- cases: transactions that pass

static void get_nginx() {
  f_http_init(server(mp_nginx_port));
  check_response(f_http_transact("/hello.txt"), 0, 200, "hello world\n", "GET /hello.txt");
}

// What nginx read of the headers: content type, length, X-Test and Host, overridden or not.
static void post_nginx() {
  f_http_init(server(mp_nginx_port));
  const std::string host = host_of(mp_nginx_port);
  HTTPMessage r = f_http_transact("/echo", "POST", text_body("a=1&b=2"), no_octets,
                                  "application/x-www-form-urlencoded", f_http_transact_exp_defval,
                                  f_http_transact_tout_defval, lines({{"X-Test", "yes"}}));
  check_response(r, 0, 200, "POST|application/x-www-form-urlencoded|7|yes|" + host + "\n", "text POST");
  r = f_http_transact("/echo", "POST", no_text, binary_body(every_octet()), "text/plain", f_http_transact_exp_defval,
                      f_http_transact_tout_defval, lines({{"content-type", "application/octet-stream"}}));
  check_response(r, -1, 200, "POST|application/octet-stream|256||" + host + "\n", "binary POST, type replaced");
  r = f_http_transact("/echo", "GET", no_text, no_octets, "application/json", f_http_transact_exp_defval,
                      f_http_transact_tout_defval, lines({{"x-test", "1"}, {"X-TEST", "2"}, {"HOST", "example.test"}}));
  check_response(r, -1, 200, "GET|||2|example.test\n", "GET: no content type, last X-Test, Host replaced");
}

static void binary_response() {
  f_http_init(server(mp_nginx_port));
  HTTPMessage r = f_http_transact("/binary.bin", "GET", no_text, no_octets, "application/json", tr_HTTP_Resp_Bin(200));
  check(r.get_selection() == HTTPMessage::ALT_response_binary, "a binary response");
  check(text(r.response_binary().body()) == every_octet(), "the 256 octets of binary.bin");
}

// The connection is kept and used again by its client id; a Connect would leave a result that
// no branch of the response wait takes.
static void keep_connection() {
  f_http_init(server(mp_nginx_port));
  f_http_tx_request("/hello.txt");
  HTTPMessage r1 = f_http_rx_response(tr_HTTP_Resp2xx, 2.0, INTEGER_template(OMIT_VALUE), TRUE);
  const INTEGER_template id = f_http_client_id_from_http_response(HTTPMessage_template(r1));
  check(id.is_value() && (int)id.valueof() == 0, "client id of the first response");
  f_http_tx_request("/hello.txt", "GET", no_text, no_octets, "application/json", HeaderLines(NULL_VALUE), 2.0, id);
  check_response(f_http_rx_response(tr_HTTP_Resp2xx, 2.0, id), 0, 200, "hello world\n", "on the kept connection");
}

static void wire_get() {
  f_http_init(server(mp_recorder_port));
  check_response(f_http_transact("/rec/get"), 0, 200, "recorded", "GET to the recorder");
  check_equal(recorded("get"), "GET /rec/get HTTP/1.1\r\nHost: " + host_of(mp_recorder_port) + "\r\n\r\n",
              "GET on the wire");
}

static void wire_post() {
  f_http_init(server(mp_recorder_port));
  f_http_transact("/rec/post", "POST", text_body("{\"a\":1}"), no_octets, f_http_transact_content_type_defval,
                  f_http_transact_exp_defval, f_http_transact_tout_defval,
                  lines({{"content-type", "text/plain"}, {"Accept", "*/*"}}));
  check_equal(recorded("post"),
              "POST /rec/post HTTP/1.1\r\nHost: " + host_of(mp_recorder_port) +
                  "\r\ncontent-type: text/plain\r\nContent-Length: 7\r\nAccept: */*\r\n\r\n{\"a\":1}",
              "POST on the wire");
}

static void wire_binary() {
  f_http_init(server(mp_recorder_port));
  const std::string body("\0\x80\xff\r\n", 5);
  f_http_transact("/rec/bin", "PUT", no_text, binary_body(body), "application/octet-stream");
  check_equal(recorded("bin"),
              "PUT /rec/bin HTTP/1.1\r\nHost: " + host_of(mp_recorder_port) +
                  "\r\nContent-Type: application/octet-stream\r\nContent-Length: 5\r\n\r\n" + body,
              "binary PUT on the wire");
}

// Servers that close after each answer: the next transaction finds the old connection's
// Half_close queued ahead of its connection result, and passes all the same.
static void close_after_each() {
  f_http_init(server(mp_http10_port));
  for (const char* uri : {"/one", "/two", "/three"})
    check_response(f_http_transact(uri), -1, 200, std::string("body of ") + uri + " until the close", uri);
  // The endpoint given per call instead of the stored one.
  const HTTP_Adapter_Params_template closing(server(mp_close_port));
  for (const char* uri : {"/four", "/five", "/six"}) {
    f_http_tx_request(uri, "GET", no_text, no_octets, "application/json", HeaderLines(NULL_VALUE), 2.0,
                      INTEGER_template(OMIT_VALUE), closing);
    settle(0.1);  // the server's close is read before the response is taken
    check_response(f_http_rx_response(), -1, 200, std::string("closing after ") + uri, uri);
  }
  for (const char* uri : {"/seven", "/eight"})
    check_response(f_http_transact(uri, "GET", no_text, no_octets, "application/json", tr_HTTP_Resp2xx, 2.0,
                                   HeaderLines(NULL_VALUE), INTEGER_template(OMIT_VALUE), FALSE, closing),
                   -1, 200, std::string("closing after ") + uri, uri);
}

// ---- cases: the adapter's failures

static void binary_unexpected() {
  f_http_init(server(mp_nginx_port));
  HTTPMessage r = f_http_transact("/binary.bin");
  check(r.get_selection() == HTTPMessage::ALT_response_binary, "the unexpected binary response is returned");
}

static void status_nginx() {
  f_http_init(server(mp_nginx_port));
  HTTPMessage r = f_http_transact("/missing.txt");
  check(r.get_selection() == HTTPMessage::ALT_response && (int)r.response().statuscode() == 404,
        "the 404 response is returned");
}

static void status_recorder() {
  f_http_init(server(mp_recorder_port));
  check_response(f_http_transact("/status/503/unavailable"), 0, 503, "unavailable", "503 from the recorder");
}

// Nothing is sent; the connection stays open and the response wait times out.
static void both_bodies() {
  f_http_init(server(mp_recorder_port));
  f_http_tx_request("/rec/both", "POST", text_body("a"), binary_body("b"));
  settle(0.2);
  check_equal(recorded("both"), "<none>", "no request on the wire");
  f_http_rx_response(tr_HTTP_Resp2xx, 0.3);
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, went_on);
}

// A message that no branch of the response wait takes stays at the head of the queue: here the
// Half_close of a kept connection, behind its response. The wait ends by the timeout.
static void head_blocks() {
  f_http_init(server(mp_close_port));
  f_http_tx_request("/kept");
  settle(0.1);
  check_response(f_http_rx_response(tr_HTTP_Resp2xx, 2.0, INTEGER_template(OMIT_VALUE), TRUE), 0, 200,
                 "closing after /kept", "the response of the kept connection");
  f_http_rx_response(tr_HTTP_Resp2xx, 0.3);
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, went_on);
}

static void no_response() {
  f_http_init(server(mp_recorder_port));
  f_http_transact("/silent/silent", "GET", no_text, no_octets, "application/json", tr_HTTP_Resp2xx, 0.5);
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, went_on);
}

// Connection refused: the negative client id of the connection result goes into the request.
static void refused() {
  f_http_init(HTTP_Adapter_Params("127.0.9.9", 9, false));
  f_http_tx_request("/refused");
  f_http_rx_response(tr_HTTP_Resp2xx, 0.3);
}

// Without connection notifications no connection result comes.
static void quiet_connect() {
  f_http_init(server(mp_nginx_port));
  f_http_tx_request("/hello.txt", "GET", no_text, no_octets, "application/json", HeaderLines(NULL_VALUE), 0.3);
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, went_on);
}

static void no_pars() {
  f_http_init();
  f_http_tx_request("/x");
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, went_on);
}

static void no_init() { f_http_tx_request("/x"); }

// ---- the cases, each on a component of type http_CT named after its port parameters

struct Case {
  const char* name;
  const char* component;
  void (*body)();
};

static const Case cases[] = {
    {"TC_get_nginx", "adapter", get_nginx},
    {"TC_post_nginx", "adapter", post_nginx},
    {"TC_binary_response", "adapter", binary_response},
    {"TC_keep_connection", "adapter", keep_connection},
    {"TC_wire_get", "adapter", wire_get},
    {"TC_wire_post", "adapter", wire_post},
    {"TC_wire_binary", "adapter", wire_binary},
    {"TC_close_after_each", "adapter", close_after_each},
    {"TC_binary_unexpected", "adapter", binary_unexpected},
    {"TC_status_nginx", "adapter", status_nginx},
    {"TC_status_recorder", "adapter", status_recorder},
    {"TC_both_bodies", "adapter", both_bodies},
    {"TC_head_blocks", "adapter", head_blocks},
    {"TC_no_response", "adapter", no_response},
    {"TC_refused", "adapter", refused},
    {"TC_quiet_connect", "quiet", quiet_connect},
    {"TC_no_pars", "adapter", no_pars},
    {"TC_no_init", "adapter", no_init},
};
static constexpr size_t n_cases = sizeof cases / sizeof cases[0];

// Runs on the parallel component.
static void f_case(const CHARSTRING& name) {
  for (const Case& c : cases) {
    if (text(name) != c.name) continue;
    c.body();
    return;
  }
  TTCN_error("No case %s", (const char*)name);
}

template <size_t I>
static verdicttype testcase(boolean has_timer, double timer_value) {
  return testkit::run_testcase(kModule, cases[I].name, "MTC_CT", has_timer, timer_value, [] {
    COMPONENT vc = TTCN_Runtime::create_component("HTTP_Adapter", "http_CT", cases[I].component, NULL, FALSE);
    typekit::start_function(vc, kModule, "f_case", CHARSTRING(cases[I].name));
    testkit::done(vc, 30.0);
  });
}

// The adapter's four startable functions started by name on an alive component, one after the
// other: the map of f_http_init stays, the endpoint is given to each request.
static verdicttype testcase_TC_start_by_name(boolean has_timer, double timer_value) {
  return testkit::run_testcase(kModule, "TC_start_by_name", "MTC_CT", has_timer, timer_value, [] {
    COMPONENT vc = TTCN_Runtime::create_component("HTTP_Adapter", "http_CT", "adapter", NULL, TRUE);
    const HTTP_Adapter_Params_template nginx(server(mp_nginx_port));
    VERDICTTYPE v;
    auto done = [&](verdicttype want, const char* what) {
      typekit::done(vc, typekit::standalone_error_text("done", kModule, 1).c_str(), &v);
      check(v == want, what);
    };
    start_f_http_init(vc);
    done(NONE, "no verdict after f_http_init");
    start_f_http_tx_request(vc, "/hello.txt", "GET", no_text, no_octets, "application/json", HeaderLines(NULL_VALUE),
                            2.0, INTEGER_template(OMIT_VALUE), nginx);
    done(NONE, "no verdict after f_http_tx_request");
    start_f_http_rx_response(vc);
    done(PASS, "pass after f_http_rx_response");
    start_f_http_transact(vc, "/hello.txt", "GET", no_text, no_octets, "application/json", tr_HTTP_Resp2xx, 2.0,
                          HeaderLines(NULL_VALUE), INTEGER_template(OMIT_VALUE), FALSE, nginx);
    done(PASS, "pass after f_http_transact");
  });
}

template <size_t... I>
static void add_testcases(std::index_sequence<I...>) {
  (module_object.add_testcase_nonpard(cases[I].name, testcase<I>), ...);
}

static void pre_init_module() {
  HTTP_Adapter::module_object.pre_init_module();
  add_testcases(std::make_index_sequence<n_cases>());
  module_object.add_testcase_nonpard("TC_start_by_name", testcase_TC_start_by_name);
  module_object.add_function("f_case", (genericfunc_t)&f_case, NULL);
  testkit::add_moduleparams(module_object, moduleparams);
}

static void post_init_module() { HTTP_Adapter::module_object.post_init_module(); }

static boolean set_module_param(Module_Param& param) { return testkit::set_moduleparam(param, moduleparams); }

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT"}, {});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started(function_name, "f_case", function_arguments, &f_case);
}

}  // namespace HTTP_Adapter_Tests
