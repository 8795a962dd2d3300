// Listen endpoint, and closing peer connections for the tests (ULR mode "close", close after CEA).
//
// freeDiameter drops a peer's new connection while its state machine still tears the previous one
// down (the CER is discarded with the machine's queue, or refused while it is still in REOPEN). A
// client that reconnects as soon as we closed it, or as soon as its DPR was answered, would race
// that teardown: so the first message of every new connection waits until those are gone.
#include "connections.hh"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace standin {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(1);
// Longest wait for the daemon: for its state machine to settle, for a teardown to end.
constexpr int kPatienceMs = 3000;

// The socket of the peer's connection, read from the daemon's description of it ("TCP,...,soc#N").
int socket_of(peer_hdr* peer) {
  char info[128] = "";
  if (fd_peer_cnx_proto_info(peer, info, sizeof info)) return -1;
  const char* soc = std::strstr(info, "soc#");
  return soc ? std::atoi(soc + 4) : -1;
}

// Peers whose connection we shut down and whose state machine has not ended it yet. Peer objects
// of the daemon live on after their connection (a new one reactivates them), so keeping them is safe.
std::mutex g_mutex;
std::set<peer_hdr*> g_closing;

// Shuts the socket down: the client sees the end of what was sent, the daemon's reader sees the close.
int shut(peer_hdr* peer, int fd) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_closing.insert(peer);
  }
  return shutdown(fd, SHUT_RDWR) ? errno : 0;
}

int close_peer(peer_hdr* peer) {
  const int fd = socket_of(peer);
  if (fd < 0) {
    LOG_E("standin-hss: no connection to close for peer %s", peer->info.pi_diamid);
    return ENOTCONN;
  }
  LOG_N("standin-hss: closing the connection of peer %s", peer->info.pi_diamid);
  // Shut down, not closed: the daemon owns the descriptor and closes it when it sees the end.
  return shut(peer, fd);
}

// The first message of a new connection: waits while a connection we closed, or one whose peer
// sent DPR, is still being torn down, so that the daemon takes this one as the peer's next.
void on_new_connection_message(fd_hook_type, msg* m, peer_hdr* peer, void*, fd_hook_permsgdata*, void*) {
  if (peer) {  // a message on an established connection: after a DPR its teardown follows
    msg_hdr* hdr = nullptr;
    if (m && fd_msg_hdr(m, &hdr) == 0 && hdr->msg_code == CC_DISCONNECT_PEER && (hdr->msg_flags & CMD_FLAG_REQUEST)) {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_closing.insert(peer);
    }
    return;
  }
  for (int waited = 0;; waited++) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      for (auto it = g_closing.begin(); it != g_closing.end();)
        it = fd_peer_get_state(*it) == STATE_ZOMBIE ? g_closing.erase(it) : std::next(it);
      if (g_closing.empty()) return;
      if (waited == kPatienceMs) {
        LOG_E("standin-hss: a closed connection is still being torn down after %d ms; going on", kPatienceMs);
        g_closing.clear();
        return;
      }
    }
    std::this_thread::sleep_for(kPoll);
  }
}

// What a connection closed after its CEA is owed: the CEA and, when the daemon takes the peer
// through REOPEN, the DWR it sends right after. Filled in by the daemon's thread of the peer.
struct Pending {
  peer_hdr* peer;
  int fd;            // a duplicate of the connection's socket, ours to close
  bool dwr_sent = false;
};
std::mutex g_pending_mutex;
std::set<Pending*> g_pending;

