// DIAMETER_Emulation: routing to handlers. The emulation's main loop: the peer's events (each
// ends the test case with its reason), its ready report, the HSS's application messages, what
// handlers send (to the HSS unchanged), the registrations of end-to-end identifiers and IMSIs;
// answers go to the handler of their end-to-end identifier, requests to the handler of their
// IMSI (by create_cb), everything else to unitdata_cb.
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

// Every event of the peer ends the test case with fail and its reason.
void on_peer_event(const DIAMETER_Conn_Event& ev) {
  typekit::FunctionLocation here(kModule, "on_peer_event", line::on_peer_event);
  const std::string remote = remote_text(emulation().pars);
  const std::string text = (const char*)ev.text();
  const std::string detail = text.empty() ? "" : " (" + text + ")";
  switch ((int)ev.kind()) {
    case DIAMETER_Conn_Event_Kind::REFUSED:
      shutdown_fail(line::connection_refused, "Diameter connection to " + remote + " refused");
    case DIAMETER_Conn_Event_Kind::CONNECT_FAILED:
      shutdown_fail(line::connection_failed, "Diameter connection to " + remote + " failed: " + text);
    case DIAMETER_Conn_Event_Kind::CLOSED:
      shutdown_fail(line::connection_closed,
                    std::string("Diameter connection closed by the peer") +
                        (ev.state() != DIAMETER_Peer_State::I_OPEN ? " during the capability exchange" : "") + detail);
    case DIAMETER_Conn_Event_Kind::LOST:
      shutdown_fail(line::connection_lost, "Diameter connection lost: " + text);
    case DIAMETER_Conn_Event_Kind::UNDECODABLE:
      shutdown_fail(line::undecodable, "Undecodable Diameter message: " + text);
    case DIAMETER_Conn_Event_Kind::CEA_REFUSED:
      shutdown_fail(line::cea_refused, "Capability exchange refused: " + text);
    case DIAMETER_Conn_Event_Kind::DISCONNECT_REQUESTED:
      shutdown_fail(line::disconnect_requested, "Diameter peer sent a Disconnect-Peer-Request" + detail);
    case DIAMETER_Conn_Event_Kind::UNEXPECTED_MESSAGE:
    default:
      shutdown_fail(line::unexpected_message,
                    (const char*)typekit::log2str("Unexpected Diameter message before the CEA: ", ev.msg()));
  }
}

// The peer is open: the ready report goes to the main component.
void on_ready(const DiameterCapabilityExchgInd& ready) {
  typekit::FunctionLocation here(kModule, "on_ready", line::on_ready);
  typekit::log_user("Diameter peer ready: capability exchange done");
  here.update_lineno(line::ready_report);
  DIAMETER_UNIT.send(ready, false, NULL);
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

void main(const DIAMETEROps& ops, const DIAMETER_conn_parameters& pars, const CHARSTRING& id) {
  typekit::FunctionLocation here(kModule, "main", line::main);
  Emulation& em = emulation();
  em.ops = ops;
  em.pars = pars;
  em.id = id;
  here.update_lineno(line::main_connect);
  DIAMETER.send(pars, false, NULL);
  static const std::string alt_error = typekit::alt_error_text(kModule, line::main_alt, line::main_alt_end);
  for (;;) {
    here.update_lineno(line::main_alt);
    DIAMETER_Conn_Event ev;
    DiameterCapabilityExchgInd ready;
    PDU_DIAMETER m;
    OCTETSTRING ete_id;
    HEXSTRING imsi;
    COMPONENT hdlr, sender;
    typekit::alt(alt_error.c_str(),
                 {
                     {[&] { return DIAMETER.receive(DIAMETER_Conn_Event_template(ANY_VALUE), &ev, any_compref, NULL, NULL, NULL); },
                      [&] { on_peer_event(ev); }},
                     {[&] { return DIAMETER.receive(DiameterCapabilityExchgInd_template(ANY_VALUE), &ready, any_compref, NULL, NULL, NULL); },
                      [&] { on_ready(ready); }},
                     {[&] { return DIAMETER.receive(PDU_DIAMETER_template(ANY_VALUE), &m, any_compref, NULL, NULL, NULL); },
                      [&] { route(m); }},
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

void f_diameter_expect_imsi(const HEXSTRING& imsi) {
  typekit::FunctionLocation here(kModule, "f_diameter_expect_imsi", line::f_diameter_expect_imsi);
  here.update_lineno(line::expect_imsi_call);
  DIAMETER_ConnHdlr::DIAMETER_PROC.call(DIAMETEREM_register_imsi_template(imsi, self));
  static const std::string error_text =
      typekit::call_error_text(kModule, line::expect_imsi_call, line::expect_imsi_reply_end);
  typekit::call_response(error_text.c_str(), {[&] {
                           return DIAMETER_ConnHdlr::DIAMETER_PROC.getreply(
                               DIAMETEREM_register_imsi_template(imsi, ANY_VALUE), any_compref,
                               DIAMETEREM_register_imsi_reply_redirect(), NULL, NULL, NULL);
                         }});
}

}  // namespace DIAMETER_Emulation
