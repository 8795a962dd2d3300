// TLS layer: parameters, the OpenSSL context, and the TLS state of each connection.
#include "SSL_Socket.hh"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <TTCN3.hh>

#include "Io_Clock.hh"

// The TLS state of one connection, kept as its user data.
struct SSL_Socket::Connection {
  // OpenSSL calls the static callbacks with only an SSL; they read this pointer from its app data
  // to find the socket object concerned.
  SSL_Socket* owner = nullptr;
  SSL* ssl = nullptr;
  int client_id = -1;
  bool server = false;
  // Set once SSL_do_handshake has succeeded. Until then a read event drives the handshake, and no
  // close_notify is sent.
  bool established = false;
  // Which event a server handshake waits for next: true for writable, false for readable.
  // receive_message_on_fd turns it into a write handler.
  bool handshake_wants_write = false;
  bool end_of_data = false;       // the peer's close_notify (or end of stream) behind delivered bytes
  std::string session_key;        // host and port of a client connection
};

namespace {

SSL_Socket* first_instance = nullptr;  // plain pointer: usable while libraries load and unload

// A null or empty parameter name matches nothing, so an option whose name function returns either
// one cannot be set.
bool name_is(const char* name, const char* parameter_name) {
  return parameter_name != nullptr && parameter_name[0] != '\0' && strcmp(name, parameter_name) == 0;
}

bool is_ip_literal(const std::string& host) {
  unsigned char buf[sizeof(struct in6_addr)];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

// Drains OpenSSL's error queue into one text.
std::string openssl_errors() {
  std::string text;
  unsigned long e;
  while ((e = ERR_get_error()) != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text.empty() ? std::string("unknown TLS error") : text;
}

void wipe(std::string& s) {
  // The volatile writes keep the compiler from dropping the zeroing as dead stores just before
  // clear().
  volatile char* p = s.empty() ? nullptr : &s[0];
  for (size_t i = 0; i < s.size(); i++) p[i] = 0;
  s.clear();
}

}  // namespace

SSL_Socket::SSL_Socket() : Abstract_Socket() {
  // Puts the object at the head of the instance list, which free_all_at_exit walks and the
  // destructor leaves.
  next_instance = first_instance;
  first_instance = this;
}

SSL_Socket::SSL_Socket(const char* type, const char* name) : Abstract_Socket(type, name) {
  next_instance = first_instance;
  first_instance = this;
}

SSL_Socket::~SSL_Socket() {
  // Walks the links rather than the objects, so unlinking the head needs no special case.
  for (SSL_Socket** p = &first_instance; *p != nullptr; p = &(*p)->next_instance) {
    if (*p == this) {
      *p = next_instance;
      break;
    }
  }
  ssl_free_all();
  wipe(password);
}

// Frees what holds OpenSSL objects; runs from the destructor, and at exit before OpenSSL's own
// clean-up (a port that is a global of its module is destroyed after it).
void SSL_Socket::ssl_free_all() {
  for (int id : get_client_ids()) {
    Socket_Peer* peer = get_peer(id, true);
    Connection* c = peer ? static_cast<Connection*>(peer->user_data) : nullptr;
    // A peer without TLS state, or whose state belongs to another instance, is left alone.
    if (c == nullptr || c->owner != this) continue;
    // Also frees the BIO attached to it; the descriptor stays open because the BIO was given
    // BIO_NOCLOSE.
    SSL_free(c->ssl);
    delete c;
    // Nulling the pointer lets this function run twice: once at exit and again from a later
    // destructor.
    peer->user_data = nullptr;
  }
  ssl_drop_context();
}

void SSL_Socket::free_all_at_exit() {
  for (SSL_Socket* s = first_instance; s != nullptr; s = s->next_instance) s->ssl_free_all();
}

// May be called while connections are open: each SSL holds its own reference to its context, so it
// carries on with the old settings and only later connections see the new ones.
void SSL_Socket::ssl_drop_context() {
  // The map owns one reference to each session, taken over in new_session_callback.
  for (auto& entry : sessions) SSL_SESSION_free(entry.second);
  sessions.clear();
  if (ssl_ctx != nullptr) SSL_CTX_free(ssl_ctx);
  ssl_ctx = nullptr;
}

// ---- parameters

bool SSL_Socket::parameter_set(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return false;
  if (name_is(name, ssl_use_ssl_name())) {
    ssl_use_ssl = parse_bool(name, value);
  } else if (name_is(name, ssl_use_session_resumption_name())) {
    ssl_use_session_resumption = parse_bool(name, value);
  } else if (name_is(name, ssl_private_key_file_name())) {
    key_file = value;
  } else if (name_is(name, ssl_trustedCAlist_file_name())) {
    trusted_ca_file = value;
  } else if (name_is(name, ssl_certificate_file_name())) {
    certificate_file = value;
  } else if (name_is(name, ssl_password_name())) {
    // Overwrites the old password in place before the assignment can release or reuse its buffer.
    wipe(password);
    password = value;
    // This branch drops the context itself and returns early, because the common ending below
    // would write the value to the log.
    ssl_drop_context();
    log_debug("parameter %s set (value not shown)", name);
    return true;
  } else if (name_is(name, ssl_cipher_list_name())) {
    cipher_list = value;
  } else if (name_is(name, ssl_verifycertificate_name())) {
    // Stores 1 or 0, and the two roles read it differently: a server demands a client certificate
    // only on 1, a client checks the server unless it is 0.
    verify_certificate = parse_bool(name, value) ? 1 : 0;
  } else if (name_is(name, ssl_disable_SSLv2())) {
    // Changes no setting: a true value is accepted silently and a false one only draws the
    // warning.
    if (!parse_bool(name, value)) log_warning("SSLv2 is not available; it stays disabled");
  } else if (name_is(name, ssl_disable_SSLv3())) {
    disabled[V_SSL3] = parse_bool(name, value);
  } else if (name_is(name, ssl_disable_TLSv1())) {
    disabled[V_TLS1] = parse_bool(name, value);
  } else if (name_is(name, ssl_disable_TLSv1_1())) {
    disabled[V_TLS1_1] = parse_bool(name, value);
  } else if (name_is(name, ssl_disable_TLSv1_2())) {
    disabled[V_TLS1_2] = parse_bool(name, value);
  } else {
    // Names not known here go to the base class and leave the TLS context as it is.
    return Abstract_Socket::parameter_set(name, value);
  }
  ssl_drop_context();  // rebuilt with the new settings on next use
  log_debug("parameter %s set to \"%s\"", name, value);
  return true;
}

const char* SSL_Socket::ssl_use_ssl_name() { return "ssl_use_ssl"; }
const char* SSL_Socket::ssl_use_session_resumption_name() { return "ssl_use_session_resumption"; }
const char* SSL_Socket::ssl_private_key_file_name() { return "ssl_private_key_file"; }
const char* SSL_Socket::ssl_trustedCAlist_file_name() { return "ssl_trustedCAlist_file"; }
const char* SSL_Socket::ssl_certificate_file_name() { return "ssl_certificate_chain_file"; }
const char* SSL_Socket::ssl_password_name() { return "ssl_private_key_password"; }
const char* SSL_Socket::ssl_cipher_list_name() { return "ssl_allowed_ciphers_list"; }
const char* SSL_Socket::ssl_verifycertificate_name() { return "ssl_verify_certificate"; }
const char* SSL_Socket::ssl_disable_SSLv2() { return "ssl_disable_SSLv2"; }
const char* SSL_Socket::ssl_disable_SSLv3() { return "ssl_disable_SSLv3"; }
const char* SSL_Socket::ssl_disable_TLSv1() { return "ssl_disable_TLSv1"; }
const char* SSL_Socket::ssl_disable_TLSv1_1() { return "ssl_disable_TLSv1_1"; }
const char* SSL_Socket::ssl_disable_TLSv1_2() { return "ssl_disable_TLSv1_2"; }

bool SSL_Socket::user_all_mandatory_configparameters_present() {
  // Only server mode is checked; a TLS client can work without a certificate of its own.
  if (ssl_use_ssl && get_server_mode() && (certificate_file.empty() || key_file.empty())) {
    log_warning("A TLS server needs the parameters '%s' and '%s'", ssl_certificate_file_name(),
                ssl_private_key_file_name());
    return false;
  }
  return true;
}

// Hook called by check_after_handshake once the handshake is complete; returning false makes the
// connection fail. This default accepts, leaving the decision to the checks made during the
// handshake.
bool SSL_Socket::ssl_verify_certificates() { return true; }

// Hook called by verify_callback during the handshake. This default keeps OpenSSL's own verdict on
// the certificate being checked.
bool SSL_Socket::ssl_verify_certificates_at_handshake(int preverify_ok, X509_STORE_CTX*) { return preverify_ok == 1; }

// ---- context

int SSL_Socket::password_callback(char* buf, int size, int, void* userdata) {
  const SSL_Socket* self = static_cast<const SSL_Socket*>(userdata);
  int n = (int)self->password.size();
  // A password that does not fit is refused instead of cut. With size 8, seven characters are
  // copied and eight give 0. The result is a length, so no terminating NUL is written.
  if (n >= size) return 0;
  memcpy(buf, self->password.data(), (size_t)n);
  return n;
}

int SSL_Socket::verify_callback(int preverify_ok, X509_STORE_CTX* ctx) {
  // OpenSSL stores the SSL being verified in the store context under this index; from there the
  // app data leads to the Connection and its owner.
  SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(ctx, SSL_get_ex_data_X509_STORE_CTX_idx()));
  Connection* c = ssl ? static_cast<Connection*>(SSL_get_app_data(ssl)) : nullptr;
  if (c == nullptr) return preverify_ok;
  return c->owner->ssl_verify_certificates_at_handshake(preverify_ok, ctx) ? 1 : 0;
}

// Keeps the newest session for each host and port so that a later client connection can resume it.
// The return value settles ownership: 1 means the reference now belongs to the map, 0 leaves it
// with OpenSSL. With TLS 1.3 the tickets come after the handshake, so this can run from inside
// SSL_read and more than once per connection.
int SSL_Socket::new_session_callback(SSL* ssl, SSL_SESSION* session) {
  Connection* c = static_cast<Connection*>(SSL_get_app_data(ssl));
  if (c == nullptr || c->server || c->session_key.empty() || !c->owner->ssl_use_session_resumption) return 0;
  auto it = c->owner->sessions.find(c->session_key);
  // Releases the session about to be replaced; overwriting the map entry alone would leak its
  // reference.
  if (it != c->owner->sessions.end()) SSL_SESSION_free(it->second);
  c->owner->sessions[c->session_key] = session;
  return 1;  // we keep the reference
}

// Builds the context from the parameters; false with the reason on a configuration error.
bool SSL_Socket::ssl_init_context(std::string& error) {
  static bool at_exit_registered = false;
  if (OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr) != 1) {
    error = "cannot initialise OpenSSL";
    return false;
  }
  if (!at_exit_registered) {  // after OpenSSL's own handler, so it runs before it
    atexit(free_all_at_exit);
    at_exit_registered = true;
  }
  // The error queue belongs to the thread and may hold entries from earlier calls, which would
  // otherwise end up in the messages below.
  ERR_clear_error();
  SSL_CTX* ctx = SSL_CTX_new(TLS_method());
  if (ctx == nullptr) {
    error = "cannot create the TLS context: " + openssl_errors();
    return false;
  }
  // Both tables are indexed by the V_ constants. The loops start at V_SSL3, so the first entries
  // only keep the positions aligned.
  static const int versions[] = {SSL2_VERSION, SSL3_VERSION, TLS1_VERSION, TLS1_1_VERSION, TLS1_2_VERSION};
  static const long no_option[] = {0, SSL_OP_NO_SSLv3, SSL_OP_NO_TLSv1, SSL_OP_NO_TLSv1_1, SSL_OP_NO_TLSv1_2};
  // The lowest version not disabled becomes the minimum. With SSLv3 and TLS 1.0 disabled it is TLS
  // 1.1; with all four disabled only TLS 1.3 remains.
  int min_version = TLS1_3_VERSION;
  for (int v = V_SSL3; v < V_COUNT; v++) {
    if (!disabled[v]) {
      min_version = versions[v];
      break;
    }
  }
  SSL_CTX_set_min_proto_version(ctx, min_version);
  // Closes gaps above the minimum. If SSLv3 is allowed but TLS 1.1 is disabled, the minimum is
  // SSLv3 and TLS 1.1 needs its own option.
  for (int v = V_SSL3; v < V_COUNT; v++)
    if (disabled[v] && versions[v] > min_version) SSL_CTX_set_options(ctx, no_option[v]);
  // Partial writes let SSL_write report progress record by record, which the send loop counts. The
  // moving buffer mode allows a blocked write to be repeated with the same bytes at another
  // address. Auto retry makes a read carry on past records that hold no application data.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_AUTO_RETRY);
  // Must be set before the private key is loaded below, since reading an encrypted key calls it.
  SSL_CTX_set_default_passwd_cb(ctx, password_callback);
  SSL_CTX_set_default_passwd_cb_userdata(ctx, this);
  static const unsigned char session_context[] = "socket_layer";
  // A server that verifies client certificates needs a session id context, or OpenSSL rejects
  // attempts to resume. The subtraction leaves out the terminating NUL.
  SSL_CTX_set_session_id_context(ctx, session_context, sizeof session_context - 1);
  // Client caching must be on for the new-session callback to be called; the internal store is off
  // because client sessions are kept in the map instead.
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_BOTH | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(ctx, new_session_callback);

