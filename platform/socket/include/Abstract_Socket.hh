// Socket layer of the test ports: TCP client and server connections named by client ids, one
// listening socket, per-connection receive buffers and user data, half-close, event dispatch
// through the port's handler glue, and the port's logging.
//
// Runs in the component's single thread. The object is usually a global of its module: the
// constructor only stores defaults (no logging, no runtime or OpenSSL calls); everything else
// happens on first use.
#ifndef ABSTRACT_SOCKET_HH
#define ABSTRACT_SOCKET_HH

#include <sys/socket.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TTCN_Buffer;

// Left to derived ports that frame their messages; this layer frames nothing.
struct PacketHeaderDescr;

class Abstract_Socket {
 public:
  // TCP states of a connection in its record; the value 3 is fixed (ports test for it).
  enum TCP_State {
    TCP_STATE_NORMAL = 0,         // open in both directions
    TCP_STATE_TLS_HANDSHAKE = 1,  // accepted, TLS handshake still running; not yet announced
    TCP_STATE_HALF_CLOSED = 3     // one direction shut: ours (send_shutdown) or the peer's
  };

  // What the layer keeps per connection (get_peer).
  struct Socket_Peer {
    int fd = -1;
    int tcp_state = TCP_STATE_NORMAL;
    bool server_side = false;       // accepted on the listening socket
    bool announced = false;         // reported to the port (client_connection_opened / peer_connected)
    bool peer_shut_write = false;   // the peer's half-close was seen; reading has stopped
    bool local_shut_write = false;  // our sending direction is shut down
    bool read_wanted = false;       // the read handler is installed
    bool write_wanted = false;      // the write handler is installed
    TTCN_Buffer* buffer = nullptr;  // received bytes
    void* user_data = nullptr;      // TLS state for a TLS connection, else empty
    std::string remote_host;        // numeric address of the peer
    int remote_port = 0;
    std::string connect_host;       // host name given to open_client_connection
    std::string pending;            // bytes a non-blocking socket has not taken yet
    sockaddr_storage remote_addr{};
    socklen_t remote_addr_len = 0;
    std::string setup_error;        // set by add_user_data when the connection cannot be used
    bool setup_error_fatal = false; // ... because of the configuration, not the peer
  };

  Abstract_Socket();
  Abstract_Socket(const char* test_port_type, const char* test_port_name);
  Abstract_Socket(const Abstract_Socket&) = delete;
  Abstract_Socket& operator=(const Abstract_Socket&) = delete;

  // Closes what is open and frees the buffers; calls nothing of the derived port.
  virtual ~Abstract_Socket();

  // Parameter handling: true when `name` is one of the names the *_name() operations return.
  bool parameter_set(const char* name, const char* value);

  // Buffer user control: received bytes stay in the connection's buffer for the port to consume.
  void set_buffer_user_control(bool on) { buffer_user_control = on; }
  // Half-close handling: a peer's half-close goes to peer_half_closed instead of ending the connection.
  void set_handle_half_close(bool on) { handle_half_close = on; }
  // The TLS role of the connection whose add_user_data follows, and the mode of map.
  void set_server_mode(bool on) { server_mode = on; }
  bool get_server_mode() const { return server_mode; }
  bool get_socket_debugging() const { return socket_debugging; }
  const char* get_test_port_type() const { return test_port_type.empty() ? nullptr : test_port_type.c_str(); }
  const char* get_test_port_name() const { return test_port_name.empty() ? nullptr : test_port_name.c_str(); }

  // Map and unmap of the port. Without use-connection-ASPs, map opens the listening socket
  // (server mode) or the client connection from the parameters; unmap closes everything.
  void map_user();
  void unmap_user();

  // Entry points of the port's event handlers.
  void Handle_Socket_Event(int fd, bool is_readable, bool is_writable, bool is_error);
  void Handle_Timeout_Event(double time_since_last_call);

