// Socket layer: client connections, the listening socket and accepted peers.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <TTCN3.hh>

#include "Abstract_Socket.hh"
#include "Io_Clock.hh"

namespace {

// Numeric host and port of an address; IPv4-mapped IPv6 addresses are shown as IPv4.
void numeric_address(const sockaddr_storage& addr, socklen_t len, std::string& host, int& port) {
  // The work is done on a copy, so rewriting a mapped address to IPv4 leaves the caller's address
  // as it was.
  sockaddr_storage copy = addr;
  if (copy.ss_family == AF_INET6) {
    const sockaddr_in6* a6 = (const sockaddr_in6*)&addr;
    if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr)) {
      sockaddr_in* a4 = (sockaddr_in*)&copy;
      in_port_t p = a6->sin6_port;
      struct in_addr v4;
      memcpy(&v4, &a6->sin6_addr.s6_addr[12], 4);
      memset(&copy, 0, sizeof copy);
      a4->sin_family = AF_INET;
      a4->sin_port = p;
      a4->sin_addr = v4;
      len = sizeof(sockaddr_in);
    }
  }
  char h[NI_MAXHOST], s[NI_MAXSERV];
  // The numeric flags keep getnameinfo from asking a name server, which could block the component.
  if (getnameinfo((const sockaddr*)&copy, len, h, sizeof h, s, sizeof s, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    host = h;
    port = atoi(s);
  } else {
    host = "?";
    port = 0;
  }
}

// Takes digits only, so null, an empty text, "-1" and "x1" are all refused before anything is
// resolved.
bool numeric_port(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  for (const char* p = text; *p; p++)
    if (*p < '0' || *p > '9') return false;
  // The length is checked first, so atoi sees at most 99999 and cannot overflow. 65535 passes,
  // 65536 does not; 0 passes too, and lets the kernel choose a port.
  return strlen(text) <= 5 && atoi(text) <= 65535;
}

