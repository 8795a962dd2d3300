// Module HSS_Tests: the connection-handler proxy between the Diameter emulation and a client
// session, and the client side of the end-to-end identifier registration.
#include "HSS_Tests_Module.hh"
#include "typekit/Alt.hh"
#include "typekit/Testcase.hh"

namespace HSS_Tests {

using namespace DIAMETER_Emulation;
using typekit::FunctionLocation;

// The registration's template of any identifier and any handler.
static DIAMETEREM_register_eteid_template any_registration() {
  // Serves both the incoming getcall and the getreply branches, so an answer is taken whatever
  // identifier and handler it carries.
  return DIAMETEREM_register_eteid_template(OCTETSTRING_template(ANY_VALUE), COMPONENT_template(ANY_VALUE));
}
// Exact values, as a call or a reply has to carry them; any_registration is for the receiving side
// only.
static DIAMETEREM_register_eteid_template registration(const OCTETSTRING& ete_id, const COMPONENT& hdlr) {
  return DIAMETEREM_register_eteid_template(OCTETSTRING_template(ete_id), COMPONENT_template(hdlr));
}

// Runs on the proxy component, passing PDUs between client and emulation unchanged in both
// directions. The loop has no exit, so the component runs until it is stopped, at the latest when
// the main component ends.
void f_diam_connhldr_ct_main(const HEXSTRING& imsi) {
  using DIAMETER_ConnHdlr::DIAMETER;
  using DIAMETER_ConnHdlr::DIAMETER_PROC;
  using DIAMETER_ConnHdlr_CT::DIAMETER_CLIENT;
  using DIAMETER_ConnHdlr_CT::DIAMETER_PROC_CLIENT;
  FunctionLocation here(kModule, "f_diam_connhldr_ct_main", line::f_diam_connhldr_ct_main);
  here.update_lineno(line::f_diam_connhldr_ct_main + 1);
  PDU_DIAMETER msg;
  OCTETSTRING ete_id;
  COMPONENT vc_conn_hdlr;
  const PDU_DIAMETER_template any_pdu(ANY_VALUE);
  const DIAMETEREM_register_eteid_template any_reg = any_registration();
  here.update_lineno(line::relay_expect_imsi);
  // Comes before the loop, so nothing is relayed until this call has returned.
  f_diameter_expect_imsi(imsi);
  for (;;) {
    here.update_lineno(line::relay_alt);
    typekit::alt(
        "None of the branches can be chosen in the alt statement in file HSS_Tests between lines 74 and 87.",
        {{[&] {
            here.update_lineno(line::relay_client);
            return DIAMETER_CLIENT.receive(any_pdu, &msg, any_compref, NULL, NULL, NULL);
          },
          [&] {
            here.update_lineno(line::relay_client_send);
            DIAMETER.send(msg, false, NULL);
          }},
         {[&] {
            here.update_lineno(line::relay_emulation);
            return DIAMETER.receive(any_pdu, &msg, any_compref, NULL, NULL, NULL);
          },
          [&] {
            here.update_lineno(line::relay_emulation_send);
            DIAMETER_CLIENT.send(msg, false, NULL);
          }},
         {[&] {
            here.update_lineno(line::relay_register);
            // The redirect keeps the caller's identifier and handler, since the reply below has to
            // hand both back.
            return DIAMETER_PROC_CLIENT.getcall(any_reg, any_compref,
                                                DIAMETEREM_register_eteid_call_redirect(&ete_id, &vc_conn_hdlr), NULL,
                                                NULL, NULL);
          },
          [&] {
            here.update_lineno(line::relay_call);
            // Puts this proxy in the handler's place, whatever the caller gave. For a session's
            // call with '000056CC'O and the null component, the emulation gets '000056CC'O and the
            // proxy's own reference.
            DIAMETER_PROC.call(registration(ete_id, self), NULL);
            // While this waits, the two relay branches are not tried; PDUs that arrive meanwhile
            // stay queued in their ports.
            typekit::call_response(
                "None of the branches can be chosen in the response and exception handling part of call statement "
                "in file HSS_Tests between lines 82 and 84.",
                {{[&] {
                  here.update_lineno(line::relay_call + 1);
                  // The empty redirect stores nothing, so ete_id and vc_conn_hdlr still hold what
                  // the getcall delivered.
                  return DIAMETER_PROC.getreply(any_reg, any_compref, DIAMETEREM_register_eteid_reply_redirect(),
                                                NULL, NULL, NULL);
                }}});
            here.update_lineno(line::relay_reply);
            DIAMETER_PROC_CLIENT.reply(registration(ete_id, vc_conn_hdlr), NULL);
          }}});
  }
}

// Called on the client session before a request goes out. It blocks until the proxy has replied,
// and the proxy replies only after the emulation has, so on return the registration has been
// answered at both hops.
void f_diam_connhldr_expect_eteid(const OCTETSTRING& ete_id) {
  using Cli_Session_CT::S6a_PROC;
  FunctionLocation here(kModule, "f_diam_connhldr_expect_eteid", line::f_diam_connhldr_expect_eteid);
  here.update_lineno(line::expect_eteid_call);
  // The null component is enough here, because the proxy replaces the handler with itself when it
  // passes the call on.
  S6a_PROC.call(registration(ete_id, COMPONENT(NULL_COMPREF)), NULL);
  typekit::call_response(
      "None of the branches can be chosen in the response and exception handling part of call statement in file "
      "HSS_Tests between lines 100 and 102.",
      {{[&] {
        here.update_lineno(line::expect_eteid_call + 1);
        // There is no timeout branch beside this one, so the call itself sets no limit on the
        // wait.
        return S6a_PROC.getreply(any_registration(), any_compref, DIAMETEREM_register_eteid_reply_redirect(), NULL,
                                 NULL, NULL);
      }}});
}

}  // namespace HSS_Tests