  bool ok = true;
  // From here on, the first failure sets the reason and the remaining steps are skipped. The
  // cipher list governs TLS 1.2 and below; TLS 1.3 suites are configured separately in OpenSSL.
  if (ok && !cipher_list.empty() && SSL_CTX_set_cipher_list(ctx, cipher_list.c_str()) != 1) {
    error = "invalid TLS cipher list '" + cipher_list + "': " + openssl_errors();
    ok = false;
  }
  if (ok && !certificate_file.empty() && SSL_CTX_use_certificate_chain_file(ctx, certificate_file.c_str()) != 1) {
    error = "cannot use the certificate file '" + certificate_file + "': " + openssl_errors();
    ok = false;
  }
  if (ok && !key_file.empty() && SSL_CTX_use_PrivateKey_file(ctx, key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
    error = "cannot use the private key file '" + key_file + "' (missing, unreadable or wrong password): " +
            openssl_errors();
    ok = false;
  }
  if (ok && !certificate_file.empty() && !key_file.empty() && SSL_CTX_check_private_key(ctx) != 1) {
    error = "the private key '" + key_file + "' does not belong to the certificate '" + certificate_file + "'";
    ok = false;
  }
  if (ok && !trusted_ca_file.empty()) {
    if (SSL_CTX_load_verify_locations(ctx, trusted_ca_file.c_str(), nullptr) != 1) {
      error = "cannot read the trusted CA list '" + trusted_ca_file + "': " + openssl_errors();
      ok = false;
    } else {
      // These names are what a server sends when it asks for a client certificate. The context
      // takes ownership of the list; a null result just means that no names are sent.
      STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(trusted_ca_file.c_str());
      if (names != nullptr) SSL_CTX_set_client_CA_list(ctx, names);
    }
  }
  // Failure frees only the new context; the members change only after every step has succeeded.
  if (!ok) {
    ERR_clear_error();
    SSL_CTX_free(ctx);
    return false;
  }
  ssl_drop_context();
  ssl_ctx = ctx;
  system_store_pending = trusted_ca_file.empty();  // reading it takes a tenth of a second: only when needed
  log_debug("TLS context ready (certificate %s, key %s, trusted CAs %s, lowest version %#x)",
            certificate_file.empty() ? "-" : certificate_file.c_str(), key_file.empty() ? "-" : key_file.c_str(),
            trusted_ca_file.empty() ? "system" : trusted_ca_file.c_str(), (unsigned)min_version);
  return true;
}

void SSL_Socket::map_user() {
  // Building the context at map time brings configuration errors out before the first connection.
  if (ssl_use_ssl && ssl_ctx == nullptr) {
    std::string error;
    if (!ssl_init_context(error)) log_error("%s", error.c_str());
  }
  Abstract_Socket::map_user();
}

// ---- connections

void SSL_Socket::add_user_data(int client_id) {
  // Creates the TLS state of a new connection and reports failure through peer->setup_error.
  // Failures in local setup also set setup_error_fatal; a failed or timed-out handshake does not.
  // A client finishes its handshake here, while a server takes one step and leaves the rest to
  // receive_message_on_fd.
  Socket_Peer* peer = get_peer(client_id);
  if (!ssl_use_ssl) {
    Abstract_Socket::add_user_data(client_id);
    return;
  }
  bool server = get_server_mode();
  if (ssl_ctx == nullptr) {
    std::string error;
    if (!ssl_init_context(error)) {
      peer->setup_error = error;
      peer->setup_error_fatal = true;
      return;
    }
  }
  // Done once per context, on its first connection, and only when no trusted CA file is
  // configured. After a failure the flag stays set, so the next connection tries again.
  if (system_store_pending) {
    ERR_clear_error();
    if (SSL_CTX_set_default_verify_paths(ssl_ctx) != 1) {
      peer->setup_error = "cannot load the system's trusted certificates: " + openssl_errors();
      peer->setup_error_fatal = true;
      return;
    }
    system_store_pending = false;
  }
  if (server && (certificate_file.empty() || key_file.empty())) {
    peer->setup_error = std::string("a TLS server connection needs the parameters '") + ssl_certificate_file_name() +
                        "' and '" + ssl_private_key_file_name() + "'";
    peer->setup_error_fatal = true;
    return;
  }
  ERR_clear_error();
  SSL* ssl = SSL_new(ssl_ctx);
  // Built on first use and then shared by the connections of all instances.
  static BIO_METHOD* method = nullptr;
  if (method == nullptr) {
    // A socket BIO that writes with MSG_NOSIGNAL: a peer that has gone raises no SIGPIPE.
    const BIO_METHOD* base = BIO_s_socket();
    method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "socket, no SIGPIPE");
    BIO_meth_set_write(method, [](BIO* b, const char* data, int len) -> int {
      int fd = -1;
      BIO_get_fd(b, &fd);
      // Cleared so that the test after send, and later ssl_error_text, see the errno of this call
      // and not an old one.
      errno = 0;
      ssize_t n = send(fd, data, (size_t)len, MSG_NOSIGNAL);
      BIO_clear_retry_flags(b);
      // The retry flag is what makes SSL_get_error report SSL_ERROR_WANT_WRITE. Without it a full
      // socket buffer would look like a broken connection.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(b);
      return (int)n;
    });
    // Everything except writing is borrowed from the standard socket BIO, including the control
    // function that BIO_set_fd and BIO_get_fd rely on.
    BIO_meth_set_read(method, BIO_meth_get_read(base));
    BIO_meth_set_puts(method, BIO_meth_get_puts(base));
    BIO_meth_set_ctrl(method, BIO_meth_get_ctrl(base));
    BIO_meth_set_create(method, BIO_meth_get_create(base));
    BIO_meth_set_destroy(method, BIO_meth_get_destroy(base));
  }
  BIO* bio = ssl ? BIO_new(method) : nullptr;
  if (ssl == nullptr || bio == nullptr) {
    if (ssl) SSL_free(ssl);
    peer->setup_error = "cannot create the TLS state: " + openssl_errors();
    peer->setup_error_fatal = true;
    return;
  }
  // BIO_NOCLOSE leaves closing the descriptor to the socket layer; SSL_free must not close it.
  BIO_set_fd(bio, peer->fd, BIO_NOCLOSE);
  // One BIO serves both directions, and the SSL now owns it.
  SSL_set_bio(ssl, bio, bio);

