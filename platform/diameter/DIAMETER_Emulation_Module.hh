// What the sources of module DIAMETER_Emulation share: its source name and lines, the state of
// the emulation component, and small readers of the messages it handles itself.
#ifndef DIAMETER_EMULATION_MODULE_HH
#define DIAMETER_EMULATION_MODULE_HH

#include <map>
#include <string>

#include <TTCN3.hh>

#include "DIAMETER_Emulation.hh"
#include "typekit/Testcase.hh"

namespace DIAMETER_Emulation {

inline constexpr const char* kModule = "DIAMETER_Emulation";

// Source lines of the module's definitions and of the statements that errors, logs and
// f_shutdown quote.
namespace line {
enum : unsigned int {
  main = 20,
  main_connect = 24,
  main_alt = 26,
  main_alt_end = 40,
  on_connection_event = 50,
  connection_refused = 56,
  connection_failed = 58,
  connection_closed = 60,
  connection_lost = 62,
  undecodable = 64,
  send_cer = 70,
  on_cea = 80,
  cea_refused = 86,
  ready_report = 90,
  unexpected_before_cea = 96,
  on_dwr = 100,
  on_dpr = 110,
  dpr_shutdown = 114,
  route = 120,
  unitdata = 136,
  register_eteid = 140,
  register_imsi = 150,
  ExpectedCreateCallback = 160,
  f_diameter_wait_capability = 170,
  wait_capability_receive = 172,
  f_diameter_expect_imsi = 180,
  expect_imsi_call = 182,
  expect_imsi_reply_end = 184,
};
}  // namespace line

// Component variables of DIAMETER_Emulation_CT, one set per component process.
struct Emulation {
  DIAMETEROps ops;
  DIAMETER_conn_parameters pars;
  CHARSTRING id;
  enum class Phase { CONNECTING, CAPABILITIES, READY } phase = Phase::CONNECTING;
  PDU_DIAMETER cer;                                // the CER sent, for the ready report
  std::map<std::string, COMPONENT> by_ete_id;      // end-to-end identifier octets -> handler
  std::map<std::string, COMPONENT> expected_imsi;  // IMSI digits -> handler
  unsigned int next_id = 0;                        // hop-by-hop and end-to-end identifiers of our requests
};
Emulation& emulation();
void clear_emulation();

// The procedures of main, one source each: capability exchange; watchdog and disconnect.
void send_cer(const CHARSTRING& local_address);
void on_cea(const PDU_DIAMETER& cea);
void on_dwr(const PDU_DIAMETER& dwr);
[[noreturn]] void on_dpr(const PDU_DIAMETER& dpr);

using DIAMETER_Types::cmd_capabilities_exchange;
using DIAMETER_Types::cmd_device_watchdog;
using DIAMETER_Types::cmd_disconnect_peer;
constexpr int result_success = 2001;

inline bool is_request(const PDU_DIAMETER& m) { return (boolean)m.flags().r(); }
inline bool is_command(const PDU_DIAMETER& m, int code, bool request) {
  return m.command_code() == code && is_request(m) == request;
}

// The first top-level AVP of that code and vendor with integer data, as an integer; -1 without one.
long long avp_number(const PDU_DIAMETER& m, const DIAMETER_Types::AvpDef& def);
// The IMSI of a request: the digits of its User-Name; false without a User-Name of 1 to 15 digits.
bool imsi_of(const PDU_DIAMETER& m, HEXSTRING& imsi);

// "address:port" of the HSS the parameters name.
std::string remote_text(const DIAMETER_conn_parameters& pars);

// The message's octets on the wire.
std::string wire_octets(const PDU_DIAMETER& m);

// 4 identifier octets, most significant first.
OCTETSTRING id_octets(unsigned int v);
// The text of an octet string as the log writes it ('0011'O).
std::string octets_text(const OCTETSTRING& o);

// Ends the test case with fail and this reason (Misc_Helpers.f_shutdown); does not return.
[[noreturn]] void shutdown_fail(unsigned int source_line, const std::string& reason);

}  // namespace DIAMETER_Emulation

#endif
