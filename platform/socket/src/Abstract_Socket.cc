// Socket layer: construction, parameters, logging, connection records, map and unmap.
#include "Abstract_Socket.hh"

#include <netdb.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <TTCN3.hh>

namespace {

// Formats in up to two passes: the first writes to a stack buffer and learns the full length, the
// second runs only when the text did not fit. The first pass works on a copy because vsnprintf
// uses up its va_list and the second pass still needs ap. A formatting error gives an empty
// string.
std::string vformat(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  char small[512];
  int n = vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n leaves out the terminator, so 511 characters still fit in the 512 bytes while 512 do not and
  // go to the second pass.
  if ((size_t)n < sizeof small) return std::string(small, (size_t)n);
  std::string text((size_t)n, '\0');
  vsnprintf(&text[0], (size_t)n + 1, fmt, ap);
  return text;
}

// An empty or null parameter name matches nothing, which is how a derived port switches a
// parameter off. The comparison is case-sensitive.
bool name_is(const char* name, const char* parameter_name) {
  return parameter_name != nullptr && parameter_name[0] != '\0' && strcmp(name, parameter_name) == 0;
}

}  // namespace

Abstract_Socket::Abstract_Socket() : ai_family(AF_UNSPEC) {}

// Null names are stored as empty strings; the getters turn these back into null, and the log lines
// then carry no prefix.
Abstract_Socket::Abstract_Socket(const char* type, const char* name)
    : test_port_type(type ? type : ""), test_port_name(name ? name : ""), ai_family(AF_UNSPEC) {}

// Defined here, where TTCN_Buffer is a complete type, since the header only declares it and the
// unique_ptr member must delete one. It avoids remove_client because the derived part is already
// destroyed and the handler glue is pure virtual in this class.
Abstract_Socket::~Abstract_Socket() { close_all_silently(); }

// Closes every socket and frees the buffers without calling the derived port, which is gone.
void Abstract_Socket::close_all_silently() {
  // The record holds its descriptor and buffer as plain values, so both must be released before
  // clear() drops the records. User data is not touched; the layer that attached it has to free
  // it.
  for (auto& entry : peers) {
    if (entry.second.fd >= 0) close(entry.second.fd);
    delete entry.second.buffer;
  }
  peers.clear();
  if (listen_fd >= 0) close(listen_fd);
  listen_fd = -1;
  listen_port = -1;
}

// ---- parameters

bool Abstract_Socket::parse_bool(const char* name, const char* value) const {
  // Case does not matter, so "YES" is accepted, but "true" or "1" ends in the error. log_error
  // does not return, so no value is needed after it.
  if (strcasecmp(value, "yes") == 0) return true;
  if (strcasecmp(value, "no") == 0) return false;
  log_error("Parameter value '%s' not recognized for parameter '%s': use \"yes\" or \"no\"", value, name);
}

long Abstract_Socket::parse_long(const char* name, const char* value, long min, long max) const {
  // strtol reports overflow only through errno and never resets it, so a value left by an earlier
  // call would reject a good number.
  errno = 0;
  char* end = nullptr;
  long v = strtol(value, &end, 10);
  // An empty value is tested separately because strtol then stops at the terminator, just as after
  // a good number. "12x" fails as end stops at the x.
  if (value[0] == '\0' || *end != '\0' || errno != 0 || v < min || v > max)
    log_error("Parameter value '%s' not recognized for parameter '%s': use an integer from %ld to %ld", value,
              name, min, max);
  return v;
}

// The names come from virtual functions, so a derived port's renaming takes effect here, and the
// first match wins. False means the name is not one of this layer's and the caller may try it
// elsewhere; a known name with a bad value raises an error instead.
bool Abstract_Socket::parameter_set(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return false;
  if (name_is(name, socket_debugging_name())) {
    socket_debugging = parse_bool(name, value);
  } else if (name_is(name, server_mode_name())) {
    server_mode = parse_bool(name, value);
  } else if (name_is(name, use_connection_ASPs_name())) {
    use_connection_ASPs = parse_bool(name, value);
  } else if (name_is(name, halt_on_connection_reset_name())) {
    halt_on_connection_reset = parse_bool(name, value);
  } else if (name_is(name, client_TCP_reconnect_name())) {
    client_TCP_reconnect = parse_bool(name, value);
  } else if (name_is(name, TCP_reconnect_attempts_name())) {
    TCP_reconnect_attempts = (int)parse_long(name, value, 1, 1000);
  } else if (name_is(name, TCP_reconnect_delay_name())) {
    errno = 0;
    char* end = nullptr;
    double d = strtod(value, &end);
    // The range test is written as a negated "inside" test so that "nan", which strtod accepts, is
    // refused too: every comparison with it is false.
    if (value[0] == '\0' || *end != '\0' || errno != 0 || !(d >= 0.0 && d <= 3600.0))
      log_error("Parameter value '%s' not recognized for parameter '%s': use seconds from 0 to 3600", value, name);
    TCP_reconnect_delay = d;
  } else if (name_is(name, nagling_name())) {
    nagling = parse_bool(name, value);
  } else if (name_is(name, use_non_blocking_socket_name())) {
    use_non_blocking_socket = parse_bool(name, value);
  } else if (name_is(name, server_backlog_name())) {
    // The upper limit INT_MAX keeps the cast from long to int from changing the value.
    server_backlog = (int)parse_long(name, value, 1, INT_MAX);
  } else if (name_is(name, ai_family_name())) {
    if (!strcasecmp(value, "IPv4") || !strcasecmp(value, "AF_INET"))
      ai_family = AF_INET;
    else if (!strcasecmp(value, "IPv6") || !strcasecmp(value, "AF_INET6"))
      ai_family = AF_INET6;
    else if (!strcasecmp(value, "UNSPEC") || !strcasecmp(value, "AF_UNSPEC"))
      ai_family = AF_UNSPEC;
    else
      log_error("Parameter value '%s' not recognized for parameter '%s': use \"IPv4\", \"IPv6\" or \"UNSPEC\"",
                value, name);
  } else if (name_is(name, local_address_name())) {
    // Addresses and ports are stored as given; map_user checks that the ones it needs are not
    // empty, and they are used only when a socket is opened.
    local_host = value;
  } else if (name_is(name, local_port_name())) {
    local_port = value;
  } else if (name_is(name, remote_address_name())) {
    remote_host = value;
  } else if (name_is(name, remote_port_name())) {
    remote_port = value;
  } else {
    return false;
  }
  // Logged after the assignment, so switching socket debugging on is itself logged and switching
  // it off is not.
  log_debug("parameter %s set to \"%s\"", name, value);
  return true;
}