  Connection* c = new Connection;
  c->owner = this;
  c->ssl = ssl;
  c->client_id = client_id;
  c->server = server;
  // Must come before the first handshake step, because the verify and session callbacks look the
  // Connection up here.
  SSL_set_app_data(ssl, c);
  // From here the peer holds the state even if the handshake fails; remove_user_data or
  // ssl_free_all frees it.
  peer->user_data = c;
  log_debug("client %d: TLS as %s", client_id, server ? "server" : "client");

  if (server) {
    SSL_set_accept_state(ssl);
    if (verify_certificate == 1)
      SSL_set_verify(ssl, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, verify_callback);
    else
      SSL_set_verify(ssl, SSL_VERIFY_NONE, nullptr);
    peer->tcp_state = TCP_STATE_TLS_HANDSHAKE;
    std::string error;
    // True can also mean that the handshake is still waiting for the peer, so established is
    // tested separately below.
    if (!handshake_step(client_id, c, error)) {
      peer->setup_error = "TLS handshake failed: " + error;
      return;
    }
    if (c->established) peer->tcp_state = TCP_STATE_NORMAL;
    return;
  }

  // Client: verify the server against the host name given, send it as SNI, and finish the
  // handshake before the connection is reported.
  const std::string& host = peer->connect_host;
  SSL_set_connect_state(ssl);
  if (verify_certificate != 0) {
    SSL_set_verify(ssl, SSL_VERIFY_PEER, verify_callback);
    // Refuses wildcards that cover part of a label, such as "www*.example.com"; "*.example.com" is
    // still accepted.
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // An address is compared with the IP entries of the certificate and a name with its DNS names,
    // so each needs its own call.
    if (is_ip_literal(host))
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
    else
      SSL_set1_host(ssl, host.c_str());
  } else {
    SSL_set_verify(ssl, SSL_VERIFY_NONE, nullptr);
  }
  // SNI carries host names only; the standard does not permit address literals in it.
  if (!is_ip_literal(host)) SSL_set_tlsext_host_name(ssl, host.c_str());
  c->session_key = host + ":" + std::to_string(peer->remote_port);
  if (ssl_use_session_resumption) {
    auto it = sessions.find(c->session_key);
    // OpenSSL takes its own reference, so the map keeps its entry. If the server declines the
    // session, a full handshake follows.
    if (it != sessions.end()) SSL_set_session(ssl, it->second);
  }
  // One deadline covers the whole handshake and is not extended by progress, unlike the one in
  // send_message_on_fd.
  double deadline = io_clock::now() + io_timeout;
  for (;;) {
    ERR_clear_error();
    int r = SSL_do_handshake(ssl);
    if (r == 1) break;
    int e = SSL_get_error(ssl, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
      // TLS may need either direction at any point, so the wait follows what OpenSSL asked for.
      if (io_clock::wait_ready(peer->fd, e == SSL_ERROR_WANT_WRITE, deadline)) continue;
      peer->setup_error = "TLS handshake timed out";
      return;
    }
    peer->setup_error = "TLS handshake failed: " + ssl_error_text(c, r);
    return;
  }
  c->established = true;
  std::string error;
  if (!check_after_handshake(c, error)) peer->setup_error = "TLS handshake failed: " + error;
}

