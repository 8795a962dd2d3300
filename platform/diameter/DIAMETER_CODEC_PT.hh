// DIAMETER_Emulation: the transport of the peer. The test port behind the test system's port
// "DIAMETER_CODEC_PT": one TCP connection to the HSS, opened when the emulation sends the
// connection parameters, framed by the message length, each message decoded; what happens to
// the connection comes to the emulation as events. When the port is unmapped (the test case
// ends) it disconnects by itself: DPR/DPA after a capability exchange, then a close that leaves
// no TIME_WAIT behind on our side.
#ifndef DIAMETER_CODEC_PT_HH
#define DIAMETER_CODEC_PT_HH

#include <functional>
#include <string>

#include <TTCN3.hh>

#include "DIAMETER_Types.hh"
#include "typekit/Enum.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Record.hh"

namespace DIAMETER_Emulation {

// Where to connect and who we are. The "sctp" ports are the TCP ports (no SCTP here); an empty
// local_ip or a local port of 0 leaves the choice to the system.
#define DIAMETER_conn_parameters_FIELDS(F)                                                                   \
  F(0, remote_ip) F(1, remote_sctp_port) F(2, local_ip) F(3, local_sctp_port) F(4, origin_host) F(5, origin_realm) \
  F(6, auth_app_id) F(7, vendor_app_id)
TYPEKIT_RECORD(DIAMETER_conn_parameters, "@DIAMETER_Emulation.DIAMETER_conn_parameters",
               DIAMETER_conn_parameters_FIELDS, CHARSTRING, INTEGER, CHARSTRING, INTEGER, CHARSTRING, CHARSTRING,
               typekit::Optional<INTEGER>, typekit::Optional<INTEGER>)

// What happened to the connection.
#define DIAMETER_Conn_Event_Kind_ITEMS(F) F(CONNECTED) F(REFUSED) F(CONNECT_FAILED) F(CLOSED) F(LOST) F(UNDECODABLE)
TYPEKIT_ENUM(DIAMETER_Conn_Event_Kind, "@DIAMETER_Emulation.DIAMETER_Conn_Event_Kind", DIAMETER_Conn_Event_Kind_ITEMS)

// An event and its text: the local address for CONNECTED, for the others what went wrong
// (empty for CLOSED by the peer at a message boundary).
#define DIAMETER_Conn_Event_FIELDS(F) F(0, kind) F(1, text)
TYPEKIT_RECORD(DIAMETER_Conn_Event, "@DIAMETER_Emulation.DIAMETER_Conn_Event", DIAMETER_Conn_Event_FIELDS,
               DIAMETER_Conn_Event_Kind, CHARSTRING)

using DIAMETER_CODEC_PT_CORE =
    typekit::MessagePort<typekit::In<DIAMETER_Types::PDU_DIAMETER, DIAMETER_Conn_Event>,
                         typekit::Out<DIAMETER_Types::PDU_DIAMETER, DIAMETER_conn_parameters>>;

class DIAMETER_CODEC_PT : public DIAMETER_CODEC_PT_CORE {
 public:
  explicit DIAMETER_CODEC_PT(const char* par_port_name);
  ~DIAMETER_CODEC_PT() override;

  void set_parameter(const char* parameter_name, const char* parameter_value) override;

 protected:
  void user_map(const char* system_port) override;
  void user_unmap(const char* system_port) override;

  // Connects (once per mapping) from the local address to the remote one.
  void outgoing_send(const DIAMETER_conn_parameters& send_par) override;
  // Sends the message's octets; without a connection it is dropped with a warning.
  void outgoing_send(const DIAMETER_Types::PDU_DIAMETER& send_par) override;

 private:
  enum class State { IDLE, CONNECTING, OPEN, GONE };

  void Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) override;

  // Transport and framing.
  void connect_finished();
  void read_available();
  void flush();
  void report(DIAMETER_Conn_Event_Kind::enum_type kind, const std::string& text);
  // Decodes every whole message in the input; false when the stream cannot be framed any more.
  bool take_messages(const std::function<void(const DIAMETER_Types::PDU_DIAMETER&)>& each);
  void close_connection();

  // Watchdog and disconnect of the port itself, once the emulation is gone.
  void disconnect();
  bool write_within(const std::string& octets, double deadline);
  bool read_within(double deadline);
  void answer_watchdog(const DIAMETER_Types::PDU_DIAMETER& dwr, double deadline);

  int fd;
  State state;
  std::string input, output;  // octets received not yet framed; octets not yet taken by the socket
  bool write_wanted;
  DIAMETER_conn_parameters pars;
  bool capabilities_exchanged;  // a CEA with Result-Code 2001 came in
  bool disconnect_answered;     // we sent a DPA: the peer closes
  bool peer_closed;
  bool disconnecting;  // the emulation is gone: events go to the log only
  unsigned int next_id;
};

}  // namespace DIAMETER_Emulation

#endif