  // Opens a TCP connection (local_host/local_port may be null or empty); calls add_user_data
  // before it returns and reports through client_connection_opened. Returns the client id, or
  // -1 when the connection could not be opened.
  int open_client_connection(const char* remote_host, const char* remote_port, const char* local_host,
                             const char* local_port);
  // Opens the listening socket (null or empty host: every local address; port "0": an
  // ephemeral one) and reports the port listened on through listen_port_opened. Returns it, or -1.
  int open_listen_port(const char* local_host, const char* local_port);
  void close_listen_port();

  // Sends on the connection (client id -1: the only open connection); a message that cannot be
  // sent goes to report_unsent before this returns.
  void send_outgoing(const unsigned char* message, int length, int client_id = -1);
  // Shuts down our sending direction (client id -1 as for send_outgoing); what a non-blocking
  // socket still holds goes first.
  void send_shutdown(int client_id = -1);

  // The connection's receive buffer; for an id that is not open an empty buffer that belongs to
  // no connection, so that a decoding loop finds nothing.
  TTCN_Buffer* get_buffer(int client_id);
  // The connection's user data; null for a plain connection or an id that is not open.
  void* get_user_data(int client_id) const;
  // The connection's record; null with no_error for an id that is not open, else an error.
  Socket_Peer* get_peer(int client_id, bool no_error = false);
  const Socket_Peer* get_peer(int client_id, bool no_error = false) const;
  // Ids of the open connections, in increasing order.
  std::vector<int> get_client_ids() const;

