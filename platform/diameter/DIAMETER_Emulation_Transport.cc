// DIAMETER_Emulation: transport and framing. The codec port's TCP connection (non-blocking, on
// the runtime's descriptor handlers), the octet stream cut into messages by their length across
// partial reads and writes, and the connection's events to the emulation.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DIAMETER_Emulation_Module.hh"

namespace DIAMETER_Emulation {

using DIAMETER_Types::PDU_DIAMETER;

namespace {

// The socket's local address; `with_port` gets "addr:port" of it ("[addr]:port" for IPv6).
std::string local_address(int fd, std::string& with_port) {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  getsockname(fd, (sockaddr*)&sa, &len);
  char host[NI_MAXHOST] = "", port[NI_MAXSERV] = "?";
  // The numeric flags keep this from doing a name lookup, which could block the component.
  getnameinfo((const sockaddr*)&sa, len, host, sizeof host, port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV);
  with_port = sa.ss_family == AF_INET6 ? std::string("[") + host + "]:" + port : std::string(host) + ":" + port;
  return host;
}

// Every read takes at most this much; a peer that sends fast cannot hold the component.
constexpr size_t read_chunk = 65536;
// At 65536 octets a read, one event takes in at most 16 * 65536 = 1048576 octets; what is left
// stays in the socket for a later event.
constexpr int reads_per_event = 16;

}  // namespace

// A descriptor of -1 means no socket; the destructor, user_unmap and close_connection test for it.
DIAMETER_CODEC_PT::DIAMETER_CODEC_PT(const char* par_port_name)
    : DIAMETER_CODEC_PT_CORE(par_port_name),
      fd(-1),
      state(State::IDLE),
      write_wanted(false),
      capabilities_exchanged(false),
      disconnect_answered(false),
      peer_closed(false),
      disconnecting(false),
      next_id(0) {}

DIAMETER_CODEC_PT::~DIAMETER_CODEC_PT() {
  if (fd >= 0) close(fd);
}

void DIAMETER_CODEC_PT::set_parameter(const char* parameter_name, const char*) {
  TTCN_warning("%s: the Diameter port has no parameter %s; ignored.", get_name(), parameter_name);
}

// Makes the port usable for a new mapping: outgoing_send accepts parameters only in IDLE, and
// report would merely log events if disconnecting were still set from the last unmap.
void DIAMETER_CODEC_PT::user_map(const char*) {
  state = State::IDLE;
  input.clear();
  output.clear();
  capabilities_exchanged = disconnect_answered = peer_closed = disconnecting = false;
}

// Events normally enter the port's queue for the emulation's main loop; once user_unmap has set
// disconnecting they are only logged.
void DIAMETER_CODEC_PT::report(DIAMETER_Conn_Event_Kind::enum_type kind, const std::string& text) {
  const DIAMETER_Conn_Event ev(DIAMETER_Conn_Event_Kind(kind), CHARSTRING(text.c_str()));
  if (!disconnecting) return incoming_message(ev);
  TTCN_Logger::begin_event(TTCN_Logger::PORTEVENT_UNQUALIFIED);
  TTCN_Logger::log_event("%s: while disconnecting: ", get_name());
  ev.log();
  TTCN_Logger::end_event();
}

// One connection attempt per mapping. Each failure is reported as an event rather than raised as
// an error, so the emulation chooses the verdict.
void DIAMETER_CODEC_PT::outgoing_send(const DIAMETER_conn_parameters& send_par) {
  if (state != State::IDLE) {
    TTCN_warning("%s: a Diameter connection was opened already on this mapping; the new parameters are ignored.",
                 get_name());
    return;
  }
  pars = send_par;
  // Set ahead of the steps that can fail: every early return then leaves the port in GONE, where
  // messages are dropped with a warning and further parameters are refused.
  state = State::GONE;  // until the connect succeeds or is under way
  const CHARSTRING remote_port = int2str(pars.remote_sctp_port()), local_port = int2str(pars.local_sctp_port());
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* remote = nullptr;
  int rc = getaddrinfo(pars.remote_ip(), remote_port, &hints, &remote);
  if (rc != 0) return report(DIAMETER_Conn_Event_Kind::CONNECT_FAILED, std::string("cannot resolve ") +
                                                                             (const char*)pars.remote_ip() + ": " +
                                                                             gai_strerror(rc));
  // The first resolved address decides the family, IPv4 or IPv6, and is the only one tried. The
  // socket is non-blocking, so connect returns at once and the result is collected in
  // connect_finished.
  fd = socket(remote->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    freeaddrinfo(remote);
    return report(DIAMETER_Conn_Event_Kind::CONNECT_FAILED, std::string("socket: ") + strerror(errno));
  }
  const int on = 1;
  // SO_REUSEADDR lets a fixed local port be bound while an earlier connection on it is in
  // TIME_WAIT; TCP_NODELAY sends small messages without waiting to fill a segment.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  std::string failure;
  // Without a local address or port the bind is left out and the kernel picks both. The lookup is
  // held to the remote's family, since a socket cannot bind an address of another one. With only a
  // port given, NULL and AI_PASSIVE yield the wildcard address.
  if (pars.local_ip().lengthof() > 0 || pars.local_sctp_port() != 0) {
    hints.ai_family = remote->ai_family;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* local = nullptr;
    rc = getaddrinfo(pars.local_ip().lengthof() > 0 ? (const char*)pars.local_ip() : NULL, local_port, &hints, &local);
    const std::string where = std::string("cannot bind to local address ") + (const char*)pars.local_ip() + ":" +
                              (const char*)local_port + ": ";
    if (rc != 0)
      failure = where + gai_strerror(rc);
    else if (bind(fd, local->ai_addr, local->ai_addrlen) != 0)
      failure = where + strerror(errno);
    if (local) freeaddrinfo(local);
  }
  // After a failed bind the connect is not tried. EINPROGRESS is the normal result on a
  // non-blocking socket; errno is read before freeaddrinfo and close_connection, which could
  // change it.
  if (failure.empty() && connect(fd, remote->ai_addr, remote->ai_addrlen) != 0 && errno != EINPROGRESS) {
    if (errno == ECONNREFUSED) {
      freeaddrinfo(remote);
      close_connection();
      return report(DIAMETER_Conn_Event_Kind::REFUSED, strerror(ECONNREFUSED));
    }
    failure = strerror(errno);
  }
  freeaddrinfo(remote);
  if (!failure.empty()) {
    close_connection();
    return report(DIAMETER_Conn_Event_Kind::CONNECT_FAILED, failure);
  }
  state = State::CONNECTING;
  Handler_Add_Fd_Write(fd);  // writable once the connect has finished, either way
}

// The descriptor check drops an event for a socket already closed. The state is tested again after
// flush, which closes the connection on a send error. An error condition is passed to
// read_available, whose recv then returns the cause.
void DIAMETER_CODEC_PT::Handle_Fd_Event(int event_fd, boolean is_readable, boolean is_writable, boolean is_error) {
  if (event_fd != fd) return;
  if (state == State::CONNECTING) {
    if (is_writable || is_error) connect_finished();
    return;
  }
  if (state != State::OPEN) return;
  if (is_writable) flush();
  if (state == State::OPEN && (is_readable || is_error)) read_available();
}

// Writability only says that the connect has ended; SO_ERROR tells how, with 0 for success.
void DIAMETER_CODEC_PT::connect_finished() {
  int error = 0;
  socklen_t len = sizeof error;
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
  if (error != 0) {
    close_connection();
    return report(error == ECONNREFUSED ? DIAMETER_Conn_Event_Kind::REFUSED : DIAMETER_Conn_Event_Kind::CONNECT_FAILED,
                  strerror(error));
  }
  // Write interest is dropped here to agree with write_wanted, which is still false; flush adds it
  // again if the socket cannot take everything.
  Handler_Remove_Fd_Write(fd);
  Handler_Add_Fd_Read(fd);
  state = State::OPEN;
  std::string local;
  const std::string address = local_address(fd, local);
  TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, "%s: Diameter connection to %s from %s", get_name(),
                   remote_text(pars).c_str(), local.c_str());
  // Reported before anything is read from the socket, so CONNECTED is ahead of every message in
  // the queue.
  report(DIAMETER_Conn_Event_Kind::CONNECTED, address);
  flush();  // what was sent while connecting
}