const char* Abstract_Socket::local_port_name() { return "local_port"; }
const char* Abstract_Socket::remote_address_name() { return "remote_address"; }
const char* Abstract_Socket::local_address_name() { return "local_address"; }
const char* Abstract_Socket::remote_port_name() { return "remote_port"; }
const char* Abstract_Socket::ai_family_name() { return "ai_family"; }
const char* Abstract_Socket::use_connection_ASPs_name() { return "use_connection_ASPs"; }
const char* Abstract_Socket::halt_on_connection_reset_name() { return "halt_on_connection_reset"; }
const char* Abstract_Socket::client_TCP_reconnect_name() { return "client_TCP_reconnect"; }
const char* Abstract_Socket::TCP_reconnect_attempts_name() { return "TCP_reconnect_attempts"; }
const char* Abstract_Socket::TCP_reconnect_delay_name() { return "TCP_reconnect_delay"; }
const char* Abstract_Socket::server_mode_name() { return "server_mode"; }
const char* Abstract_Socket::socket_debugging_name() { return "socket_debugging"; }
const char* Abstract_Socket::nagling_name() { return "nagling"; }
const char* Abstract_Socket::use_non_blocking_socket_name() { return "use_non_blocking_socket"; }
const char* Abstract_Socket::server_backlog_name() { return "server_backlog"; }

bool Abstract_Socket::user_all_mandatory_configparameters_present() { return true; }

// ---- logging

namespace {
// The prefix needs both the type and the name; with either one empty the text goes out unchanged.
std::string with_prefix(const std::string& type, const std::string& name, const std::string& text) {
  if (type.empty() || name.empty()) return text;
  return type + " test port (" + name + "): " + text;
}
}  // namespace

void Abstract_Socket::log_debug(const char* fmt, ...) const {
  // Tested before any formatting, so debug calls cost little while debugging is off.
  if (!socket_debugging) return;
  va_list ap;
  va_start(ap, fmt);
  std::string text = with_prefix(test_port_type, test_port_name, vformat(fmt, ap));
  va_end(ap);
  TTCN_Logger::log_str(TTCN_Logger::DEBUG_TESTPORT, text.c_str());
}

void Abstract_Socket::log_warning(const char* fmt, ...) const {
  va_list ap;
  va_start(ap, fmt);
  std::string text = with_prefix(test_port_type, test_port_name, vformat(fmt, ap));
  va_end(ap);
  // The finished text is passed as an argument, not as the format, so a percent sign in it is
  // printed as it stands.
  TTCN_warning("%s", text.c_str());
}

void Abstract_Socket::log_error(const char* fmt, ...) const {
  va_list ap;
  va_start(ap, fmt);
  std::string text = with_prefix(test_port_type, test_port_name, vformat(fmt, ap));
  va_end(ap);
  TTCN_error("%s", text.c_str());
  abort();  // TTCN_error does not return
}

void Abstract_Socket::log_hex(const char* prompt, const unsigned char* data, size_t length) const {
  if (!socket_debugging) return;
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(length * 2);
  for (size_t i = 0; i < length; i++) {
    // The high half of the byte comes first: 0x4F gives "4F".
    hex += digits[data[i] >> 4];
    hex += digits[data[i] & 15];
  }
  log_debug("%s%s", prompt, hex.c_str());
}

// ---- connection records

Abstract_Socket::Socket_Peer* Abstract_Socket::get_peer(int client_id, bool no_error) {
  auto it = peers.find(client_id);
  if (it != peers.end()) return &it->second;
  if (!no_error) log_error("Client %d is not open", client_id);
  return nullptr;
}