// Closes once the daemon has sent what goes with the CEA: when the peer is OPEN at once, or in
// REOPEN once its DWR has left (without one within the patience, at the end of it).
void close_when_sent(Pending* p) {
  for (int waited = 0;; waited++) {
    const int state = fd_peer_get_state(p->peer);
    bool dwr_sent;
    {
      std::lock_guard<std::mutex> lock(g_pending_mutex);
      dwr_sent = p->dwr_sent;
    }
    const bool settled = state == STATE_OPEN || (state == STATE_REOPEN && dwr_sent);
    if (settled || waited == kPatienceMs || (state != STATE_CLOSED && state != STATE_REOPEN)) break;
    std::this_thread::sleep_for(kPoll);
  }
  {
    std::lock_guard<std::mutex> lock(g_pending_mutex);
    g_pending.erase(p);
  }
  shut(p->peer, p->fd);
  close(p->fd);
  delete p;
}

// Peers whose capability exchange succeeded on a connection to be closed after its CEA.
std::set<peer_hdr*> g_after_cea;  // under g_pending_mutex

// The daemon reports the connection before it writes the CEA.
void on_peer_connected(fd_hook_type, msg*, peer_hdr* peer, void*, fd_hook_permsgdata*, void*) {
  if (!peer) return;
  std::lock_guard<std::mutex> lock(g_pending_mutex);
  g_after_cea.insert(peer);
}

// Messages the daemon has written to a peer: the CEA starts the close, a DWR after it is noted.
void on_message_sent(fd_hook_type, msg* m, peer_hdr* peer, void*, fd_hook_permsgdata*, void*) {
  msg_hdr* hdr = nullptr;
  if (!peer || !m || fd_msg_hdr(m, &hdr) != 0) return;
  const bool request = hdr->msg_flags & CMD_FLAG_REQUEST;
  std::lock_guard<std::mutex> lock(g_pending_mutex);
  if (hdr->msg_code == CC_DEVICE_WATCHDOG && request) {
    for (Pending* p : g_pending)
      if (p->peer == peer) p->dwr_sent = true;
    return;
  }
  if (hdr->msg_code != CC_CAPABILITIES_EXCHANGE || request || !g_after_cea.erase(peer)) return;
  // The daemon's thread of the peer writes the CEA and tears the connection down: here its
  // descriptor is still the connection's.
  const int fd = socket_of(peer);
  const int copy = fd < 0 ? -1 : dup(fd);
  if (copy < 0) {
    LOG_E("standin-hss: no connection to close for peer %s after its CEA", peer->info.pi_diamid);
    return;
  }
  LOG_N("standin-hss: closing the connection of peer %s after its CEA", peer->info.pi_diamid);
  auto* p = new Pending{peer, copy};
  g_pending.insert(p);
  std::thread(close_when_sent, p).detach();
}

}  // namespace

int add_listen_endpoint(const std::string& address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  CHECK_PARAMS(inet_pton(AF_INET, address.c_str(), &sa.sin_addr) == 1);
  return fd_ep_add_merge(&fd_g_config->cnf_endpoints, reinterpret_cast<sockaddr*>(&sa), sizeof sa,
                         EP_FL_CONF | EP_ACCEPTALL);
}

int serialise_reconnections() {
  fd_hook_hdl* handle = nullptr;
  return fd_hook_register(HOOK_MASK(HOOK_MESSAGE_RECEIVED), &on_new_connection_message, nullptr, nullptr, &handle);
}

int close_connection_of(msg* m) {
  DiamId_t id = nullptr;
  size_t len = 0;
  peer_hdr* peer = nullptr;
  CHECK_FCT(fd_msg_source_get(m, &id, &len));
  CHECK_FCT(fd_peer_getbyid(id, len, 0, &peer));
  CHECK_PARAMS(peer);
  return close_peer(peer);
}

int close_after_capability_exchange() {
  fd_hook_hdl* handle = nullptr;
  CHECK_FCT(fd_hook_register(HOOK_MASK(HOOK_PEER_CONNECT_SUCCESS), &on_peer_connected, nullptr, nullptr, &handle));
  return fd_hook_register(HOOK_MASK(HOOK_MESSAGE_SENT), &on_message_sent, nullptr, nullptr, &handle);
}

}  // namespace standin
