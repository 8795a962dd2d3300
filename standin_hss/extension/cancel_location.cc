// Cancel-Location: the request the "clr" mode sends in place of a ULA, and its answer dropped.
#include "avp.hh"
#include "ulr_handler.hh"

namespace standin {
namespace {

// Answers a ULR with a request in the other direction. The CLR is addressed to the peer that
// delivered the ULR and to the ULR's Origin-Realm, and names the subscriber by the IMSI passed in.
// send_cancel_location owns the message until it is sent, and the answer comes back later through
// on_cla.
constexpr int kSubscriptionWithdrawal = 2;  // Cancellation-Type

void on_cla(void*, msg** answer) {
  LOG_N("standin-hss: Cancel-Location-Answer received");
  // The callback owns the answer; the null tells the daemon that nothing is left to process.
  fd_msg_free(*answer);
  *answer = nullptr;
}

int build(msg* clr, const Dictionary& d, msg* ulr, const std::string& imsi) {
  DiamId_t peer = nullptr;
  size_t peer_len = 0;
  CHECK_FCT(fd_msg_source_get(ulr, &peer, &peer_len));
  CHECK_FCT(fd_msg_new_session(clr, reinterpret_cast<os0_t>(const_cast<char*>("clr")), 3));
  CHECK_FCT(add_s6a_application_id(clr, d));
  CHECK_FCT(add_int(clr, d.auth_session_state, kNoStateMaintained));
  CHECK_FCT(fd_msg_add_origin(clr, 0));
  CHECK_FCT(add_octets(clr, d.destination_host, std::string(peer, peer_len)));
  CHECK_FCT(add_octets(clr, d.destination_realm, read_octets(ulr, d.origin_realm)));
  CHECK_FCT(add_octets(clr, d.user_name, imsi));
  return add_int(clr, d.cancellation_type, kSubscriptionWithdrawal);
}

}  // namespace

int send_cancel_location(const Dictionary& d, msg* ulr, const std::string& imsi) {
  msg* clr = nullptr;
  CHECK_FCT(fd_msg_new(d.clr, MSGFL_ALLOC_ETEID, &clr));
  // build leaves a half-filled message behind when a step fails, so it is freed here.
  CHECK_FCT_DO(build(clr, d, ulr, imsi), {
    fd_msg_free(clr);
    return __ret__;
  });
  return fd_msg_send(&clr, &on_cla, nullptr);
}

}  // namespace standin
