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
  return DIAMETEREM_register_eteid_template(OCTETSTRING_template(ANY_VALUE), COMPONENT_template(ANY_VALUE));
}
// Matches exactly this identifier and handler, so the one template serves as the value sent in a
// call and in a reply.
static DIAMETEREM_register_eteid_template registration(const OCTETSTRING& ete_id, const COMPONENT& hdlr) {
  return DIAMETEREM_register_eteid_template(OCTETSTRING_template(ete_id), COMPONENT_template(hdlr));
}

// Does not return normally: after the IMSI is registered, each pass of the loop handles one event,
// either a message from one side passed to the other or a registration from the client session.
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
  f_diameter_expect_imsi(imsi);
  // Both texts are built once, ahead of the loop, and must outlive it, because each pass hands out
  // their c_str() pointers.
  const std::string alt_error = typekit::alt_error_text(kModule, line::relay_alt, line::relay_alt_end);
  const std::string call_error = typekit::call_error_text(kModule, line::relay_call, line::relay_call_end);
  for (;;) {
    here.update_lineno(line::relay_alt);
    typekit::alt(
        alt_error.c_str(),
        {{[&] {
            here.update_lineno(line::relay_client);
            // The redirect into msg is what links the two halves of a branch: the first lambda
            // fills it, the second sends it on.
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
            return DIAMETER_PROC_CLIENT.getcall(any_reg, any_compref,
                                                DIAMETEREM_register_eteid_call_redirect(&ete_id, &vc_conn_hdlr), NULL,
                                                NULL, NULL);
          },
          [&] {
            here.update_lineno(line::relay_call);
            // The proxy names itself as handler, not vc_conn_hdlr from the client's call, so that
            // the emulation's answers reach DIAMETER here and can be relayed.
            DIAMETER_PROC.call(registration(ete_id, self), NULL);
            // Nothing is relayed while this waits: the client gets its reply only after the
            // emulation has confirmed the registration.
            typekit::call_response(
                call_error.c_str(),
                {{[&] {
                  // 82 + 1 = 83, the response part inside the quoted range 82 to 84.
                  here.update_lineno(line::relay_call + 1);
                  return DIAMETER_PROC.getreply(any_reg, any_compref, DIAMETEREM_register_eteid_reply_redirect(),
                                                NULL, NULL, NULL);
                }}});
            here.update_lineno(line::relay_reply);
            // Echoes the handler reference the client sent, not self.
            DIAMETER_PROC_CLIENT.reply(registration(ete_id, vc_conn_hdlr), NULL);
          }}});
  }
}

// Blocks until the proxy replies, so a request sent afterwards finds its identifier already
// registered.
void f_diam_connhldr_expect_eteid(const OCTETSTRING& ete_id) {
  using Cli_Session_CT::S6a_PROC;
  FunctionLocation here(kModule, "f_diam_connhldr_expect_eteid", line::f_diam_connhldr_expect_eteid);
  here.update_lineno(line::expect_eteid_call);
  // The null reference is enough as handler, since the proxy puts itself in its place when it
  // calls the emulation.
  S6a_PROC.call(registration(ete_id, COMPONENT(NULL_COMPREF)), NULL);
  // The temporary string lives until the end of this full expression, so its pointer stays valid
  // throughout the wait.
  typekit::call_response(
      typekit::call_error_text(kModule, line::expect_eteid_call, line::expect_eteid_call_end).c_str(),
      {{[&] {
        here.update_lineno(line::expect_eteid_call + 1);
        return S6a_PROC.getreply(any_registration(), any_compref, DIAMETEREM_register_eteid_reply_redirect(), NULL,
                                 NULL, NULL);
      }}});
}

}  // namespace HSS_Tests