  // Logging with the port's prefix: debug lines only with socket debugging on; log_error ends
  // the operation in progress with the runtime's dynamic error.
  void log_debug(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  void log_warning(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  [[noreturn]] void log_error(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  void log_hex(const char* prompt, const unsigned char* data, size_t length) const;

 protected:
  // Reports to the derived port.
  virtual void listen_port_opened(int port_number);
  virtual void client_connection_opened(int client_id);
  virtual void message_incoming(const unsigned char* message_buffer, int length, int client_id = -1) = 0;

  // Event-handler glue: the port hands these to the runtime's handler registry.
  virtual void Add_Fd_Read_Handler(int fd) = 0;
  virtual void Add_Fd_Write_Handler(int fd) = 0;
  virtual void Remove_Fd_Read_Handler(int fd) = 0;
  virtual void Remove_Fd_Write_Handler(int fd) = 0;
  virtual void Remove_Fd_All_Handlers(int fd) = 0;
  virtual void Handler_Uninstall() = 0;
  virtual void Timer_Set_Handler(double call_interval, bool is_timeout = true, bool call_anyway = true,
                                 bool is_periodic = true) = 0;

  // Message framing of derived ports; none here (the default returns null and is not used).
  virtual const PacketHeaderDescr* Get_Header_Descriptor() const;

  // One read from the connection into its buffer: the number of bytes appended, 0 when the
  // peer has closed its sending direction, -1 on an error (errno or the TLS error text kept),
  // -2 when there is nothing to deliver now.
  virtual int receive_message_on_fd(int client_id);
  // Sends the whole message, waiting while the socket is full: the length, or -1 on an error.
  virtual int send_message_on_fd(int client_id, const unsigned char* message_buffer, int message_length);
  // Sends what the socket takes now: the number of bytes taken (0 when full), or -1 on an error.
  virtual int send_message_on_nonblocking_fd(int client_id, const unsigned char* message_buffer,
                                             int message_length);

  // An accepted peer (for TLS once its handshake is done): the address form converts and calls
  // the host and port form.
  virtual void peer_connected(int client_id, const sockaddr_storage& remote_addr);
  virtual void peer_connected(int client_id, const char* host, const int port);
  // The connection is gone (peer closed, error, reset): the layer calls remove_client first, so
  // that the port decodes what is left, then this, when the id is no longer open.
  virtual void peer_disconnected(int client_id);
  // With half-close handling, once per connection: the peer shut its sending direction while
  // ours was open. Reading stops; an error, the end of both directions or remove_client ends it.
  virtual void peer_half_closed(int client_id);
  // A connection failed while receiving (msg null) and is about to be removed: a warning.
  virtual void report_error(int client_id, int msg_length, int sent_length, const unsigned char* msg,
                            const char* error_text);
  // A message (or its rest) could not be sent: a warning.
  virtual void report_unsent(int client_id, int msg_length, int sent_length, const unsigned char* msg,
                             const char* error_text);

  // Names of the layer's parameters; a derived port renames them, an empty name disables one.
  virtual const char* local_port_name();
  virtual const char* remote_address_name();
  virtual const char* local_address_name();
  virtual const char* remote_port_name();
  virtual const char* ai_family_name();
  virtual const char* use_connection_ASPs_name();
  virtual const char* halt_on_connection_reset_name();
  virtual const char* client_TCP_reconnect_name();
  virtual const char* TCP_reconnect_attempts_name();
  virtual const char* TCP_reconnect_delay_name();
  virtual const char* server_mode_name();
  virtual const char* socket_debugging_name();
  virtual const char* nagling_name();
  virtual const char* use_non_blocking_socket_name();
  virtual const char* server_backlog_name();

  // Per-connection set-up and tear-down (plain: nothing to attach).
  virtual void add_user_data(int client_id);
  virtual void remove_user_data(int client_id);
  // Closes the connection (remove_user_data first) and forgets it; warns for an id not open.
  virtual void remove_client(int client_id);
  // remove_client for every open connection (one still in its TLS handshake, never reported, just closes).
  virtual void remove_all_clients();
  // Checked at map without use-connection-ASPs; a derived port adds its own mandatory parameters.
  virtual bool user_all_mandatory_configparameters_present();

  // For the TLS layer.
  bool parse_bool(const char* name, const char* value) const;
  int resolve_default_client(int client_id, const char* operation) const;
  int prepare_shutdown(int client_id);
  void finish_shutdown(int client_id);
  void handshake_finished(int client_id);
  void drop_unannounced(int client_id, const char* why);
  // Bound of every blocking wait (connect, TLS handshake as a client, a stalled blocking send).
  static constexpr double io_timeout = 10.0;

  // Set by the receive and send operations: the error text of a -1 (empty: errno tells) and
  // the number of bytes a send took before it failed.
  std::string io_error;
  int io_sent = 0;

 private:
  long parse_long(const char* name, const char* value, long min, long max) const;
  int find_client_by_fd(int fd) const;
  int connect_once(const char* remote_host, const char* remote_port, const char* local_host,
                   const char* local_port, std::string& error);
  int new_connection(int fd, bool server_side);
  void accept_peers();
  void handle_readable(int client_id, bool is_error);
  void handle_writable(int client_id);
  void peer_went_away(int client_id, const char* why, bool reset);
  void flush_pending(int client_id);
  void update_write_handler(Socket_Peer& peer);
  void watch_reads(Socket_Peer& peer, bool on);
  void unwatch(Socket_Peer& peer);
  void close_all_silently();
  void apply_socket_options(int fd) const;

  std::string test_port_type;
  std::string test_port_name;

  // Parameters.
  int ai_family;
  bool use_connection_ASPs = false;
  bool halt_on_connection_reset = false;
  bool client_TCP_reconnect = false;
  int TCP_reconnect_attempts = 5;
  double TCP_reconnect_delay = 1.0;
  bool server_mode = false;
  bool socket_debugging = false;
  bool nagling = false;
  bool use_non_blocking_socket = false;
  int server_backlog = 1024;
  std::string local_host;
  std::string local_port;
  std::string remote_host;
  std::string remote_port;

  // Switches of the port.
  bool buffer_user_control = false;
  bool handle_half_close = false;

  int listen_fd = -1;
  int listen_port = -1;
  int next_client_id = 0;
  std::map<int, Socket_Peer> peers;
  std::unique_ptr<TTCN_Buffer> no_connection_buffer;
};

#endif
