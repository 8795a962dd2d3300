// Test-only port on the socket layer: commands, reports and helper processes.
#include "Sock_PT.hh"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

// Text commands sent on the port become calls on the socket layer, and the layer's callbacks come
// back as text reports in the port's queue. Received bytes stay in the layer's buffers, where
// pending waits are checked both when a wait is set and when more data arrives. Flags set around
// connecting, listening and mapping tell the user-data callback whether a new connection gets TLS
// and in which role. Helper processes run beside this: their output arrives through a pipe in the
// event handler, and their exit is collected after that pipe closes, by timer if need be.
extern char** environ;

namespace Socket_Tests {

namespace {

// The last field takes the rest of the text, spaces included: "send 3 a b" with a limit of 3 gives
// "send", "3" and "a b". Empty text still gives one empty field, so callers may read the first
// field without a check.
std::vector<std::string> split(const std::string& text, size_t max_fields) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < text.size() && fields.size() + 1 < max_fields) {
    size_t space = text.find(' ', pos);
    if (space == std::string::npos) break;
    fields.push_back(text.substr(pos, space - pos));
    pos = space + 1;
  }
  if (pos <= text.size()) fields.push_back(text.substr(pos));
  return fields;
}

// A backslash before any character other than r, n or t yields that character, so a doubled
// backslash gives one. A single backslash at the very end is kept.
std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// The whole text must be a number: empty text or trailing characters raise an error, while a sign
// is accepted, as in "-1".
int to_int(const std::string& text) {
  char* end = nullptr;
  long v = strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') TTCN_error("Sock_PT: '%s' is not a number", text.c_str());
  return (int)v;
}

// The sender of send_big and the check for wait_bytes both use this pattern, which repeats after
// 26 bytes: offset 27 gives 'b'. A check therefore holds only if the buffer begins where the
// pattern began.
unsigned char pattern_byte(size_t i) { return (unsigned char)('a' + i % 26); }

void pause_ms(int ms) {
  // 1500 ms becomes 1 s and 500000000 ns. When a signal interrupts the sleep, nanosleep stores the
  // remaining time in ts, so the retry waits only for the rest.
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

Sock_PT::Sock_PT(const char* port_name) : SSL_Socket("Sock", port_name), Sock_PT_BASE(port_name) {
  // These defaults are set before any configured parameter arrives, so set_parameter can still
  // override the first two.
  set_buffer_user_control(true);
  set_handle_half_close(true);
  parameter_set(use_connection_ASPs_name(), "yes");
}

Sock_PT::~Sock_PT() { stop_children(); }

// A stopped port (the component is ending) takes no reports.
void Sock_PT::report(const std::string& text) {
  if (is_started || is_halted) incoming_message(CHARSTRING((int)text.size(), text.data()));
}

// ---- parameters, map, events

void Sock_PT::set_parameter(const char* name, const char* value) {
  // Two names are handled here, without regard to case; the rest go to the layer, and one it does
  // not accept gives a warning, not an error.
  if (!strcasecmp(name, "handle_half_close")) {
    set_handle_half_close(parse_bool(name, value));
  } else if (!strcasecmp(name, "buffer_user_control")) {
    set_buffer_user_control(parse_bool(name, value));
  } else if (!SSL_Socket::parameter_set(name, value)) {
    TTCN_warning("Sock_PT: unsupported test port parameter %s", name);
  }
}

const char* Sock_PT::nagling_name() { return ""; }

void Sock_PT::user_map(const char*) {
  // add_user_data reads this flag while map_user runs. It is cleared on an exception too;
  // otherwise connections accepted later would be taken for the one opened by map and stay plain.
  in_map = true;
  try {
    map_user();
  } catch (...) {
    in_map = false;
    throw;
  }
  in_map = false;
}

void Sock_PT::user_unmap(const char*) {
  unmap_user();
  stop_children();
  // Client ids belong to one mapping, so a wait left over must not be answered by a client of the
  // next one.
  data_waits.clear();
  byte_waits.clear();
}

void Sock_PT::Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) {
  // Descriptors of helper pipes and of sockets arrive through the same handler. A closed pipe is
  // stored as -1, so it cannot match a real descriptor.
  for (auto& entry : children) {
    if (entry.second.out_fd == fd) {
      child_output(entry.second, entry.first);
      return;
    }
  }
  Handle_Socket_Event(fd, is_readable, is_writable, is_error);
}