bool given(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

void Abstract_Socket::apply_socket_options(int fd) const {
  // TCP_NODELAY is the opposite of nagling: with nagling on the option is written as 0, and small
  // segments may be held back to be joined.
  int on = nagling ? 0 : 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A record for a connected socket; the id is the next free one.
int Abstract_Socket::new_connection(int fd, bool server_side) {
  // Ids only count up here, so the id of a closed connection is not handed out again to a later
  // one.
  int id = next_client_id++;
  Socket_Peer& peer = peers[id];
  peer.fd = fd;
  peer.server_side = server_side;
  // The record owns this buffer through a plain pointer: whoever erases the record must delete it
  // first, as drop_unannounced and remove_client do.
  peer.buffer = new TTCN_Buffer;
  peer.remote_addr_len = sizeof peer.remote_addr;
  if (getpeername(fd, (sockaddr*)&peer.remote_addr, &peer.remote_addr_len) != 0) peer.remote_addr_len = 0;
  numeric_address(peer.remote_addr, peer.remote_addr_len, peer.remote_host, peer.remote_port);
  return id;
}

// One connection attempt over every address of the host; the socket, or -1 with the reason.
int Abstract_Socket::connect_once(const char* host, const char* port, const char* lhost, const char* lport,
                                  std::string& error) {
  struct addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = ai_family;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  struct addrinfo* res = nullptr;
  int rc = getaddrinfo(host, port, &hints, &res);
  if (rc != 0) {
    error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  // Stops at the first address that connects. Each failure overwrites the error text, so the
  // caller sees the reason of the last address tried.
  for (struct addrinfo* ai = res; ai != nullptr && fd < 0; ai = ai->ai_next) {
    // Non-blocking from the start, so that connect returns at once and the wait below can be
    // limited. The socket stays that way, which is why the send and receive methods have to deal
    // with EAGAIN.
    int s = socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
      error = std::string("socket: ") + strerror(errno);
      continue;
    }
    if (given(lhost) || given(lport)) {
      struct addrinfo lh;
      memset(&lh, 0, sizeof lh);
      // The local address is looked up in the family of the remote one, as a socket binds only
      // within its own family. An IPv4 local host therefore fails an IPv6 candidate, and the loop
      // goes on to the next.
      lh.ai_family = ai->ai_family;
      lh.ai_socktype = SOCK_STREAM;
      lh.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
      struct addrinfo* lres = nullptr;
      // With AI_PASSIVE a null host means the wildcard address, and port "0" leaves the choice to
      // the kernel; so either half of the local address may be given alone.
      int lrc = getaddrinfo(given(lhost) ? lhost : nullptr, given(lport) ? lport : "0", &lh, &lres);
      int on = 1;
      // Must come before bind: it lets a fixed local port be bound again while an earlier
      // connection on it is still in TIME_WAIT.
      setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      if (lrc != 0 || bind(s, lres->ai_addr, lres->ai_addrlen) != 0) {
        error = std::string("cannot bind to local address ") + (given(lhost) ? lhost : "*") + " port " +
                (given(lport) ? lport : "0") + ": " + (lrc != 0 ? gai_strerror(lrc) : strerror(errno));
        if (lres) freeaddrinfo(lres);
        close(s);
        continue;
      }
      freeaddrinfo(lres);
    }
    // EINPROGRESS is the usual answer of a non-blocking connect and means the attempt is still
    // running.
    if (connect(s, ai->ai_addr, ai->ai_addrlen) != 0 && errno != EINPROGRESS) {
      error = strerror(errno);
      close(s);
      continue;
    }
    // The deadline is set anew for each address, so a host with two silent addresses can take
    // twice io_timeout.
    if (!io_clock::wait_ready(s, true, io_clock::now() + io_timeout)) {
      error = "connection timed out";
      close(s);
      continue;
    }
    // Being ready only says that the attempt has ended; SO_ERROR tells how, for instance with
    // ECONNREFUSED.
    int soerr = 0;
    socklen_t len = sizeof soerr;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &soerr, &len);
    if (soerr != 0) {
      error = strerror(soerr);
      close(s);
      continue;
    }
    fd = s;
  }
  freeaddrinfo(res);
  return fd;
}

// Checks the arguments, connects with retries, lets add_user_data set the connection up and only
// then announces it. A failed connect or a removal during set-up is reported as
// client_connection_opened(-1) and returned as -1.
int Abstract_Socket::open_client_connection(const char* host, const char* port, const char* lhost,
                                            const char* lport) {
  log_debug("open_client_connection(%s, %s, %s, %s)", host ? host : "", port ? port : "", given(lhost) ? lhost : "-",
            given(lport) ? lport : "-");
  std::string error;
  int fd = -1;
  // Bad arguments are sorted out before the retry loop, since waiting and trying again could not
  // mend them.
  if (!given(host)) {
    error = "no host given";
  } else if (!numeric_port(port)) {
    error = std::string("invalid port '") + (port ? port : "") + "'";
  } else if (given(lport) && !numeric_port(lport)) {
    error = std::string("invalid local port '") + lport + "'";
  } else {
    // TCP_reconnect_attempts counts the retries, not the first try: 3 means up to four attempts
    // with three pauses between them.
    int attempts = client_TCP_reconnect ? TCP_reconnect_attempts + 1 : 1;
    for (int attempt = 1; attempt <= attempts; attempt++) {
      fd = connect_once(host, port, lhost, lport, error);
      if (fd >= 0) break;
      if (attempt < attempts) {
        log_warning("Connection attempt %d to %s port %s failed (%s); trying again in %g s", attempt, host, port,
                    error.c_str(), TCP_reconnect_delay);
        struct timespec delay;
        delay.tv_sec = (time_t)TCP_reconnect_delay;
        // Splits the delay into whole seconds and the rest: 1.5 s becomes 1 s and 500000000 ns.
        delay.tv_nsec = (long)((TCP_reconnect_delay - (double)delay.tv_sec) * 1e9);
        // When a signal interrupts the sleep, nanosleep writes the remaining time back into delay,
        // so the loop sleeps just the rest.
        while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
        }
      }
    }
  }
  if (fd < 0) {
    log_warning("Cannot connect to %s port %s: %s", given(host) ? host : "(none)", port ? port : "", error.c_str());
    client_connection_opened(-1);
    return -1;
  }
  apply_socket_options(fd);
  int id = new_connection(fd, false);
  peers[id].connect_host = host;
  add_user_data(id);
  // Looked up again because add_user_data may have removed the record; no pointer from before that
  // call may be used after it.
  Socket_Peer* peer = get_peer(id, true);
  if (peer == nullptr) {  // the port removed it meanwhile
    client_connection_opened(-1);
    return -1;
  }
  if (!peer->setup_error.empty()) {
    // Copied out first, as drop_unannounced erases the record that holds the text.
    std::string why = peer->setup_error;
    bool fatal = peer->setup_error_fatal;
    drop_unannounced(id, nullptr);
    if (fatal) log_error("%s", why.c_str());
    log_warning("Cannot connect to %s port %s: %s", host, port, why.c_str());
    client_connection_opened(-1);
    return -1;
  }
  watch_reads(*peer, true);
  // Set before the callback, because send_outgoing refuses a connection that is not announced and
  // the port may want to send from within client_connection_opened.
  peer->announced = true;
  log_debug("client %d: connected to %s port %d (fd %d)", id, peer->remote_host.c_str(), peer->remote_port, fd);
  client_connection_opened(id);
  return id;
}