const Abstract_Socket::Socket_Peer* Abstract_Socket::get_peer(int client_id, bool no_error) const {
  auto it = peers.find(client_id);
  if (it != peers.end()) return &it->second;
  if (!no_error) log_error("Client %d is not open", client_id);
  return nullptr;
}

TTCN_Buffer* Abstract_Socket::get_buffer(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  if (peer != nullptr) return peer->buffer;
  // Created on first need, since the constructor must not call the runtime. All ids that are not
  // open share it, and it is cleared on each request so that nothing written to it earlier shows
  // up.
  if (!no_connection_buffer) no_connection_buffer.reset(new TTCN_Buffer);
  no_connection_buffer->clear();
  return no_connection_buffer.get();
}

void* Abstract_Socket::get_user_data(int client_id) const {
  const Socket_Peer* peer = get_peer(client_id, true);
  return peer ? peer->user_data : nullptr;
}

std::vector<int> Abstract_Socket::get_client_ids() const {
  std::vector<int> ids;
  // The result is a copy, so a caller may remove connections while walking through it.
  for (const auto& entry : peers) ids.push_back(entry.first);
  return ids;
}

int Abstract_Socket::find_client_by_fd(int fd) const {
  for (const auto& entry : peers)
    if (entry.second.fd == fd) return entry.first;
  return -1;
}

// Client id -1 names the only open connection.
int Abstract_Socket::resolve_default_client(int client_id, const char* operation) const {
  // A given id is passed on without checking that it is open. Only a negative id is resolved, and
  // only when exactly one record exists; with none or several the caller gets -1 after the
  // warning.
  if (client_id >= 0) return client_id;
  if (peers.size() == 1) return peers.begin()->first;
  log_warning("%s: no client id given and %zu connections are open; nothing done", operation, peers.size());
  return -1;
}

// ---- map and unmap

void Abstract_Socket::map_user() {
  log_debug("map_user(): use_connection_ASPs %s, server_mode %s", use_connection_ASPs ? "yes" : "no",
            server_mode ? "yes" : "no");
  // With connection ASPs nothing is opened here and the mandatory parameters are not checked;
  // connections come from later open calls.
  if (use_connection_ASPs) return;
  if (!user_all_mandatory_configparameters_present())
    log_error("map: a mandatory test port parameter is missing");
  if (server_mode) {
    // Only the port is required; an empty local address means listening on every local address.
    if (local_port.empty()) log_error("map: server mode needs the parameter '%s'", local_port_name());
    if (open_listen_port(local_host.c_str(), local_port.c_str()) < 0)
      log_error("map: cannot listen on port %s", local_port.c_str());
  } else {
    if (remote_host.empty() || remote_port.empty())
      log_error("map: client mode needs the parameters '%s' and '%s'", remote_address_name(), remote_port_name());
    // A failed open ends the map with an error, so a return from here in client mode means the
    // connection was opened.
    if (open_client_connection(remote_host.c_str(), remote_port.c_str(), local_host.c_str(), local_port.c_str()) < 0)
      log_error("map: cannot connect to %s port %s", remote_host.c_str(), remote_port.c_str());
  }
}

void Abstract_Socket::unmap_user() {
  log_debug("unmap_user()");
  // Unlike the destructor, this goes through the virtual removal, so the derived port still sees
  // its connections end. The handlers are uninstalled last, after the connections and the
  // listening socket have been closed.
  remove_all_clients();
  close_listen_port();
  Handler_Uninstall();
}

// ---- defaults of the reports

void Abstract_Socket::listen_port_opened(int port_number) { log_debug("listening on port %d", port_number); }
void Abstract_Socket::client_connection_opened(int client_id) { log_debug("client connection %d opened", client_id); }
void Abstract_Socket::peer_connected(int client_id, const char* host, const int port) {
  log_debug("client %d: peer %s port %d connected", client_id, host, port);
}
void Abstract_Socket::peer_disconnected(int client_id) { log_debug("client %d: peer disconnected", client_id); }
void Abstract_Socket::peer_half_closed(int client_id) { log_debug("client %d: peer half-closed", client_id); }

void Abstract_Socket::report_error(int client_id, int, int, const unsigned char*, const char* error_text) {
  log_warning("Client %d: %s", client_id, error_text);
}

void Abstract_Socket::report_unsent(int client_id, int msg_length, int sent_length, const unsigned char*,
                                    const char* error_text) {
  // Reports the part left over: with 40 bytes of a 100-byte message taken, it says 60 of 100.
  log_warning("Client %d: %d of %d bytes not sent: %s", client_id, msg_length - sent_length, msg_length,
              error_text);
}

const PacketHeaderDescr* Abstract_Socket::Get_Header_Descriptor() const { return nullptr; }

void Abstract_Socket::Handle_Timeout_Event(double) {}

// Leaves user_data null and setup_error empty, which marks a plain connection that is ready for
// use.
void Abstract_Socket::add_user_data(int) {}
void Abstract_Socket::remove_user_data(int) {}
