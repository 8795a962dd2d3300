// The evaluation of alternatives in process (single mode): branch order, impossible branches,
// repeat, the error when everything is impossible, activated defaults with the first-pass flag,
// the stand-alone forms and one evaluation of an altstep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/Runtime.hh"
#include "typekit/Alt.hh"
#include "typekit/Default.hh"

using testkit::dynamic_error;
using typekit::Branch;

namespace {

// Runs alternatives built from small lambdas and checks which branch was chosen, how often
// branches and defaults were asked, and which error came out. The lambdas count or record their
// calls, so a test sees the order of evaluation as well as the result. The tests of defaults share
// a script of answers and a list of recorded flags, which their fixture empties before it
// activates the default. The text below is handed to the alternative as its error and compared
// whole.
const char* const kError = "None of the branches can be chosen in the alt statement in file T between lines 1 and 2.";

TEST(Alt, FirstYesInSourceOrder) {
  std::vector<std::string> seen;
  auto op = [&](const char* name, alt_status a) {
    return [&seen, name, a] {
      seen.push_back(name);
      return a;
    };
  };
  int ran = -1;
  // "a" is undecided and passed over, "b" says yes, so its body sets ran to 1 and its index 1 is
  // returned. "c" would say yes too; its absence from seen shows that evaluation stops at the
  // first yes.
  const int chosen = typekit::alt(kError, {{op("a", ALT_MAYBE)},
                                           {op("b", ALT_YES), [&] { ran = 1; }},
                                           {op("c", ALT_YES), [&] { ran = 2; }}});
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(Alt, ImpossibleBranchesAreSkippedUntilRepeat) {
  TIMER t("T");
  t.start(0.03);
  int impossible_evaluated = 0, passes = 0, repeats = 0;
  const int chosen = typekit::alt(
      kError, {{[&] {
                  impossible_evaluated++;
                  return ALT_NO;
                }},
               {[&] {
                  passes++;
                  // Undecided while the timer runs, yes once it has expired, so this branch
                  // decides how long the alternative waits.
                  return t.timeout();
                },
                [&] {
                  // The post-increment makes the first call see 0, restart the timer and ask for a
                  // repeat; the second sees 1 and ends the alternative, leaving repeats at 2.
                  if (repeats++ > 0) return ALT_YES;
                  t.start(0.01);  // once more: every branch is undecided again
                  return ALT_REPEAT;
                }}},
      typekit::Defaults::left_out);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(impossible_evaluated, 2);  // once per start of the alternative
  // A lower bound, because the number of snapshots depends on timing: at least one undecided pass
  // and one timeout before the repeat, and at least one pass after it.
  EXPECT_GE(passes, 3);
  EXPECT_EQ(repeats, 2);
}

TEST(Alt, EverythingImpossibleIsTheStatementsError) {
  TIMER stopped("T");
  // A timer that was not started answers ALT_NO rather than ALT_MAYBE, so the alternative fails at
  // once instead of waiting for a timeout that cannot come.
  EXPECT_EQ(dynamic_error([&] { typekit::alt(kError, {{[&] { return stopped.timeout(); }}}); }), kError);
  EXPECT_EQ(dynamic_error([&] {
              typekit::call_response("None of the branches can be chosen in the response and exception handling part "
                                     "of call statement in file T between lines 3 and 5.",
                                     {{[] { return ALT_NO; }}});
            }),
            "None of the branches can be chosen in the response and exception handling part of call statement in "
            "file T between lines 3 and 5.");
  EXPECT_EQ(dynamic_error([&] { typekit::timeout(stopped, "Stand-alone timeout statement failed in file T, line 9."); }),
            "Stand-alone timeout statement failed in file T, line 9.");
  EXPECT_EQ(dynamic_error([] {
              typekit::call_altstep("None of the branches can be chosen in altstep as_x.", [](boolean) { return ALT_NO; });
            }),
            "None of the branches can be chosen in altstep as_x.");
}

// A default that records the first-pass flags it was given and answers from a script.
std::vector<bool> flags;
// One answer is taken from the front per call. An empty script means ALT_MAYBE, so a test need
// list only the answers that matter to it.
std::vector<alt_status> script;
alt_status scripted(boolean first_pass) {
  flags.push_back(first_pass);
  alt_status a = script.empty() ? ALT_MAYBE : script.front();
  if (!script.empty()) script.erase(script.begin());
  return a;
}

class Defaults : public testing::Test {
 protected:
  void SetUp() override {
    flags.clear();
    script.clear();
    guard = typekit::activate("as_scripted", scripted);
    tick.start(0.005);
  }
  // Without this the default would stay active and take part in the alternatives of later tests.
  void TearDown() override { TTCN_Default::deactivate(guard); }
  // A branch that never chooses; its timer ends every wait for the next snapshot.
  alt_status ticking() {
    branch_calls++;
    // The timer is started again once its timeout has been taken, so that the next wait also has
    // an event to end it.
    if (tick.timeout() == ALT_YES) tick.start(0.005);
    return ALT_MAYBE;
  }
  DEFAULT guard;
  TIMER tick{"T_tick"};
  int branch_calls = 0;
};

TEST_F(Defaults, ChoosingEndsTheAlternative) {
  // Three snapshots, each asking the branch before the default: two are undecided and the third
  // ends in the default's yes. That is why branch_calls reaches 3 as well.
  script = {ALT_MAYBE, ALT_MAYBE, ALT_YES};
  EXPECT_EQ(typekit::alt(kError, {{[&] { return ticking(); }}}), typekit::ENDED_BY_DEFAULT);
  EXPECT_EQ(flags, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(branch_calls, 3);
}

TEST_F(Defaults, RepeatStartsWithAFirstPass) {
  // The repeat makes the second call a first pass again, hence true, true, false: the flag is
  // cleared only when a snapshot follows an undecided one.
  script = {ALT_REPEAT, ALT_MAYBE, ALT_BREAK};
  const int chosen = typekit::alt(kError, {{[&] { return ticking(); }}});
  EXPECT_EQ(chosen, typekit::ENDED_BY_DEFAULT);  // a break of the default ends it too
  EXPECT_EQ(flags, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(branch_calls, 3);
}

TEST_F(Defaults, ImpossibleDefaultsAreNotTriedAgain) {
  script = {ALT_NO};
  TIMER t("T");
  t.start(0.01);
  EXPECT_EQ(typekit::alt(kError, {{[&] { return t.timeout(); }}}), 0);
  // The default said no in the first snapshot and was left out of the later ones while t was still
  // running; another call would have raised the count to 2.
  EXPECT_EQ(flags.size(), 1u);
  script = {ALT_NO};
  EXPECT_EQ(dynamic_error([] { typekit::alt(kError, {{[] { return ALT_NO; }}}); }), kError);
}

TEST_F(Defaults, LeftOutOrTried) {
  EXPECT_EQ(typekit::call_response("x", {{[] { return ALT_YES; }}}), 0);
  EXPECT_TRUE(flags.empty());
  script = {ALT_YES};
  TIMER t("T");
  t.start(5.0);
  // The timer would need five seconds, but the default says yes while it is still running, so the
  // result is false without that wait.
  EXPECT_FALSE(typekit::timeout(t, "x"));  // the default ended the stand-alone statement
  EXPECT_EQ(flags.size(), 1u);
  // An altstep on its own: its branch and then the defaults; the default's choice ends it.
  script = {ALT_YES};
  std::vector<bool> own;
  typekit::call_altstep("x", [&](boolean first) {
    own.push_back(first);
    return ALT_MAYBE;
  });
  EXPECT_EQ(own, (std::vector<bool>{true}));
  EXPECT_EQ(flags.size(), 2u);
  own.clear();
  script = {ALT_NO};
  EXPECT_EQ(dynamic_error([&] {
              typekit::call_altstep("None of the branches can be chosen in altstep as_y.", [&](boolean first) {
                own.push_back(first);
                return ALT_NO;
              });
            }),
            "None of the branches can be chosen in altstep as_y.");
}

TEST(Alt, ActivationIsLogged) {
  std::string log = testkit::logged([] {
    DEFAULT d = typekit::activate("as_logged", scripted);
    TTCN_Default::deactivate(d);
  });
  // The id after this text differs with earlier activations, so the log is searched for the parts
  // around it.
  EXPECT_NE(log.find("Altstep as_logged was activated as default, id "), std::string::npos) << log;
  EXPECT_NE(log.find("(altstep as_logged) was deactivated."), std::string::npos) << log;
}

// Arguments of an activated default are copies taken at activation.
alt_status with_argument(boolean, const INTEGER& n) { return (int)n == 7 ? ALT_YES : ALT_NO; }

TEST(Alt, DefaultArguments) {
  INTEGER n(7);
  DEFAULT d = typekit::activate("as_arg", with_argument, n);
  // The default still compares its own 7 and says yes; had it read this variable, it would see 8
  // and answer ALT_NO.
  n = 8;
  EXPECT_EQ(typekit::alt(kError, {{[] { return ALT_MAYBE; }}}), typekit::ENDED_BY_DEFAULT);
  TTCN_Default::deactivate(d);
}

TEST(Alt, EvaluateOnce) {
  struct Case {
    std::vector<alt_status> events;
    alt_status body;  // of every branch
    alt_status want;
  } cases[] = {
      {{ALT_NO, ALT_NO}, ALT_YES, ALT_NO},          {{ALT_NO, ALT_MAYBE}, ALT_YES, ALT_MAYBE},
      {{ALT_MAYBE, ALT_YES}, ALT_YES, ALT_YES},      {{ALT_YES, ALT_YES}, ALT_REPEAT, ALT_REPEAT},
      {{ALT_MAYBE, ALT_YES}, ALT_BREAK, ALT_BREAK},  {{ALT_REPEAT, ALT_YES}, ALT_YES, ALT_REPEAT},
      {{}, ALT_YES, ALT_NO},
  };
  for (const Case& c : cases) {
    int bodies = 0;
    // The event captures e by value because this parameter is gone by the time the branch is
    // evaluated.
    auto branch = [&](alt_status e) {
      return Branch([e] { return e; }, [&] {
        bodies++;
        return c.body;
      });
    };
    const alt_status got =
        c.events.empty() ? typekit::evaluate_once({}) : typekit::evaluate_once({branch(c.events[0]), branch(c.events[1])});
    EXPECT_EQ(got, c.want);
    // The expected count is the condition read as 0 or 1. With two yes events and a repeating body
    // it is 1, as the second branch is not reached. With an event that itself answers ALT_REPEAT
    // it is 0: the answer is passed on without running a body.
    EXPECT_EQ(bodies, c.want == ALT_YES || c.want == ALT_BREAK || (c.want == ALT_REPEAT && c.body == ALT_REPEAT));
  }
}

}  // namespace