// One step of a server's handshake; false with the reason when it failed.
bool SSL_Socket::handshake_step(int, Connection* c, std::string& error) {
  // A true result means "no failure so far": either established is now set, or
  // handshake_wants_write says which event to wait for.
  ERR_clear_error();
  int r = SSL_do_handshake(c->ssl);
  if (r == 1) {
    // Set before the check, so a connection refused by the check still gets a close_notify in
    // remove_user_data.
    c->established = true;
    c->handshake_wants_write = false;
    return check_after_handshake(c, error);
  }
  int e = SSL_get_error(c->ssl, r);
  if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
    c->handshake_wants_write = e == SSL_ERROR_WANT_WRITE;
    return true;
  }
  error = ssl_error_text(c, r);
  return false;
}

bool SSL_Socket::check_after_handshake(Connection* c, std::string& error) {
  if (!ssl_verify_certificates()) {
    error = "the peer's certificate was refused";
    return false;
  }
  log_debug("client %d: TLS established (%s, %s, session %s)", c->client_id, SSL_get_version(c->ssl),
            SSL_get_cipher_name(c->ssl), SSL_session_reused(c->ssl) ? "resumed" : "new");
  return true;
}

// Must follow the failed call directly, with ret as its result: SSL_get_error also reads the error
// queue and errno, so another OpenSSL or system call in between can change the answer.
std::string SSL_Socket::ssl_error_text(Connection* c, int ret) {
  int e = SSL_get_error(c->ssl, ret);
  long verify = SSL_get_verify_result(c->ssl);
  // The verify result alone proves nothing, since it can be bad with verification off while
  // something else failed. The queued reason must agree. Peeking keeps the entry for
  // openssl_errors() when it does not.
  if (e == SSL_ERROR_SSL && verify != X509_V_OK &&
      ERR_GET_REASON(ERR_peek_error()) == SSL_R_CERTIFICATE_VERIFY_FAILED) {
    ERR_clear_error();
    return std::string("certificate verify failed: ") + X509_verify_cert_error_string(verify);
  }
  if (e == SSL_ERROR_SSL) return openssl_errors();
  if (e == SSL_ERROR_SYSCALL) {
    // The queue comes first, then errno; with both empty the stream simply ended. This works only
    // if errno was cleared before the failed call.
    std::string queued = ERR_peek_error() != 0 ? openssl_errors() : std::string();
    if (!queued.empty()) return queued;
    return errno != 0 ? std::string(strerror(errno)) : std::string("the peer closed the connection");
  }
  if (e == SSL_ERROR_ZERO_RETURN) return "the peer closed the TLS session";
  return "TLS error " + std::to_string(e);
}

