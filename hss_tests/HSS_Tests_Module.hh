// What the sources of module HSS_Tests share: its source name and lines, its load-time
// constants, ending the test through Misc_Helpers, the hook that starts its functions.
#ifndef HSS_TESTS_MODULE_HH
#define HSS_TESTS_MODULE_HH

#include <TTCN3.hh>

#include "HSS_Tests.hh"
#include "Misc_Helpers.hh"

namespace HSS_Tests {

inline constexpr const char* kModule = "HSS_Tests";

// Source lines of the module's definitions and of the statements that errors and logs quote.
namespace line {
enum : unsigned int {
  f_diam_connhldr_ct_main = 66,
  relay_expect_imsi = 71,
  relay_alt = 74,  // the alternative: lines 74 to 87
  relay_client = 75,
  relay_client_send = 76,
  relay_emulation = 78,
  relay_emulation_send = 79,
  relay_register = 81,
  relay_call = 82,  // the call and its response part: lines 82 to 84
  relay_call_end = 84,
  relay_reply = 85,
  relay_alt_end = 87,
  f_diam_connhldr_expect_eteid = 99,
  expect_eteid_call = 100,  // the call and its response part: lines 100 to 102
  expect_eteid_call_end = 102,
  f_init_diameter = 105,
  init_ops = 106,
  init_pars = 111,
  init_create = 122,
  init_map = 123,
  init_connect_unit = 124,
  init_connect_proc = 125,
  init_start = 126,
  init_wait_capability = 128,
  init_sleep = 129,
  DiameterForwardUnitdataCallback = 132,
  f_init = 137,
  f_start_handler = 145,
  start_handler_pars = 151,
  start_handler_create = 155,
  start_handler_connect = 158,
  start_handler_start = 163,
  start_handler_return = 165,
  f_handler_init = 168,
  t_SessionPars = 174,
  as_Tguard = 180,
  as_Tguard_timeout = 181,
  as_Tguard_verdict = 182,
  as_Tguard_stop = 183,
  f_dia_ulr_ula = 207,
  ulr_ula_ids = 209,
  ulr_ula_register = 213,
  ulr_ula_send = 215,
  ulr_ula_next_ids = 217,
  ulr_ula_alt = 219,  // the alternative: lines 219 to 227
  ulr_ula_ula = 220,
  ulr_ula_pass = 221,
  ulr_ula_other = 223,
  ulr_ula_shutdown = 224,
  ulr_ula_alt_end = 227,
  f_TC_ulr_ula = 230,
  tc1_expects = 231,
  tc1_snapshot = 236,
  tc1_sub_data = 240,
  tc1_exchange = 252,
  tc1_check = 254,
  tc1_pass = 257,
  TC_ulr_ula = 260,
  tc1_pars = 262,
  tc1_init = 264,
  tc1_start = 265,
  tc1_done = 267,
  f_TC_ulr_ula_subscr_op_det_barring_7 = 270,
  tc2_expects = 271,
  tc2_snapshot = 275,
  tc2_sub_data = 277,
  tc2_exchange = 289,
  tc2_check = 290,
  tc2_pass = 291,
  TC_ulr_ula_subscr_op_det_barring_7 = 294,
  tc2_pars = 296,
  tc2_init = 298,
  tc2_start = 299,
  tc2_done = 301,
  control = 304,
  control_tc1 = 305,
  control_impl = 306,
  control_tc2 = 307,
};
}  // namespace line

// Load-time constants.
extern const OCTETSTRING c_session_id;  // "foobar", the ULR's and the ULA's Session-Id
extern const OCTETSTRING c_ulr_vplmn;   // '111F11'O, the ULR template's second argument
extern const HEXSTRING c_imsi_0, c_imsi_1;
extern const CHARSTRING c_s6a_rx_ulr, c_s6a_tx_ula;

// The metric expectations of both test bodies: each counter grew by exactly one.
Prometheus_Checker::PrometheusExpects f_ulr_ula_expects();
// The expected subscription data of each test body.
AVP_list_template f_sub_data_ulr_ula();
AVP_list_template f_sub_data_op_det_barring_7();

// Misc_Helpers.f_shutdown with this module's source name and the line: fail with `reason`, the
// test ends. Does not return.
[[noreturn]] inline void shutdown(TTCN_Location& here, unsigned int at, const CHARSTRING& reason) {
  Misc_Helpers::shutdown_from(here, kModule, at, reason);
}

boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

}  // namespace HSS_Tests

#endif
