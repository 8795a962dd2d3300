// Conveniences for the project's own hand-written test modules, on typekit's test case frame,
// alternatives and component-type hooks: a test case whose MTC and system types are the
// module's own, alternatives bounded by a guard timer, waiting for components.
#ifndef TESTKIT_TESTCASE_HH
#define TESTKIT_TESTCASE_HH

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <TTCN3.hh>

#include "typekit/Alt.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Module.hh"
#include "typekit/Testcase.hh"
#include "testkit/Runtime.hh"

namespace testkit {

// Runs `body` as the behaviour of test case `name` on an MTC (and system) of type mtc_type.
inline verdicttype run_testcase(const char* module, const char* name, const char* mtc_type, boolean has_timer,
                                double timer_value, const std::function<void()>& body) {
  return typekit::run_testcase({module, name, {module, mtc_type}, {module, mtc_type}, 0}, has_timer, timer_value,
                               body);
}

// One branch of an alternative: its operation on the current snapshot.
using Branch = std::function<alt_status()>;

// Evaluates the branches, then the activated defaults, until one answers yes. A guard timer of
// `timeout` seconds ends the wait with verdict fail and "Timeout waiting for " `what` as reason.
// Returns the index of the branch that matched, or -1 on timeout or when a default ended it.
inline int alt(std::initializer_list<Branch> branches, double timeout, const char* what) {
  TIMER guard("T_guard");
  guard.start(timeout);
  std::vector<typekit::Branch> all(branches.begin(), branches.end());
  all.emplace_back([&] { return guard.timeout(); },
                   [&] { TTCN_Runtime::setverdict(FAIL, (std::string("Timeout waiting for ") + what).c_str()); });
  const std::string error_text = std::string("None of the branches can be chosen in the alternative waiting for ") +
                                 what + ".";
  const int chosen = typekit::alt(error_text.c_str(), all);
  return chosen == (int)branches.size() ? -1 : chosen;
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
  std::vector<typekit::ComponentType> table;
  for (const char* t : types) table.push_back({t, {}, ports});
  return typekit::init_comp_type(table, component_type, FALSE);
}

// Module parameters of a test module: the shared table of typekit.
using Modulepar = typekit::ModulePar;
using typekit::add_moduleparams;
using typekit::set_moduleparam;

// Waits until the component is done; fails on timeout.
inline bool done(const COMPONENT& comp, double timeout) {
  return alt({[&] { return TTCN_Runtime::component_done((component)comp); }}, timeout, "component done") == 0;
}

}  // namespace testkit

#endif
