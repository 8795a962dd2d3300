// What the sources of module DIAMETER_Emulation share: its source name and lines, the variables
// of the emulation component, and small readers of the messages it routes.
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
  on_peer_event = 50,
  connection_refused = 56,
  connection_failed = 58,
  connection_closed = 60,
  connection_lost = 62,
  undecodable = 64,
  cea_refused = 66,
  disconnect_requested = 68,
  unexpected_message = 70,
  on_ready = 80,
  ready_report = 82,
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
  std::map<std::string, COMPONENT> by_ete_id;      // end-to-end identifier octets -> handler
  std::map<std::string, COMPONENT> expected_imsi;  // IMSI digits -> handler
};
Emulation& emulation();
void clear_emulation();

inline bool is_request(const PDU_DIAMETER& m) { return (boolean)m.flags().r(); }

// The IMSI of a request: the digits of its User-Name; false without a User-Name of 1 to 15 digits.
bool imsi_of(const PDU_DIAMETER& m, HEXSTRING& imsi);

// The text of an octet string as the log writes it ('0011'O).
std::string octets_text(const OCTETSTRING& o);

// Ends the test case with fail and this reason (Misc_Helpers.f_shutdown); does not return.
[[noreturn]] void shutdown_fail(unsigned int source_line, const std::string& reason);

}  // namespace DIAMETER_Emulation

#endif
