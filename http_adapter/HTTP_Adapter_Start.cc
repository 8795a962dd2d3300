// Module HTTP_Adapter: starting its functions that run on http_CT on another component (the
// start wrappers) and running them when this component is the target (the hook).
#include "HTTP_Adapter_Module.hh"
#include "typekit/Start.hh"

namespace HTTP_Adapter {

// Each wrapper passes its arguments, with the name of a function of this module, to
// typekit::start_function for the given component. On the component that is to run it,
// start_ptc_function looks for that name among the startable functions and hands the matching one
// its arguments from the buffer. The two halves meet only through the name string and the argument
// list, so a renamed function or a changed signature has to be followed in both.
void start_f_http_init(const COMPONENT& component_reference, const HTTP_Adapter_Params_template& http_pars) {
  typekit::start_function(component_reference, kModule, "f_http_init", http_pars);
}

void start_f_http_tx_request(const COMPONENT& component_reference, const CHARSTRING& url, const CHARSTRING& method,
                             const CHARSTRING_template& body, const OCTETSTRING_template& binary_body,
                             const CHARSTRING& content_type, const HeaderLines& custom_hdr, const FLOAT& tout,
                             const INTEGER_template& client_id, const HTTP_Adapter_Params_template& http_pars) {
  // The arguments stand in the order of the wrapper's parameters: here custom_hdr comes ahead of
  // tout.
  typekit::start_function(component_reference, kModule, "f_http_tx_request", url, method, body, binary_body,
                          content_type, custom_hdr, tout, client_id, http_pars);
}

void start_f_http_rx_response(const COMPONENT& component_reference, const HTTPMessage_template& exp,
                              const FLOAT& tout, const INTEGER_template& client_id, const BOOLEAN& keep_connection) {
  typekit::start_function(component_reference, kModule, "f_http_rx_response", exp, tout, client_id, keep_connection);
}

void start_f_http_transact(const COMPONENT& component_reference, const CHARSTRING& url, const CHARSTRING& method,
                           const CHARSTRING_template& body, const OCTETSTRING_template& binary_body,
                           const CHARSTRING& content_type, const HTTPMessage_template& exp, const FLOAT& tout,
                           const HeaderLines& custom_hdr, const INTEGER_template& client_id,
                           const BOOLEAN& keep_connection, const HTTP_Adapter_Params_template& http_pars) {
  // Unlike in f_http_tx_request, tout comes ahead of custom_hdr here, with exp before both.
  typekit::start_function(component_reference, kModule, "f_http_transact", url, method, body, binary_body,
                          content_type, exp, tout, custom_hdr, client_id, keep_connection, http_pars);
}

// The startable functions, in declaration order; a result is not sent back.
boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  // The chain stops at the first run_started that returns true, so the later ones are not tried;
  // when none does, the hook returns false.
  return typekit::run_started(function_name, "f_http_init", function_arguments, &f_http_init) ||
         typekit::run_started(function_name, "f_http_tx_request", function_arguments, &f_http_tx_request) ||
         typekit::run_started(function_name, "f_http_rx_response", function_arguments, &f_http_rx_response) ||
         typekit::run_started(function_name, "f_http_transact", function_arguments, &f_http_transact);
}

}  // namespace HTTP_Adapter
