// Socket layer: event dispatch, receiving, sending, half-close and removal of connections.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <TTCN3.hh>

#include "Abstract_Socket.hh"
#include "Io_Clock.hh"

// Sorts an event by descriptor: the listening socket leads to accept_peers, a connection to
// handle_writable and handle_readable, and an unknown descriptor is only logged.
void Abstract_Socket::Handle_Socket_Event(int fd, bool is_readable, bool is_writable, bool is_error) {
  log_debug("event on fd %d:%s%s%s", fd, is_readable ? " readable" : "", is_writable ? " writable" : "",
            is_error ? " error" : "");
  if (fd >= 0 && fd == listen_fd) {
    if (is_readable || is_error) accept_peers();
    return;
  }
  int id = find_client_by_fd(fd);
  if (id < 0) {
    log_debug("fd %d belongs to no connection", fd);
    return;
  }
  if (is_writable) handle_writable(id);
  // Checked again because the write step may have ended the connection, for instance when
  // flush_pending fails.
  if ((is_readable || is_error) && get_peer(id, true) != nullptr) handle_readable(id, is_error);
}

// Calls receive_message_on_fd repeatedly and acts on its result: above 0 is data for
// message_incoming, 0 the end of the peer's data, -2 nothing more for now, any other negative
// value a failure.
void Abstract_Socket::handle_readable(int client_id, bool is_error) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  if (peer->peer_shut_write) {
    // Reading stopped at the peer's half-close: only an error or the end of both directions
    // comes here; either ends the connection.
    if (is_error || peer->local_shut_write) {
      peer_went_away(client_id, nullptr, false);
    } else {
      log_warning("Client %d: read event after the peer's half-close; reading had stopped", client_id);
      watch_reads(*peer, false);
    }
    return;
  }
  // Reads until the socket has nothing more (bounded, so that a fast sender cannot hold the
  // component here); a TLS layer may hold an end of data behind the bytes it delivered.
  for (int round = 0; round < 64; round++) {
    // Both are cleared so that a reason found after the call belongs to this call; errno is then
    // saved at once, before other calls can change it.
    io_error.clear();
    errno = 0;
    int n = receive_message_on_fd(client_id);
    int saved_errno = errno;
    peer = get_peer(client_id, true);
    if (peer == nullptr || n == -2) return;
    if (n > 0) {
      TTCN_Buffer* buf = peer->buffer;
      log_debug("client %d: %d bytes received", client_id, n);
      // With user control the buffer keeps everything and the port gets just the new bytes: with 5
      // bytes held and 3 arriving, the pointer is at offset 5 and the length 3. Otherwise the port
      // gets all unread bytes and the buffer is emptied afterwards.
      if (buffer_user_control) {
        message_incoming(buf->get_data() + buf->get_len() - n, n, client_id);
      } else {
        message_incoming(buf->get_read_data(), (int)buf->get_read_len(), client_id);
        peer = get_peer(client_id, true);
        if (peer != nullptr) peer->buffer->clear();
      }
      peer = get_peer(client_id, true);
      if (peer == nullptr || peer->peer_shut_write) return;
      continue;
    }
    if (n == 0) {
      // The connection survives the peer's end of data only if half-close is handled, our own
      // direction is still open and the port knows the connection; in other cases it ends here.
      if (handle_half_close && !peer->local_shut_write && peer->announced) {
        log_debug("client %d: the peer half-closed; reading stops", client_id);
        peer->peer_shut_write = true;
        peer->tcp_state = TCP_STATE_HALF_CLOSED;
        // A socket at its end of data stays readable, so a handler left in place would fire again
        // and again.
        watch_reads(*peer, false);
        peer_half_closed(client_id);
      } else {
        peer_went_away(client_id, nullptr, false);
      }
      return;
    }
    std::string why = io_error.empty() ? std::string(strerror(saved_errno)) : io_error;
    peer_went_away(client_id, why.c_str(), saved_errno == ECONNRESET);
    return;
  }
}

