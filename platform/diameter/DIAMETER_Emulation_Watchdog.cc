// DIAMETER_Emulation: watchdog and disconnect. The emulation answers the HSS's DWR with DWA and
// its DPR with DPA (which ends the test case); when the test case ends the port disconnects by
// itself: DPR, DPA (answering DWRs meanwhile), the HSS's close, then our abortive close, each
// step bounded.
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "DIAMETER_Emulation_Module.hh"
#include "typekit/Log.hh"

namespace DIAMETER_Emulation {

using DIAMETER_Types::PDU_DIAMETER;
using namespace DIAMETER_Emulation_CT;

namespace {

// How long the port waits at the end for the DPA, and then for the HSS to close (freeDiameter
// closes at once, or after a grace second when it had sent us a request).
constexpr double dpa_patience = 1.0, close_patience = 1.5;
constexpr int disconnect_cause_rebooting = 0;

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

// Waits until the descriptor can be read (or written); false at the deadline.
bool wait_for(int fd, short events, double deadline) {
  for (;;) {
    const double left = deadline - now();
    if (left <= 0) return false;
    pollfd p = {fd, events, 0};
    const int r = poll(&p, 1, (int)(left * 1000) + 1);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

// The success answer to a request of the base protocol (ts_DIA_DWA, ts_DIA_DPA), with its identifiers.
using BaseAnswer = PDU_DIAMETER_template (*)(const OCTETSTRING&, const OCTETSTRING&, const INTEGER&,
                                             const CHARSTRING&, const CHARSTRING&);
PDU_DIAMETER answer_to(BaseAnswer answer, const PDU_DIAMETER& request, const DIAMETER_conn_parameters& pars) {
  return answer(request.hop_by_hop_id(), request.end_to_end_id(), result_success, pars.origin_host(),
                pars.origin_realm())
      .valueof();
}

}  // namespace

// ---- the emulation's side

void on_dwr(const PDU_DIAMETER& dwr) {
  typekit::FunctionLocation here(kModule, "on_dwr", line::on_dwr);
  DIAMETER.send(answer_to(DIAMETER_Types::ts_DIA_DWA, dwr, emulation().pars), false, NULL);
  typekit::log_user("Diameter watchdog: DWR answered with DWA");
}

void on_dpr(const PDU_DIAMETER& dpr) {
  typekit::FunctionLocation here(kModule, "on_dpr", line::on_dpr);
  DIAMETER.send(answer_to(DIAMETER_Types::ts_DIA_DPA, dpr, emulation().pars), false, NULL);
  const long long cause = avp_number(dpr, DIAMETER_Types::avp::Disconnect_Cause);
  shutdown_fail(line::dpr_shutdown, "Diameter peer sent a Disconnect-Peer-Request" +
                                        (cause < 0 ? std::string() : " (Disconnect-Cause " + std::to_string(cause) + ")"));
}

// ---- the port's own, at the end of the test case

void DIAMETER_CODEC_PT::user_unmap(const char*) {
  disconnecting = true;
  if (fd >= 0) disconnect();
  close_connection();
  Uninstall_Handler();
}

void DIAMETER_CODEC_PT::disconnect() {
  if (state != State::OPEN) return;
  const double start = now();
  if (!write_within(output, start + dpa_patience)) return;
  output.clear();
  // After a DPR/DPA exchange, either way, the HSS closes first.
  bool hss_closes = disconnect_answered;
  if (capabilities_exchanged && !disconnect_answered) {
    const unsigned int id = 0x44505200 + next_id++;
    const std::string dpr = wire_octets(DIAMETER_Types::ts_DIA_DPR(id_octets(id), id_octets(id), pars.origin_host(),
                                                                   pars.origin_realm(), disconnect_cause_rebooting)
                                            .valueof());
    if (!write_within(dpr, start + dpa_patience)) return;
    TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, "%s: DPR sent to %s", get_name(), remote_text(pars).c_str());
    while (!hss_closes && state == State::OPEN && read_within(start + dpa_patience))
      take_messages([&](const PDU_DIAMETER& m) {
        if (is_command(m, cmd_device_watchdog, true)) answer_watchdog(m, start + dpa_patience);
        if (is_command(m, cmd_disconnect_peer, false)) hss_closes = true;
      });
    TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, hss_closes ? "%s: DPA received from %s" : "%s: no DPA from %s",
                     get_name(), remote_text(pars).c_str());
  }
  if (!hss_closes) return;
  // Whatever the HSS still sends before its close is read and dropped.
  const double deadline = now() + close_patience;
  while (!peer_closed && state == State::OPEN && read_within(deadline))
    take_messages([&](const PDU_DIAMETER& m) {
      if (is_command(m, cmd_device_watchdog, true)) answer_watchdog(m, deadline);
    });
  TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED,
                   peer_closed ? "%s: %s closed the connection" : "%s: %s did not close the connection in time",
                   get_name(), remote_text(pars).c_str());
}

// Writes all the octets, waiting while the socket is full; false on an error or at the deadline.
bool DIAMETER_CODEC_PT::write_within(const std::string& octets, double deadline) {
  size_t sent = 0;
  while (sent < octets.size()) {
    const ssize_t n = ::send(fd, octets.data() + sent, octets.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += (size_t)n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_for(fd, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

// Reads what has come within the deadline into the input; false at the deadline, at the
// peer's close (peer_closed) or on an error.
bool DIAMETER_CODEC_PT::read_within(double deadline) {
  if (!wait_for(fd, POLLIN, deadline)) return false;
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      input.append(chunk, (size_t)n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    peer_closed = n == 0;
    return false;
  }
}

// While disconnecting the port answers watchdogs itself: freeDiameter holds back what it owes a
// peer whose DWR is unanswered.
void DIAMETER_CODEC_PT::answer_watchdog(const PDU_DIAMETER& dwr, double deadline) {
  if (write_within(wire_octets(answer_to(DIAMETER_Types::ts_DIA_DWA, dwr, pars)), deadline))
    TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, "%s: DWR answered with DWA while disconnecting", get_name());
}

}  // namespace DIAMETER_Emulation
