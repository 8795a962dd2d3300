// What the sources of module HTTP_Adapter share: its source name and lines, its load-time
// constants, the hook that starts its functions.
#ifndef HTTP_ADAPTER_MODULE_HH
#define HTTP_ADAPTER_MODULE_HH

#include <TTCN3.hh>

#include "HTTP_Adapter.hh"

namespace HTTP_Adapter {

inline constexpr const char* kModule = "HTTP_Adapter";

// Source lines of the module's definitions and of the statements that errors and logs quote.
namespace line {
enum : unsigned int {
  f_http_init = 40,
  ts_HTTP_Connect = 50,
  ts_HTTP_Close = 56,
  ts_HeaderLine = 60,
  f_overlay_HTTP_Header = 66,
  f_ts_HTTP_Header = 88,
  f_ts_body_or_empty = 118,
  f_ts_body_or_empty_bin = 126,
  ts_HTTP_Req = 135,
  ts_HTTP_Req_Bin = 155,
  tr_HTTP_Resp = 175,
  tr_HTTP_Resp_Bin = 188,
  tr_HTTP_Resp2xx = 201,
  f_http_tx_request = 203,
  tx_connect = 212,      // send Connect, start T
  tx_connect_alt = 214,  // the alternative: lines 214 to 224
  tx_connect_fail = 219,
  tx_connect_timeout = 222,
  tx_connect_alt_end = 224,
  tx_request = 226,
  f_http_rx_response = 252,
  rx_alt = 257,  // the alternative: lines 257 to 271
  rx_pass = 259,
  rx_unexpected = 261,
  rx_unexpected_bin = 264,
  rx_timeout = 267,
  rx_alt_end = 271,
  rx_close = 273,
  f_http_transact = 282,
  f_http_client_id_from_http_response = 295,
};
}  // namespace line

// Load-time constants.
extern const CHARSTRING cs_Host, cs_Content_Type, cs_Content_Length;
extern const CHARSTRING cs_empty;
extern const OCTETSTRING os_empty;
extern const CHARSTRING cs_GET, cs_application_json, cs_colon;

// True when the template is omit (the runtime's template-kind test).
template <class T>
bool is_omit(const T& t) {
  return t.get_istemplate_kind("omit");
}

boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

}  // namespace HTTP_Adapter

#endif