void SSL_Socket::remove_user_data(int client_id) {
  Socket_Peer* peer = get_peer(client_id, true);
  Connection* c = peer ? static_cast<Connection*>(peer->user_data) : nullptr;
  if (c == nullptr) {
    Abstract_Socket::remove_user_data(client_id);
    return;
  }
  // Skipped when send_shutdown has already sent close_notify, or when no handshake was completed.
  if (c->established && !(SSL_get_shutdown(c->ssl) & SSL_SENT_SHUTDOWN)) {
    ERR_clear_error();
    SSL_shutdown(c->ssl);  // close_notify; the answer is not awaited
  }
  ERR_clear_error();
  SSL_free(c->ssl);
  delete c;
  peer->user_data = nullptr;
  log_debug("client %d: TLS state freed", client_id);
}

// Returns the number of bytes added to the peer's buffer, 0 at the end of the stream, -1 on an
// error described in io_error, and -2 when there is nothing to report yet.
int SSL_Socket::receive_message_on_fd(int client_id) {
  Socket_Peer* peer = get_peer(client_id);
  Connection* c = static_cast<Connection*>(peer->user_data);
  if (c == nullptr) return Abstract_Socket::receive_message_on_fd(client_id);
  if (!c->established) {
    std::string error;
    if (!handshake_step(client_id, c, error)) {
      io_error = "TLS handshake failed: " + error;
      return -1;
    }
    // The write handler also serves data queued in pending, so the handshake changes it only while
    // that queue is empty.
    if (c->handshake_wants_write != peer->write_wanted && peer->pending.empty()) {
      peer->write_wanted = c->handshake_wants_write;
      if (peer->write_wanted)
        Add_Fd_Write_Handler(peer->fd);
      else
        Remove_Fd_Write_Handler(peer->fd);
    }
    if (!c->established) return -2;
    if (peer->write_wanted && peer->pending.empty()) {
      peer->write_wanted = false;
      Remove_Fd_Write_Handler(peer->fd);
    }
    handshake_finished(client_id);
    // handshake_finished may have removed the connection, so the peer is looked up again. The old
    // pointer c is only compared, not followed, until the match shows it is still in use.
    peer = get_peer(client_id, true);
    if (peer == nullptr || peer->user_data != c) return -2;
  }
  // The end was seen in an earlier call that returned its bytes first; this call reports it.
  if (c->end_of_data) return 0;
  // Everything OpenSSL can give now: bytes it has decrypted raise no event of their own.
  unsigned char chunk[16384];
  int total = 0;
  for (;;) {
    ERR_clear_error();
    errno = 0;
    int n = SSL_read(c->ssl, chunk, sizeof chunk);
    if (n > 0) {
      peer->buffer->put_s((size_t)n, chunk);
      total += n;
      // Stops after about 1 MiB (1048576 bytes), but only once OpenSSL holds no decrypted bytes,
      // since those would wait without an event. Data still in the socket raises a new one.
      if (total >= (1 << 20) && SSL_pending(c->ssl) == 0) break;
      continue;
    }
    int e = SSL_get_error(c->ssl, n);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) break;
    // Three forms of the same end: a proper close_notify, a bare end of stream as OpenSSL 3
    // reports it, and the same as older versions do, with no errno and an empty queue.
    bool end = e == SSL_ERROR_ZERO_RETURN ||
               (e == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) ||
               (e == SSL_ERROR_SYSCALL && errno == 0 && ERR_peek_error() == 0);
    if (end) {
      ERR_clear_error();
      log_debug("client %d: %s", client_id,
                e == SSL_ERROR_ZERO_RETURN ? "close_notify received" : "end of stream without close_notify");
      c->end_of_data = true;
      return total > 0 ? total : 0;
    }
    if (total > 0) return total;  // the error shows on the next read
    io_error = ssl_error_text(c, n);
    return -1;
  }
  return total > 0 ? total : -2;
}

