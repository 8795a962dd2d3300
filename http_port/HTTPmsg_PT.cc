// The socket-backed HTTP test port: parameters, outgoing messages, the socket layer's callbacks,
// the TLS choice per connection and stream decoding per connection.
#include "HTTPmsg_PT.hh"

#include <strings.h>

#include <climits>

#include "HTTPmsg_PT_codec.hh"

namespace HTTPmsg_PortType {

namespace {

// Shared by two branches of set_parameter; the one %s takes the parameter's name, not its value.
const char* const unsupported_parameter = "HTTPmsg__PT::set_parameter(): Unsupported Test Port parameter: %s";

// A client id from the component; values beyond int name no connection that can be open.
int to_client_id(const INTEGER& id) {
  // An INTEGER may hold a number too big for int, and converting such a value directly would be a
  // dynamic error, so native values are split off first.
  if (id.is_native()) return (int)id;
  // The sign picks the end of the range: 3000000000 becomes INT_MAX and -3000000000 becomes
  // INT_MIN, which outgoing_send(HTTPMessage) then turns into -1 like other negative ids.
  return id < 0 ? INT_MIN : INT_MAX;
}

// Sets a flag for the duration of a scope, also when it ends by a dynamic error.
class Scoped_flag {
 public:
  Scoped_flag(bool& flag, bool value) : flag_(flag) { flag_ = value; }
  // Resets to false and not to the earlier value, so two scopes on the same flag must not nest:
  // the inner one would clear it for the rest of the outer one.
  ~Scoped_flag() { flag_ = false; }

 private:
  // A reference to the caller's flag, which therefore has to outlive this object.
  bool& flag_;
};

}  // namespace

HTTPmsg_PT::HTTPmsg_PT(const char* par_port_name) : SSL_Socket(), HTTPmsg_PT_BASE(par_port_name) {
  // Set directly on the socket layer, because set_parameter refuses this name with a warning.
  SSL_Socket::parameter_set(use_connection_ASPs_name(), "yes");
  // A default: set_parameter hands server_backlog to the same call, so a configured value replaces
  // it.
  SSL_Socket::parameter_set(server_backlog_name(), "1024");
  use_notification_ASPs = false;
  // Received bytes are consumed by the port's own decoding, since the start of an incomplete
  // message has to stay in the buffer until the rest arrives.
  set_buffer_user_control(true);
  set_handle_half_close(true);
  adding_client_connection = false;
  client_use_ssl = false;
  server_use_ssl = false;
  // TLS is switched on for the port as a whole, and add_user_data then chooses TLS or plain for
  // each connection from the two flags above.
  set_ssl_use_ssl(true);
  report_failed_message = false;
  // Null means that no message is being sent, which report_unsent tests before it reads through
  // the pointer.
  message_in_flight = nullptr;
}

// The bases close the connections and free the TLS state without calling back into the port.
HTTPmsg_PT::~HTTPmsg_PT() {}

// ---- parameters

void HTTPmsg_PT::set_parameter(const char* parameter_name, const char* parameter_value) {
  // The key's password never goes to the log.
  const char* shown = strcasecmp(parameter_name, ssl_password_name()) == 0 ? "****" : parameter_value;
  log_debug("entering HTTPmsg__PT::set_parameter(%s, %s)", parameter_name, shown);
  // Accepts yes and no in either case, so "YES" gives true while "1" ends in log_error. The lambda
  // has no value to return after that call, so it relies on log_error not coming back.
  auto yes_no = [&](const char* name) {
    if (strcasecmp(parameter_value, "yes") == 0) return true;
    if (strcasecmp(parameter_value, "no") == 0) return false;
    log_error("Parameter value '%s' not recognized for parameter '%s'", parameter_value, name);
  };
  // The port's own parameters are matched first and whatever remains is offered to the socket
  // layer, whose false result means that it does not know the name either.
  if (strcasecmp(parameter_name, use_notification_ASPs_name()) == 0) {
    use_notification_ASPs = yes_no(use_notification_ASPs_name());
  } else if (strcasecmp(parameter_name, "report_failed_message") == 0) {
    report_failed_message = yes_no("report_failed_message");
  } else if (strcasecmp(parameter_name, use_connection_ASPs_name()) == 0) {
    log_warning(unsupported_parameter, parameter_name);  // always on
  } else if (!SSL_Socket::parameter_set(parameter_name, parameter_value)) {
    // An unknown name costs a warning and the setting is skipped; the test goes on.
    log_warning(unsupported_parameter, parameter_name);
  }
  log_debug("leaving HTTPmsg__PT::set_parameter(%s, %s)", parameter_name, shown);
}

// ---- map, unmap, start, stop, events

void HTTPmsg_PT::user_map(const char* system_port) {
  log_debug("entering HTTPmsg__PT::user_map(%s)", system_port);
  // Warns when the logger accepts debug events but the port's own debugging is off, a combination
  // in which the expected port messages would be missing from the log.
  if (TTCN_Logger::log_this_event(TTCN_DEBUG) && !get_socket_debugging())
    log_warning("%s: to switch on HTTP test port debugging, set the '*.%s.http_debugging := \"yes\" in the port's "
                "parameters.",
                get_name(), get_name());
  SSL_Socket::map_user();
  log_debug("leaving HTTPmsg__PT::user_map()");
}

void HTTPmsg_PT::user_unmap(const char* system_port) {
  log_debug("entering HTTPmsg__PT::user_unmap(%s)", system_port);
  unmap_user();
  log_debug("leaving HTTPmsg__PT::user_unmap()");
}

// Starting the port needs no work here, because the socket layer is set up in user_map and taken
// down in user_unmap.
void HTTPmsg_PT::user_start() {}

// Open connections and the bytes in their buffers are left as they are when the port stops.
void HTTPmsg_PT::user_stop() {}

// The socket layer works out what the event means and reports back through the callbacks further
// down, such as message_incoming for new data or peer_connected for a new client.
void HTTPmsg_PT::Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) {
  log_debug("-------------- entering HTTPmsg__PT::Handle_Fd_Event() - event received on a connection");
  Handle_Socket_Event(fd, is_readable, is_writable, is_error);
  log_debug("leaving HTTPmsg__PT::Handle_Fd_Event()");
}

