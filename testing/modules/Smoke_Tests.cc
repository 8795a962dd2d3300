// Test module Smoke_Tests: a parallel component started with an argument answers over a connected
// port. TC_smoke passes; TC_smoke_fail sets fail on purpose (the driver's negative self-test).
#include <TTCN3.hh>

#include "testkit/Testcase.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Start.hh"

namespace Smoke_Tests {

using Smoke_PT = typekit::MessagePort<typekit::In<CHARSTRING>, typekit::Out<CHARSTRING>, typekit::PortMode::Internal>;

static const unsigned char module_checksum[] = {0x53, 0x6d, 0x6f, 0x6b, 0x65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

// Declared ahead because module_object takes the addresses of these functions.
static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object("Smoke_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL, init_comp_type, NULL,
                          start_ptc_function, NULL);

// The one port of both component types.
static Smoke_PT P("P");

// Runs on the parallel component: answers "ping" with "pong:" and its argument.
static void f_echo(const INTEGER& tag) {
  CHARSTRING got;
  // Any result but 0 means that "ping" was not matched. The function then leaves without a pass,
  // and on a timeout alt has already set fail.
  if (testkit::alt({[&] { return P.receive(CHARSTRING_template(CHARSTRING("ping")), &got, any_compref, NULL, NULL, NULL); }},
                   30.0, "ping") != 0)
    return;
  P.send(CHARSTRING("pong:") + int2str(tag), COMPONENT(MTC_COMPREF), NULL);
  TTCN_Runtime::setverdict(PASS);
}

// The main component's side, shared by both test cases, which differ only in the verdict set at
// the end. The port is connected before the ping is sent, as a message needs a connection to
// travel over.
static void run_echo(verdicttype final_verdict, const char* reason) {
  COMPONENT vc = TTCN_Runtime::create_component("Smoke_Tests", "PTC_CT", "echo", NULL, FALSE);
  TTCN_Runtime::connect_port(self, "P", vc, "P");
  // The argument 42 comes back in the expected "pong:42", which proves that it reached f_echo.
  typekit::start_function(vc, "Smoke_Tests", "f_echo", INTEGER(42));
  P.send(CHARSTRING("ping"), vc, NULL);
  if (testkit::alt({[&] { return P.receive(CHARSTRING_template(CHARSTRING("pong:42")), NULL, any_compref, NULL, NULL, NULL); }},
                   30.0, "pong") != 0)
    return;
  // Waits for the other component to end before setting a verdict; a timeout here leaves the fail
  // that alt set.
  if (!testkit::done(vc, 30.0)) return;
  // A verdict can only get worse, so a pass here does not hide an earlier fail.
  TTCN_Runtime::setverdict(final_verdict, reason);
}

static verdicttype testcase_TC_smoke(boolean has_timer, double timer_value) {
  return testkit::run_testcase("Smoke_Tests", "TC_smoke", "MTC_CT", has_timer, timer_value,
                               [] { run_echo(PASS, ""); });
}

static verdicttype testcase_TC_smoke_fail(boolean has_timer, double timer_value) {
  return testkit::run_testcase("Smoke_Tests", "TC_smoke_fail", "MTC_CT", has_timer, timer_value,
                               [] { run_echo(FAIL, "failing on purpose"); });
}

static void pre_init_module() {
  module_object.add_testcase_nonpard("TC_smoke", testcase_TC_smoke);
  module_object.add_testcase_nonpard("TC_smoke_fail", testcase_TC_smoke_fail);
  // The name must be the one given to start_function and compared in start_ptc_function.
  module_object.add_function("f_echo", (genericfunc_t)&f_echo, NULL);
}

static boolean init_comp_type(const char* component_type, boolean) {
  // Both component types are listed with the same port, so either side finds it under the name
  // "P".
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {&P});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  // Runs on the new component: the arguments arrive encoded in the buffer and are decoded for
  // f_echo when the name matches.
  return typekit::run_started(function_name, "f_echo", function_arguments, &f_echo);
}

}  // namespace Smoke_Tests