// Returns only when all bytes are written or the attempt has failed. io_sent holds the number of
// bytes accepted in both cases, so the caller can tell how far a failed send got.
int SSL_Socket::send_message_on_fd(int client_id, const unsigned char* message, int length) {
  Socket_Peer* peer = get_peer(client_id);
  Connection* c = static_cast<Connection*>(peer->user_data);
  if (c == nullptr) return Abstract_Socket::send_message_on_fd(client_id, message, length);
  int sent = 0;
  double deadline = io_clock::now() + io_timeout;
  while (sent < length) {
    ERR_clear_error();
    errno = 0;
    int n = SSL_write(c->ssl, message + sent, length - sent);
    // With partial writes, n is at most one record: 40000 bytes can go out as 16384, 16384 and
    // 7232.
    if (n > 0) {
      sent += n;
      // Each success renews the deadline, so a long message may take longer than io_timeout as
      // long as the peer keeps reading.
      deadline = io_clock::now() + io_timeout;
      continue;
    }
    int e = SSL_get_error(c->ssl, n);
    if (e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) {
      if (io_clock::wait_ready(peer->fd, e == SSL_ERROR_WANT_WRITE, deadline)) continue;
      io_error = "the peer has taken no data for 10 s";
    } else {
      // Building the text can change errno, so the value from the failed write is put back for the
      // caller.
      int saved_errno = errno;
      io_error = ssl_error_text(c, n);
      errno = saved_errno;
    }
    io_sent = sent;
    return -1;
  }
  io_sent = sent;
  return sent;
}