void HTTPmsg_PT::Handle_Timeout(double time_since_last_call) {
  log_debug("entering HTTPmsg__PT::Handle_Timeout()");
  Handle_Timeout_Event(time_since_last_call);
  log_debug("leaving HTTPmsg__PT::Handle_Timeout()");
}

// The socket layer asks for events through this group of hooks and the port passes the requests to
// the test runtime, which answers through Handle_Fd_Event and Handle_Timeout.
void HTTPmsg_PT::Add_Fd_Read_Handler(int fd) { Handler_Add_Fd_Read(fd); }
void HTTPmsg_PT::Add_Fd_Write_Handler(int fd) { Handler_Add_Fd_Write(fd); }
void HTTPmsg_PT::Remove_Fd_Read_Handler(int fd) { Handler_Remove_Fd_Read(fd); }
void HTTPmsg_PT::Remove_Fd_Write_Handler(int fd) { Handler_Remove_Fd_Write(fd); }
void HTTPmsg_PT::Remove_Fd_All_Handlers(int fd) { Handler_Remove_Fd(fd, EVENT_ALL); }
void HTTPmsg_PT::Handler_Uninstall() { Uninstall_Handler(); }
void HTTPmsg_PT::Timer_Set_Handler(double call_interval, bool is_timeout, bool call_anyway, bool is_periodic) {
  Handler_Set_Timer(call_interval, is_timeout, call_anyway, is_periodic);
}

// ---- outgoing messages

void HTTPmsg_PT::outgoing_send(const Close& send_par) {
  log_debug("entering HTTPmsg__PT::outgoing_send(Close)");
  // With an id the port's own remove_client runs, which first decodes what is still buffered, so a
  // Close may still deliver messages to the component. Without an id all connections are closed.
  if (send_par.client_id().ispresent())
    remove_client(to_client_id(send_par.client_id()()));
  else
    remove_all_clients();
  log_debug("leaving HTTPmsg__PT::outgoing_send(Close)");
}

void HTTPmsg_PT::outgoing_send(const Connect& send_par) {
  log_debug("entering HTTPmsg__PT::outgoing_send(Connect)");
  int client_id;
  {
    // add_user_data reads both flags while the connection is being opened. They must be false
    // again afterwards, even after a dynamic error, or a connection accepted later would be set up
    // as an outgoing one.
    Scoped_flag use_ssl(client_use_ssl, (bool)send_par.use_ssl());
    Scoped_flag adding(adding_client_connection, true);
    const char* host = send_par.hostname();
    // The socket layer takes the port number as text, so 8080 is passed as "8080".
    const CHARSTRING port = int2str(send_par.portnumber());
    client_id = open_client_connection(host, port, NULL, NULL);
  }
  log_debug("leaving HTTPmsg__PT::outgoing_send(Connect),client_id: %d", client_id);
}

