// Helpers for the project's own hand-written test modules: the test case frame, alternatives
// with a guard timer, and waiting for components.
#ifndef TESTKIT_TESTCASE_HH
#define TESTKIT_TESTCASE_HH

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include <TTCN3.hh>

namespace testkit {

// Runs `body` as the behaviour of test case `name` on an MTC (and system) of type mtc_type.
inline verdicttype run_testcase(const char* module, const char* name, const char* mtc_type, boolean has_timer,
                                double timer_value, const std::function<void()>& body) {
  TTCN_Runtime::check_begin_testcase(has_timer, timer_value);
  TTCN_Location current_location(module, 0, TTCN_Location::LOCATION_TESTCASE, name);
  TTCN_Runtime::begin_testcase(module, name, module, mtc_type, module, mtc_type, has_timer, timer_value);
  try {
    body();
  } catch (const TC_Error&) {
  } catch (const TC_End&) {
    TTCN_Logger::log_str(TTCN_Logger::FUNCTION_UNQUALIFIED, (std::string("Test case ") + name + " was stopped.").c_str());
  }
  return TTCN_Runtime::end_testcase();
}

// One branch of an alternative: evaluated on the current snapshot.
using Branch = std::function<alt_status()>;

// Evaluates the branches in order on fresh snapshots until one answers yes. A guard timer of
// `timeout` seconds ends the wait with verdict fail and `what` as reason; returns the index of
// the branch that matched, or -1 on timeout.
inline int alt(std::initializer_list<Branch> branches, double timeout, const char* what) {
  TIMER guard("T_guard");
  guard.start(timeout);
  const size_t n = branches.size();
  std::vector<alt_status> flags(n + 1, ALT_UNCHECKED);
  TTCN_Snapshot::take_new(FALSE);
  for (;;) {
    size_t i = 0;
    bool repeat = false;
    for (const Branch& b : branches) {
      if (flags[i] != ALT_NO) {
        flags[i] = b();
        if (flags[i] == ALT_YES) return (int)i;
        if (flags[i] == ALT_REPEAT) { repeat = true; break; }
      }
      i++;
    }
    if (repeat) {
      std::fill(flags.begin(), flags.end(), ALT_UNCHECKED);
      continue;
    }
    if (flags[n] != ALT_NO) {
      flags[n] = guard.timeout(NULL);
      if (flags[n] == ALT_YES) {
        TTCN_Runtime::setverdict(FAIL, (std::string("Timeout waiting for ") + what).c_str());
        return -1;
      }
    }
    bool all_no = true;
    for (alt_status f : flags) all_no = all_no && f == ALT_NO;
    if (all_no) TTCN_error("None of the branches can be chosen in the alternative waiting for %s.", what);
    TTCN_Snapshot::take_new(TRUE);
  }
}

// Lets the component handle events for `seconds` without a verdict.
inline void wait(double seconds) {
  TIMER t("T_wait");
  t.start(seconds);
  alt({[&] { return t.timeout(NULL); }}, seconds + 5.0, "the wait timer");
}

// The component-type hook of a test module whose component types `types` all own `ports`:
// activates the ports for a type of the list.
inline boolean init_ports(const char* component_type, std::initializer_list<const char*> types,
                          std::initializer_list<PORT*> ports) {
  for (const char* t : types) {
    if (strcmp(component_type, t) != 0) continue;
    for (PORT* p : ports) p->activate_port();
    return TRUE;
  }
  return FALSE;
}

// Waits until the component is done; fails on timeout.
inline bool done(const COMPONENT& comp, double timeout) {
  return alt({[&] { return TTCN_Runtime::component_done((component)comp); }}, timeout, "component done") == 0;
}

}  // namespace testkit

#endif