// Makes a single attempt and does not wait. The result is the number of bytes taken, possibly
// fewer than length, 0 if the write would block, or -1 with io_error set. After 0 the same bytes
// must be offered again, though their address may differ.
int SSL_Socket::send_message_on_nonblocking_fd(int client_id, const unsigned char* message, int length) {
  Socket_Peer* peer = get_peer(client_id);
  Connection* c = static_cast<Connection*>(peer->user_data);
  if (c == nullptr) return Abstract_Socket::send_message_on_nonblocking_fd(client_id, message, length);
  ERR_clear_error();
  errno = 0;
  int n = SSL_write(c->ssl, message, length);
  if (n > 0) return n;
  int e = SSL_get_error(c->ssl, n);
  if (e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) return 0;
  int saved_errno = errno;
  io_error = ssl_error_text(c, n);
  errno = saved_errno;
  return -1;
}

void SSL_Socket::send_shutdown(int client_id) {
  int id = prepare_shutdown(client_id);
  // A negative id means there is no connection to shut down.
  if (id < 0) return;
  Connection* c = static_cast<Connection*>(get_user_data(id));
  // close_notify belongs to an established session; a connection still in its handshake goes
  // straight to the TCP half-close.
  if (c != nullptr && c->established) {
    ERR_clear_error();
    SSL_shutdown(c->ssl);  // close_notify before the TCP half-close
    // Drops whatever SSL_shutdown queued, so it cannot be mistaken for an error of the next TLS
    // operation in this thread.
    ERR_clear_error();
  }
  finish_shutdown(id);
}