void HTTPmsg_PT::outgoing_send(const Listen& send_par) {
  log_debug("entering HTTPmsg__PT::outgoing_send(Listen)");
  // Unlike client_use_ssl this stays set after the call, because clients are accepted later and
  // add_user_data needs it then. A further Listen changes the choice for the connections accepted
  // after it, not for those already open.
  server_use_ssl = (bool)send_par.use_ssl();
  if (send_par.local_hostname().ispresent()) {
    const char* host = send_par.local_hostname()();
    open_listen_port(host, int2str(send_par.portnumber()));
  } else {
    log_debug("using IN_ADDR_ANY as local host name");
    // A NULL host lets the socket layer listen on all local addresses.
    open_listen_port(NULL, int2str(send_par.portnumber()));
  }
  log_debug("leaving HTTPmsg__PT::outgoing_send(Listen)");
}

void HTTPmsg_PT::outgoing_send(const Half_close& send_par) {
  log_debug("entering HTTPmsg__PT::outgoing_send(Half_close)");
  // Without an id, -1 is passed, the same value that outgoing_send(HTTPMessage) uses for no
  // particular client.
  send_shutdown(send_par.client_id().ispresent() ? to_client_id(send_par.client_id()()) : -1);
  log_debug("leaving HTTPmsg__PT::outgoing_send(Half_close)");
}

void HTTPmsg_PT::outgoing_send(const Shutdown&) {
  log_debug("entering HTTPmsg__PT::outgoing_send(Shutdown)");
  // This concerns the listening port; established connections are ended with Close.
  close_listen_port();
  log_debug("leaving HTTPmsg__PT::outgoing_send(Shutdown)");
}

void HTTPmsg_PT::outgoing_send(const HTTPMessage& send_par) {
  log_debug("entering HTTPmsg__PT::outgoing_send(HTTPMessage)");
  // The message is in flight only while it is being sent (report_unsent looks at it).
  struct In_flight {
    // A reference to the member pointer itself, so the destructor clears the member on a normal
    // return and also when encoding or sending ends by a dynamic error. Otherwise it would keep
    // pointing at a message that is gone.
    const HTTPMessage*& ref;
    ~In_flight() { ref = nullptr; }
  } in_flight{message_in_flight};
  TTCN_Buffer buffer;
  int target = -1;
  message_in_flight = &send_par;
  // Points at the optional id inside the selected alternative. Each case sets it and the default
  // ends in a dynamic error, so it is not null once the switch is passed.
  const OPTIONAL<INTEGER>* client_id = nullptr;
  switch (send_par.get_selection()) {
    case HTTPMessage::ALT_response:
      client_id = &send_par.response().client_id();
      break;
    case HTTPMessage::ALT_request:
      client_id = &send_par.request().client_id();
      break;
    case HTTPMessage::ALT_response_binary:
      client_id = &send_par.response_binary().client_id();
      break;
    case HTTPMessage::ALT_request_binary:
      client_id = &send_par.request_binary().client_id();
      break;
    case HTTPMessage::ALT_erronous_msg:
      client_id = &send_par.erronous_msg().client_id();
      break;
    default:
      TTCN_error("Unknown HTTP_Message type to encode and send!");
  }
  if (client_id->ispresent()) target = to_client_id((*client_id)());
  // The whole message is encoded before the first byte is sent, so an encoding error leaves
  // nothing half sent.
  f_HTTP_encodeCommon(send_par, buffer);
  // Negative ids collapse to -1: an id of -5 is sent as -1, and so is an omitted one. An id too
  // large for int arrives as INT_MAX and is kept, so it is not mistaken for an omitted id.
  send_outgoing(buffer.get_data(), (int)buffer.get_len(), target >= 0 ? target : -1);
  log_debug("leaving HTTPmsg__PT::outgoing_send(HTTPMessage)");
}

// ---- reports of the socket layer

void HTTPmsg_PT::client_connection_opened(int client_id) {
  log_debug("entering HTTPmsg__PT::client_connection_opened(%d)", client_id);
  // A negative client_id means that the connection failed. With notifications on, the component
  // receives that number in Connect_result and has to check it; with them off, the failure becomes
  // an error here and a success is silent.
  if (use_notification_ASPs) {
    Connect_result result;
    result.client_id() = client_id;
    incoming_message(result);
  } else if (client_id < 0) {
    log_error("Cannot connect to server");
  }
  log_debug("leaving HTTPmsg__PT::client_connection_opened()");
}