void Sock_PT::Handle_Timeout(double time_since_last_call) {
  Handle_Timeout_Event(time_since_last_call);
  bool waiting = false;
  for (auto& entry : children) {
    // Only helpers whose pipe has closed but whose exit is not yet collected are polled. The test
    // below comes after the attempt, so the timer stops in the same call that collects the last
    // one.
    if (entry.second.out_fd < 0 && !entry.second.exited) reap(entry.second, entry.first, false);
    waiting = waiting || (!entry.second.exited && entry.second.out_fd < 0);
  }
  if (!waiting) Handler_Set_Timer(0.0);
}

// ---- commands

void Sock_PT::outgoing_send(const OCTETSTRING& bytes) {
  send_outgoing((const unsigned char*)bytes, bytes.lengthof(), -1);
}

void Sock_PT::outgoing_send(const CHARSTRING& command) {
  const std::string text((const char*)command, (size_t)command.lengthof());
  // Three fields keep the spaces in the text of send, wait_data and spawn. The commands connect
  // and listen split again into four to reach their optional "tls".
  std::vector<std::string> f = split(text, 3);
  const std::string& op = f[0];
  auto arg = [&](size_t i) -> const std::string& {
    if (i >= f.size()) TTCN_error("Sock_PT: command '%s' lacks an argument", text.c_str());
    return f[i];
  };
  if (op == "connect") {
    std::vector<std::string> c = split(text, 4);
    // Both flags must be set before the call, because add_user_data chooses the client role and
    // TLS by them. in_connect is cleared on either way out, so that a connection accepted later is
    // not treated as an outgoing one.
    in_connect = true;
    connect_tls = c.size() > 3 && c[3] == "tls";
    try {
      open_client_connection(arg(1).c_str(), c.size() > 2 ? c[2].c_str() : "", nullptr, nullptr);
    } catch (...) {
      in_connect = false;
      throw;
    }
    in_connect = false;
  } else if (op == "listen") {
    std::vector<std::string> c = split(text, 4);
    // Unlike the connect flags this one stays set, since connections are accepted after the
    // command has returned. The next listen overwrites it.
    listen_tls = c.size() > 3 && c[3] == "tls";
    open_listen_port(arg(1) == "-" ? nullptr : arg(1).c_str(), c.size() > 2 ? c[2].c_str() : "");
  } else if (op == "unlisten") {
    close_listen_port();
  } else if (op == "send") {
    std::string data = unescape(f.size() > 2 ? f[2] : "");
    send_outgoing((const unsigned char*)data.data(), (int)data.size(), to_int(arg(1)));
  } else if (op == "send_big") {
    std::string data((size_t)to_int(arg(2)), '\0');
    for (size_t i = 0; i < data.size(); i++) data[i] = (char)pattern_byte(i);
    send_outgoing((const unsigned char*)data.data(), (int)data.size(), to_int(arg(1)));
  } else if (op == "send_until_unsent") {
    // A peer that has closed answers the first bytes with a reset; the send after it fails.
    int id = to_int(arg(1));
    int max = to_int(arg(2));
    // report_unsent sets this flag, which ends the loop. The pause gives the peer's reset time to
    // arrive between bytes; a MAX of 200 means at most about 2 s of pauses.
    unsent_seen = false;
    for (int i = 0; i < max && !unsent_seen; i++) {
      send_outgoing((const unsigned char*)"x", 1, id);
      if (!unsent_seen) pause_ms(10);
    }
    if (!unsent_seen) report("all sent");
  } else if (op == "half_close") {
    send_shutdown(to_int(arg(1)));
  } else if (op == "close") {
    remove_client(to_int(arg(1)));
  } else if (op == "close_all") {
    remove_all_clients();
  } else if (op == "wait_data") {
    data_waits[to_int(arg(1))] = unescape(arg(2));
    // The text may already be in the buffer, and then no further message would trigger the check.
    check_waits(to_int(arg(1)));
  } else if (op == "wait_bytes") {
    byte_waits[to_int(arg(1))] = (size_t)to_int(arg(2));
    check_waits(to_int(arg(1)));
  } else if (op == "consume") {
    // Emptying the buffer also makes the next wait_bytes compare from the start of a new pattern.
    get_buffer(to_int(arg(1)))->clear();
  } else if (op == "buffered") {
    report("buffered " + arg(1) + " " + std::to_string(get_buffer(to_int(arg(1)))->get_read_len()));
  } else if (op == "state") {
    const Socket_Peer* peer = get_peer(to_int(arg(1)), true);
    report("state " + arg(1) + " " + (peer ? std::to_string(peer->tcp_state) : std::string("none")));
  } else if (op == "tls") {
    const Socket_Peer* peer = get_peer(to_int(arg(1)), true);
    // A connection counts as TLS when it has user data attached.
    report("tls " + arg(1) + " " + (peer ? (get_user_data(to_int(arg(1))) ? "yes" : "no") : "none"));
  } else if (op == "param") {
    // This goes straight to the layer, past set_parameter, so a name handled only there is not
    // treated specially and an unknown one is reported instead of warned about.
    bool known = SSL_Socket::parameter_set(arg(1).c_str(), f.size() > 2 ? f[2].c_str() : "");
    report("param " + arg(1) + (known ? " known" : " unknown"));
  } else if (op == "map") {
    user_map("P");
    report("mapped");
  } else if (op == "unmap") {
    // Only the layer is unmapped here: helper processes and pending waits survive, unlike in
    // user_unmap.
    unmap_user();
    report("unmapped");
  } else if (op == "ping") {
    report("pong");
  } else if (op == "sigpipe_default") {
    // The runtime handles SIGPIPE; with the default action a SIGPIPE ends the process.
    struct sigaction sa, old;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &sa, &old);
    report(std::string("sigpipe was ") +
           (old.sa_handler == SIG_DFL ? "default" : old.sa_handler == SIG_IGN ? "ignored" : "handled"));
  } else if (op == "spawn") {
    spawn(arg(1), arg(2));
  } else if (op == "output") {
    // A name that was never spawned makes at() throw. The check that follows at once covers output
    // that came before the command.
    Child& child = children.at(arg(1));
    child.output_wanted = unescape(arg(2));
    check_child(child, arg(1));
  } else if (op == "wait") {
    Child& child = children.at(arg(1));
    child.wait_wanted = true;
    check_child(child, arg(1));
  } else if (op == "kill") {
    Child& child = children.at(arg(1));
    // The negative id signals the whole process group that spawn created. A collected helper is
    // skipped because its id may by then belong to another process.
    if (!child.exited) kill(-child.pid, SIGTERM);
  } else {
    TTCN_error("Sock_PT: unknown command '%s'", text.c_str());
  }
}