// While connecting, messages are only collected in the output; connect_finished flushes them, or a
// failed connect discards them.
void DIAMETER_CODEC_PT::outgoing_send(const PDU_DIAMETER& send_par) {
  if (state != State::OPEN && state != State::CONNECTING) {
    TTCN_warning("%s: no Diameter connection; the message is not sent.", get_name());
    return;
  }
  // Appending keeps the octets in order behind the rest of a message the socket has only partly
  // taken.
  output += wire_octets(send_par);
  // Remembers that a DPA is on its way: disconnect then sends no DPR of its own and just waits for
  // the peer to close.
  if (is_command(send_par, cmd_disconnect_peer, false)) disconnect_answered = true;
  if (state == State::OPEN) flush();
}

// Hands the socket what it takes now; the rest waits for the descriptor to be writable.
void DIAMETER_CODEC_PT::flush() {
  while (!output.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the process. If 60 of 100 octets are taken, the other 40 stay in the output and
    // are tried again.
    const ssize_t n = ::send(fd, output.data(), output.size(), MSG_NOSIGNAL);
    if (n > 0) {
      output.erase(0, (size_t)n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The text is taken before close_connection, whose system calls can change errno.
    const std::string why = strerror(errno);
    close_connection();
    return report(DIAMETER_Conn_Event_Kind::LOST, why);
  }
  const bool want = !output.empty();
  // The write handler is changed only when the need changes. Left on with an empty output, it
  // would fire continually, as an idle socket is nearly always writable.
  if (want != write_wanted) {
    if (want) {
      TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, "%s: %zu octets wait until the socket takes them",
                       get_name(), output.size());
      Handler_Add_Fd_Write(fd);
    } else {
      Handler_Remove_Fd_Write(fd);
    }
    write_wanted = want;
  }
}

void DIAMETER_CODEC_PT::read_available() {
  for (int round = 0; round < reads_per_event; round++) {
    char chunk[read_chunk];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n > 0) {
      input.append(chunk, (size_t)n);
      // False means that take_messages closed the connection, so there is no descriptor left to
      // read from.
      if (!take_messages([&](const PDU_DIAMETER& m) { incoming_message(m); })) return;
      continue;
    }
    // Both the leftover input and errno must be looked at before close_connection clears or
    // changes them. Octets still waiting at a close belong to an unfinished message.
    const bool midway = !input.empty();
    const std::string why = n == 0 ? std::string(midway ? "in the middle of a message" : "") : strerror(errno);
    peer_closed = n == 0;
    close_connection();
    return report(n == 0 ? DIAMETER_Conn_Event_Kind::CLOSED : DIAMETER_Conn_Event_Kind::LOST, why);
  }
}

