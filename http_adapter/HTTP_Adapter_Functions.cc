// Module HTTP_Adapter: the functions that run on http_CT: mapping the port and storing the
// endpoint, sending one request (connecting first), awaiting the response, both in one.
#include "HTTP_Adapter_Module.hh"
#include "typekit/Alt.hh"
#include "typekit/Log.hh"
#include "typekit/Testcase.hh"

namespace HTTP_Adapter {

using HTTPmsg_Types::Connect_result;
using HTTPmsg_Types::Connect_result_template;
using HTTPmsg_Types::Half_close_template;
using typekit::FunctionLocation;

static const std::string connect_alt_error =
    typekit::alt_error_text(kModule, line::tx_connect_alt, line::tx_connect_alt_end);
static const std::string response_alt_error = typekit::alt_error_text(kModule, line::rx_alt, line::rx_alt_end);

// any_compref accepts any sender. With NULL as value the message is taken off the queue without
// being stored.
template <class T>
static alt_status receive(const T& value_template, typename T::value_type* value) {
  return HTTP.receive(value_template, value, any_compref, NULL, NULL, NULL);
}

template <class T>
static void send(const T& msg) {
  HTTP.send(msg, false, NULL);
}

// Fail with `reason`, then the stop of this component: the behaviour ends, the verdict stays.
[[noreturn]] static void fail_and_stop(FunctionLocation& here, unsigned int line, const char* reason) {
  // The verdict has to come first, as nothing after the stop is executed. Because the function
  // does not return, callers need no return after it.
  here.update_lineno(line);
  TTCN_Runtime::setverdict(FAIL, reason);
  here.update_lineno(line + 1);
  TTCN_Runtime::stop_execution();
}

void f_http_init(const HTTP_Adapter_Params_template& http_pars) {
  FunctionLocation here(kModule, "f_http_init", line::f_http_init);
  here.update_lineno(line::f_http_init + 1);
  Map_Params params(0);
  TTCN_Runtime::map_port(self, HTTP.get_name(), SYSTEM_COMPREF, "HTTP", params);
  here.update_lineno(line::f_http_init + 2);
  // An omit is stored as such and replaces an endpoint set earlier.
  g_http_pars = http_pars;
}

void f_http_tx_request(const CHARSTRING& url, const CHARSTRING& method, const CHARSTRING_template& body,
                       const OCTETSTRING_template& binary_body, const CHARSTRING& content_type,
                       const HeaderLines& custom_hdr, const FLOAT& tout, const INTEGER_template& client_id,
                       const HTTP_Adapter_Params_template& http_pars) {
  FunctionLocation here(kModule, "f_http_tx_request", line::f_http_tx_request);
  here.update_lineno(line::f_http_tx_request + 3);
  Connect_result rc;
  TIMER T("T", tout);
  INTEGER_template use_client_id(OMIT_VALUE);
  HTTP_Adapter_Params use_http_pars;

  here.update_lineno(line::f_http_tx_request + 4);
  if (is_omit(http_pars)) {
    if (is_omit(g_http_pars)) fail_and_stop(here, line::f_http_tx_request + 5, "no HTTP parameters set");
    here.update_lineno(line::f_http_tx_request + 7);
    use_http_pars = g_http_pars.valueof();
  } else {
    use_http_pars = http_pars.valueof();
  }

  here.update_lineno(line::tx_connect - 1);
  if (is_omit(client_id)) {
    here.update_lineno(line::tx_connect);
    send(ts_HTTP_Connect(use_http_pars.http_host(), use_http_pars.http_port(), use_http_pars.use_ssl()));
    here.update_lineno(line::tx_connect + 1);
    T.start();
    here.update_lineno(line::tx_connect_alt);
    const Connect_result_template any_result(ANY_VALUE);
    const Half_close_template any_half_close(ANY_VALUE);
    const Close_template any_close(ANY_VALUE);
    typekit::alt(connect_alt_error.c_str(),
                 {
                     {[&] { return receive(any_result, &rc); }},
                     // A Half_close or Close ahead of the connection result is left over from an
                     // earlier connection (the port queues the result as it opens the connection,
                     // before anything else of it): taken off, the wait goes on.
                     {[&] { return receive(any_half_close, NULL); }, [] { return ALT_REPEAT; }},
                     {[&] { return receive(any_close, NULL); }, [] { return ALT_REPEAT; }},
                     {[&] { return HTTP.receive(any_compref, NULL, NULL, NULL); },
                      [&] { fail_and_stop(here, line::tx_connect_fail, "HTTP connection to client failed"); }},
                     {[&] { return T.timeout(); },
                      [&] {
                        fail_and_stop(here, line::tx_connect_timeout,
                                      "Timeout waiting for completion of HTTP connection");
                      }},
                 });
    // A negative client id (the connection failed) is used as it is.
    here.update_lineno(line::tx_connect_alt + 11);
    use_client_id = rc.client_id();
  } else {
    use_client_id = client_id;
  }

  here.update_lineno(line::tx_request - 1);
  const CHARSTRING host = use_http_pars.http_host() + cs_colon + int2str(use_http_pars.http_port());
  const bool has_body = !is_omit(body), has_binary_body = !is_omit(binary_body);
  here.update_lineno(line::tx_request);
  if (has_body && !has_binary_body) {
    send(ts_HTTP_Req(url, method, body, content_type, 1, 1, host, custom_hdr, use_client_id));
  } else if (has_binary_body && !has_body) {
    here.update_lineno(line::tx_request + 3);
    send(ts_HTTP_Req_Bin(url, method, binary_body, content_type, 1, 1, host, custom_hdr, use_client_id));
  } else if (!has_body && !has_binary_body) {
    here.update_lineno(line::tx_request + 6);
    send(ts_HTTP_Req(url, method, CHARSTRING_template(OMIT_VALUE), CHARSTRING_template(OMIT_VALUE), 1, 1, host,
                     custom_hdr, use_client_id));
  } else {
    here.update_lineno(line::tx_request + 9);
    TTCN_Runtime::setverdict(FAIL,
                             "either binary_body or body must be used (a request can contain either ASCII data or "
                             "binary data, not both!");
  }
}

HTTPMessage f_http_rx_response(const HTTPMessage_template& exp, const FLOAT& tout, const INTEGER_template& client_id,
                               const BOOLEAN& keep_connection) {
  FunctionLocation here(kModule, "f_http_rx_response", line::f_http_rx_response);
  here.update_lineno(line::f_http_rx_response + 2);
  HTTPMessage rx;
  TIMER T("T", tout);
  here.update_lineno(line::f_http_rx_response + 4);
  T.start();
  here.update_lineno(line::rx_alt);
  const HTTPMessage_template any_response = tr_HTTP_Resp(), any_binary_response = tr_HTTP_Resp_Bin();
  typekit::alt(response_alt_error.c_str(),
               {
                   {[&] { return receive(exp, &rx); },
                    [&] {
                      here.update_lineno(line::rx_pass);
                      TTCN_Runtime::setverdict(PASS);
                    }},
                   {[&] { return receive(any_response, &rx); },
                    [&] {
                      here.update_lineno(line::rx_unexpected);
                      TTCN_Runtime::setverdict(FAIL, typekit::log2str("Unexpected HTTP response ", rx));
                    }},
                   {[&] { return receive(any_binary_response, &rx); },
                    [&] {
                      here.update_lineno(line::rx_unexpected_bin);
                      TTCN_Runtime::setverdict(FAIL, typekit::log2str("Unexpected (binary) HTTP response ", rx));
                    }},
                   {[&] { return T.timeout(); },
                    [&] { fail_and_stop(here, line::rx_timeout, "Timeout waiting for HTTP response"); }},
               });
  here.update_lineno(line::rx_close - 1);
  if (!keep_connection) {
    here.update_lineno(line::rx_close);
    send(ts_HTTP_Close(client_id));
  }
  here.update_lineno(line::rx_close + 2);
  return rx;
}

HTTPMessage f_http_transact(const CHARSTRING& url, const CHARSTRING& method, const CHARSTRING_template& body,
                            const OCTETSTRING_template& binary_body, const CHARSTRING& content_type,
                            const HTTPMessage_template& exp, const FLOAT& tout, const HeaderLines& custom_hdr,
                            const INTEGER_template& client_id, const BOOLEAN& keep_connection,
                            const HTTP_Adapter_Params_template& http_pars) {
  FunctionLocation here(kModule, "f_http_transact", line::f_http_transact);
  here.update_lineno(line::f_http_transact + 4);
  // Both steps get the full tout: with 2.0, up to 2.0 seconds for the connection and then up to
  // 2.0 for the response, about 4.0 in all. If this step stops the component, the response step is
  // not reached.
  f_http_tx_request(url, method, body, binary_body, content_type, custom_hdr, tout, client_id, http_pars);
  here.update_lineno(line::f_http_transact + 5);
  return f_http_rx_response(exp, tout, client_id, keep_connection);
}

}  // namespace HTTP_Adapter