// Closes a connection the port never heard of: no remove_client, no peer_disconnected.
void Abstract_Socket::drop_unannounced(int client_id, const char* why) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  if (why != nullptr) log_warning("Connection from %s port %d dropped: %s", peer->remote_host.c_str(),
                                  peer->remote_port, why);
  int fd = peer->fd;
  // Handlers go before close: once closed, the same descriptor number can be given to another
  // socket.
  unwatch(*peer);
  if (peer->user_data != nullptr) remove_user_data(client_id);
  peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  close(fd);
  delete peer->buffer;
  peers.erase(client_id);
}

int Abstract_Socket::open_listen_port(const char* host, const char* port) {
  log_debug("open_listen_port(%s, %s)", given(host) ? host : "every address", port ? port : "");
  // There is one listen_fd only, so a second listen replaces the first socket; connections already
  // accepted stay open.
  if (listen_fd >= 0) {
    log_warning("A listening socket on port %d is open; closing it first", listen_port);
    close_listen_port();
  }
  std::string error;
  int fd = -1;
  if (!numeric_port(port)) {
    error = std::string("invalid port '") + (port ? port : "") + "'";
  } else {
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    hints.ai_family = ai_family;
    struct addrinfo* res = nullptr;
    struct addrinfo any6;  // every address: a dual-stack IPv6 socket first
    sockaddr_in6 a6;
    if (!given(host) && ai_family != AF_INET) {
      memset(&a6, 0, sizeof a6);
      a6.sin6_family = AF_INET6;
      a6.sin6_addr = in6addr_any;
      a6.sin6_port = htons((uint16_t)atoi(port));
      memset(&any6, 0, sizeof any6);
      any6.ai_family = AF_INET6;
      any6.ai_socktype = SOCK_STREAM;
      any6.ai_addr = (sockaddr*)&a6;
      any6.ai_addrlen = sizeof a6;
    }
    int rc = getaddrinfo(given(host) ? host : nullptr, port, &hints, &res);
    if (rc != 0) {
      error = std::string("cannot resolve ") + (given(host) ? host : "the local address") + ": " + gai_strerror(rc);
    } else {
      // The hand-made IPv6 entry is put in front of the resolver's list, which remains as the
      // fallback where IPv6 cannot be used. It lives on the stack; freeaddrinfo below gets res,
      // the resolver's own part.
      if (!given(host) && ai_family != AF_INET) any6.ai_next = res;
      struct addrinfo* first = (!given(host) && ai_family != AF_INET) ? &any6 : res;
      for (struct addrinfo* ai = first; ai != nullptr && fd < 0; ai = ai->ai_next) {
        int s = socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s < 0) {
          error = std::string("socket: ") + strerror(errno);
          continue;
        }
        int on = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (ai == &any6) {
          // Switched off explicitly, and before bind, because the system default may be IPv6 only.
          // IPv4 peers then arrive with mapped addresses, which numeric_address turns back.
          int off = 0;
          setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        }
        if (bind(s, ai->ai_addr, ai->ai_addrlen) != 0 || listen(s, server_backlog) != 0) {
          error = strerror(errno);
          close(s);
          continue;
        }
        fd = s;
      }
      freeaddrinfo(res);
    }
  }
  if (fd < 0) {
    log_warning("Cannot listen on %s port %s: %s", given(host) ? host : "every address", port ? port : "",
                error.c_str());
    listen_port_opened(-1);
    return -1;
  }
  sockaddr_storage addr;
  socklen_t len = sizeof addr;
  // Asks for the port really bound: after a request for port 0 this is the one the kernel chose,
  // and it is what the port is told.
  getsockname(fd, (sockaddr*)&addr, &len);
  std::string bound_host;
  numeric_address(addr, len, bound_host, listen_port);
  listen_fd = fd;
  Add_Fd_Read_Handler(fd);
  log_debug("listening on %s port %d (fd %d)", bound_host.c_str(), listen_port, fd);
  listen_port_opened(listen_port);
  return listen_port;
}