// Cuts complete messages off the input and hands each to the callback; disconnect uses it too,
// with its own. Four octets hold the version and the length. With 150 octets waiting and lengths
// 100 and 80, the first message is delivered and the remaining 50 wait for 30 more.
bool DIAMETER_CODEC_PT::take_messages(const std::function<void(const PDU_DIAMETER&)>& each) {
  while (input.size() >= 4) {
    std::string error;
    const unsigned char* data = (const unsigned char*)input.data();
    const long length = DIAMETER_Types::f_DIAMETER_message_len(data, input.size(), error);
    if (length < 0) {  // no length to go by: the stream cannot be cut any more
      close_connection();
      report(DIAMETER_Conn_Event_Kind::UNDECODABLE, error);
      return false;
    }
    if ((size_t)length > input.size()) break;
    PDU_DIAMETER m;
    const bool decoded = DIAMETER_Types::dec_PDU_DIAMETER(data, (size_t)length, m, error);
    // Removed whether or not it decoded, so an undecodable message with a valid length is reported
    // and the next one still starts at the right octet.
    input.erase(0, (size_t)length);
    if (!decoded) {
      report(DIAMETER_Conn_Event_Kind::UNDECODABLE, error);
      continue;
    }
    // The port notes the successful CEA for itself, because disconnect sends a DPR only to a peer
    // that completed the exchange.
    if (is_command(m, cmd_capabilities_exchange, false) && avp_number(m, DIAMETER_Types::avp::Result_Code) == result_success)
      capabilities_exchanged = true;
    each(m);
  }
  return true;
}

// Closes abortively: a connection we close ourselves leaves no TIME_WAIT on the local address and port.
void DIAMETER_CODEC_PT::close_connection() {
  // The handler is removed before the close, as the kernel may give the same descriptor number to
  // another file afterwards. Linger on with time 0 makes close send a reset and drop unsent data.
  // Without a socket only the state is reset, so a repeated call does no harm.
  if (fd >= 0) {
    Handler_Remove_Fd(fd, EVENT_ALL);
    const linger abort_on_close = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    close(fd);
    fd = -1;
  }
  write_wanted = false;
  input.clear();
  output.clear();
  state = State::GONE;
}

}  // namespace DIAMETER_Emulation