// ---- socket layer callbacks

void Sock_PT::listen_port_opened(int port_number) { report("listening " + std::to_string(port_number)); }

void Sock_PT::client_connection_opened(int client_id) { report("opened " + std::to_string(client_id)); }

void Sock_PT::peer_connected(int client_id, const char* host, const int port) {
  report("connected " + std::to_string(client_id) + " " + host + " " + std::to_string(port));
}

void Sock_PT::peer_disconnected(int client_id) {
  // A wait for a client that has gone could no longer be met, and must not carry over to a later
  // client with the same id.
  data_waits.erase(client_id);
  byte_waits.erase(client_id);
  report("disconnected " + std::to_string(client_id));
}

void Sock_PT::peer_half_closed(int client_id) { report("half_closed " + std::to_string(client_id)); }

void Sock_PT::report_unsent(int client_id, int msg_length, int sent_length, const unsigned char*, const char* error_text) {
  unsent_seen = true;
  TTCN_Logger::log(TTCN_Logger::USER_UNQUALIFIED, "Sock_PT: unsent on client %d: %s", client_id, error_text);
  report("unsent " + std::to_string(client_id) + " " + std::to_string(msg_length) + " " + std::to_string(sent_length));
}

// The arguments for the new bytes are ignored, because the waits look at everything gathered in
// the buffer so far.
void Sock_PT::message_incoming(const unsigned char*, int, int client_id) { check_waits(client_id); }

