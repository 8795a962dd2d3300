// Test module ProcPort_Tests: a procedure port between two components. The MTC calls a signature
// whose two parameters travel both ways; the answerer takes each call with getcall (a template of
// any parameters, redirects and the sender) and replies with the parameters it got. The MTC waits
// for the first reply as the only branch of a blocking call's response part, and for two calls in
// a row in alternatives with a message port.
#include <TTCN3.hh>

#include <string>
#include <vector>

#include "testkit/Testcase.hh"
#include "typekit/Alt.hh"
#include "typekit/MessagePort.hh"
#include "typekit/ProcedurePort.hh"
#include "typekit/Start.hh"

namespace ProcPort_Tests {

#define S_register_PARAMS(F) F(0, ete_id) F(1, hdlr)
TYPEKIT_SIGNATURE(S_register, "@ProcPort_Tests.S_register", S_register_PARAMS, typekit::InOutPar<OCTETSTRING>,
                  typekit::InOutPar<COMPONENT>)

using Reg_PT = typekit::ProcedurePort<typekit::In<S_register>, typekit::Out<S_register>>;
using Msg_PT = typekit::MessagePort<typekit::In<CHARSTRING>, typekit::Out<CHARSTRING>, typekit::PortMode::Internal>;

static const unsigned char module_checksum[] = {0x50, 0x50, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object("ProcPort_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL, init_comp_type, NULL,
                          start_ptc_function, NULL);

// The ports of both component types.
static Reg_PT PROC("PROC");
static Msg_PT MSG("MSG");

static void fail(const std::string& reason) { TTCN_Runtime::setverdict(FAIL, reason.c_str()); }

static OCTETSTRING ete(unsigned char last) {
  const unsigned char bytes[4] = {0, 0, 0, last};
  return OCTETSTRING(4, bytes);
}

static S_register_template any_register() {
  return S_register_template(OCTETSTRING_template(ANY_VALUE), COMPONENT_template(ANY_VALUE));
}
static S_register_template register_of(const OCTETSTRING& id, const COMPONENT& hdlr) {
  return S_register_template(OCTETSTRING_template(id), COMPONENT_template(hdlr));
}

// Runs on the answerer: takes `n` calls and replies to each with its parameters, the first to
// the caller named, the others without a to clause; a message goes to the caller after the second.
static void f_answer(const INTEGER& n) {
  for (int i = 1; i <= (int)n; i++) {
    OCTETSTRING id;
    COMPONENT hdlr, caller;
    if (testkit::alt({[&] {
                       return PROC.getcall(any_register(), any_compref, S_register_call_redirect(&id, &hdlr), &caller,
                                           NULL, NULL);
                     }},
                     10.0, "a call") != 0)
      return;
    if (!(caller == MTC_COMPREF)) return fail("a call from another component than the MTC");
    if (i == 1)
      PROC.reply(register_of(id, hdlr), caller);
    else
      PROC.reply(register_of(id, hdlr));
    if (i == 2) MSG.send(CHARSTRING("between"), caller, NULL);
  }
  TTCN_Runtime::setverdict(PASS);
}

struct Reply {
  OCTETSTRING id;
  COMPONENT hdlr;
};

static void check_reply(const Reply& got, const OCTETSTRING& id, const COMPONENT& hdlr, const char* which) {
  if (!(got.id == id) || !(got.hdlr == hdlr)) fail(std::string("the ") + which + " reply changed its parameters");
}

static verdicttype testcase_TC_procport(boolean has_timer, double timer_value) {
  return testkit::run_testcase("ProcPort_Tests", "TC_procport", "MTC_CT", has_timer, timer_value, [] {
    const COMPONENT vc = TTCN_Runtime::create_component("ProcPort_Tests", "PTC_CT", "answerer", NULL, FALSE);
    TTCN_Runtime::connect_port(self, "PROC", vc, "PROC");
    TTCN_Runtime::connect_port(self, "MSG", vc, "MSG");
    typekit::start_function(vc, "ProcPort_Tests", "f_answer", INTEGER(3));

    // A blocking call: the reply is the only way out of its response part.
    Reply first;
    COMPONENT sender;
    PROC.call(register_of(ete(1), COMPONENT(NULL_COMPREF)));
    typekit::call_response(
        "None of the branches can be chosen in the response and exception handling part of call statement in file "
        "ProcPort_Tests.",
        {[&] {
          return PROC.getreply(any_register(), any_compref, S_register_reply_redirect(&first.id, &first.hdlr), &sender,
                               NULL, NULL);
        }});
    check_reply(first, ete(1), COMPONENT(NULL_COMPREF), "first");
    if (!(sender == vc)) fail("the first reply came from another component");

    // Two calls in a row; the replies come in order, the message in between on its own port. A
    // branch for the later identifier comes first and refuses the earlier reply at the head.
    PROC.call(register_of(ete(2), self), vc);
    PROC.call(register_of(ete(3), vc), vc);
    std::vector<Reply> replies;
    bool message = false;
    while (replies.size() < 2 || !message) {
      Reply r;
      const int branch = testkit::alt(
          {[&] {
             return PROC.getreply(register_of(ete(3), vc), COMPONENT_template(vc),
                                  S_register_reply_redirect(&r.id, &r.hdlr), NULL, NULL, NULL);
           },
           [&] {
             return PROC.getreply(any_register(), COMPONENT_template(vc), S_register_reply_redirect(&r.id, &r.hdlr),
                                  NULL, NULL, NULL);
           },
           [&] {
             return MSG.receive(CHARSTRING_template(CHARSTRING("between")), NULL, any_compref, NULL, NULL, NULL);
           }},
          10.0, "the replies and the message");
      if (branch < 0) return;
      if (branch == 2)
        message = true;
      else
        replies.push_back(r);
    }
    check_reply(replies[0], ete(2), self, "second");
    check_reply(replies[1], ete(3), vc, "third");
    VERDICTTYPE v;
    if (testkit::alt({[&] { return vc.done(&v, NULL); }}, 10.0, "the answerer") == 0 && v == PASS)
      TTCN_Runtime::setverdict(PASS);
  });
}

static void pre_init_module() {
  module_object.add_testcase_nonpard("TC_procport", testcase_TC_procport);
  module_object.add_function("f_answer", (genericfunc_t)&f_answer, NULL);
}

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {&PROC, &MSG});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started(function_name, "f_answer", function_arguments, &f_answer);
}

}  // namespace ProcPort_Tests
