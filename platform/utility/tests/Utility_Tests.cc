// Test module Utility_Tests: f_shutdown ends the test case with its verdict and reason, called on
// a parallel component (the main component is stopped from there) or on the main component.
#include <TTCN3.hh>

#include "Misc_Helpers.hh"
#include "testkit/Testcase.hh"
#include "typekit/Start.hh"

namespace Utility_Tests {

// Runs f_shutdown once on a parallel component and once on the main one. In the first case the
// main component creates the parallel one, starts f_fatal on it and waits, and is stopped from
// there during the wait. A marker logged after each such point would show that execution went on.
// The module object ties test cases, component types and the startable function to the runtime.
static const char* const kModule = "Utility_Tests";
static const unsigned char module_checksum[16] = {'U', 't', 'i', 'l', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object(kModule, __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL, init_comp_type, NULL,
                          start_ptc_function, NULL);

// Called where control must not arrive, so its text belongs in no log of a correct run.
static void after_shutdown() { TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, "after f_shutdown"); }

// On the parallel component: the check that cannot go on.
static void f_fatal() {
  // Set first so that the fail from f_shutdown has to replace an existing pass.
  TTCN_Runtime::setverdict(PASS);
  Misc_Helpers::f_shutdown("Utility_Tests", 31, VERDICTTYPE(FAIL), "metrics page unreadable");
  after_shutdown();
}

static verdicttype testcase_TC_shutdown_on_ptc(boolean has_timer, double timer_value) {
  return testkit::run_testcase(kModule, "TC_shutdown_on_ptc", "MTC_CT", has_timer, timer_value, [] {
    COMPONENT vc = TTCN_Runtime::create_component(kModule, "PTC_CT", "fatal", NULL, FALSE);
    typekit::start_function(vc, kModule, "f_fatal");
    // Keeps the main component alive and waiting, so the stop reaches it here.
    testkit::done(vc, 10.0);  // the stop comes first
    after_shutdown();
  });
}

static verdicttype testcase_TC_shutdown_on_mtc(boolean has_timer, double timer_value) {
  return testkit::run_testcase(kModule, "TC_shutdown_on_mtc", "MTC_CT", has_timer, timer_value, [] {
    Misc_Helpers::f_shutdown("Utility_Tests", 44, VERDICTTYPE(FAIL), "no answer");
    after_shutdown();
  });
}

static void pre_init_module() {
  // Initialises the module under test along with this one.
  Misc_Helpers::module_object.pre_init_module();
  module_object.add_testcase_nonpard("TC_shutdown_on_ptc", testcase_TC_shutdown_on_ptc);
  module_object.add_testcase_nonpard("TC_shutdown_on_mtc", testcase_TC_shutdown_on_mtc);
  module_object.add_function("f_fatal", (genericfunc_t)&f_fatal, NULL);
}

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {});
}

// Only f_fatal can be started on a parallel component; its name must match the one given to
// start_function.
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started<>(function_name, "f_fatal", function_arguments, f_fatal);
}

}  // namespace Utility_Tests