// During a TLS handshake a writable socket means the handshake can go on; otherwise there is room
// for queued bytes.
void Abstract_Socket::handle_writable(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  if (peer->tcp_state == TCP_STATE_TLS_HANDSHAKE) {
    handle_readable(client_id, false);  // the handshake goes on in receive_message_on_fd
    return;
  }
  flush_pending(client_id);
}

// The connection is gone (peer closed, error or reset): remove_client first, so that the port
// can decode what is left, then peer_disconnected. A connection never announced goes silently.
void Abstract_Socket::peer_went_away(int client_id, const char* why, bool reset) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  if (!peer->announced) {
    drop_unannounced(client_id, why ? why : "the peer closed the connection during its set-up");
    return;
  }
  log_debug("client %d: connection ended%s%s", client_id, why ? ": " : "", why ? why : "");
  if (why != nullptr) {
    report_error(client_id, 0, 0, nullptr, why);
    // report_error may reach the port, which may close the connection itself; then neither of the
    // callbacks below is made.
    if (get_peer(client_id, true) == nullptr) return;
  }
  remove_client(client_id);
  if (get_peer(client_id, true) != nullptr) {
    log_warning("remove_client(%d) left the connection open; closing it", client_id);
    // A port class may override remove_client without calling the base method. The qualified call
    // makes sure that the descriptor and the record go.
    Abstract_Socket::remove_client(client_id);
  }
  peer_disconnected(client_id);
  // Comes last, so the connection is removed and the port informed before the error is raised.
  if (reset && halt_on_connection_reset) log_error("Client %d: the connection was reset by the peer", client_id);
}

// Appends what one recv delivers to the peer's buffer and returns the number of bytes, 0 at the
// end of data, -2 when nothing is there yet, or -1 with the reason in errno.
int Abstract_Socket::receive_message_on_fd(int client_id) {
  Socket_Peer* peer = get_peer(client_id);
  unsigned char chunk[65536];
  for (;;) {
    ssize_t n = recv(peer->fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      peer->buffer->put_s((size_t)n, chunk);
      return (int)n;
    }
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -2;
    return -1;
  }
}

// Sends the whole message, waiting whenever the socket is full. Returns the length, or -1 with the
// bytes already taken in io_sent, which the callers need for report_unsent.
int Abstract_Socket::send_message_on_fd(int client_id, const unsigned char* message, int length) {
  Socket_Peer* peer = get_peer(client_id);
  int sent = 0;
  double deadline = io_clock::now() + io_timeout;
  while (sent < length) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE
    // that could end the process.
    ssize_t n = send(peer->fd, message + sent, (size_t)(length - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += (int)n;
      // Progress renews the deadline, so io_timeout limits a standstill and not the whole
      // transfer; a slow peer may take much longer in total.
      deadline = io_clock::now() + io_timeout;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (io_clock::wait_ready(peer->fd, true, deadline)) continue;
      io_error = "the peer has taken no data for 10 s";
    }
    io_sent = sent;
    return -1;
  }
  io_sent = sent;
  return sent;
}