void HTTPmsg_PT::listen_port_opened(int port_number) {
  log_debug("entering HTTPmsg__PT::listen_port_opened(%d)", port_number);
  // Follows the same scheme as client_connection_opened, with a negative port number as the sign
  // of failure.
  if (use_notification_ASPs) {
    Listen_result result;
    result.portnumber() = port_number;
    incoming_message(result);
  } else if (port_number < 0) {
    log_error("Cannot listen at port");
  }
  log_debug("leaving HTTPmsg__PT::listen_port_opened()");
}

void HTTPmsg_PT::peer_connected(int client_id, const char* host, const int port) {
  log_debug("entering HTTPmsg__PT::peer_connected(%d)", client_id);
  // With notifications on, the component learns the peer's address and the client_id that it needs
  // to address this client; otherwise the socket layer's default handling applies.
  if (use_notification_ASPs) {
    Client_connected connected;
    connected.hostname() = host;
    connected.portnumber() = port;
    connected.client_id() = client_id;
    incoming_message(connected);
  } else {
    SSL_Socket::peer_connected(client_id, host, port);
  }
  log_debug("leaving HTTPmsg__PT::peer_connected()");
}

void HTTPmsg_PT::peer_disconnected(int client_id) {
  log_debug("entering HTTPmsg__PT::peer_disconnected(client_id: %d)", client_id);
  if (use_notification_ASPs) {
    // The component gets the same Close type that it sends itself to end a connection, here with
    // the id of the peer that left.
    Close close;
    close.client_id() = client_id;
    incoming_message(close);
  } else {
    SSL_Socket::peer_disconnected(client_id);
  }
  log_debug("leaving HTTPmsg__PT::peer_disconnected(client_id: %d)", client_id);
}

// What is left decodes as on a closed connection; the Half_close comes after it, always.
void HTTPmsg_PT::peer_half_closed(int client_id) {
  log_debug("entering HTTPmsg__PT::peer_half_closed(client_id: %d)", client_id);
  // Earlier attempts may have moved the read position, so decoding restarts at the first byte
  // still held in the buffer.
  get_buffer(client_id)->rewind();
  decode_buffer(client_id, true, nullptr);
  // Unlike the Close in peer_disconnected, this report does not depend on use_notification_ASPs.
  Half_close half_close;
  half_close.client_id() = client_id;
  incoming_message(half_close);
  log_debug("leaving HTTPmsg__PT::peer_half_closed(client_id: %d)", client_id);
}

// The data and length arguments are ignored, because decoding works on the connection's buffer,
// where bytes left from earlier reads stand in front of the new ones.
void HTTPmsg_PT::message_incoming(const unsigned char*, int, int client_id) {
  log_debug("entering HTTPmsg__PT::message_incoming()");
  decode_buffer(client_id, false, "HTTPmsg__PT::message_incoming(): decoding next message, len: %d");
  log_debug("leaving HTTPmsg__PT::message_incoming()");
}

// Only a failure while the port sends a message becomes a Send_failed.
void HTTPmsg_PT::report_unsent(int client_id, int, int, const unsigned char*, const char*) {
  // The pointer is null when the failure comes outside outgoing_send(HTTPMessage); there is then
  // no message to report.
  if (!report_failed_message || message_in_flight == nullptr) return;
  Send_failed failed;
  // A full copy, since the pointer is valid only until the send returns while the component may
  // read the report later.
  failed.msg() = *message_in_flight;
  // The peer may already be gone, so the result can be null; already_half_closed is then false.
  const Socket_Peer* peer = get_peer(client_id, true);
  failed.already_half_closed() = peer != nullptr && peer->tcp_state == TCP_STATE_HALF_CLOSED;
  incoming_message(failed);
}

// ---- per connection: TLS or plain

