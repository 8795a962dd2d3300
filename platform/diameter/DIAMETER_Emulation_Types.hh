// DIAMETER_Emulation: what crosses the test system's port "DIAMETER_CODEC_PT" besides messages:
// the connection parameters that start our peer, its ready report, and the events that end its
// service, each with the peer's state when it happened.
#ifndef DIAMETER_EMULATION_TYPES_HH
#define DIAMETER_EMULATION_TYPES_HH

#include <string>

#include <TTCN3.hh>

#include "DIAMETER_Types.hh"
#include "typekit/Enum.hh"
#include "typekit/Record.hh"

namespace DIAMETER_Emulation {

using DIAMETER_Types::PDU_DIAMETER;
using DIAMETER_Types::PDU_DIAMETER_template;

// Where to connect and who we are. The "sctp" ports are the TCP ports (no SCTP here); an empty
// local_ip or a local port of 0 leaves the choice to the system.
#define DIAMETER_conn_parameters_FIELDS(F)                                                                   \
  F(0, remote_ip) F(1, remote_sctp_port) F(2, local_ip) F(3, local_sctp_port) F(4, origin_host) F(5, origin_realm) \
  F(6, auth_app_id) F(7, vendor_app_id)
TYPEKIT_RECORD(DIAMETER_conn_parameters, "@DIAMETER_Emulation.DIAMETER_conn_parameters",
               DIAMETER_conn_parameters_FIELDS, CHARSTRING, INTEGER, CHARSTRING, INTEGER, CHARSTRING, CHARSTRING,
               typekit::Optional<INTEGER>, typekit::Optional<INTEGER>)

// "address:port" of the HSS the parameters name.
std::string remote_text(const DIAMETER_conn_parameters& pars);

// The ready report: the CEA received (Result-Code 2001) and the CER sent.
#define DiameterCapabilityExchgInd_FIELDS(F) F(0, rx) F(1, tx)
TYPEKIT_RECORD(DiameterCapabilityExchgInd, "@DIAMETER_Emulation.DiameterCapabilityExchgInd",
               DiameterCapabilityExchgInd_FIELDS, PDU_DIAMETER, PDU_DIAMETER)

// The states of our peer, the initiator's side of RFC 6733 section 5.6.
#define DIAMETER_Peer_State_ITEMS(F) F(CLOSED) F(WAIT_CONN_ACK) F(WAIT_I_CEA) F(I_OPEN) F(CLOSING)
TYPEKIT_ENUM(DIAMETER_Peer_State, "@DIAMETER_Emulation.DIAMETER_Peer_State", DIAMETER_Peer_State_ITEMS)

// What ends the peer's service: the connection refused, failed, closed by the HSS or lost; a
// message that does not decode; a CEA without success; the HSS's DPR (answered); another
// message before the CEA.
#define DIAMETER_Conn_Event_Kind_ITEMS(F)                                                               \
  F(REFUSED) F(CONNECT_FAILED) F(CLOSED) F(LOST) F(UNDECODABLE) F(CEA_REFUSED) F(DISCONNECT_REQUESTED) \
  F(UNEXPECTED_MESSAGE)
TYPEKIT_ENUM(DIAMETER_Conn_Event_Kind, "@DIAMETER_Emulation.DIAMETER_Conn_Event_Kind", DIAMETER_Conn_Event_Kind_ITEMS)

// An event: its kind, the peer's state when it happened, what went wrong (may be empty), and the
// message that caused it (CEA_REFUSED, DISCONNECT_REQUESTED, UNEXPECTED_MESSAGE).
#define DIAMETER_Conn_Event_FIELDS(F) F(0, kind) F(1, state) F(2, text) F(3, msg)
TYPEKIT_RECORD(DIAMETER_Conn_Event, "@DIAMETER_Emulation.DIAMETER_Conn_Event", DIAMETER_Conn_Event_FIELDS,
               DIAMETER_Conn_Event_Kind, DIAMETER_Peer_State, CHARSTRING, typekit::Optional<PDU_DIAMETER>)

}  // namespace DIAMETER_Emulation

#endif
