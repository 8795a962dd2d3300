// Procedure ports in one process: the call, reply and template classes of a signature (logs,
// matching, text transfer, redirects) and the port's queue with its alt statuses and log lines.
#include <gtest/gtest.h>

#include <string>

#include "testkit/Runtime.hh"
#include "typekit/ProcedurePort.hh"

using testkit::dynamic_error;
using testkit::log_text;

namespace ProcPort_Unit {

// Both parameters travel in the call and in the reply.
#define Reg_PARAMS(F) F(0, ete_id) F(1, hdlr)
// Parameter types follow the index order of Reg_PARAMS, so index 0 (ete_id) is the octetstring and
// index 1 (hdlr) the component. The string is the name that log lines print and that an incoming
// call is looked up by, so a change to it must also be made in kReg.
TYPEKIT_SIGNATURE(Reg, "@DIAMETER_Emulation.DIAMETEREM_register_eteid", Reg_PARAMS, typekit::InOutPar<OCTETSTRING>,
                  typekit::InOutPar<COMPONENT>)

// One parameter of each direction.
#define Mixed_PARAMS(F) F(0, a) F(1, b) F(2, c)
TYPEKIT_SIGNATURE(Mixed, "@ProcPort_Unit.Mixed", Mixed_PARAMS, typekit::InPar<INTEGER>, typekit::OutPar<CHARSTRING>,
                  typekit::InOutPar<BOOLEAN>)

using Both_PT = typekit::ProcedurePort<typekit::In<Reg, Mixed>, typekit::Out<Reg, Mixed>>;

// Answers calls of Reg only; its entry points for connected components opened for the test.
using Answerer_Base = typekit::ProcedurePort<typekit::In<Reg>, typekit::Out<>>;
// The empty Out list is what lets the last test show a reply of Reg being turned away, while the
// same signature is accepted as a call.
struct Answerer_PT : Answerer_Base {
  using Answerer_Base::Answerer_Base;
  using Answerer_Base::process_call;
  using Answerer_Base::process_reply;
};

}  // namespace ProcPort_Unit

