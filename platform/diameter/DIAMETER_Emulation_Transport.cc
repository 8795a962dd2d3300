// DIAMETER_Emulation: transport and framing. The TCP connection (non-blocking, on the runtime's
// descriptor handlers through the port), the octet stream cut into messages by their length
// across partial reads and writes, each message decoded; nothing here looks inside one.
#include "DIAMETER_Emulation_Transport.hh"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Io_Clock.hh"

namespace DIAMETER_Emulation {

using Kind = DIAMETER_Conn_Event_Kind;

namespace {

// The socket's local address alone; `with_port` gets "addr:port" ("[addr]:port" for IPv6).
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

std::string wire_octets(const PDU_DIAMETER& m) {
  const OCTETSTRING o = DIAMETER_Types::enc_PDU_DIAMETER(m);
  return std::string((const char*)(const unsigned char*)o, o.lengthof());
}

// Every read takes at most this much; a peer that sends fast cannot hold the component.
constexpr size_t read_chunk = 65536;
// At 65536 octets a read, one event takes in at most 16 * 65536 = 1048576 octets; what is left
// stays in the socket for a later event.
constexpr int reads_per_event = 16;

}  // namespace

Transport::~Transport() {
  if (fd_ >= 0) ::close(fd_);
}

void Transport::connect(const DIAMETER_conn_parameters& pars) {
  const CHARSTRING remote_port = int2str(pars.remote_sctp_port()), local_port = int2str(pars.local_sctp_port());
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* remote = nullptr;
  int rc = getaddrinfo(pars.remote_ip(), remote_port, &hints, &remote);
  if (rc != 0)
    return end(Kind::CONNECT_FAILED, std::string("cannot resolve ") + (const char*)pars.remote_ip() + ": " +
                                         gai_strerror(rc));
  fd_ = socket(remote->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    freeaddrinfo(remote);
    return end(Kind::CONNECT_FAILED, std::string("socket: ") + strerror(errno));
  }
  const int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  std::string failure;
  Kind::enum_type kind = Kind::CONNECT_FAILED;
  if (pars.local_ip().lengthof() > 0 || pars.local_sctp_port() != 0) {
    hints.ai_family = remote->ai_family;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* local = nullptr;
    rc = getaddrinfo(pars.local_ip().lengthof() > 0 ? (const char*)pars.local_ip() : NULL, local_port, &hints, &local);
    const std::string where = std::string("cannot bind to local address ") + (const char*)pars.local_ip() + ":" +
                              (const char*)local_port + ": ";
    if (rc != 0)
      failure = where + gai_strerror(rc);
    else if (bind(fd_, local->ai_addr, local->ai_addrlen) != 0)
      failure = where + strerror(errno);
    if (local) freeaddrinfo(local);
  }
  if (failure.empty() && ::connect(fd_, remote->ai_addr, remote->ai_addrlen) != 0 && errno != EINPROGRESS) {
    if (errno == ECONNREFUSED) kind = Kind::REFUSED;
    failure = strerror(errno);
  }
  freeaddrinfo(remote);
  if (!failure.empty()) return end(kind, failure);
  connecting_ = true;
  watcher_.watch_write(fd_, true);  // writable once the connect has finished, either way
  write_wanted_ = true;
}

void Transport::on_fd_event(int fd, bool readable, bool writable, bool error) {
  if (fd != fd_) return;
  if (connecting_) {
    if (writable || error) connect_finished();
    return;
  }
  if (writable && !flush()) return;
  if (readable || error) read_available();
}

void Transport::connect_finished() {
  int error = 0;
  socklen_t len = sizeof error;
  getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
  if (error != 0) return end(error == ECONNREFUSED ? Kind::REFUSED : Kind::CONNECT_FAILED, strerror(error));
  connecting_ = false;
  watcher_.watch_write(fd_, false);
  write_wanted_ = false;
  watcher_.watch_read(fd_);
  listener_.connected(local_address(fd_, local_text_));
}

void Transport::send(const PDU_DIAMETER& m) {
  if (fd_ < 0) return;
  output_ += wire_octets(m);
  if (!connecting_) flush();
}

bool Transport::flush() {
  while (!output_.empty()) {
    const ssize_t n = ::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      output_.erase(0, (size_t)n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    end(Kind::LOST, strerror(errno));
    return false;
  }
  const bool want = !output_.empty();
  if (want != write_wanted_) {
    if (want)
      TTCN_Logger::log(TTCN_Logger::PORTEVENT_UNQUALIFIED, "%s: %zu octets wait until the socket takes them", name_,
                       output_.size());
    watcher_.watch_write(fd_, want);
    write_wanted_ = want;
  }
  return true;
}

void Transport::read_available() {
  for (int round = 0; round < reads_per_event && fd_ >= 0; round++) {
    char chunk[read_chunk];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n > 0) {
      input_.append(chunk, (size_t)n);
      if (!take_messages()) return;
      continue;
    }
    if (n == 0) return end(Kind::CLOSED, input_.empty() ? "" : "in the middle of a message");
    return end(Kind::LOST, strerror(errno));
  }
}

bool Transport::take_messages() {
  while (fd_ >= 0 && input_.size() >= 4) {
    std::string error;
    const unsigned char* data = (const unsigned char*)input_.data();
    const long length = DIAMETER_Types::f_DIAMETER_message_len(data, input_.size(), error);
    if (length < 0) {  // no length to go by
      end(Kind::UNDECODABLE, error);
      return false;
    }
    if ((size_t)length > input_.size()) break;
    PDU_DIAMETER m;
    const bool decoded = DIAMETER_Types::dec_PDU_DIAMETER(data, (size_t)length, m, error);
    input_.erase(0, (size_t)length);
    if (decoded)
      listener_.received(m);
    else
      listener_.undecodable(error);
  }
  return fd_ >= 0;
}

bool Transport::flush_within(double deadline) {
  while (fd_ >= 0 && !output_.empty()) {
    if (!flush()) return false;
    if (!output_.empty() && !io_clock::wait_ready(fd_, true, deadline)) return false;
  }
  return fd_ >= 0;
}

bool Transport::receive_within(double deadline) {
  if (fd_ < 0 || !io_clock::wait_ready(fd_, false, deadline)) return false;
  read_available();
  return fd_ >= 0;
}

void Transport::end(Kind::enum_type kind, const std::string& text) {
  close();
  listener_.ended(kind, text);
}

void Transport::close() {
  if (fd_ >= 0) {
    watcher_.forget(fd_);
    const linger abort_on_close = {1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    ::close(fd_);
    fd_ = -1;
  }
  connecting_ = write_wanted_ = false;
  input_.clear();
  output_.clear();
}

}  // namespace DIAMETER_Emulation
