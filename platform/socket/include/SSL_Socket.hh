// TLS on top of the socket layer (OpenSSL). A TLS connection keeps its TLS state as the
// connection's user data; the handshake role follows the server mode at add_user_data time.
//
// Safe defaults: a client verifies the server's certificate against the trusted CA list (or the
// system's store when none is given) and checks the host name it connected to, which it also
// sends as SNI; the certificate verification parameter "no" is the explicit opt-out. A server
// asks for a client certificate only when that parameter is "yes". Versions older than
// TLS 1.2 are off unless their disable switch is set to "no". The key's password is never logged.
#ifndef SSL_SOCKET_HH
#define SSL_SOCKET_HH

#include <openssl/ssl.h>

#include <map>
#include <string>

#include "Abstract_Socket.hh"

class SSL_Socket : public Abstract_Socket {
 public:
  SSL_Socket();
  SSL_Socket(const char* test_port_type, const char* test_port_name);
  // Frees the TLS state of every connection and the context; calls nothing of the derived port.
  ~SSL_Socket() override;

  // The TLS parameters first, then those of the socket layer.
  bool parameter_set(const char* name, const char* value);
  void set_ssl_use_ssl(bool on) { ssl_use_ssl = on; }
  bool get_ssl_use_ssl() const { return ssl_use_ssl; }

  // Map also loads the TLS context when TLS is on, so that bad TLS files fail here.
  void map_user();
  // Sends the TLS close_notify before the socket layer shuts the sending direction.
  void send_shutdown(int client_id = -1);

 protected:
  void add_user_data(int client_id) override;
  void remove_user_data(int client_id) override;
  int receive_message_on_fd(int client_id) override;
  int send_message_on_fd(int client_id, const unsigned char* message_buffer, int message_length) override;
  int send_message_on_nonblocking_fd(int client_id, const unsigned char* message_buffer, int message_length) override;
  bool user_all_mandatory_configparameters_present() override;

  // After the handshake: false refuses the peer (checks of a derived port).
  virtual bool ssl_verify_certificates();
  // During the verification of each certificate of the peer's chain: OpenSSL's verdict in,
  // the verdict out.
  virtual bool ssl_verify_certificates_at_handshake(int preverify_ok, X509_STORE_CTX* ssl_ctx);

  virtual const char* ssl_use_ssl_name();
  virtual const char* ssl_use_session_resumption_name();
  virtual const char* ssl_private_key_file_name();
  virtual const char* ssl_trustedCAlist_file_name();
  virtual const char* ssl_certificate_file_name();
  virtual const char* ssl_password_name();
  virtual const char* ssl_cipher_list_name();
  virtual const char* ssl_verifycertificate_name();
  virtual const char* ssl_disable_SSLv2();
  virtual const char* ssl_disable_SSLv3();
  virtual const char* ssl_disable_TLSv1();
  virtual const char* ssl_disable_TLSv1_1();
  virtual const char* ssl_disable_TLSv1_2();

 private:
  struct Connection;
  enum Version { V_SSL2, V_SSL3, V_TLS1, V_TLS1_1, V_TLS1_2, V_COUNT };

  bool ssl_init_context(std::string& error);
  void ssl_drop_context();
  void ssl_free_all();
  bool handshake_step(int client_id, Connection* c, std::string& error);
  bool check_after_handshake(Connection* c, std::string& error);
  std::string ssl_error_text(Connection* c, int ret);
  static int verify_callback(int preverify_ok, X509_STORE_CTX* ctx);
  static int new_session_callback(SSL* ssl, SSL_SESSION* session);
  static int password_callback(char* buf, int size, int rwflag, void* userdata);
  static void free_all_at_exit();

  bool ssl_use_ssl = false;
  bool ssl_use_session_resumption = false;
  std::string key_file;
  std::string certificate_file;
  std::string trusted_ca_file;
  std::string password;
  std::string cipher_list;
  int verify_certificate = -1;  // -1 not set: a client verifies, a server asks for nothing
  bool disabled[V_COUNT] = {true, true, true, true, false};

  SSL_CTX* ssl_ctx = nullptr;
  bool system_store_pending = false;  // the system's trusted certificates: loaded at the first TLS connection
  std::map<std::string, SSL_SESSION*> sessions;  // by host and port, for resumption
  SSL_Socket* next_instance = nullptr;           // every instance, freed before OpenSSL at exit
};

#endif
