// The socket-backed HTTP test port: TCP and TLS connections named by client ids, HTTP/1.x on the
// wire through the codec, connection notifications to the component.
#ifndef HTTPMSG_PT_HH
#define HTTPMSG_PT_HH

#include <TTCN3.hh>

#include "HTTPmsg_PortType.hh"
#include "SSL_Socket.hh"

namespace HTTPmsg_PortType {

class HTTPmsg_PT : public SSL_Socket, public HTTPmsg_PT_BASE {
 public:
  explicit HTTPmsg_PT(const char* par_port_name);
  ~HTTPmsg_PT() override;

  void set_parameter(const char* parameter_name, const char* parameter_value) override;

  const char* use_notification_ASPs_name() const { return "use_notification_ASPs"; }

 protected:
  void user_map(const char* system_port) override;
  void user_unmap(const char* system_port) override;
  void user_start() override;
  void user_stop() override;

  void outgoing_send(const Close& send_par) override;
  void outgoing_send(const Connect& send_par) override;
  void outgoing_send(const Listen& send_par) override;
  void outgoing_send(const Half_close& send_par) override;
  void outgoing_send(const Shutdown& send_par) override;
  void outgoing_send(const HTTPMessage& send_par) override;

  // Socket layer callbacks.
  void listen_port_opened(int port_number) override;
  void client_connection_opened(int client_id) override;
  void message_incoming(const unsigned char* message_buffer, int length, int client_id) override;

  // Event-handler glue: the socket layer's requests go to the runtime's handler registry.
  void Add_Fd_Read_Handler(int fd) override;
  void Add_Fd_Write_Handler(int fd) override;
  void Remove_Fd_Read_Handler(int fd) override;
  void Remove_Fd_Write_Handler(int fd) override;
  void Remove_Fd_All_Handlers(int fd) override;
  void Handler_Uninstall() override;
  void Timer_Set_Handler(double call_interval, bool is_timeout, bool call_anyway, bool is_periodic) override;

  int receive_message_on_fd(int client_id) override;
  int send_message_on_fd(int client_id, const unsigned char* message_buffer, int message_length) override;
  int send_message_on_nonblocking_fd(int client_id, const unsigned char* message_buffer,
                                     int message_length) override;

  using SSL_Socket::peer_connected;
  void peer_connected(int client_id, const char* host, const int port) override;
  void peer_disconnected(int client_id) override;
  void peer_half_closed(int client_id) override;
  void report_unsent(int client_id, int msg_length, int sent_length, const unsigned char* msg,
                     const char* error_text) override;

  // Settings the port decides itself get no parameter name.
  const char* local_port_name() override;
  const char* remote_address_name() override;
  const char* local_address_name() override;
  const char* remote_port_name() override;
  const char* halt_on_connection_reset_name() override;
  const char* server_mode_name() override;
  const char* socket_debugging_name() override;
  const char* nagling_name() override;
  const char* server_backlog_name() override;

  void add_user_data(int client_id) override;
  void remove_user_data(int client_id) override;
  void remove_client(int client_id) override;

  const char* ssl_use_ssl_name() override;
  const char* ssl_use_session_resumption_name() override;
  const char* ssl_private_key_file_name() override;
  const char* ssl_trustedCAlist_file_name() override;
  const char* ssl_certificate_file_name() override;
  const char* ssl_password_name() override;
  const char* ssl_verifycertificate_name() override;

  // One attempt to take a message off the connection's buffer and queue it.
  bool HTTP_decode(TTCN_Buffer* buffer, int client_id, bool connection_closed);

 private:
  void Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) override;
  void Handle_Timeout(double time_since_last_call) override;

  // Decodes while unread bytes are left and the codec takes a message; `trace` precedes each attempt.
  void decode_buffer(int client_id, bool connection_closed, const char* trace);

  bool client_use_ssl;
  bool adding_client_connection;
  bool server_use_ssl;
  bool use_notification_ASPs;
  bool report_failed_message;
  const HTTPMessage* message_in_flight;
};

// Stamps a decoded message with its connection: requests and responses get the client id, an
// erroneous message gets client_id omitted; an unbound message stays as it is.
void f_setClientId(HTTPMessage& msg, int client_id);

}  // namespace HTTPmsg_PortType

#endif
