// Test module HTTPmsg_PortType_Tests: the port type base with a loop-back test port whose system
// side answers every outgoing message at once (Connect with Connect_result, Listen with
// Listen_result, the others with themselves), and between connected components.
#include <TTCN3.hh>

#include "HTTPmsg_PortType.hh"
#include "testkit/Testcase.hh"
#include "typekit/Module.hh"
#include "typekit/Start.hh"

namespace HTTPmsg_PortType_Tests {

using namespace HTTPmsg_Types;
using HTTPmsg_PortType::HTTPmsg_PT_BASE;

class Loop_PT : public HTTPmsg_PT_BASE {
 public:
  explicit Loop_PT(const char* name) : HTTPmsg_PT_BASE(name) {}

 protected:
  void outgoing_send(const Connect& m) override {
    Connect_result r;
    r.client_id() = m.portnumber();
    incoming_message(r);
  }
  void outgoing_send(const Listen& m) override {
    Listen_result r;
    r.portnumber() = m.portnumber();
    incoming_message(r);
  }
  void outgoing_send(const Close& m) override { incoming_message(m); }
  void outgoing_send(const Half_close& m) override { incoming_message(m); }
  void outgoing_send(const Shutdown& m) override { incoming_message(m, SYSTEM_COMPREF); }
  void outgoing_send(const HTTPMessage& m) override { incoming_message(m); }
};

static const unsigned char module_checksum[16] = {0x50, 0x54, 0x54, 0x65, 0x73, 0x74};

static void pre_init_module();
static void post_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object("HTTPmsg_PortType_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U,
                          4294967295U, 4294967295U, 4294967295U, NULL, 0LU, NULL, post_init_module, NULL, NULL, NULL,
                          init_comp_type, init_system_port, start_ptc_function, NULL);

static Loop_PT HTTP("HTTP");

static const char* const kModule = "HTTPmsg_PortType_Tests";

// Fails the test case (and goes on) unless `ok`.
static void expect(bool ok, const char* what) {
  if (!ok) TTCN_Runtime::setverdict(FAIL, what);
}

static Close close_with(int id) {
  Close c;
  c.client_id() = id;
  return c;
}

// Evaluates one receive operation on a fresh snapshot.
template <class Op>
static alt_status now(Op op) {
  TTCN_Snapshot::take_new(FALSE);
  return op();
}

static void map_http() {
  Map_Params params(0);
  TTCN_Runtime::map_port(self, "HTTP", SYSTEM_COMPREF, "HTTP", params);
}

// Sending to the test system reaches outgoing_send; the queue, typed and any receive, check and trigger.
static void tc_system_side() {
  map_http();
  HTTP.send(Close_template(close_with(1)), false, NULL);
  expect(now([] { return HTTP.check_receive(Close_template(close_with(1)), NULL, any_compref, NULL, NULL, NULL); }) ==
             ALT_YES,
         "check_receive of Close");
  Close got;
  expect(now([&] { return HTTP.receive(Close_template(close_with(1)), &got, any_compref, NULL, NULL, NULL); }) ==
             ALT_YES,
         "receive of the same Close");
  expect(got == close_with(1), "value redirect");

  // A typed receive of another type leaves the head; trigger drops it and answers repeat.
  HTTP.send(Close_template(close_with(2)), false, NULL);
  HTTPMessage_template any_msg(ANY_VALUE);
  expect(now([&] { return HTTP.receive(any_msg, NULL, any_compref, NULL, NULL, NULL); }) == ALT_NO,
         "typed receive of HTTPMessage on a Close");
  expect(now([&] { return HTTP.trigger(any_msg, NULL, any_compref, NULL, NULL, NULL); }) == ALT_REPEAT,
         "trigger drops the Close");
  expect(now([&] { return HTTP.receive(any_msg, NULL, any_compref, NULL, NULL, NULL); }) == ALT_MAYBE,
         "empty queue of a started port");

  // Any message, with the sender redirected.
  Connect c;
  c.hostname() = "example";
  c.portnumber() = 8080;
  c.use_ssl() = FALSE;
  HTTP.send(c, COMPONENT(SYSTEM_COMPREF), NULL);
  COMPONENT sender;
  expect(now([&] { return HTTP.receive(any_compref, &sender, NULL, NULL); }) == ALT_YES, "receive of any message");
  expect(sender == SYSTEM_COMPREF, "sender is the test system");

  // Sending to no component at all does nothing.
  HTTP.send(close_with(3), 0, NULL, NULL);
  expect(now([] { return HTTP.receive(any_compref, NULL, NULL, NULL); }) == ALT_MAYBE, "nothing sent to no one");

  // A template that is not a specific value cannot be sent.
  Listen l;
  l.local_hostname() = OMIT_VALUE;
  l.portnumber() = 80;
  l.use_ssl() = TRUE;
  HTTP.send(l, COMPONENT(SYSTEM_COMPREF), NULL);
  Listen_result_template lr;
  lr.portnumber() = 80;
  expect(now([&] { return HTTP.receive(lr, NULL, any_compref, NULL, NULL, NULL); }) == ALT_YES, "Listen_result");

  // A halted port still hands out its queue, then answers no.
  HTTP.send(Shutdown_template(Shutdown(NULL_VALUE)), false, NULL);
  HTTP.halt();
  expect(now([] { return HTTP.receive(any_compref, NULL, NULL, NULL); }) == ALT_YES,
         "a halted port still hands out its queue");
  expect(now([] { return HTTP.receive(any_compref, NULL, NULL, NULL); }) == ALT_NO,
         "empty queue of a halted port");
  TTCN_Runtime::setverdict(PASS);
}

static void tc_star_template() {
  map_http();
  HTTP.receive(Close_template(ANY_OR_OMIT), NULL, any_compref, NULL, NULL, NULL);
}

static void tc_not_specific() {
  map_http();
  HTTP.send(Close_template(ANY_VALUE), false, NULL);
}

static void tc_broadcast() {
  map_http();
  HTTP.send(close_with(1), true, NULL);
}

// Runs on a parallel component: receives the messages of the peer and reports them back.
static void f_peer(const CHARSTRING& role) {
  if (role == "halted") {
    HTTP.halt();
    testkit::wait(1.0);
    TTCN_Runtime::setverdict(PASS);
    return;
  }
  HTTPMessage_template any_msg(ANY_VALUE);
  HTTPMessage m;
  if (testkit::alt({[&] { return HTTP.receive(any_msg, &m, any_compref, NULL, NULL, NULL); }}, 30.0, "message") != 0)
    return;
  HTTP.send(m, COMPONENT(MTC_COMPREF), NULL);
  TTCN_Runtime::setverdict(PASS);
}

static HTTPMessage sample_message() {
  HTTPMessage m;
  m.erronous_msg().client_id() = 4;
  m.erronous_msg().msg() = "garbage";
  return m;
}

// Messages between two connected ports of this type travel as their text encoding.
static void tc_connected() {
  COMPONENT vc = TTCN_Runtime::create_component(kModule, "MTC_CT", "peer", NULL, FALSE);
  TTCN_Runtime::connect_port(self, "HTTP", vc, "HTTP");
  typekit::start_function(vc, kModule, "f_peer", CHARSTRING("echo"));
  HTTP.send(sample_message(), vc, NULL);
  HTTPMessage_template expected(sample_message());
  if (testkit::alt({[&] { return HTTP.receive(expected, NULL, any_compref, NULL, NULL, NULL); }}, 30.0, "echo") != 0)
    return;
  testkit::done(vc, 30.0);
  TTCN_Runtime::setverdict(PASS);
}

// A Connect is not accepted from a connected component.
static void tc_connect_refused() {
  COMPONENT vc = TTCN_Runtime::create_component(kModule, "MTC_CT", "peer", NULL, FALSE);
  TTCN_Runtime::connect_port(self, "HTTP", vc, "HTTP");
  typekit::start_function(vc, kModule, "f_peer", CHARSTRING("echo"));
  Connect c;
  c.hostname() = "h";
  c.portnumber() = 1;
  c.use_ssl() = FALSE;
  HTTP.send(c, vc, NULL);
  testkit::done(vc, 30.0);
}

// A message to a halted port is dropped with a warning.
static void tc_halted() {
  COMPONENT vc = TTCN_Runtime::create_component(kModule, "MTC_CT", "peer", NULL, FALSE);
  TTCN_Runtime::connect_port(self, "HTTP", vc, "HTTP");
  typekit::start_function(vc, kModule, "f_peer", CHARSTRING("halted"));
  testkit::wait(0.3);
  HTTP.send(close_with(9), vc, NULL);
  testkit::done(vc, 30.0);
}

#define TESTCASE(NAME, BODY)                                                                       \
  static verdicttype testcase_##NAME(boolean has_timer, double timer_value) {                      \
    return testkit::run_testcase(kModule, #NAME, "MTC_CT", has_timer, timer_value, BODY);          \
  }
TESTCASE(TC_system_side, tc_system_side)
TESTCASE(TC_star_template, tc_star_template)
TESTCASE(TC_not_specific, tc_not_specific)
TESTCASE(TC_broadcast, tc_broadcast)
TESTCASE(TC_connected, tc_connected)
TESTCASE(TC_connect_refused, tc_connect_refused)
TESTCASE(TC_halted, tc_halted)
#undef TESTCASE

static void pre_init_module() {
  HTTPmsg_PortType::module_object.pre_init_module();
  module_object.add_testcase_nonpard("TC_system_side", testcase_TC_system_side);
  module_object.add_testcase_nonpard("TC_star_template", testcase_TC_star_template);
  module_object.add_testcase_nonpard("TC_not_specific", testcase_TC_not_specific);
  module_object.add_testcase_nonpard("TC_broadcast", testcase_TC_broadcast);
  module_object.add_testcase_nonpard("TC_connected", testcase_TC_connected);
  module_object.add_testcase_nonpard("TC_connect_refused", testcase_TC_connect_refused);
  module_object.add_testcase_nonpard("TC_halted", testcase_TC_halted);
}

static void post_init_module() { HTTPmsg_PortType::module_object.post_init_module(); }

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT"}, {&HTTP});
}

static boolean init_system_port(const char* component_type, const char* port_name) {
  if (strcmp(component_type, "MTC_CT") || strcmp(port_name, "HTTP")) return FALSE;
  HTTP.safe_start();
  return TRUE;
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started<CHARSTRING>(function_name, "f_peer", function_arguments, f_peer);
}

}  // namespace HTTPmsg_PortType_Tests
