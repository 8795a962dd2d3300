// Test module Alt_Tests: alternatives in parallel mode on typekit's machinery alone: a guard
// default that stops the main component out of a stand-alone done, a stand-alone done that
// succeeds in its first pass, a default that repeats and one that chooses, a timer branch, and
// the errors when no branch can ever be chosen. The components talk over the port P.
#include <TTCN3.hh>

#include "typekit/Alt.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Default.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Start.hh"
#include "typekit/Testcase.hh"

namespace Alt_Tests {

using Text_PT = typekit::MessagePort<typekit::In<CHARSTRING>, typekit::Out<CHARSTRING>, typekit::PortMode::Internal>;

// Six test cases run on the main component through run(), and four of them take their outcome from
// alternatives whose defaults or branches are timed against a second component or a timer. Where a
// partner is needed, start_on_ptc creates it, connects P and starts a function by name; on the
// partner, start_ptc_function turns that name back into a call. P, T_guard and noise_taken are
// file statics, but components are separate processes, so each works on its own copy and only
// messages and verdicts pass between them. Statements inside a body depend on their order:
// defaults act on whatever waits after their activation.
static const char* const kModule = "Alt_Tests";
static const unsigned char module_checksum[16] = {'A', 'l', 't', '_', 'T', 'e', 's', 't', 's', 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object(kModule, __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL, init_comp_type, NULL,
                          start_ptc_function, NULL);

// MTC_CT and PTC_CT: the port P; MTC_CT also the guard timer.
static Text_PT P("P");
static TIMER T_guard("T_guard");

// Both types list the same P object, which is no clash because a process hosts one component. A
// new component type or port has to be entered here, since init_comp_type looks nowhere else.
static const std::vector<typekit::ComponentType>& component_types() {
  static const std::vector<typekit::ComponentType> types = {{"MTC_CT", {}, {&P}}, {"PTC_CT", {}, {&P}}};
  return types;
}

static alt_status receive(const char* text, CHARSTRING* got = NULL) {
  return P.receive(CHARSTRING_template(CHARSTRING(text)), got, any_compref, NULL, NULL, NULL);
}

// TTCN_error throws, so a failed check ends the test case with verdict error and the rest of the
// body does not run.
static void check(bool ok, const char* what) {
  if (!ok) TTCN_error("Check failed: %s", what);
}

// ---- altsteps

// as_Tguard: fail and stop the main component when T_guard expires.
static alt_status as_Tguard_instance(boolean) {
  typekit::AltstepLocation here(kModule, "as_Tguard", 20);
  return typekit::evaluate_once({{[] { return T_guard.timeout(); },
                                  [&] {
                                    here.update_lineno(21);
                                    // The verdict has to come first: stop_execution leaves by an
                                    // exception, so nothing after it in this branch would run.
                                    TTCN_Runtime::setverdict(FAIL, "Timeout of T_guard");
                                    TTCN_Runtime::stop_execution();
                                  }}});
}

// Takes a noise message off P, counts it and repeats the alternative.
static int noise_taken = 0;
static alt_status as_noise_instance(boolean) {
  CHARSTRING_template noise;
  // The list size must be set before list_item is used; a third noise text needs the 2 raised as
  // well.
  noise.set_type(VALUE_LIST, 2);
  noise.list_item(0) = CHARSTRING("noise1");
  noise.list_item(1) = CHARSTRING("noise2");
  return typekit::evaluate_once({{[&] { return P.receive(noise, NULL, any_compref, NULL, NULL, NULL); }, [] {
                                    noise_taken++;
                                    // Repeating starts a new pass over the alternative, so the
                                    // next message in the queue gets its turn; without it the
                                    // alternative would end on the first noise message.
                                    return ALT_REPEAT;
                                  }}});
}

// Takes "stray": the alternative that tried it ends.
static alt_status as_stray_instance(boolean) { return typekit::evaluate_once({{[] { return receive("stray"); }}}); }

// Fails when it is tried in a pass that is not the first.
static alt_status as_first_pass_only_instance(boolean first_pass) {
  // A fail verdict cannot be improved by a later pass, so one extra pass is enough to decide the
  // test case. ALT_MAYBE keeps the waiting statement alive instead of counting as an impossible
  // branch.
  if (!first_pass) TTCN_Runtime::setverdict(FAIL, "a pass after the first");
  return ALT_MAYBE;
}

// ---- on the parallel component

static void f_idle() {
  TIMER t("T");
  // 60 s is far beyond the 0.3 s of the guard, so the component is still running when T_guard
  // expires.
  t.start(60.0);
  typekit::timeout(t, "Stand-alone timeout statement failed in file Alt_Tests, line 40.");
}

static void f_nothing() { TTCN_Runtime::setverdict(PASS); }

static void f_talk() {
  // The order is part of the test: the receiver sees only the head of its queue, so both noise
  // messages must be taken before "wanted", and "stray" is left for the next alternative.
  for (const char* m : {"noise1", "noise2", "wanted", "stray"}) P.send(CHARSTRING(m), COMPONENT(MTC_COMPREF), NULL);
  TTCN_Runtime::setverdict(PASS);
}

static COMPONENT start_on_ptc(const char* function_name) {
  COMPONENT vc = TTCN_Runtime::create_component(kModule, "PTC_CT", "ptc", NULL, FALSE);
  // The connection must exist before the start, because f_talk sends at once.
  TTCN_Runtime::connect_port(self, "P", vc, "P");
  typekit::start_function(vc, kModule, function_name);
  return vc;
}

// ---- test cases

static verdicttype run(const char* name, unsigned int line, boolean has_timer, double timer_value,
                       const std::function<void()>& body) {
  return typekit::run_testcase({kModule, name, {kModule, "MTC_CT"}, {kModule, "MTC_CT"}, line}, has_timer,
                               timer_value, body);
}

static verdicttype testcase_TC_guard_stops_done(boolean has_timer, double timer_value) {
  return run("TC_guard_stops_done", 100, has_timer, timer_value, [] {
    T_guard.start(0.3);
    typekit::activate("as_Tguard", as_Tguard_instance);
    COMPONENT vc = start_on_ptc("f_idle");
    typekit::done(vc, "Stand-alone done statement failed in file Alt_Tests, line 105.");
    TTCN_error("the stand-alone done ended without the guard");
  });
}

static verdicttype testcase_TC_done_first_pass(boolean has_timer, double timer_value) {
  return run("TC_done_first_pass", 110, has_timer, timer_value, [] {
    COMPONENT vc = start_on_ptc("f_nothing");
    // This done may need several passes while the component is still ending, which is why the
    // first-pass default is activated only after it. The second done finds the component already
    // finished.
    check(typekit::done(vc, "Stand-alone done statement failed in file Alt_Tests, line 112."), "the first done");
    typekit::activate("as_first_pass_only", as_first_pass_only_instance);
    check(typekit::done(vc, "Stand-alone done statement failed in file Alt_Tests, line 114."), "the second done");
  });
}

static verdicttype testcase_TC_defaults_repeat_and_choose(boolean has_timer, double timer_value) {
  return run("TC_defaults_repeat_and_choose", 120, has_timer, timer_value, [] {
    // The counter is a static that outlives a test case in the main component's process; without
    // the reset a second run would count to 4.
    noise_taken = 0;
    typekit::activate("as_noise", as_noise_instance);
    COMPONENT vc = start_on_ptc("f_talk");
    CHARSTRING got;
    // Traced: "noise1" and "noise2" at the head are refused by the branch and taken by the
    // default, which repeats each time; then "wanted" matches and branch 0 is returned.
    const int chosen =
        typekit::alt("None of the branches can be chosen in the alt statement in file Alt_Tests between lines 124 and 126.",
                     {{[&] { return receive("wanted", &got); }}});
    check(chosen == 0 && got == "wanted" && noise_taken == 2, "\"wanted\" after two noise messages taken by the default");
    DEFAULT stray = typekit::activate("as_stray", as_stray_instance);
    // "stray" is now at the head and "never" is not sent by f_talk, so the only way out is the
    // as_stray default. That gives ENDED_BY_DEFAULT rather than a branch index.
    check(typekit::alt("None of the branches can be chosen in the alt statement in file Alt_Tests between lines 128 and "
                       "130.",
                       {{[] { return receive("never"); }}}) == typekit::ENDED_BY_DEFAULT,
          "the default that took \"stray\" ended the alternative");
    TTCN_Default::deactivate(stray);
    // The main component sets no verdict of its own here; the pass comes from f_talk.
    typekit::done(vc, "Stand-alone done statement failed in file Alt_Tests, line 132.");
  });
}

static verdicttype testcase_TC_timer_branch(boolean has_timer, double timer_value) {
  return run("TC_timer_branch", 140, has_timer, timer_value, [] {
    TIMER t("T");
    t.start(0.2);
    const double begin = TTCN_Snapshot::time_now();
    // No partner is created, so P stays empty and branch 0 can only wait; the timer is branch 1.
    int chosen = typekit::alt("None of the branches can be chosen in the alt statement in file Alt_Tests between lines "
                              "143 and 146.",
                              {{[] { return receive("never"); }}, {[&] { return t.timeout(); }}});
    check(chosen == 1 && TTCN_Snapshot::time_now() - begin >= 0.2, "the timer branch after 0.2 s");
    TTCN_Runtime::setverdict(PASS);
  });
}

static verdicttype testcase_TC_all_impossible(boolean has_timer, double timer_value) {
  return run("TC_all_impossible", 150, has_timer, timer_value, [] {
    // A timer that was not started can never time out, so its branch is impossible rather than
    // pending, and the PASS below is reached only if alt returns.
    TIMER not_running("T");
    typekit::alt("None of the branches can be chosen in the alt statement in file Alt_Tests between lines 152 and 154.",
                 {{[&] { return not_running.timeout(); }}});
    TTCN_Runtime::setverdict(PASS);
  });
}

static verdicttype testcase_TC_altstep_impossible(boolean has_timer, double timer_value) {
  return run("TC_altstep_impossible", 160, has_timer, timer_value, [] {
    // T_guard is not started in this test case, so the altstep's single branch cannot be chosen;
    // here it is called directly, not as a default.
    typekit::call_altstep("None of the branches can be chosen in altstep as_Tguard.", as_Tguard_instance);
    TTCN_Runtime::setverdict(PASS);
  });
}

static void pre_init_module() {
  module_object.add_testcase_nonpard("TC_guard_stops_done", testcase_TC_guard_stops_done);
  module_object.add_testcase_nonpard("TC_done_first_pass", testcase_TC_done_first_pass);
  module_object.add_testcase_nonpard("TC_defaults_repeat_and_choose", testcase_TC_defaults_repeat_and_choose);
  module_object.add_testcase_nonpard("TC_timer_branch", testcase_TC_timer_branch);
  module_object.add_testcase_nonpard("TC_all_impossible", testcase_TC_all_impossible);
  module_object.add_testcase_nonpard("TC_altstep_impossible", testcase_TC_altstep_impossible);
  // The NULL is the start wrapper: these functions are started by name through start_on_ptc, not
  // through a function reference.
  module_object.add_function("f_idle", (genericfunc_t)&f_idle, NULL);
  module_object.add_function("f_nothing", (genericfunc_t)&f_nothing, NULL);
  module_object.add_function("f_talk", (genericfunc_t)&f_talk, NULL);
}

static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  return typekit::init_comp_type(component_types(), component_type, init_base_comps);
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  // The chain stops at the first name that matches and gives false if none does. A function newly
  // passed to start_on_ptc needs its own entry here, spelled the same way.
  return typekit::run_started(function_name, "f_idle", function_arguments, &f_idle) ||
         typekit::run_started(function_name, "f_nothing", function_arguments, &f_nothing) ||
         typekit::run_started(function_name, "f_talk", function_arguments, &f_talk);
}

}  // namespace Alt_Tests
