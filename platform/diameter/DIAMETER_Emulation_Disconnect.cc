// DIAMETER_Emulation: disconnect (RFC 6733 section 5.4). The HSS's DPR: our DPA, the event that
// ends the test case, then the HSS closes as the DPA's receiver. The end of the test case: our
// DPR (REBOOTING) and, on its DPA, our close at once. Each wait is bounded by dpa_patience, and
// our close is abortive, so no TIME_WAIT keeps the next test case from our address and port.
#include "DIAMETER_Emulation_Peer.hh"
#include "Io_Clock.hh"

namespace DIAMETER_Emulation {

using namespace DIAMETER_Types;

// Wait-I-CEA or I-Open -> Closing, awaiting the HSS's close.
void Peer::on_dpr(const PDU_DIAMETER& dpr) {
  log_message("received", dpr);
  send_own(answer_to(ts_DIA_DPA, dpr));
  if (state_ == DIAMETER_Peer_State::CLOSING) return;
  const long long cause = avp_number(dpr, avp::Disconnect_Cause);
  report(DIAMETER_Conn_Event_Kind::DISCONNECT_REQUESTED,
         cause < 0 ? std::string() : "Disconnect-Cause " + std::to_string(cause), &dpr);
  close_deadline_ = io_clock::now() + dpa_patience;
  enter(DIAMETER_Peer_State::CLOSING);
}

void Peer::on_dpa(const PDU_DIAMETER& dpa) {
  log_message("received", dpa);
  awaiting_dpa_ = false;
}

void Peer::stop() {
  switch (state_) {
    case DIAMETER_Peer_State::I_OPEN:
      disconnect(io_clock::now() + dpa_patience);
      break;
    case DIAMETER_Peer_State::CLOSING:
      await_close(close_deadline_);
      break;
    default:
      break;
  }
  close();
}

// I-Open -> Closing: what the handlers sent goes first, then our DPR; its DPA ends the wait.
void Peer::disconnect(double deadline) {
  if (!transport_.flush_within(deadline)) return;
  send_own(ts_DIA_DPR(ids_.next_hop_by_hop(), ids_.next_end_to_end(), pars_.origin_host(), pars_.origin_realm(),
                      disconnect_cause_rebooting)
               .valueof());
  awaiting_dpa_ = true;
  enter(DIAMETER_Peer_State::CLOSING);
  if (!transport_.flush_within(deadline)) return;
  while (awaiting_dpa_ && transport_.receive_within(deadline)) {
  }
  if (awaiting_dpa_ && transport_.is_open()) log_line("no DPA from " + remote_);
}

// After our DPA: whatever the HSS still sends is read until it closes.
void Peer::await_close(double deadline) {
  if (!transport_.flush_within(deadline)) return;
  while (transport_.receive_within(deadline)) {
  }
  if (transport_.is_open()) log_line(remote_ + " did not close the connection in time");
}

}  // namespace DIAMETER_Emulation