void HTTPmsg_PT::add_user_data(int client_id) {
  // An outgoing connection follows the Connect being carried out, an accepted one the latest
  // Listen. After a Listen with TLS, for example, a plain Connect still opens a plain connection.
  const bool use_ssl = adding_client_connection ? client_use_ssl : server_use_ssl;
  log_debug("entering HTTPmsg__PT::add_user_data(client_id: %d, use_ssl: %s)", client_id, use_ssl ? "yes" : "no");
  // Has to come before the TLS setup below, as the mode decides which side of the handshake this
  // connection takes: client for an outgoing one, server for an accepted one.
  set_server_mode(!adding_client_connection);
  // The methods below treat non-null user data as the mark of a TLS connection, so the plain
  // branch has to leave it null.
  if (use_ssl) {
    log_debug("leaving HTTPmsg__PT::add_user_data() with returning SSL_Socket::add_user_data()");
    SSL_Socket::add_user_data(client_id);
  } else {
    log_debug("leaving HTTPmsg__PT::add_user_data() with returning Abstract_Socket::add_user_data()");
    Abstract_Socket::add_user_data(client_id);
  }
}

void HTTPmsg_PT::remove_user_data(int client_id) {
  log_debug("entering HTTPmsg__PT::remove_user_data(client_id: %d", client_id);
  // The connection's own user data decides and not the two TLS flags, which may have changed since
  // this connection was opened.
  if (get_user_data(client_id) != nullptr) {
    log_debug("leaving HTTPmsg__PT::remove_user_data() with returning SSL_Socket::remove_user_data()");
    SSL_Socket::remove_user_data(client_id);
  } else {
    log_debug("leaving HTTPmsg__PT::remove_user_data() with returning Abstract_Socket::remove_user_data()");
    Abstract_Socket::remove_user_data(client_id);
  }
}

int HTTPmsg_PT::receive_message_on_fd(int client_id) {
  log_debug("entering HTTPmsg__PT::receive_message_on_fd(client_id: %d)", client_id);
  if (get_user_data(client_id) != nullptr) {
    log_debug("leaving HTTPmsg__PT::receive_message_on_fd() with returning SSL_Socket::receive_message_on_fd()");
    // The class name in front of the call selects the base version directly; without it the call
    // would come back to this override and recurse.
    return SSL_Socket::receive_message_on_fd(client_id);
  }
  log_debug("leaving HTTPmsg__PT::receive_message_on_fd() with returning Abstract_Socket::receive_message_on_fd()");
  return Abstract_Socket::receive_message_on_fd(client_id);
}

int HTTPmsg_PT::send_message_on_fd(int client_id, const unsigned char* message_buffer, int message_length) {
  log_debug("entering HTTPmsg__PT::send_message_on_fd(client_id: %d)", client_id);
  // The same choice as for receiving, so both directions of a connection go through the same
  // layer; the result is handed back unchanged.
  if (get_user_data(client_id) != nullptr) {
    log_debug("leaving HTTPmsg__PT::send_message_on_fd() with returning SSL_Socket::send_message_on_fd()");
    return SSL_Socket::send_message_on_fd(client_id, message_buffer, message_length);
  }
  log_debug("leaving HTTPmsg__PT::send_message_on_fd() with returning Abstract_Socket::send_message_on_fd()");
  return Abstract_Socket::send_message_on_fd(client_id, message_buffer, message_length);
}

int HTTPmsg_PT::send_message_on_nonblocking_fd(int client_id, const unsigned char* message_buffer,
                                               int message_length) {
  log_debug("entering HTTPmsg__PT::(client_id: %d)", client_id);
  // The non-blocking variant needs its own override, or a plain connection would be sent through
  // the TLS layer.
  if (get_user_data(client_id) != nullptr) {
    log_debug(
        "leaving HTTPmsg__PT::send_message_on_nonblocking_fd() with returning "
        "SSL_Socket::send_message_on_nonblocking_fd()");
    return SSL_Socket::send_message_on_nonblocking_fd(client_id, message_buffer, message_length);
  }
  log_debug(
      "leaving HTTPmsg__PT::send_message_on_nonblocking_fd() with returning "
      "Abstract_Socket::send_message_on_nonblocking_fd()");
  return Abstract_Socket::send_message_on_nonblocking_fd(client_id, message_buffer, message_length);
}

// A last decoding as on a closed connection, from the buffer's start so that a body that ends
// with the connection is delivered; then the socket layer closes it.
void HTTPmsg_PT::remove_client(int client_id) {
  log_debug("entering HTTPmsg__PT::remove_client(client_id: %d)", client_id);
  // Must happen before the socket layer removes the client, while the connection's buffer can
  // still be read.
  get_buffer(client_id)->rewind();
  decode_buffer(client_id, true, "HTTPmsg__PT::remove_client(): decoding next message, len: %d");
  // Picks the log line and nothing else; both kinds of connection are removed by the one call
  // below.
  if (get_user_data(client_id) != nullptr)
    log_debug("leaving HTTPmsg__PT::remove_client() with returning SSL_Socket::remove_client()");
  else
    log_debug("leaving HTTPmsg__PT::remove_client() with returning Abstract_Socket::remove_client()");
  SSL_Socket::remove_client(client_id);
}