void Abstract_Socket::close_listen_port() {
  if (listen_fd < 0) return;
  log_debug("closing the listening socket on port %d", listen_port);
  Remove_Fd_All_Handlers(listen_fd);
  close(listen_fd);
  listen_fd = -1;
  listen_port = -1;
}

// Accepts every pending peer: set-up through add_user_data, then peer_connected (for TLS when
// its handshake has finished).
void Abstract_Socket::accept_peers() {
  // The condition is read again in each round, since a callback below may close the listening
  // socket.
  while (listen_fd >= 0) {
    int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // ECONNABORTED concerns one peer that gave up while queued; the others behind it are still
      // accepted.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) log_warning("accept on port %d: %s", listen_port, strerror(errno));
      return;
    }
    apply_socket_options(fd);
    int id = new_connection(fd, true);
    log_debug("client %d: accepted %s port %d (fd %d)", id, peers[id].remote_host.c_str(), peers[id].remote_port,
              fd);
    watch_reads(peers[id], true);
    add_user_data(id);
    Socket_Peer* peer = get_peer(id, true);
    if (peer == nullptr) continue;
    if (!peer->setup_error.empty()) {
      std::string why = peer->setup_error;
      bool fatal = peer->setup_error_fatal;
      // The text is logged once: by drop_unannounced as a warning, or by log_error when it is
      // fatal. The connection is cleaned up before the error is raised.
      drop_unannounced(id, fatal ? nullptr : why.c_str());
      if (fatal) log_error("%s", why.c_str());
      continue;
    }
    if (peer->tcp_state != TCP_STATE_TLS_HANDSHAKE) handshake_finished(id);
  }
}

// The connection is ready: announce it to the port.
void Abstract_Socket::handshake_finished(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  // The announced flag makes a second call do nothing, so the port hears of a connection once.
  if (peer == nullptr || peer->announced) return;
  peer->tcp_state = TCP_STATE_NORMAL;
  peer->announced = true;
  // A copy, since peer_connected takes a reference and the port may remove the record during the
  // call.
  sockaddr_storage addr = peer->remote_addr;
  peer_connected(client_id, addr);
}

// Turns the binary address into text and passes it to the overload with host and port. The length
// follows from the family, as the signature carries none.
void Abstract_Socket::peer_connected(int client_id, const sockaddr_storage& remote_addr) {
  std::string host;
  int port = 0;
  socklen_t len = remote_addr.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  numeric_address(remote_addr, len, host, port);
  peer_connected(client_id, host.c_str(), port);
}