// Each wait is reported once and then dropped, and neither removes bytes from the buffer. With
// "abxd" buffered, "wait_bytes 3 4" reports "bytes 3 4 corrupt at 2"; bytes beyond the requested
// count are not compared.
void Sock_PT::check_waits(int client_id) {
  TTCN_Buffer* buf = get_buffer(client_id);
  auto d = data_waits.find(client_id);
  if (d != data_waits.end()) {
    std::string have((const char*)buf->get_read_data(), buf->get_read_len());
    if (have.find(d->second) != std::string::npos) {
      data_waits.erase(d);
      report("found " + std::to_string(client_id));
    }
  }
  auto b = byte_waits.find(client_id);
  if (b != byte_waits.end() && buf->get_read_len() >= b->second) {
    const unsigned char* data = buf->get_read_data();
    // The requested length stands for "no mismatch", since valid offsets lie below it.
    size_t bad = b->second;
    for (size_t i = 0; i < b->second && bad == b->second; i++)
      if (data[i] != pattern_byte(i)) bad = i;
    report("bytes " + std::to_string(client_id) + " " + std::to_string(b->second) +
           (bad == b->second ? " ok" : " corrupt at " + std::to_string(bad)));
    byte_waits.erase(b);
  }
}

// TLS for a connection opened by "connect ... tls" or accepted after "listen ... tls"; the
// connection opened by map itself is plain and leaves the server mode as configured.
void Sock_PT::add_user_data(int client_id) {
  bool tls = false;
  if (in_connect) {
    set_server_mode(false);
    tls = connect_tls;
  } else if (!in_map) {
    set_server_mode(true);
    tls = listen_tls;
  }
  if (tls) {
    // TLS is switched on for this one connection only, then the configured setting is put back for
    // those that follow.
    bool was = get_ssl_use_ssl();
    set_ssl_use_ssl(true);
    SSL_Socket::add_user_data(client_id);
    set_ssl_use_ssl(was);
  } else {
    Abstract_Socket::add_user_data(client_id);
  }
}

void Sock_PT::remove_client(int client_id) {
  // Announced before the layer's own removal, so that this report comes ahead of any the removal
  // causes; an unknown id is not announced.
  if (get_peer(client_id, true) != nullptr) report("removing " + std::to_string(client_id));
  SSL_Socket::remove_client(client_id);
}

// ---- helper processes