// ---- decoding

void HTTPmsg_PT::decode_buffer(int client_id, bool connection_closed, const char* trace) {
  TTCN_Buffer* buffer = get_buffer(client_id);
  // One read may bring several messages, so each pass takes one. With two messages of 100 bytes
  // and 40 bytes of a third on an open connection, the passes see 240, 140 and 40 bytes, and the
  // last one stops the loop. It ends because each successful decoding consumes bytes.
  while (buffer->get_read_len() > 0) {
    // The trace text is used as a format and needs exactly one %d for the remaining length; null
    // turns the line off.
    if (trace != nullptr) log_debug(trace, (int)buffer->get_read_len());
    if (!HTTP_decode(buffer, client_id, connection_closed)) break;
  }
}

bool HTTPmsg_PT::HTTP_decode(TTCN_Buffer* buffer, int client_id, bool connection_closed) {
  HTTPMessage msg;
  // On false nothing is delivered and decode_buffer stops. With connection_closed set, the end of
  // the data can also complete a message whose body has no other end mark.
  if (!f_HTTP_decodeCommon(*buffer, msg, connection_closed, get_socket_debugging(), get_test_port_type(),
                           get_test_port_name()))
    return false;
  TTCN_Logger::log_str(TTCN_DEBUG, "HTTPmsg__PT::HTTP_decode, before calling incoming_message");
  // The id has to be in place before the message is handed over, since the component uses it to
  // answer on the same connection.
  f_setClientId(msg, client_id);
  incoming_message(msg);
  TTCN_Logger::log_str(TTCN_DEBUG, "HTTPmsg__PT::HTTP_decode, after calling incoming_message");
  return true;
}

void f_setClientId(HTTPMessage& msg, int client_id) {
  switch (msg.get_selection()) {
    case HTTPMessage::ALT_response:
      msg.response().client_id() = client_id;
      break;
    case HTTPMessage::ALT_request:
      msg.request().client_id() = client_id;
      break;
    case HTTPMessage::ALT_response_binary:
      msg.response_binary().client_id() = client_id;
      break;
    case HTTPMessage::ALT_request_binary:
      msg.request_binary().client_id() = client_id;
      break;
    case HTTPMessage::ALT_erronous_msg:
      // An erroneous message is delivered without an id, so the component cannot tell from it
      // which connection it came on.
      msg.erronous_msg().client_id() = OMIT_VALUE;
      break;
    // Another selection is left untouched, whereas outgoing_send(HTTPMessage) treats it as an
    // error.
    default:
      break;
  }
}

// ---- parameter names

const char* HTTPmsg_PT::local_port_name() { return ""; }
const char* HTTPmsg_PT::remote_address_name() { return ""; }
const char* HTTPmsg_PT::local_address_name() { return ""; }
const char* HTTPmsg_PT::remote_port_name() { return ""; }
const char* HTTPmsg_PT::halt_on_connection_reset_name() { return ""; }
const char* HTTPmsg_PT::server_mode_name() { return ""; }
// The hint logged by user_map spells this name out, so the two have to be changed together.
const char* HTTPmsg_PT::socket_debugging_name() { return "http_debugging"; }
const char* HTTPmsg_PT::nagling_name() { return ""; }
// The constructor sets its default through this name too.
const char* HTTPmsg_PT::server_backlog_name() { return "server_backlog"; }
const char* HTTPmsg_PT::ssl_use_ssl_name() { return ""; }
const char* HTTPmsg_PT::ssl_use_session_resumption_name() { return ""; }
const char* HTTPmsg_PT::ssl_private_key_file_name() { return "KEYFILE"; }
const char* HTTPmsg_PT::ssl_trustedCAlist_file_name() { return "TRUSTEDCALIST_FILE"; }
const char* HTTPmsg_PT::ssl_certificate_file_name() { return "CERTIFICATEFILE"; }
// set_parameter compares against this name to mask the value in the log, so the masking follows a
// change made here.
const char* HTTPmsg_PT::ssl_password_name() { return "PASSWORD"; }
const char* HTTPmsg_PT::ssl_verifycertificate_name() { return "VERIFYCERTIFICATE"; }

}  // namespace HTTPmsg_PortType
