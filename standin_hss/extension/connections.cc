// Listen endpoint, and closing peer connections for the tests (ULR mode "close", close after CEA).
#include "connections.hh"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace standin {
namespace {

// The socket of the peer's connection, read from the daemon's description of it ("TCP,...,soc#N").
int socket_of(peer_hdr* peer) {
  char info[128] = "";
  if (fd_peer_cnx_proto_info(peer, info, sizeof info)) return -1;
  const char* soc = std::strstr(info, "soc#");
  return soc ? std::atoi(soc + 4) : -1;
}

int close_peer(peer_hdr* peer) {
  const int fd = socket_of(peer);
  if (fd < 0) {
    LOG_E("standin-hss: no connection to close for peer %s", peer->info.pi_diamid);
    return ENOTCONN;
  }
  LOG_N("standin-hss: closing the connection of peer %s", peer->info.pi_diamid);
  // Shut down, not closed: the daemon owns the descriptor and closes it when it sees the end.
  return shutdown(fd, SHUT_RDWR) ? errno : 0;
}

// True once the socket has sent data: on an accepted connection the first the daemon writes is its CEA.
bool has_sent(int fd) {
  tcp_info info{};
  socklen_t len = sizeof info;
  return getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) == 0 &&
         len >= offsetof(tcp_info, tcpi_bytes_sent) + sizeof info.tcpi_bytes_sent && info.tcpi_bytes_sent > 0;
}

// The daemon reports the connection before it writes the CEA: the connection is shut down from another
// thread once the CEA has left (2 s at most).
void on_peer_connected(fd_hook_type, msg*, peer_hdr* peer, void*, fd_hook_permsgdata*, void*) {
  const int fd = peer ? socket_of(peer) : -1;
  if (fd < 0) return;
  LOG_N("standin-hss: closing the connection of peer %s after its CEA", peer->info.pi_diamid);
  std::thread([fd] {
    for (int i = 0; i < 2000 && !has_sent(fd); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    shutdown(fd, SHUT_RDWR);
  }).detach();
}

}  // namespace

int add_listen_endpoint(const std::string& address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  CHECK_PARAMS(inet_pton(AF_INET, address.c_str(), &sa.sin_addr) == 1);
  return fd_ep_add_merge(&fd_g_config->cnf_endpoints, reinterpret_cast<sockaddr*>(&sa), sizeof sa,
                         EP_FL_CONF | EP_ACCEPTALL);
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
  return fd_hook_register(HOOK_MASK(HOOK_PEER_CONNECT_SUCCESS), &on_peer_connected, nullptr, nullptr, &handle);
}

}  // namespace standin
