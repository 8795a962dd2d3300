// DIAMETER_Emulation: routing to handlers. The emulation's main loop: the transport's events and
// messages, what handlers send (to the HSS unchanged), the registrations of end-to-end
// identifiers and IMSIs; answers go to the handler of their end-to-end identifier, requests to
// the handler of their IMSI (by create_cb), everything else to unitdata_cb.
#include "DIAMETER_Emulation_Module.hh"
#include "typekit/Alt.hh"
#include "typekit/Log.hh"

namespace DIAMETER_Emulation {

using DIAMETER_Types::PDU_DIAMETER;
using namespace DIAMETER_Emulation_CT;

namespace {

// An unbound reference and null both count as no handler. Boundness is tested first because
// comparing an unbound component reference is a runtime error.
bool is_handler(const COMPONENT& c) { return c.is_bound() && c != NULL_COMPREF; }

// Only CONNECTED lets main go on. The other kinds end in shutdown_fail, which does not return, so
// those cases need no break and cannot fall into the next one.
void on_connection_event(const DIAMETER_Conn_Event& ev) {
  typekit::FunctionLocation here(kModule, "on_connection_event", line::on_connection_event);
  const Emulation& em = emulation();
  const std::string remote = remote_text(em.pars);
  const std::string text = (const char*)ev.text();
  switch ((int)ev.kind()) {
    case DIAMETER_Conn_Event_Kind::CONNECTED:
      // For CONNECTED the event's text is the socket's local address without the port, in the form
      // send_cer puts into the CER.
      return send_cer(ev.text());
    case DIAMETER_Conn_Event_Kind::REFUSED:
      shutdown_fail(line::connection_refused, "Diameter connection to " + remote + " refused");
    case DIAMETER_Conn_Event_Kind::CONNECT_FAILED:
      shutdown_fail(line::connection_failed, "Diameter connection to " + remote + " failed: " + text);
    case DIAMETER_Conn_Event_Kind::CLOSED:
      // A close with empty text while the CEA is awaited reads "Diameter connection closed by the
      // peer during the capability exchange". Once READY, a close inside a message reads "Diameter
      // connection closed by the peer (in the middle of a message)".
      shutdown_fail(line::connection_closed,
                    std::string("Diameter connection closed by the peer") +
                        (em.phase != Emulation::Phase::READY ? " during the capability exchange" : "") +
                        (text.empty() ? "" : " (" + text + ")"));
    case DIAMETER_Conn_Event_Kind::LOST:
      shutdown_fail(line::connection_lost, "Diameter connection lost: " + text);
    case DIAMETER_Conn_Event_Kind::UNDECODABLE:
    default:
      shutdown_fail(line::undecodable, "Undecodable Diameter message: " + text);
  }
}

// A message for the handler `hdlr` (it needs a connection to DIAMETER_CLIENT).
void to_handler(const PDU_DIAMETER& m, const COMPONENT& hdlr) { DIAMETER_CLIENT.send(m, hdlr, NULL); }

// Last stop for what route could not place. The callback runs on the emulation component, so the
// main loop handles nothing else until it returns.
void to_unitdata(const PDU_DIAMETER& m) {
  typekit::FunctionLocation here(kModule, "to_unitdata", line::unitdata);
  const DIAMETERUnitdataCallback& cb = emulation().ops.unitdata_cb();
  if (!cb.is_bound() || cb == DIAMETERUnitdataCallback::null_function()) {
    TTCN_warning("%s: no unitdata callback; the message is dropped.", kModule);
    return;
  }
  const PDU_DIAMETER_template answer = cb.invoke(m);
  // A callback that has nothing to answer returns omit; sending that template would be an error,
  // hence the test.
  if (answer.get_selection() != OMIT_VALUE) DIAMETER.send(answer, false, NULL);
}

// Called only once the peer is READY and after on_peer_message has taken out the base protocol
// commands. With raw set, both lookups are skipped and the message goes straight to unitdata_cb.
void route(const PDU_DIAMETER& m) {
  typekit::FunctionLocation here(kModule, "route", line::route);
  Emulation& em = emulation();
  if (!(boolean)em.ops.raw()) {
    if (!is_request(m)) {
      // The key is the text octets_text makes, the same as in on_register_eteid; both must keep
      // using one form or no answer finds its handler. The entry stays after a match, so a further
      // answer with that identifier reaches the same handler.
      const auto it = em.by_ete_id.find(octets_text(m.end_to_end_id()));
      if (it != em.by_ete_id.end()) return to_handler(m, it->second);
    } else {
      HEXSTRING imsi;
      const DIAMETERCreateCallback& create = em.ops.create_cb();
      // imsi_of comes first because it fills the imsi passed to the callback. A request without a
      // usable User-Name never reaches create_cb and falls through to to_unitdata.
      if (imsi_of(m, imsi) && create.is_bound() && create != DIAMETERCreateCallback::null_function()) {
        const COMPONENT hdlr = create.invoke(m, imsi, em.id);
        // A callback that returns null declines the request, as ExpectedCreateCallback does for an
        // IMSI nobody registered; it then goes to unitdata_cb.
        if (is_handler(hdlr)) return to_handler(m, hdlr);
      }
    }
  }
  to_unitdata(m);
}

// The order of the tests matters: DWR and DPR are handled in every phase, the CEA only while it is
// awaited, and the phase check behind them stops any other message from being routed before the
// peer is ready.
void on_peer_message(const PDU_DIAMETER& m) {
  Emulation& em = emulation();
  if (is_command(m, cmd_device_watchdog, true)) return on_dwr(m);
  // No return is needed, since on_dpr ends the test case.
  if (is_command(m, cmd_disconnect_peer, true)) on_dpr(m);
  if (em.phase == Emulation::Phase::CAPABILITIES && is_command(m, cmd_capabilities_exchange, false)) return on_cea(m);
  if (em.phase != Emulation::Phase::READY)
    shutdown_fail(line::unexpected_before_cea,
                  (const char*)typekit::log2str("Unexpected Diameter message before the CEA: ", m));
  // DWR and DPR requests were handled above, so what arrives here is, for example, a DWA, a CER
  // from the peer or a second CEA. Handlers and unitdata_cb do not see these.
  if (m.command_code() == cmd_capabilities_exchange || m.command_code() == cmd_device_watchdog ||
      m.command_code() == cmd_disconnect_peer) {
    typekit::log_user("Diameter base protocol message not expected now; ignored: ", m);
    return;
  }
  route(m);
}

// Both registrations: a null handler stands for the caller; the reply carries the call's parameters.
COMPONENT handler_or_caller(const COMPONENT& hdlr, const COMPONENT& caller) {
  return is_handler(hdlr) ? hdlr : caller;
}

// The table is written before the reply, so once the caller's call has returned, an answer with
// this identifier finds its handler. Registering an identifier again replaces the earlier handler.
void on_register_eteid(const OCTETSTRING& ete_id, const COMPONENT& hdlr, const COMPONENT& caller) {
  typekit::FunctionLocation here(kModule, "on_register_eteid", line::register_eteid);
  const COMPONENT target = handler_or_caller(hdlr, caller);
  emulation().by_ete_id[octets_text(ete_id)] = target;
  typekit::log_user("Diameter routing: answers with end-to-end identifier ", ete_id, " go to ", target);
  DIAMETER_PROC.reply(DIAMETEREM_register_eteid_template(ete_id, hdlr), caller);
}

// route does not read this table itself: a registration takes effect through a create_cb that
// looks it up, as ExpectedCreateCallback does. As with identifiers, the entry is stored before the
// reply, and a later registration for the same IMSI wins.
void on_register_imsi(const HEXSTRING& imsi, const COMPONENT& hdlr, const COMPONENT& caller) {
  typekit::FunctionLocation here(kModule, "on_register_imsi", line::register_imsi);
  const COMPONENT target = handler_or_caller(hdlr, caller);
  emulation().expected_imsi[(const char*)hex2str(imsi)] = target;
  typekit::log_user("Diameter routing: requests for IMSI ", imsi, " go to ", target);
  DIAMETER_PROC.reply(DIAMETEREM_register_imsi_template(imsi, hdlr), caller);
}

}  // namespace

// Loops without an exit of its own; it ends through shutdown_fail or when the component is
// stopped.
void main(const DIAMETEROps& ops, const DIAMETER_conn_parameters& pars, const CHARSTRING& id) {
  typekit::FunctionLocation here(kModule, "main", line::main);
  Emulation& em = emulation();
  em.ops = ops;
  em.pars = pars;
  em.id = id;
  em.phase = Emulation::Phase::CONNECTING;
  here.update_lineno(line::main_connect);
  // Sending the parameters makes the port open the connection. The outcome, even a failure found
  // at once, comes back as a DIAMETER_Conn_Event in the loop below, and CONNECTED then triggers
  // the CER.
  DIAMETER.send(pars, false, NULL);
  static const std::string alt_error = std::string("None of the branches can be chosen in the alt statement in file ") +
                                       kModule + " between lines " + std::to_string(line::main_alt) + " and " +
                                       std::to_string(line::main_alt_end) + ".";
  for (;;) {
    here.update_lineno(line::main_alt);
    // Declared inside the loop so that each round starts with unbound variables and no branch can
    // see a value received in an earlier round.
    DIAMETER_Conn_Event ev;
    PDU_DIAMETER m;
    OCTETSTRING ete_id;
    HEXSTRING imsi;
    COMPONENT hdlr, sender;
    // Events and messages share the DIAMETER port's queue and a receive looks only at its head, so
    // CONNECTED is handled before messages that came after it, and messages before the close that
    // followed them.
    typekit::alt(alt_error.c_str(),
                 {
                     {[&] { return DIAMETER.receive(DIAMETER_Conn_Event_template(ANY_VALUE), &ev, any_compref, NULL, NULL, NULL); },
                      [&] { on_connection_event(ev); }},
                     {[&] { return DIAMETER.receive(PDU_DIAMETER_template(ANY_VALUE), &m, any_compref, NULL, NULL, NULL); },
                      [&] { on_peer_message(m); }},
                     {[&] { return DIAMETER_CLIENT.receive(PDU_DIAMETER_template(ANY_VALUE), &m, any_compref, &sender, NULL, NULL); },
                      [&] { DIAMETER.send(m, false, NULL); }},
                     {[&] {
                        return DIAMETER_PROC.getcall(DIAMETEREM_register_eteid_template(ANY_VALUE, ANY_VALUE), any_compref,
                                                     DIAMETEREM_register_eteid_call_redirect(&ete_id, &hdlr), &sender,
                                                     NULL, NULL);
                      },
                      [&] { on_register_eteid(ete_id, hdlr, sender); }},
                     {[&] {
                        return DIAMETER_PROC.getcall(DIAMETEREM_register_imsi_template(ANY_VALUE, ANY_VALUE), any_compref,
                                                     DIAMETEREM_register_imsi_call_redirect(&imsi, &hdlr), &sender, NULL,
                                                     NULL);
                      },
                      [&] { on_register_imsi(imsi, hdlr, sender); }},
                 });
  }
}

// Meant as create_cb: it must run on the emulation component, whose expected_imsi it reads. The
// key is made with hex2str as in on_register_imsi. The entry is kept, so repeated requests for one
// IMSI go to the same handler.
COMPONENT ExpectedCreateCallback(const PDU_DIAMETER&, const HEXSTRING& imsi, const CHARSTRING&) {
  typekit::FunctionLocation here(kModule, "ExpectedCreateCallback", line::ExpectedCreateCallback);
  const Emulation& em = emulation();
  const auto it = em.expected_imsi.find((const char*)hex2str(imsi));
  return it != em.expected_imsi.end() ? it->second : COMPONENT(NULL_COMPREF);
}

// Runs on the handler's component and blocks until the emulation replies. Call it before
// triggering the request, so that the IMSI is registered when the request arrives; main must be
// running to answer.
void f_diameter_expect_imsi(const HEXSTRING& imsi) {
  typekit::FunctionLocation here(kModule, "f_diameter_expect_imsi", line::f_diameter_expect_imsi);
  here.update_lineno(line::expect_imsi_call);
  DIAMETER_ConnHdlr::DIAMETER_PROC.call(DIAMETEREM_register_imsi_template(imsi, self));
  static const std::string error_text =
      std::string("None of the branches can be chosen in the response and exception handling part of call statement "
                  "in file ") +
      kModule + " between lines " + std::to_string(line::expect_imsi_call) + " and " +
      std::to_string(line::expect_imsi_reply_end) + ".";
  typekit::call_response(error_text.c_str(), {[&] {
                           // The reply is matched by the IMSI just registered, with any handler
                           // value.
                           return DIAMETER_ConnHdlr::DIAMETER_PROC.getreply(
                               DIAMETEREM_register_imsi_template(imsi, ANY_VALUE), any_compref,
                               DIAMETEREM_register_imsi_reply_redirect(), NULL, NULL, NULL);
                         }});
}

}  // namespace DIAMETER_Emulation
