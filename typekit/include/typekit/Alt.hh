// Evaluation of alternatives: the branches of a wait in source order, then the activated default
// altsteps, on snapshots of the component's port queues, timers and components. One rule for
// every wait; each wait states its own error text (statement, file and lines).
//
//   int chosen = typekit::alt("None of the branches can be chosen in the alt statement in file M between lines 10 and 14.", {
//       {[&] { return P.receive(tmpl, &msg, any_compref, NULL, NULL, NULL); }, [&] { use(msg); }},
//       {[&] { return P.receive(stale, NULL, any_compref, NULL, NULL, NULL); }, [] { return ALT_REPEAT; }},
//       {[&] { return T.timeout(); }, [&] { TTCN_Runtime::setverdict(FAIL, "timeout"); }},
//   });
//
// A branch is its operation (ALT_YES: its event is in the snapshot, ALT_MAYBE: not yet, ALT_NO:
// impossible, ALT_REPEAT: a trigger dropped a message) and, optionally, its statements, which run
// on ALT_YES and may return ALT_REPEAT (start the alternative again) or ALT_BREAK (leave it; in
// an altstep, leave the alternative that called it). A boolean guard is a test in the operation
// that answers ALT_NO.
#ifndef TYPEKIT_ALT_HH
#define TYPEKIT_ALT_HH

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <TTCN3.hh>

namespace typekit {

// The runtime's texts for a wait that cannot go on, from the module's name and its line table.
// "None of the branches can be chosen in the alt statement in file M between lines A and B."
inline std::string alt_error_text(const char* module, unsigned int first, unsigned int last) {
  return std::string("None of the branches can be chosen in the alt statement in file ") + module + " between lines " +
         std::to_string(first) + " and " + std::to_string(last) + ".";
}
// The same for the response and exception handling part of a blocking call.
inline std::string call_error_text(const char* module, unsigned int first, unsigned int last) {
  return std::string("None of the branches can be chosen in the response and exception handling part of call "
                     "statement in file ") +
         module + " between lines " + std::to_string(first) + " and " + std::to_string(last) + ".";
}
// "Stand-alone S statement failed in file M, line N." (S: receive, done, timeout, ...).
inline std::string standalone_error_text(const char* statement, const char* module, unsigned int line) {
  return std::string("Stand-alone ") + statement + " statement failed in file " + module + ", line " +
         std::to_string(line) + ".";
}

class Branch {
 public:
  template <class Event, class = std::enable_if_t<std::is_invocable_r_v<alt_status, Event&>>>
  Branch(Event event) : event_(std::move(event)) {}
  template <class Event, class Body, class = std::enable_if_t<std::is_invocable_r_v<alt_status, Event&>>>
  Branch(Event event, Body body) : event_(std::move(event)), body_(statements(std::move(body))) {}

  alt_status event() const { return event_(); }
  // The statements after the event: ALT_YES (done), ALT_REPEAT or ALT_BREAK.
  alt_status run() const { return body_ ? body_() : ALT_YES; }

 private:
  template <class Body>
  static std::function<alt_status()> statements(Body body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>)
      return [b = std::move(body)]() mutable {
        b();
        return ALT_YES;
      };
    else
      return body;
  }

  std::function<alt_status()> event_;
  std::function<alt_status()> body_;
};

// What `alt` returns when an activated default, not a branch, ended the alternative.
constexpr int ENDED_BY_DEFAULT = -1;

// Whether an alternative tries the component's activated defaults after its branches.
enum class Defaults { tried, left_out };

