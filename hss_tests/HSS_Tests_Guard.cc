// Module HSS_Tests: the guard altstep as_Tguard and its default, the main component's only one:
// when T_guard expires the test case ends with fail.
#include "HSS_Tests_Module.hh"
#include "typekit/Alt.hh"
#include "typekit/Default.hh"
#include "typekit/Testcase.hh"

namespace HSS_Tests {

as_Tguard_Default::as_Tguard_Default() : AltstepDefault("as_Tguard", as_Tguard_instance) {}

alt_status as_Tguard_instance(boolean) {
  typekit::AltstepLocation here(kModule, "as_Tguard", line::as_Tguard);
  here.update_lineno(line::as_Tguard_timeout);
  return typekit::evaluate_once({{[] { return MTC_CT::T_guard.timeout(NULL); }, [&] {
                                    here.update_lineno(line::as_Tguard_verdict);
                                    TTCN_Runtime::setverdict(FAIL, "Timeout of T_guard");
                                    here.update_lineno(line::as_Tguard_stop);
                                    TTCN_Runtime::stop_component(MTC_COMPREF);  // ends the test case
                                  }}});
}

void as_Tguard(boolean leave_defaults_out) {
  typekit::call_altstep("None of the branches can be chosen in altstep as_Tguard.", as_Tguard_instance,
                        leave_defaults_out ? typekit::Defaults::left_out : typekit::Defaults::tried);
}

Default_Base* activate_as_Tguard() { return new as_Tguard_Default(); }

}  // namespace HSS_Tests
