// DIAMETER_Emulation: the peer state machine. Its states and their changes, what each state does
// with what arrives, the events it reports, application messages on their way out, and the
// identifiers of our requests.
#include "DIAMETER_Emulation_Peer.hh"

#include <time.h>

#include <random>

namespace DIAMETER_Emulation {

using namespace DIAMETER_Types;
using State = DIAMETER_Peer_State;
using Kind = DIAMETER_Conn_Event_Kind;

namespace {

// The names of RFC 6733 section 5.6.
const char* state_name(State::enum_type s) {
  switch (s) {
    case State::WAIT_CONN_ACK:
      return "Wait-Conn-Ack";
    case State::WAIT_I_CEA:
      return "Wait-I-CEA";
    case State::I_OPEN:
      return "I-Open";
    case State::CLOSING:
      return "Closing";
    default:
      return "Closed";
  }
}

// The base protocol's short name of a message (CER, DWA, ...); "message" for any other.
const char* command_name(const PDU_DIAMETER& m) {
  const bool request = (boolean)m.flags().r();
  switch ((int)m.command_code()) {
    case cmd_capabilities_exchange:
      return request ? "CER" : "CEA";
    case cmd_device_watchdog:
      return request ? "DWR" : "DWA";
    case cmd_disconnect_peer:
      return request ? "DPR" : "DPA";
    default:
      return "message";
  }
}

bool is_base_protocol(const PDU_DIAMETER& m) {
  const int code = (int)m.command_code();
  return code == cmd_capabilities_exchange || code == cmd_device_watchdog || code == cmd_disconnect_peer;
}

}  // namespace

// ---- identifiers

void Identifiers::restart() {
  std::random_device random;
  hop_by_hop_ = random();
  end_to_end_ = ((uint32_t)time(NULL) & 0xfffu) << 20 | (random() & 0xfffffu);
}

OCTETSTRING Identifiers::next_end_to_end() {
  const uint32_t v = end_to_end_;
  end_to_end_ = (v & 0xfff00000u) | ((v + 1) & 0xfffffu);
  return octets(v);
}

OCTETSTRING Identifiers::octets(uint32_t v) {
  INTEGER i;
  i.set_long_long_val(v);
  return int2oct(i, 4);
}

// ---- the machine

void Peer::reset() {
  transport_.close();
  state_ = State::CLOSED;
  started_ = awaiting_dpa_ = false;
  held_.clear();
  cer_.clean_up();
}

void Peer::start(const DIAMETER_conn_parameters& pars) {
  if (started_) {
    TTCN_warning("%s: a Diameter connection was opened already on this mapping; the new parameters are ignored.",
                 name_);
    return;
  }
  started_ = true;
  pars_ = pars;
  remote_ = remote_text(pars);
  ids_.restart();
  enter(State::WAIT_CONN_ACK);
  transport_.connect(pars);
}

void Peer::connected(const std::string& local_address) {
  log_line("Diameter connection to " + remote_ + " from " + transport_.local_text());
  send_cer(local_address);
}

void Peer::received(const PDU_DIAMETER& m) {
  const bool request = (boolean)m.flags().r();
  const int code = (int)m.command_code();
  if (request && code == cmd_device_watchdog) return on_dwr(m);
  if (request && code == cmd_disconnect_peer) return on_dpr(m);
  switch (state_) {
    case State::WAIT_I_CEA:
      if (!request && code == cmd_capabilities_exchange) return on_cea(m);
      report(Kind::UNEXPECTED_MESSAGE, "", &m);
      return close();
    case State::I_OPEN:
      if (is_base_protocol(m)) return log_message("ignored", m);
      return owner_.deliver(m);
    case State::CLOSING:
      if (!request && code == cmd_disconnect_peer && awaiting_dpa_) return on_dpa(m);
      return log_message("ignored while closing", m);
    default:
      return;
  }
}

void Peer::undecodable(const std::string& error) {
  if (state_ == State::CLOSING) return log_line("undecodable message ignored while closing: " + error);
  report(Kind::UNDECODABLE, error);
}

void Peer::ended(Kind::enum_type kind, const std::string& text) {
  if (state_ == State::CLOSING)
    log_line(kind == Kind::CLOSED ? remote_ + " closed the connection" : "connection to " + remote_ + " lost: " + text);
  else
    report(kind, text);
  enter(State::CLOSED);
}

void Peer::send(const PDU_DIAMETER& m) {
  switch (state_) {
    case State::I_OPEN:
      return transport_.send(m);
    case State::WAIT_CONN_ACK:
    case State::WAIT_I_CEA:
      held_.push_back(m);
      return;
    default:
      TTCN_warning("%s: no Diameter connection; the message is not sent.", name_);
  }
}

void Peer::enter(State::enum_type next) {
  if (next == state_) return;
  log_line(std::string("peer ") + remote_ + ": " + state_name(state_) + " -> " + state_name(next));
  state_ = next;
}

void Peer::report(Kind::enum_type kind, const std::string& text, const PDU_DIAMETER* msg) {
  owner_.deliver(DIAMETER_Conn_Event(Kind(kind), State(state_), CHARSTRING(text.c_str()),
                                     msg ? OPTIONAL<PDU_DIAMETER>(*msg) : OPTIONAL<PDU_DIAMETER>(OMIT_VALUE)));
}

void Peer::send_own(const PDU_DIAMETER& m) {
  log_message("sent", m);
  transport_.send(m);
}

void Peer::close() {
  if (transport_.is_open()) {
    transport_.close();
    log_line("connection to " + remote_ + " closed");
  }
  held_.clear();
  awaiting_dpa_ = false;
  enter(State::CLOSED);
}

void Peer::log_line(const std::string& text) const {
  TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, "%s: %s", name_, text.c_str());
}

void Peer::log_message(const char* what, const PDU_DIAMETER& m) const {
  TTCN_Logger::begin_event(TTCN_Logger::PORTEVENT_UNQUALIFIED);
  TTCN_Logger::log_event("%s: %s %s: ", name_, what, command_name(m));
  m.log();
  TTCN_Logger::end_event();
}

PDU_DIAMETER Peer::answer_to(BaseAnswer answer, const PDU_DIAMETER& request) const {
  return answer(request.hop_by_hop_id(), request.end_to_end_id(), result_success, pars_.origin_host(),
                pars_.origin_realm())
      .valueof();
}

long long avp_number(const PDU_DIAMETER& m, const AvpDef& def) {
  const AVP_list& avps = m.avps();
  for (int i = 0; i < avps.size_of(); i++) {
    const GenericAVP& a = avps[i];
    if (a.code() != (int)def.code) continue;
    if ((def.vendor != 0) != (boolean)a.vendor_id().ispresent()) continue;
    if (def.vendor != 0 && a.vendor_id()() != (int)def.vendor) continue;
    const AVP_Data& d = a.data();
    switch (d.get_selection()) {
      case AVP_Data::ALT_unsigned32:
        return d.unsigned32().get_long_long_val();
      case AVP_Data::ALT_integer32:
        return d.integer32().get_long_long_val();
      default:
        return -1;
    }
  }
  return -1;
}

}  // namespace DIAMETER_Emulation