namespace alt_detail {

// Whether the pass under evaluation is the first of its alternative; read by the defaults.
inline boolean first_pass_flag = TRUE;

inline alt_status try_defaults(boolean first_pass) {
  first_pass_flag = first_pass;
  return TTCN_Default::try_altsteps();
}

inline bool all_impossible(const std::vector<alt_status>& answers, alt_status default_answer) {
  if (default_answer != ALT_NO) return false;
  for (alt_status a : answers)
    if (a != ALT_NO) return false;
  return true;
}

// The evaluation: branch index, or ENDED_BY_DEFAULT.
inline int evaluate(const char* error_text, const Branch* branches, size_t n, Defaults defaults) {
  std::vector<alt_status> answers(n);
  for (;;) {  // every start, and every repeat, begins with a first pass
    std::fill(answers.begin(), answers.end(), ALT_UNCHECKED);
    alt_status default_answer = defaults == Defaults::tried ? ALT_UNCHECKED : ALT_NO;
    boolean first_pass = TRUE;
    TTCN_Snapshot::take_new(FALSE);
    bool repeat = false;
    while (!repeat) {
      first_pass_flag = first_pass;
      for (size_t i = 0; i < n && !repeat; i++) {
        if (answers[i] == ALT_NO) continue;  // impossible before: skipped
        answers[i] = branches[i].event();
        if (answers[i] == ALT_YES) {
          if (branches[i].run() == ALT_REPEAT) {
            repeat = true;
            break;
          }
          return (int)i;
        }
        if (answers[i] == ALT_BREAK) return (int)i;
        if (answers[i] == ALT_REPEAT) repeat = true;
      }
      if (repeat) break;
      if (default_answer != ALT_NO) {
        default_answer = try_defaults(first_pass);
        if (default_answer == ALT_YES || default_answer == ALT_BREAK) return ENDED_BY_DEFAULT;
        if (default_answer == ALT_REPEAT) break;
      }
      if (all_impossible(answers, default_answer)) TTCN_error("%s", error_text);
      TTCN_Snapshot::take_new(TRUE);
      first_pass = FALSE;
    }
  }
}

}  // namespace alt_detail

// Whether the pass under evaluation is the first of its alternative (for a default's altstep).
inline boolean first_pass() { return alt_detail::first_pass_flag; }

// The alternative statement: its branches, then (unless left out) the activated defaults.
// Returns the index of the branch that was chosen, or ENDED_BY_DEFAULT.
inline int alt(const char* error_text, std::initializer_list<Branch> branches, Defaults defaults = Defaults::tried) {
  return alt_detail::evaluate(error_text, branches.begin(), branches.size(), defaults);
}
inline int alt(const char* error_text, const std::vector<Branch>& branches, Defaults defaults = Defaults::tried) {
  return alt_detail::evaluate(error_text, branches.data(), branches.size(), defaults);
}

// The response and exception part of a blocking call: its branches alone, without defaults.
inline int call_response(const char* error_text, std::initializer_list<Branch> branches) {
  return alt(error_text, branches, Defaults::left_out);
}

// A stand-alone statement (receive, timeout, done, ...): its operation, then the defaults.
// True when the operation succeeded; false when a default ended the statement.
inline bool standalone(const char* error_text, std::function<alt_status()> operation) {
  return alt(error_text, {Branch(std::move(operation))}) == 0;
}

// Stand-alone `done` of a component; its final verdict goes to `verdict` when given.
inline bool done(const COMPONENT& component_reference, const char* error_text, VERDICTTYPE* verdict = NULL) {
  return standalone(error_text, [&] { return component_reference.done(verdict, NULL); });
}

// Stand-alone `timeout` of a timer.
inline bool timeout(TIMER& timer, const char* error_text) {
  return standalone(error_text, [&] { return timer.timeout(); });
}

// An altstep called on its own: `instance` is its one evaluation (evaluate_once) given the
// first-pass flag; the defaults follow unless left out. A branch or default that chose or broke
// ends it; a repeat starts it again.
inline void call_altstep(const char* error_text, const std::function<alt_status(boolean)>& instance,
                         Defaults defaults = Defaults::tried) {
  alt(error_text, {Branch([&] { return instance(first_pass()); })}, defaults);
}

// One evaluation of an altstep's branches, in order: the answer of the first branch that chose
// (its statements' answer: ALT_YES, ALT_REPEAT or ALT_BREAK), else ALT_MAYBE when one may still
// come, else ALT_NO.
inline alt_status evaluate_once(std::initializer_list<Branch> branches) {
  alt_status answer = ALT_NO;
  for (const Branch& b : branches) {
    switch (b.event()) {
      case ALT_YES:
        return b.run();
      case ALT_REPEAT:
        return ALT_REPEAT;
      case ALT_BREAK:
        return ALT_BREAK;
      case ALT_MAYBE:
        answer = ALT_MAYBE;
        break;
      default:
        break;
    }
  }
  return answer;
}

}  // namespace typekit

#endif