// Makes one successful send at most and never waits: the result may be less than length, and 0
// means that the socket is full. The caller keeps the rest.
int Abstract_Socket::send_message_on_nonblocking_fd(int client_id, const unsigned char* message, int length) {
  Socket_Peer* peer = get_peer(client_id);
  for (;;) {
    ssize_t n = send(peer->fd, message, (size_t)length, MSG_NOSIGNAL);
    if (n >= 0) return (int)n;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

void Abstract_Socket::watch_reads(Socket_Peer& peer, bool on) {
  // read_wanted mirrors the installed handler, so asking twice for the same state neither adds nor
  // removes it twice.
  if (on == peer.read_wanted) return;
  peer.read_wanted = on;
  if (on)
    Add_Fd_Read_Handler(peer.fd);
  else
    Remove_Fd_Read_Handler(peer.fd);
}

// Removes the handlers the connection has installed.
void Abstract_Socket::unwatch(Socket_Peer& peer) {
  if (peer.read_wanted || peer.write_wanted) Remove_Fd_All_Handlers(peer.fd);
  peer.read_wanted = false;
  peer.write_wanted = false;
}

void Abstract_Socket::update_write_handler(Socket_Peer& peer) {
  // A write handler is wanted only while bytes wait: an idle socket is nearly always writable and
  // would cause events without end.
  bool want = !peer.pending.empty();
  if (want == peer.write_wanted) return;
  peer.write_wanted = want;
  if (want)
    Add_Fd_Write_Handler(peer.fd);
  else
    Remove_Fd_Write_Handler(peer.fd);
}

// Hands queued bytes of a non-blocking connection to the socket; a failure here comes outside
// any send of the port.
void Abstract_Socket::flush_pending(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  while (peer != nullptr && !peer->pending.empty()) {
    io_error.clear();
    errno = 0;
    // Pieces of 262144 bytes keep the copy small when the queue is long.
    std::string data = peer->pending.substr(0, 1 << 18);  // a copy: the call may reach the port
    int n = send_message_on_nonblocking_fd(client_id, (const unsigned char*)data.data(), (int)data.size());
    int saved_errno = errno;
    peer = get_peer(client_id, true);
    if (peer == nullptr) return;
    if (n < 0) {
      std::string why = io_error.empty() ? std::string(strerror(saved_errno)) : io_error;
      // After the swap data holds the whole queue, not just the failed piece, so all that is lost
      // gets reported. The queue must be empty before peer_went_away, or remove_client would try
      // to send it again.
      data.swap(peer->pending);
      peer->pending.clear();
      update_write_handler(*peer);
      report_unsent(client_id, (int)data.size(), 0, (const unsigned char*)data.data(), why.c_str());
      peer_went_away(client_id, nullptr, saved_errno == ECONNRESET);
      return;
    }
    // The rest stays queued, and the write handler set below brings the next attempt.
    if (n == 0) break;  // the socket is full
    peer->pending.erase(0, (size_t)n);
  }
  if (peer != nullptr) update_write_handler(*peer);
}

// Sends at once or, in non-blocking mode, queues what the socket does not take. Failures go to
// report_unsent first, and a failed socket then goes through peer_went_away.
void Abstract_Socket::send_outgoing(const unsigned char* message, int length, int client_id) {
  int id = resolve_default_client(client_id, "send");
  Socket_Peer* peer = id >= 0 ? get_peer(id, true) : nullptr;
  if (peer == nullptr || !peer->announced) {
    if (id >= 0) log_warning("send: client %d is not open; nothing sent", id);
    report_unsent(id, length, 0, message, "no open connection named");
    return;
  }
  if (peer->local_shut_write) {
    report_unsent(id, length, 0, message, "the sending direction of the connection is shut down");
    return;
  }
  log_debug("client %d: sending %d bytes", id, length);
  log_hex("sending: ", message, (size_t)length);
  io_error.clear();
  io_sent = 0;
  errno = 0;
  if (use_non_blocking_socket) {
    // Sending directly here would let the new message overtake older bytes still in the queue.
    if (!peer->pending.empty()) {  // keep the order behind what waits
      peer->pending.append((const char*)message, (size_t)length);
      flush_pending(id);
      return;
    }
    int n = send_message_on_nonblocking_fd(id, message, length);
    int saved_errno = errno;
    peer = get_peer(id, true);
    if (peer == nullptr) return;
    if (n < 0) {
      std::string why = io_error.empty() ? std::string(strerror(saved_errno)) : io_error;
      report_unsent(id, length, 0, message, why.c_str());
      peer_went_away(id, nullptr, saved_errno == ECONNRESET);
      return;
    }
    // Of 100000 bytes with 60000 taken, the last 40000 are queued; with 0 taken, the whole message
    // is.
    if (n < length) {
      peer->pending.assign((const char*)message + n, (size_t)(length - n));
      update_write_handler(*peer);
    }
    return;
  }
  int n = send_message_on_fd(id, message, length);
  int saved_errno = errno;
  if (n >= length) return;
  std::string why = io_error.empty() ? std::string(strerror(saved_errno)) : io_error;
  // Saved before the port is called, as a send made from there would overwrite io_sent.
  int sent = io_sent;
  if (get_peer(id, true) == nullptr) return;
  report_unsent(id, length, sent, message, why.c_str());
  peer_went_away(id, nullptr, saved_errno == ECONNRESET);
}

// Works in two steps, so that queued bytes leave before the end of data is signalled.
void Abstract_Socket::send_shutdown(int client_id) {
  int id = prepare_shutdown(client_id);
  if (id >= 0) finish_shutdown(id);
}

// The connection a half-close goes to, with what waits on it sent; -1 when there is nothing to do.
int Abstract_Socket::prepare_shutdown(int client_id) {
  int id = resolve_default_client(client_id, "half-close");
  Socket_Peer* peer = id >= 0 ? get_peer(id, true) : nullptr;
  if (peer == nullptr || !peer->announced) {
    if (id >= 0) log_warning("half-close: client %d is not open; nothing done", id);
    return -1;
  }
  if (peer->local_shut_write) return -1;
  if (!peer->pending.empty()) {
    std::string data;
    // The queue is taken out of the record before sending. This send waits for the peer even in
    // non-blocking mode, because nothing can follow once the direction is shut.
    data.swap(peer->pending);
    update_write_handler(*peer);
    io_error.clear();
    errno = 0;
    int n = send_message_on_fd(id, (const unsigned char*)data.data(), (int)data.size());
    int saved_errno = errno;
    if (n < (int)data.size()) {
      std::string why = io_error.empty() ? std::string(strerror(saved_errno)) : io_error;
      int sent = io_sent;
      if (get_peer(id, true) == nullptr) return -1;
      report_unsent(id, (int)data.size(), sent, (const unsigned char*)data.data(), why.c_str());
      peer_went_away(id, nullptr, saved_errno == ECONNRESET);
      return -1;
    }
    if (get_peer(id, true) == nullptr) return -1;
  }
  return id;
}

void Abstract_Socket::finish_shutdown(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  log_debug("client %d: shutting down our sending direction", client_id);
  // Only the sending direction ends; data from the peer is still received. From here on
  // local_shut_write makes send_outgoing refuse, and the peer's end of data then closes the
  // connection.
  shutdown(peer->fd, SHUT_WR);
  peer->local_shut_write = true;
  peer->tcp_state = TCP_STATE_HALF_CLOSED;
}

// Sends what is queued, then removes handlers, user data, descriptor, buffer and record in that
// order. The record is looked up again after each call that may reach the port.
void Abstract_Socket::remove_client(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer == nullptr) {
    log_warning("Close: client %d is not open; nothing done", client_id);
    return;
  }
  log_debug("client %d: closing", client_id);
  if (!peer->pending.empty() && !peer->local_shut_write) {  // what waits goes first
    std::string data;
    data.swap(peer->pending);
    io_error.clear();
    int n = send_message_on_fd(client_id, (const unsigned char*)data.data(), (int)data.size());
    // Bytes that cannot be sent at close are only logged, with no report_unsent: of 500 queued
    // with 200 sent, 300 are lost.
    if (n < (int)data.size()) log_debug("client %d: %d queued bytes lost at close", client_id, (int)data.size() - io_sent);
    peer = get_peer(client_id, true);
    if (peer == nullptr) return;
  }
  int fd = peer->fd;
  unwatch(*peer);
  remove_user_data(client_id);
  peer = get_peer(client_id, true);
  if (peer == nullptr) return;
  close(fd);
  delete peer->buffer;
  peers.erase(client_id);
}

void Abstract_Socket::remove_all_clients() {
  // Goes by ids and looks each one up, since closing one connection may lead the port to close
  // others.
  for (int id : get_client_ids()) {
    Socket_Peer* peer = get_peer(id, true);
    if (peer == nullptr) continue;
    if (peer->announced)
      remove_client(id);
    else
      drop_unannounced(id, nullptr);
  }
}