namespace {

using namespace ProcPort_Unit;

// The length is passed explicitly because the bytes may contain zeros: "\x00\x00\x00\x07" with n =
// 4 keeps all four, where a string-terminated copy would keep none. n must not exceed the bytes in
// the literal.
OCTETSTRING oct(const char* bytes, int n) { return OCTETSTRING(n, (const unsigned char*)bytes); }

// A new Reg_call has both parameters unbound, and encoding an unbound one raises an error, so both
// are set here.
Reg_call reg_call(const OCTETSTRING& id, component hdlr) {
  Reg_call c;
  c.ete_id() = id;
  c.hdlr() = hdlr;
  return c;
}
Reg_reply reg_reply(const OCTETSTRING& id, component hdlr) {
  Reg_reply r;
  r.ete_id() = id;
  r.hdlr() = hdlr;
  return r;
}
// Accepts any bound values but is not specific, so it serves for receiving and matching only;
// sending it raises a dynamic error.
Reg_template reg_any() { return Reg_template(OCTETSTRING_template(ANY_VALUE), COMPONENT_template(ANY_VALUE)); }
// Each parameter holds one concrete value, so the result can be matched against and also sent with
// call or reply.
Reg_template reg_exact(const OCTETSTRING& id, component hdlr) {
  return Reg_template(OCTETSTRING_template(id), COMPONENT_template(hdlr));
}

// Must stay equal to the name given to TYPEKIT_SIGNATURE for Reg: it is spliced into the expected
// logs and passed to process_call and process_reply.
const char* const kReg = "@DIAMETER_Emulation.DIAMETEREM_register_eteid";

TEST(Signature, LogsOfCallReplyAndTemplate) {
  Mixed_call mc;
  mc.a() = 1;
  // Bound on purpose: the expected log of mc lists only a and c, which proves that b is left out
  // because of its direction and not because it has no value.
  mc.b() = "never travels in a call";
  mc.c() = TRUE;
  Mixed_reply mr;
  // Only b is set, so the log shows both kinds of absence: c belongs to the reply and prints as
  // <unbound>, while a does not belong to it and is not printed.
  mr.b() = "x";
  Mixed_template mt(INTEGER_template(1), CHARSTRING_template(ANY_VALUE), BOOLEAN_template(ANY_OR_OMIT));
  struct Case {
    std::string got, want;
  } cases[] = {
      {log_text(reg_call(oct("\xaa\xbb", 2), NULL_COMPREF)),
       std::string(kReg) + " : { ete_id := 'AABB'O, hdlr := null }"},
      {log_text(reg_reply(oct("", 0), MTC_COMPREF)), std::string(kReg) + " : { ete_id := ''O, hdlr := mtc }"},
      {log_text(Reg_call()), std::string(kReg) + " : { ete_id := <unbound>, hdlr := <unbound> }"},
      {log_text(mc), "@ProcPort_Unit.Mixed : { a := 1, c := true }"},
      {log_text(mr), "@ProcPort_Unit.Mixed : { b := \"x\", c := <unbound> }"},
      {log_text(reg_any()), "{ ete_id := ?, hdlr := ? }"},
      {log_text(Reg_template()), "{ ete_id := <uninitialized template>, hdlr := <uninitialized template> }"},
      {log_text(mt), "{ a := 1, b := ?, c := * }"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// One template object serves both legs. The test moves the uninitialised field between a and b, so
// that at each stage one leg works while the other would fail.
TEST(Signature, CreateAndMatchUseTheLegsParameters) {
  Mixed_template mt;
  mt.a() = 3;
  mt.c() = FALSE;
  // A reply needs b and c; a call needs a and c.
  EXPECT_EQ(dynamic_error([&] { mt.create_reply(); }),
            "Performing a valueof or send operation on a non-specific charstring template.");
  const Mixed_call call = mt.create_call();
  EXPECT_EQ(log_text(call), "@ProcPort_Unit.Mixed : { a := 3, c := false }");
  mt.b() = CHARSTRING("r");
  // Back to uninitialised, so the reply below succeeds without a, and the call that worked before
  // now stops at the integer template.
  mt.a().clean_up();
  const Mixed_reply reply = mt.create_reply();
  EXPECT_EQ(log_text(reply), "@ProcPort_Unit.Mixed : { b := \"r\", c := false }");
  EXPECT_EQ(dynamic_error([&] { mt.create_call(); }),
            "Performing a valueof or send operation on a non-specific integer template.");
  // Matching looks at the leg's parameters only: an uninitialised template elsewhere is not asked.
  EXPECT_TRUE(mt.match_reply(reply));
  mt.b() = CHARSTRING("other");
  EXPECT_FALSE(mt.match_reply(reply));
  // The roles are swapped: a is specific again and b is cleared, so match_call has to succeed
  // without looking at b.
  mt.a() = 3;
  mt.b().clean_up();
  EXPECT_TRUE(mt.match_call(call));
  // The call carries c = false, so changing this one shared parameter is enough to refuse it.
  mt.c() = TRUE;
  EXPECT_FALSE(mt.match_call(call));
  // Both fields are uninitialised here; the error names the octetstring, so ete_id, the first
  // parameter, is the one that stops the operation.
  EXPECT_EQ(dynamic_error([] { Reg_template().create_call(); }),
            "Performing a valueof or send operation on a non-specific octetstring template.");
}

TEST(Signature, LogMatch) {
  const Reg_call call = reg_call(oct("\x01", 1), NULL_COMPREF);
  struct Case {
    Reg_template t;
    const char* text;
  } cases[] = {
      {reg_any(), "{ ete_id := '01'O with ? matched, hdlr := null with ? matched }"},
      {reg_exact(oct("\x02", 1), MTC_COMPREF),
       "{ ete_id := '01'O with '02'O unmatched, hdlr := null with mtc unmatched }"},
  };
  for (auto& c : cases) {
    // The expected text is the same at both verbosity levels. The second pass leaves
    // VERBOSITY_FULL set, so the reply match after the loop is logged at that level.
    for (bool full : {false, true}) {
      TTCN_Logger::set_matching_verbosity(full ? TTCN_Logger::VERBOSITY_FULL : TTCN_Logger::VERBOSITY_COMPACT);
      // Between this call and end_event_log2str the logged pieces are collected into a string, so
      // the two calls must stay paired around the log_match call.
      TTCN_Logger::begin_event_log2str();
      c.t.log_match_call(call);
      EXPECT_EQ(std::string((const char*)TTCN_Logger::end_event_log2str()), c.text);
    }
  }
  Mixed_reply mr;
  mr.b() = "x";
  mr.c() = TRUE;
  // The template for a is initialised and would match anything bound, yet a must not appear in the
  // reply's text. b matches and c does not, so both outcomes show in one line.
  Mixed_template mt(INTEGER_template(ANY_VALUE), CHARSTRING_template(CHARSTRING("x")), BOOLEAN_template(FALSE));
  TTCN_Logger::begin_event_log2str();
  mt.log_match_reply(mr);
  EXPECT_EQ(std::string((const char*)TTCN_Logger::end_event_log2str()),
            "{ b := \"x\" with \"x\" matched, c := true with false unmatched }");
}

TEST(Signature, TextTransferCarriesTheLegOnly) {
  Reg_call back;
  // The leading zero bytes would expose a transfer that treats the octetstring as zero-terminated
  // text.
  testkit::transfer(reg_call(oct("\x00\x00\x00\x07", 4), MTC_COMPREF), back);
  EXPECT_EQ(log_text(back), std::string(kReg) + " : { ete_id := '00000007'O, hdlr := mtc }");
  Mixed_call mc;
  mc.a() = 12;
  // Bound at the sender and expected unbound at the receiver, so the value is dropped by the
  // transfer itself.
  mc.b() = "stays here";
  mc.c() = TRUE;
  Mixed_call mc_back;
  testkit::transfer(mc, mc_back);
  EXPECT_EQ(mc_back.a(), 12);
  EXPECT_FALSE(mc_back.b().is_bound());
  EXPECT_TRUE((boolean)mc_back.c());
  Mixed_reply mr;
  mr.a() = 1;
  mr.b() = "back";
  mr.c() = FALSE;
  Mixed_reply mr_back;
  testkit::transfer(mr, mr_back);
  EXPECT_FALSE(mr_back.a().is_bound());
  EXPECT_EQ(mr_back.b(), "back");
  // An unbound parameter cannot be encoded: the error arises at ete_id, the first one, and hdlr is
  // not reached.
  EXPECT_EQ(dynamic_error([] {
              Text_Buf b;
              Reg_call().encode_text(b);
            }),
            "Text encoder: Encoding an unbound octetstring value.");
}

TEST(Signature, Redirects) {
  OCTETSTRING id;
  COMPONENT hdlr;
  Reg_call_redirect(&id, &hdlr).set_parameters(reg_call(oct("\x05", 1), MTC_COMPREF));
  EXPECT_EQ(id, oct("\x05", 1));
  EXPECT_TRUE(hdlr == MTC_COMPREF);
  // A NULL target skips that parameter. The reply carries '06'O, so id still holding '05'O shows
  // that nothing was written, while hdlr changes from mtc to null.
  Reg_reply_redirect(NULL, &hdlr).set_parameters(reg_reply(oct("\x06", 1), NULL_COMPREF));
  EXPECT_EQ(id, oct("\x05", 1));  // not redirected
  EXPECT_TRUE(hdlr == NULL_COMPREF);
  // A redirect built without arguments has no targets: hdlr stays null although this call carries
  // mtc.
  Reg_call_redirect().set_parameters(reg_call(oct("\x07", 1), MTC_COMPREF));
  EXPECT_TRUE(hdlr == NULL_COMPREF);
  // Only the leg's parameters can be redirected: a for the call, b for the reply, c for both.
  INTEGER a;
  CHARSTRING b;
  BOOLEAN c;
  Mixed_call mc;
  mc.a() = 4;
  mc.c() = TRUE;
  // The constructor takes pointers for this leg's parameters alone, in signature order, so b has
  // no place here and a has none in the reply redirect below.
  Mixed_call_redirect(&a, &c).set_parameters(mc);
  Mixed_reply mr;
  mr.b() = "q";
  mr.c() = FALSE;
  Mixed_reply_redirect(&b, &c).set_parameters(mr);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, "q");
  // The call redirect had set c to true, so false here can only come from the reply redirect.
  EXPECT_FALSE((boolean)c);
}

// A started port of both directions; its log lines are read from the log file.
class Port : public ::testing::Test {
 protected:
  // The name given here appears in every expected log line and error text of the fixture's tests.
  Both_PT P{"P"};
  // The port is activated before it is started, and each test begins with a started port and an
  // empty queue.
  void SetUp() override {
    P.activate_port();
    P.start();
  }
  // Runs also after tests that have already stopped or halted P, so stop must be accepted in those
  // states too.
  void TearDown() override {
    P.stop();
    P.deactivate_port(FALSE);
  }
};

// The status depends on the port's state. While it is started, an empty queue gives ALT_MAYBE,
// since something may still arrive; once it is stopped nothing can, so the answer is ALT_NO and
// the reason is logged.
TEST_F(Port, EmptyQueue) {
  OCTETSTRING id;
  EXPECT_EQ(P.getcall(reg_any(), any_compref, Reg_call_redirect(), NULL, NULL, NULL), ALT_MAYBE);
  EXPECT_EQ(P.getreply(reg_any(), any_compref, Reg_reply_redirect(), NULL, NULL, NULL), ALT_MAYBE);
  P.stop();
  // Preset to a value the operation is not expected to return, so an assignment that never
  // happened would fail the check.
  alt_status st = ALT_UNCHECKED;
  EXPECT_EQ(testkit::logged(
                [&] { st = P.getreply(reg_any(), any_compref, Reg_reply_redirect(&id, NULL), NULL, NULL, NULL); }),
            "Matching on port P failed: Port is not started and the queue is empty.\n");
  EXPECT_EQ(st, ALT_NO);
}

// A single call stays at the head of the queue through four refused operations, each failing for a
// different reason. The targets are shared by the cases, so a refusal that wrote to id or sender
// would be caught.
TEST_F(Port, GetcallRefusalsLeaveTheCallQueued) {
  P.incoming_call(reg_call(oct("\xaa\xbb", 2), NULL_COMPREF), MTC_COMPREF);
  const std::string head = std::string(kReg) + " : { ete_id := 'AABB'O, hdlr := null }";
  OCTETSTRING id;
  COMPONENT hdlr, sender;
  struct Case {
    const char* what;
    std::function<alt_status()> op;
    std::string log;
  } cases[] = {
      {"sender",
       [&] {
         // The parameters would match; only the from clause differs, as the call was queued with
         // mtc as its sender.
         return P.getcall(reg_any(), COMPONENT_template(SYSTEM_COMPREF), Reg_call_redirect(&id, &hdlr), &sender, NULL,
                          NULL);
       },
       "Matching on port P failed: Sender of the first entity in the queue does not match the from clause: mtc with "
       "system unmatched\n"},
      {"a reply of the signature",
       [&] { return P.getreply(reg_any(), any_compref, Reg_reply_redirect(&id, &hdlr), &sender, NULL, NULL); },
       std::string("Matching on port P failed: The first entity in the queue is not a reply for signature ") + kReg +
           ".\n"},
      {"a call of another signature",
       [&] { return P.getcall(Mixed_template(), any_compref, Mixed_call_redirect(), &sender, NULL, NULL); },
       "Matching on port P failed: The first entity in the queue is not a call for signature @ProcPort_Unit.Mixed.\n"},
      // The runtime's text of this event names the operation where the port belongs, and the reverse.
      {"parameters",
       [&] {
         // hdlr matches and ete_id does not ('AABB'O against 'FF'O), which is enough to refuse the
         // whole call. The log still reports both parameters.
         return P.getcall(reg_exact(oct("\xff", 1), NULL_COMPREF), any_compref, Reg_call_redirect(&id, &hdlr), &sender,
                          NULL, NULL);
       },
       "Matching on port call failed: The parameters of the first P in the queue do not match the template: { ete_id "
       ":= 'AABB'O with 'FF'O unmatched, hdlr := null with null matched }\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    alt_status st = ALT_UNCHECKED;
    EXPECT_EQ(testkit::logged([&] { st = c.op(); }), c.log);
    EXPECT_EQ(st, ALT_NO);
    EXPECT_FALSE(id.is_bound());
    EXPECT_FALSE(sender.is_bound());
  }
  // Still there: taken with the redirects and the sender.
  const std::string log = testkit::logged([&] {
    // The same call now satisfies both the from clause and the template, so it is removed from the
    // queue and the redirects and the sender are filled in.
    EXPECT_EQ(P.getcall(reg_any(), COMPONENT_template(MTC_COMPREF), Reg_call_redirect(&id, &hdlr), &sender, NULL, NULL),
              ALT_YES);
  });
  EXPECT_EQ(log,
            "Matching on port P succeeded: { ete_id := 'AABB'O with ? matched, hdlr := null with ? matched }\n"
            "Getcall operation on port P succeeded, call from mtc: " +
                head +
                " id 1\n"
                "Operation with id 1 was extracted from the queue of P.\n");
  EXPECT_EQ(id, oct("\xaa\xbb", 2));
  EXPECT_TRUE(hdlr == NULL_COMPREF);
  EXPECT_TRUE(sender == MTC_COMPREF);
  // ALT_MAYBE instead of ALT_NO confirms that the queue is empty again: the successful getcall
  // took the entity out.
  EXPECT_EQ(P.getcall(reg_any(), any_compref, Reg_call_redirect(), NULL, NULL, NULL), ALT_MAYBE);
}

// Calls and replies share one queue, and only its head is considered. With call 01, reply 02 and
// call 03 queued, reply 02 can be taken only after call 01, and call 03 only after reply 02.
TEST_F(Port, CallsAndRepliesInOrderOfArrival) {
  std::string log = testkit::logged([&] {
    P.incoming_call(reg_call(oct("\x01", 1), NULL_COMPREF), MTC_COMPREF);
    P.incoming_reply(reg_reply(oct("\x02", 1), MTC_COMPREF), MTC_COMPREF);
    P.incoming_call(reg_call(oct("\x03", 1), NULL_COMPREF), MTC_COMPREF);
  });
  // The queue ids count on from the port's earlier entities.
  EXPECT_NE(
      log.find("Call enqueued on P from control " + std::string(kReg) + " : { ete_id := '01'O, hdlr := null } id "),
      std::string::npos)
      << log;
  // The search text ends at " id " because the number after it is not fixed. The same sender
  // prints as control on this line and as mtc when the entity is taken.
  EXPECT_NE(
      log.find("Reply enqueued on P from control " + std::string(kReg) + " : { ete_id := '02'O, hdlr := mtc } id "),
      std::string::npos)
      << log;
  OCTETSTRING id;
  COMPONENT hdlr;
  // The reply is behind a call: neither a getreply nor a call of the later identifier passes it.
  EXPECT_EQ(P.getreply(reg_any(), any_compref, Reg_reply_redirect(&id, &hdlr), NULL, NULL, NULL), ALT_NO);
  // The template fits the third entity exactly, but it is compared with the head, '01'O, and so
  // refused.
  EXPECT_EQ(
      P.getcall(reg_exact(oct("\x03", 1), NULL_COMPREF), any_compref, Reg_call_redirect(&id, &hdlr), NULL, NULL, NULL),
      ALT_NO);
  // Accepts whatever is at the head, so id = '01'O shows that the two refused operations left the
  // order untouched.
  EXPECT_EQ(P.getcall(reg_any(), any_compref, Reg_call_redirect(&id, &hdlr), NULL, NULL, NULL), ALT_YES);
  EXPECT_EQ(id, oct("\x01", 1));
  log = testkit::logged([&] {
    EXPECT_EQ(P.getreply(reg_any(), any_compref, Reg_reply_redirect(&id, &hdlr), NULL, NULL, NULL), ALT_YES);
  });
  EXPECT_NE(log.find("Getreply operation on port P succeeded, reply from mtc: " + std::string(kReg) +
                     " : { ete_id := '02'O, hdlr := mtc } id "),
            std::string::npos)
      << log;
  EXPECT_EQ(id, oct("\x02", 1));
  EXPECT_TRUE(hdlr == MTC_COMPREF);
  EXPECT_EQ(P.getcall(reg_any(), any_compref, Reg_call_redirect(&id, &hdlr), NULL, NULL, NULL), ALT_YES);
  EXPECT_EQ(id, oct("\x03", 1));
  // Clearing drops what is queued.
  P.incoming_call(reg_call(oct("\x04", 1), NULL_COMPREF), MTC_COMPREF);
  // The port stays started after clear, hence ALT_MAYBE and not ALT_NO on the next line.
  P.clear();
  EXPECT_EQ(P.getcall(reg_any(), any_compref, Reg_call_redirect(), NULL, NULL, NULL), ALT_MAYBE);
}

// P has no connections or mappings, so no operation here can deliver anything. The error texts
// therefore show which check comes first.
TEST_F(Port, OutgoingOperationErrors) {
  // Fully specific, so in the cases that use it the error comes from the destination or the port's
  // state, not from the template.
  const Reg_template specific = reg_exact(oct("\x01", 1), NULL_COMPREF);
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* error;
  } cases[] = {
      {"call to unbound", [&] { P.call(specific, COMPONENT()); },
       "Unbound component reference in the to clause of call operation."},
      {"reply to unbound", [&] { P.reply(specific, COMPONENT()); },
       "Unbound component reference in the to clause of reply operation."},
      {"call of a non-specific template", [&] { P.call(reg_any(), COMPONENT(MTC_COMPREF)); },
       "Performing a valueof or send operation on a non-specific octetstring template."},
      {"call to the test system", [&] { P.call(specific, COMPONENT(SYSTEM_COMPREF)); },
       "Port P has neither connections nor mappings. Message cannot be sent on it."},
      {"call without to clause", [&] { P.call(specific); },
       "Port P has neither connections nor mappings. Message cannot be sent on it."},
      {"reply without to clause", [&] { P.reply(specific); },
       "Port P has neither connections nor mappings. Message cannot be sent on it."},
  };
  // The non-specific template is reported although P has no connection to mtc either, so the value
  // is built before the destination is looked up.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dynamic_error(c.op), c.error);
  }
  // With P stopped, the same send operations report the port's state and no longer the missing
  // connections.
  P.stop();
  EXPECT_EQ(dynamic_error([&] { P.call(specific, COMPONENT(MTC_COMPREF)); }),
            "Calling a signature on port P, which is not started.");
  EXPECT_EQ(dynamic_error([&] { P.reply(specific, COMPONENT(MTC_COMPREF)); }),
            "Replying to a signature on port P, which is not started.");
  // On a stopped port an arrival is a dynamic error, unlike on a halted one, where it is discarded
  // with a warning.
  EXPECT_EQ(dynamic_error([&] { P.incoming_call(reg_call(oct("\x01", 1), NULL_COMPREF), MTC_COMPREF); }),
            "Port P is not started but a call has arrived on it.");
  EXPECT_EQ(dynamic_error([&] { P.incoming_reply(reg_reply(oct("\x01", 1), NULL_COMPREF), MTC_COMPREF); }),
            "Port P is not started but a reply has arrived on it.");
}

// halt must come first: on the started port these arrivals would be queued, and on a stopped one
// they would raise an error.
TEST_F(Port, HaltedPortDiscardsArrivals) {
  P.halt();
  EXPECT_EQ(testkit::warnings([&] { P.incoming_call(reg_call(oct("\x01", 1), NULL_COMPREF), MTC_COMPREF); }),
            "A call that arrived on port P has been discarded, because the port is not started.\n");
  EXPECT_EQ(testkit::warnings([&] { P.incoming_reply(reg_reply(oct("\x01", 1), NULL_COMPREF), MTC_COMPREF); }),
            "A reply that arrived on port P has been discarded, because the port is not started.\n");
}

// What a connected component sends: taken by signature name and direction, queued as it was sent.
TEST(PortTransfer, IncomingByNameAndDirection) {
  Answerer_PT Q("Q");
  Q.activate_port();
  Q.start();
  Text_Buf call_buf;
  // The buffer is filled by the call's own encoder; the signature name is not taken from it but
  // passed to process_call separately.
  reg_call(oct("\x09", 1), MTC_COMPREF).encode_text(call_buf);
  // Left empty: the three refusals are decided by name and direction and return false without an
  // error from decoding.
  Text_Buf other_buf;
  EXPECT_FALSE(Q.process_call("@ProcPort_Unit.Mixed", other_buf, MTC_COMPREF));
  // The name has to match in full, including the part before the dot.
  EXPECT_FALSE(Q.process_call("DIAMETEREM_register_eteid", other_buf, MTC_COMPREF));
  EXPECT_FALSE(Q.process_reply(kReg, other_buf, MTC_COMPREF));  // this port makes no calls of it
  EXPECT_TRUE(Q.process_call(kReg, call_buf, MTC_COMPREF));
  OCTETSTRING id;
  COMPONENT hdlr, sender;
  // The decoded call is in the queue like one from incoming_call, with the component passed to
  // process_call as its sender.
  EXPECT_EQ(Q.getcall(reg_any(), any_compref, Reg_call_redirect(&id, &hdlr), &sender, NULL, NULL), ALT_YES);
  EXPECT_EQ(id, oct("\x09", 1));
  EXPECT_TRUE(hdlr == MTC_COMPREF);
  EXPECT_TRUE(sender == MTC_COMPREF);
  Q.stop();
}

}  // namespace
