// The frame of a test case (its begin and end through the runtime, the line "Test case NAME was
// stopped." when the main component was stopped) and the location records through which every
// test case, function, altstep and template names its module's source, itself and its lines.
//
//   static verdicttype testcase_TC_x(boolean has_timer, double timer_value) {
//     return typekit::run_testcase({"M", "TC_x", {"M", "MTC_CT"}, {"M", "MTC_CT"}, 120}, has_timer, timer_value,
//                                  [] { ... });
//   }
//   void f_x() { typekit::FunctionLocation here("M", "f_x", 40); here.update_lineno(42); ... }
//   static void module_control_part() { typekit::run_controlpart("M", 300, [](TTCN_Location& here) { ... }); }
#ifndef TYPEKIT_TESTCASE_HH
#define TYPEKIT_TESTCASE_HH

#include <functional>
#include <string>

#include <TTCN3.hh>

#include "typekit/ComponentType.hh"

namespace typekit {

// Entries of the runtime's location stack, one kind each; the caller keeps the names alive.
template <TTCN_Location::entity_type_t Kind>
struct Location : TTCN_Location {
  Location(const char* module, const char* name, unsigned int line) : TTCN_Location(module, line, Kind, name) {}
};
using FunctionLocation = Location<TTCN_Location::LOCATION_FUNCTION>;
using AltstepLocation = Location<TTCN_Location::LOCATION_ALTSTEP>;
using TemplateLocation = Location<TTCN_Location::LOCATION_TEMPLATE>;
using TestcaseLocation = Location<TTCN_Location::LOCATION_TESTCASE>;
using ControlpartLocation = Location<TTCN_Location::LOCATION_CONTROLPART>;

// A test case: its module and name, the component types of the main component and of the test
// system, and its first source line.
struct Testcase {
  const char* module;
  const char* name;
  TypeRef mtc;
  TypeRef system;
  unsigned int line;
};

// Runs `body` as the behaviour of the main component; returns the test case's verdict. A
// dynamic error ends the body with verdict error; a stop of the main component ends it too.
// The body may be given the test case's location record, to move its line.
inline verdicttype run_testcase(const Testcase& tc, boolean has_timer, double timer_value,
                                const std::function<void(TTCN_Location&)>& body) {
  TTCN_Runtime::check_begin_testcase(has_timer, timer_value);
  TestcaseLocation current_location(tc.module, tc.name, tc.line);
  TTCN_Runtime::begin_testcase(tc.module, tc.name, tc.mtc.module, tc.mtc.type, tc.system.module, tc.system.type,
                               has_timer, timer_value);
  try {
    body(current_location);
  } catch (const TC_Error&) {
  } catch (const TC_End&) {
    TTCN_Logger::log_str(TTCN_Logger::FUNCTION_UNQUALIFIED, (std::string("Test case ") + tc.name + " was stopped.").c_str());
  }
  return TTCN_Runtime::end_testcase();
}
inline verdicttype run_testcase(const Testcase& tc, boolean has_timer, double timer_value,
                                const std::function<void()>& body) {
  return run_testcase(tc, has_timer, timer_value, [&](TTCN_Location&) { body(); });
}

// Runs `body` as the control part of `module` (first source line `line`); the runtime is told
// that the control part has ended however the body is left.
inline void run_controlpart(const char* module, unsigned int line, const std::function<void(TTCN_Location&)>& body) {
  struct End {
    ~End() { TTCN_Runtime::end_controlpart(); }
  };
  ControlpartLocation current_location(module, module, line);
  TTCN_Runtime::begin_controlpart(module);
  End end_marker;
  body(current_location);
}

}  // namespace typekit

#endif
