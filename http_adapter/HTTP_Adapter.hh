// Module HTTP_Adapter: one synchronous HTTP client per test component. The endpoint record, the
// component type http_CT (its port HTTP and stored endpoint g_http_pars), the request and
// response templates, the transaction functions with the objects that hold their parameters'
// defaults, the start wrappers of the functions that run on http_CT, and the module object.
//
// Callers in other modules that leave out an argument pass its `<function>_<parameter>_defval`
// object; the C++ default arguments below name them (set by post-initialisation). A parameter
// without default ahead of defaulted ones (`host` of ts_HTTP_Req) leaves C++ defaults only to
// the parameters after it.
#ifndef HTTP_ADAPTER_HH
#define HTTP_ADAPTER_HH

#include <TTCN3.hh>

#include "HTTPmsg_PT.hh"
#include "typekit/Record.hh"

namespace HTTP_Adapter {

using HTTPmsg_Types::Close_template;
using HTTPmsg_Types::Connect_template;
using HTTPmsg_Types::HeaderLine_template;
using HTTPmsg_Types::HeaderLines;
using HTTPmsg_Types::HeaderLines_template;
using HTTPmsg_Types::HTTPMessage;
using HTTPmsg_Types::HTTPMessage_template;

// Declares what other modules use to run HTTP transactions from a test component. A component
// first runs f_http_init, which maps the port and stores an endpoint; after that f_http_transact
// sends a request and awaits its response, or f_http_tx_request and f_http_rx_response do the two
// steps separately. The functions share the port and the stored endpoint as globals, so this state
// outlives a single call. Default arguments are read at each call through const references, which
// give usable values only once post-initialisation has run.
extern TTCN_Module module_object;

// The endpoint of one HTTP server.
#define HTTP_Adapter_Params_FIELDS(F) F(0, http_host) F(1, http_port) F(2, use_ssl)
// Types pair with the numbered fields by position: field 0, http_host, is the CHARSTRING, field 1,
// http_port, the INTEGER and field 2, use_ssl, the BOOLEAN. Inserting a field means changing the
// list, the types and the field descriptors together.
TYPEKIT_RECORD(HTTP_Adapter_Params, "@HTTP_Adapter.HTTP_Adapter_Params", HTTP_Adapter_Params_FIELDS,
               CHARSTRING, INTEGER, BOOLEAN)
extern const TTCN_Typedescriptor_t HTTP_Adapter_Params_http_host_descr_;
extern const TTCN_Typedescriptor_t HTTP_Adapter_Params_http_port_descr_;
extern const TTCN_Typedescriptor_t HTTP_Adapter_Params_use_ssl_descr_;

// Component type http_CT: objects of the module, one set per test component process.
extern HTTPmsg_PortType::HTTPmsg_PT HTTP;
// Holds omit or an endpoint. f_http_init overwrites it as a whole, and a request with its own
// http_pars neither reads nor changes it.
extern HTTP_Adapter_Params_template g_http_pars;

// Defaults of the parameters, set by post-initialisation.
extern const HTTP_Adapter_Params_template& f_http_init_http_pars_defval;
extern const INTEGER_template& ts_HTTP_Connect_http_port_defval;
extern const BOOLEAN_template& ts_HTTP_Connect_use_ssl_defval;
extern const INTEGER_template& ts_HTTP_Close_client_id_defval;
// The four template defaults of f_ts_HTTP_Header are omit. The fifth, custom_hdr, is a plain
// HeaderLines value, so an empty list stands for no overrides.
extern const CHARSTRING_template& f_ts_HTTP_Header_body_defval;
extern const OCTETSTRING_template& f_ts_HTTP_Header_binary_body_defval;
extern const CHARSTRING_template& f_ts_HTTP_Header_content_type_defval;
extern const CHARSTRING_template& f_ts_HTTP_Header_host_defval;
extern const HeaderLines& f_ts_HTTP_Header_custom_hdr_defval;
// One helper fills this group and the ts_HTTP_Req_Bin group after it, so the two stay equal in
// everything but the type of the body.
extern const CHARSTRING& ts_HTTP_Req_method_defval;
extern const CHARSTRING_template& ts_HTTP_Req_body_defval;
extern const CHARSTRING_template& ts_HTTP_Req_content_type_defval;
extern const INTEGER& ts_HTTP_Req_v_maj_defval;
extern const INTEGER& ts_HTTP_Req_v_min_defval;
extern const HeaderLines& ts_HTTP_Req_custom_hdr_defval;
extern const INTEGER_template& ts_HTTP_Req_client_id_defval;
extern const CHARSTRING& ts_HTTP_Req_Bin_method_defval;
extern const OCTETSTRING_template& ts_HTTP_Req_Bin_body_defval;
extern const CHARSTRING_template& ts_HTTP_Req_Bin_content_type_defval;
extern const INTEGER& ts_HTTP_Req_Bin_v_maj_defval;
extern const INTEGER& ts_HTTP_Req_Bin_v_min_defval;
extern const HeaderLines& ts_HTTP_Req_Bin_custom_hdr_defval;
extern const INTEGER_template& ts_HTTP_Req_Bin_client_id_defval;
// ANY_VALUE, so that tr_HTTP_Resp() and tr_HTTP_Resp_Bin() accept any status; f_http_rx_response
// uses them this way to catch what exp did not match.
extern const INTEGER_template& tr_HTTP_Resp_sts_defval;
extern const INTEGER_template& tr_HTTP_Resp_Bin_sts_defval;
extern const CHARSTRING& f_http_tx_request_method_defval;
extern const CHARSTRING_template& f_http_tx_request_body_defval;
extern const OCTETSTRING_template& f_http_tx_request_binary_body_defval;
// The value is application/json. It applies when a body is given; a request without one is sent
// with the content type omitted.
extern const CHARSTRING& f_http_tx_request_content_type_defval;
extern const HeaderLines& f_http_tx_request_custom_hdr_defval;
// 2.0 seconds, for the wait for the connection alone. When a client id is given there is no such
// wait and the timer is not started.
extern const FLOAT& f_http_tx_request_tout_defval;
extern const INTEGER_template& f_http_tx_request_client_id_defval;
extern const HTTP_Adapter_Params_template& f_http_tx_request_http_pars_defval;
// A copy of tr_HTTP_Resp2xx. A call that expects another status, such as 404, or a binary body has
// to pass its own exp.
extern const HTTPMessage_template& f_http_rx_response_exp_defval;
extern const FLOAT& f_http_rx_response_tout_defval;
extern const INTEGER_template& f_http_rx_response_client_id_defval;
extern const BOOLEAN& f_http_rx_response_keep_connection_defval;
extern const CHARSTRING& f_http_transact_method_defval;
extern const CHARSTRING_template& f_http_transact_body_defval;
extern const OCTETSTRING_template& f_http_transact_binary_body_defval;
extern const CHARSTRING& f_http_transact_content_type_defval;
extern const HTTPMessage_template& f_http_transact_exp_defval;
extern const FLOAT& f_http_transact_tout_defval;
extern const HeaderLines& f_http_transact_custom_hdr_defval;
extern const INTEGER_template& f_http_transact_client_id_defval;
extern const BOOLEAN& f_http_transact_keep_connection_defval;
extern const HTTP_Adapter_Params_template& f_http_transact_http_pars_defval;

// Module template: a text response with a status from 200 to 299.
extern const HTTPMessage_template& tr_HTTP_Resp2xx;

// Templates.
Connect_template ts_HTTP_Connect(const CHARSTRING_template& http_host,
                                 const INTEGER_template& http_port = ts_HTTP_Connect_http_port_defval,
                                 const BOOLEAN_template& use_ssl = ts_HTTP_Connect_use_ssl_defval);
// With a client id the Close names that connection, with omit it names none; f_http_rx_response
// hands its own client_id through unchanged.
Close_template ts_HTTP_Close(const INTEGER_template& client_id = ts_HTTP_Close_client_id_defval);
HeaderLine_template ts_HeaderLine(const CHARSTRING& header_name, const CHARSTRING& header_value);
// A request with a text body. f_http_tx_request passes host as host name and port, for instance
// localhost:8080, and as client_id the connection the request should use.
HTTPMessage_template ts_HTTP_Req(const CHARSTRING& url, const CHARSTRING& method, const CHARSTRING_template& body,
                                 const CHARSTRING_template& content_type, const INTEGER& v_maj, const INTEGER& v_min,
                                 const CHARSTRING& host, const HeaderLines& custom_hdr = ts_HTTP_Req_custom_hdr_defval,
                                 const INTEGER_template& client_id = ts_HTTP_Req_client_id_defval);
// The counterpart for an octetstring body; the other parameters are the same and in the same
// order.
HTTPMessage_template ts_HTTP_Req_Bin(const CHARSTRING& url, const CHARSTRING& method,
                                     const OCTETSTRING_template& body, const CHARSTRING_template& content_type,
                                     const INTEGER& v_maj, const INTEGER& v_min, const CHARSTRING& host,
                                     const HeaderLines& custom_hdr = ts_HTTP_Req_Bin_custom_hdr_defval,
                                     const INTEGER_template& client_id = ts_HTTP_Req_Bin_client_id_defval);
HTTPMessage_template tr_HTTP_Resp(const INTEGER_template& sts = tr_HTTP_Resp_sts_defval);
HTTPMessage_template tr_HTTP_Resp_Bin(const INTEGER_template& sts = tr_HTTP_Resp_Bin_sts_defval);

// Header lines: the base list with every override replacing the lines of its name (any case),
// or appended.
HeaderLines_template f_overlay_HTTP_Header(const HeaderLines& hdr, const HeaderLines& additional_hdr);
// Host, Content-Type and Content-Length as given, then the overrides.
HeaderLines_template f_ts_HTTP_Header(const CHARSTRING_template& body = f_ts_HTTP_Header_body_defval,
                                      const OCTETSTRING_template& binary_body = f_ts_HTTP_Header_binary_body_defval,
                                      const CHARSTRING_template& content_type = f_ts_HTTP_Header_content_type_defval,
                                      const CHARSTRING_template& host = f_ts_HTTP_Header_host_defval,
                                      const HeaderLines& custom_hdr = f_ts_HTTP_Header_custom_hdr_defval);
// The body, or the empty body for omit; a body that is not a specific value is a dynamic error.
CHARSTRING_template f_ts_body_or_empty(const CHARSTRING_template& body);
OCTETSTRING_template f_ts_body_or_empty_bin(const OCTETSTRING_template& body);
// The client id field template of a specific response template, else omit.
INTEGER_template f_http_client_id_from_http_response(const HTTPMessage_template& template_http_response);

// Functions that run on http_CT.
void f_http_init(const HTTP_Adapter_Params_template& http_pars = f_http_init_http_pars_defval);
// Returns once the request is sent, without waiting for the response. With client_id omitted it
// first opens a connection and waits up to tout for the result; with a client id it sends on that
// connection at once. An omitted http_pars selects the endpoint stored by f_http_init, and if that
// is omit too, the component stops with verdict fail. body and binary_body exclude each other: if
// both are given, nothing is sent and the verdict is set to fail.
void f_http_tx_request(const CHARSTRING& url, const CHARSTRING& method = f_http_tx_request_method_defval,
                       const CHARSTRING_template& body = f_http_tx_request_body_defval,
                       const OCTETSTRING_template& binary_body = f_http_tx_request_binary_body_defval,
                       const CHARSTRING& content_type = f_http_tx_request_content_type_defval,
                       const HeaderLines& custom_hdr = f_http_tx_request_custom_hdr_defval,
                       const FLOAT& tout = f_http_tx_request_tout_defval,
                       const INTEGER_template& client_id = f_http_tx_request_client_id_defval,
                       const HTTP_Adapter_Params_template& http_pars = f_http_tx_request_http_pars_defval);
// Returns the response received, whether it matched exp (pass) or not (fail), so a caller that
// needs to tell these apart has to look at the verdict or the message. On a timeout it does not
// return: the component stops.
HTTPMessage f_http_rx_response(const HTTPMessage_template& exp = f_http_rx_response_exp_defval,
                               const FLOAT& tout = f_http_rx_response_tout_defval,
                               const INTEGER_template& client_id = f_http_rx_response_client_id_defval,
                               const BOOLEAN& keep_connection = f_http_rx_response_keep_connection_defval);
// The parameter order differs from that of f_http_tx_request: here exp and tout come after
// content_type and custom_hdr follows them, while there custom_hdr comes before tout. Arguments
// given by position cannot simply be moved from one call to the other.
HTTPMessage f_http_transact(const CHARSTRING& url, const CHARSTRING& method = f_http_transact_method_defval,
                            const CHARSTRING_template& body = f_http_transact_body_defval,
                            const OCTETSTRING_template& binary_body = f_http_transact_binary_body_defval,
                            const CHARSTRING& content_type = f_http_transact_content_type_defval,
                            const HTTPMessage_template& exp = f_http_transact_exp_defval,
                            const FLOAT& tout = f_http_transact_tout_defval,
                            const HeaderLines& custom_hdr = f_http_transact_custom_hdr_defval,
                            const INTEGER_template& client_id = f_http_transact_client_id_defval,
                            const BOOLEAN& keep_connection = f_http_transact_keep_connection_defval,
                            const HTTP_Adapter_Params_template& http_pars = f_http_transact_http_pars_defval);

// Start wrappers: the function started on `component_reference` with these arguments.
void start_f_http_init(const COMPONENT& component_reference,
                       const HTTP_Adapter_Params_template& http_pars = f_http_init_http_pars_defval);
// The parameters after component_reference repeat those of f_http_tx_request in order and default.
// The two lists have to change together, since both addresses are registered under one name in
// pre_init_module.
void start_f_http_tx_request(const COMPONENT& component_reference, const CHARSTRING& url,
                             const CHARSTRING& method = f_http_tx_request_method_defval,
                             const CHARSTRING_template& body = f_http_tx_request_body_defval,
                             const OCTETSTRING_template& binary_body = f_http_tx_request_binary_body_defval,
                             const CHARSTRING& content_type = f_http_tx_request_content_type_defval,
                             const HeaderLines& custom_hdr = f_http_tx_request_custom_hdr_defval,
                             const FLOAT& tout = f_http_tx_request_tout_defval,
                             const INTEGER_template& client_id = f_http_tx_request_client_id_defval,
                             const HTTP_Adapter_Params_template& http_pars = f_http_tx_request_http_pars_defval);
// Returns nothing to the caller; the HTTPMessage is the result of the function on the started
// component.
void start_f_http_rx_response(const COMPONENT& component_reference,
                              const HTTPMessage_template& exp = f_http_rx_response_exp_defval,
                              const FLOAT& tout = f_http_rx_response_tout_defval,
                              const INTEGER_template& client_id = f_http_rx_response_client_id_defval,
                              const BOOLEAN& keep_connection = f_http_rx_response_keep_connection_defval);
// Runs the whole transaction on the other component, which needs its own mapped port: the port and
// g_http_pars exist once per component process, so an f_http_init run by the starting component
// does not carry over.
void start_f_http_transact(const COMPONENT& component_reference, const CHARSTRING& url,
                           const CHARSTRING& method = f_http_transact_method_defval,
                           const CHARSTRING_template& body = f_http_transact_body_defval,
                           const OCTETSTRING_template& binary_body = f_http_transact_binary_body_defval,
                           const CHARSTRING& content_type = f_http_transact_content_type_defval,
                           const HTTPMessage_template& exp = f_http_transact_exp_defval,
                           const FLOAT& tout = f_http_transact_tout_defval,
                           const HeaderLines& custom_hdr = f_http_transact_custom_hdr_defval,
                           const INTEGER_template& client_id = f_http_transact_client_id_defval,
                           const BOOLEAN& keep_connection = f_http_transact_keep_connection_defval,
                           const HTTP_Adapter_Params_template& http_pars = f_http_transact_http_pars_defval);

}  // namespace HTTP_Adapter

#endif