void Sock_PT::spawn(const std::string& name, const std::string& command) {
  if (children.count(name) && !children[name].exited) TTCN_error("Sock_PT: process %s is running", name.c_str());
  int fds[2];
  // Close-on-exec keeps both ends out of other helpers, where a stray write end would hold back
  // end of file. The copies made by dup2 do not carry the flag, so the helper keeps its output.
  if (pipe2(fds, O_CLOEXEC) != 0) TTCN_error("Sock_PT: pipe: %s", strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Group 0 makes the helper the leader of a new group whose id is its own pid, which the kill
  // calls with a negative pid rely on.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  // With exec the shell is replaced, so the pid and exit status are the command's own. A command
  // that cannot be found still spawns and then exits with 127.
  std::string line = "exec " + command;
  const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, (char* const*)argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // While this process held the write end, reading would never reach end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    report("spawn_failed " + name);
    return;
  }
  Child child;
  child.pid = pid;
  child.out_fd = fds[0];
  // The record must be in place before the descriptor is watched, since Handle_Fd_Event finds the
  // helper through it.
  children[name] = child;
  Handler_Add_Fd_Read(fds[0]);
  TTCN_Logger::log(TTCN_Logger::USER_UNQUALIFIED, "Sock_PT: process %s (%d): %s", name.c_str(), (int)pid,
                   command.c_str());
  report("spawned " + name);
}

void Sock_PT::child_output(Child& child, const std::string& name) {
  char buf[4096];
  ssize_t n = read(child.out_fd, buf, sizeof buf);
  if (n > 0) {
    child.output.append(buf, (size_t)n);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    Handler_Remove_Fd(child.out_fd, EVENT_ALL);
    close(child.out_fd);
    // Must be -1 before reap, because check_child accepts a last line without a newline only once
    // the pipe is closed.
    child.out_fd = -1;
    reap(child, name, false);
    // A helper can close its output shortly before it ends, so its exit is polled every 0.05 s.
    if (!child.exited) Handler_Set_Timer(0.05, FALSE, FALSE, TRUE);
  }
  check_child(child, name);
}

// A line is reported only when complete. For "a\nport 80\r\nx" and the wanted text "port", the
// match is at 2, the line runs from 2 to the newline at 10, and "port 80" is reported without its
// '\r'. The search starts at the beginning of the output each time, so repeating a request finds
// the same line.
void Sock_PT::check_child(Child& child, const std::string& name) {
  if (!child.output_wanted.empty()) {
    size_t at = child.output.find(child.output_wanted);
    size_t end = at == std::string::npos ? at : child.output.find('\n', at);
    if (at != std::string::npos && end == std::string::npos && child.out_fd < 0) end = child.output.size();
    if (end != std::string::npos) {
      size_t start = child.output.rfind('\n', at);
      start = start == std::string::npos ? 0 : start + 1;
      std::string line = child.output.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      child.output_wanted.clear();
      report("output " + name + " " + line);
    }
  }
  // Needs both the wait command and the exit, in either order. Coming after the output check, it
  // lets a wanted last line be reported first.
  if (child.wait_wanted && child.exited) {
    child.wait_wanted = false;
    report("exited " + name + " " +
           (WIFEXITED(child.status) ? std::to_string(WEXITSTATUS(child.status))
                                    : "signal " + std::to_string(WTERMSIG(child.status))));
  }
}

void Sock_PT::reap(Child& child, const std::string& name, bool block) {
  if (child.exited) return;
  int status = 0;
  pid_t r = waitpid(child.pid, &status, block ? 0 : WNOHANG);
  // Covers a helper that is still running (0) as well as a failed call (-1); both leave the record
  // unchanged.
  if (r != child.pid) return;
  child.exited = true;
  child.status = status;
  if (!block) {
    TTCN_Logger::log(TTCN_Logger::USER_UNQUALIFIED, "Sock_PT: process %s ended; its output:\n%s", name.c_str(),
                     child.output.c_str());
    check_child(child, name);
  }
}

// Stops what is still running, by process id (no logging: may run at exit).
void Sock_PT::stop_children() {
  for (auto& entry : children) {
    Child& child = entry.second;
    if (child.out_fd >= 0) close(child.out_fd);
    child.out_fd = -1;
    if (!child.exited) {
      // SIGKILL cannot be caught, so the blocking reap that follows can wait for the end and leave
      // no zombie.
      kill(-child.pid, SIGKILL);
      reap(child, entry.first, true);
    }
  }
  children.clear();
}

}  // namespace Socket_Tests
