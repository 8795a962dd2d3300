// Module HTTP_Adapter: registration, load-time objects, the parameters' defaults and the
// component-type and system-port hooks.
#include <vector>

#include "HTTP_Adapter_Module.hh"
#include "Native_Functions.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Module.hh"
#include "typekit/Testcase.hh"

namespace HTTP_Adapter {

// Defines the module object, the port and endpoint that the functions of http_CT share, and the
// storage behind the parameter defaults, and brings them up in stages. Static initialisation
// constructs the objects, pre_init_module registers the functions by name, and post_init_module
// then assigns the defaults, so a default read before that has no usable value. The component-type
// and system-port hooks share one table that ties http_CT to its port and to the reset of its
// endpoint. The hooks are static and are reached from outside through the module object, which
// names them before their definitions.
static void pre_init_module();
static void post_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);

static const unsigned char module_checksum[16] = {'H', 'T', 'T', 'P', '_', 'A', 'd', 'a',
                                                  'p', 't', 'e', 'r', 0,   0,   0,   1};

TYPEKIT_MODULE_OBJECT(kModule, module_checksum, pre_init_module, post_init_module, NULL, NULL, init_comp_type,
                      init_system_port, start_ptc_function, NULL);

TYPEKIT_NAME_DESCRIPTOR(HTTP_Adapter_Params_descr_, "@HTTP_Adapter.HTTP_Adapter_Params");
TYPEKIT_NAME_DESCRIPTOR(HTTP_Adapter_Params_http_host_descr_, "@HTTP_Adapter.HTTP_Adapter_Params.http_host");
TYPEKIT_NAME_DESCRIPTOR(HTTP_Adapter_Params_http_port_descr_, "@HTTP_Adapter.HTTP_Adapter_Params.http_port");
TYPEKIT_NAME_DESCRIPTOR(HTTP_Adapter_Params_use_ssl_descr_, "@HTTP_Adapter.HTTP_Adapter_Params.use_ssl");

const CHARSTRING cs_Host("Host"), cs_Content_Type("Content-Type"), cs_Content_Length("Content-Length");
const CHARSTRING cs_empty("");
const OCTETSTRING os_empty(0, NULL);
const CHARSTRING cs_GET("GET"), cs_application_json("application/json"), cs_colon(":");

// The string is the port's own name, which f_http_init reads back with get_name() when it maps the
// port.
HTTPmsg_PortType::HTTPmsg_PT HTTP("HTTP");
// Written by f_http_init and read by f_http_tx_request when that call brings no endpoint of its
// own. It is a template and not a plain record so that it can also hold omit.
HTTP_Adapter_Params_template g_http_pars;

// Each entry gives a pair: a writable object whose name ends in _object, which post_init_module
// assigns, and the const reference without that ending, which the header declares. A new default
// needs an entry here, a declaration in the header and an assignment in post_init_module; without
// the last it stays unbound.
TYPEKIT_DEFVAL(HTTP_Adapter_Params_template, f_http_init_http_pars_defval)
TYPEKIT_DEFVAL(INTEGER_template, ts_HTTP_Connect_http_port_defval)
TYPEKIT_DEFVAL(BOOLEAN_template, ts_HTTP_Connect_use_ssl_defval)
TYPEKIT_DEFVAL(INTEGER_template, ts_HTTP_Close_client_id_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, f_ts_HTTP_Header_body_defval)
TYPEKIT_DEFVAL(OCTETSTRING_template, f_ts_HTTP_Header_binary_body_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, f_ts_HTTP_Header_content_type_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, f_ts_HTTP_Header_host_defval)
TYPEKIT_DEFVAL(HeaderLines, f_ts_HTTP_Header_custom_hdr_defval)
TYPEKIT_DEFVAL(CHARSTRING, ts_HTTP_Req_method_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, ts_HTTP_Req_body_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, ts_HTTP_Req_content_type_defval)
TYPEKIT_DEFVAL(INTEGER, ts_HTTP_Req_v_maj_defval)
TYPEKIT_DEFVAL(INTEGER, ts_HTTP_Req_v_min_defval)
TYPEKIT_DEFVAL(HeaderLines, ts_HTTP_Req_custom_hdr_defval)
TYPEKIT_DEFVAL(INTEGER_template, ts_HTTP_Req_client_id_defval)
TYPEKIT_DEFVAL(CHARSTRING, ts_HTTP_Req_Bin_method_defval)
TYPEKIT_DEFVAL(OCTETSTRING_template, ts_HTTP_Req_Bin_body_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, ts_HTTP_Req_Bin_content_type_defval)
TYPEKIT_DEFVAL(INTEGER, ts_HTTP_Req_Bin_v_maj_defval)
TYPEKIT_DEFVAL(INTEGER, ts_HTTP_Req_Bin_v_min_defval)
TYPEKIT_DEFVAL(HeaderLines, ts_HTTP_Req_Bin_custom_hdr_defval)
TYPEKIT_DEFVAL(INTEGER_template, ts_HTTP_Req_Bin_client_id_defval)
TYPEKIT_DEFVAL(INTEGER_template, tr_HTTP_Resp_sts_defval)
TYPEKIT_DEFVAL(INTEGER_template, tr_HTTP_Resp_Bin_sts_defval)
TYPEKIT_DEFVAL(HTTPMessage_template, tr_HTTP_Resp2xx)
TYPEKIT_DEFVAL(CHARSTRING, f_http_tx_request_method_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, f_http_tx_request_body_defval)
TYPEKIT_DEFVAL(OCTETSTRING_template, f_http_tx_request_binary_body_defval)
TYPEKIT_DEFVAL(CHARSTRING, f_http_tx_request_content_type_defval)
TYPEKIT_DEFVAL(HeaderLines, f_http_tx_request_custom_hdr_defval)
TYPEKIT_DEFVAL(FLOAT, f_http_tx_request_tout_defval)
TYPEKIT_DEFVAL(INTEGER_template, f_http_tx_request_client_id_defval)
TYPEKIT_DEFVAL(HTTP_Adapter_Params_template, f_http_tx_request_http_pars_defval)
TYPEKIT_DEFVAL(HTTPMessage_template, f_http_rx_response_exp_defval)
TYPEKIT_DEFVAL(FLOAT, f_http_rx_response_tout_defval)
TYPEKIT_DEFVAL(INTEGER_template, f_http_rx_response_client_id_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_http_rx_response_keep_connection_defval)
TYPEKIT_DEFVAL(CHARSTRING, f_http_transact_method_defval)
TYPEKIT_DEFVAL(CHARSTRING_template, f_http_transact_body_defval)
TYPEKIT_DEFVAL(OCTETSTRING_template, f_http_transact_binary_body_defval)
TYPEKIT_DEFVAL(CHARSTRING, f_http_transact_content_type_defval)
TYPEKIT_DEFVAL(HTTPMessage_template, f_http_transact_exp_defval)
TYPEKIT_DEFVAL(FLOAT, f_http_transact_tout_defval)
TYPEKIT_DEFVAL(HeaderLines, f_http_transact_custom_hdr_defval)
TYPEKIT_DEFVAL(INTEGER_template, f_http_transact_client_id_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_http_transact_keep_connection_defval)
TYPEKIT_DEFVAL(HTTP_Adapter_Params_template, f_http_transact_http_pars_defval)

static void pre_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  HTTPmsg_PortType::module_object.pre_init_module();
  Native_Functions::module_object.pre_init_module();
  // Each entry ties a name to a function address and to the address of its start wrapper. The
  // casts drop the signatures, so the user of an entry has to cast back to the exact type.
  // Functions that run on http_CT have a wrapper; the template and header helpers pass NULL, as
  // they are not started on a component.
  module_object.add_function("f_http_init", (genericfunc_t)&f_http_init, (genericfunc_t)&start_f_http_init);
  module_object.add_function("f_overlay_HTTP_Header", (genericfunc_t)&f_overlay_HTTP_Header, NULL);
  module_object.add_function("f_ts_HTTP_Header", (genericfunc_t)&f_ts_HTTP_Header, NULL);
  module_object.add_function("f_ts_body_or_empty", (genericfunc_t)&f_ts_body_or_empty, NULL);
  module_object.add_function("f_ts_body_or_empty_bin", (genericfunc_t)&f_ts_body_or_empty_bin, NULL);
  module_object.add_function("f_http_tx_request", (genericfunc_t)&f_http_tx_request,
                             (genericfunc_t)&start_f_http_tx_request);
  module_object.add_function("f_http_rx_response", (genericfunc_t)&f_http_rx_response,
                             (genericfunc_t)&start_f_http_rx_response);
  module_object.add_function("f_http_transact", (genericfunc_t)&f_http_transact,
                             (genericfunc_t)&start_f_http_transact);
  module_object.add_function("f_http_client_id_from_http_response",
                             (genericfunc_t)&f_http_client_id_from_http_response, NULL);
}

// The defaults that ts_HTTP_Req and ts_HTTP_Req_Bin share.
template <class BodyTemplate>
static void set_request_template_defaults(CHARSTRING& method, BodyTemplate& body, CHARSTRING_template& content_type,
                                          INTEGER& v_maj, INTEGER& v_min, HeaderLines& custom_hdr,
                                          INTEGER_template& client_id) {
  method = cs_GET;
  // Assigning omit works for a CHARSTRING_template and an OCTETSTRING_template alike, which is why
  // one function can serve the text and the binary request.
  body = OMIT_VALUE;
  content_type = OMIT_VALUE;
  v_maj = 1;
  v_min = 1;
  // An empty list, which is a bound value; a HeaderLines left unassigned would be a dynamic error
  // when read.
  custom_hdr = HeaderLines(NULL_VALUE);
  client_id = OMIT_VALUE;
}

// The defaults that f_http_tx_request and f_http_transact share.
static void set_request_function_defaults(CHARSTRING& method, CHARSTRING_template& body,
                                          OCTETSTRING_template& binary_body, CHARSTRING& content_type,
                                          HeaderLines& custom_hdr, FLOAT& tout, INTEGER_template& client_id,
                                          HTTP_Adapter_Params_template& http_pars) {
  method = cs_GET;
  body = OMIT_VALUE;
  binary_body = OMIT_VALUE;
  // A real value here, where the request templates default to omit. It goes out with a text or
  // binary body only, since f_http_tx_request replaces the content type by omit when there is no
  // body.
  content_type = cs_application_json;
  custom_hdr = HeaderLines(NULL_VALUE);
  tout = 2.0;
  client_id = OMIT_VALUE;
  // Omit makes f_http_tx_request fall back to the endpoint stored by f_http_init.
  http_pars = OMIT_VALUE;
}

// The defaults, in the order of the table of defaults; tr_HTTP_Resp2xx before the copies of it.
static void post_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  // The modules this one builds on complete their own globals first, because the templates
  // assigned below are built from their types.
  HTTPmsg_PortType::module_object.post_init_module();
  Native_Functions::module_object.post_init_module();
  // With this default f_http_init stores omit, and each later request then has to bring its own
  // http_pars or it ends with a fail verdict.
  f_http_init_http_pars_defval_object = OMIT_VALUE;
  ts_HTTP_Connect_http_port_defval_object = 80;
  ts_HTTP_Connect_use_ssl_defval_object = FALSE;
  ts_HTTP_Close_client_id_defval_object = OMIT_VALUE;
  f_ts_HTTP_Header_body_defval_object = OMIT_VALUE;
  f_ts_HTTP_Header_binary_body_defval_object = OMIT_VALUE;
  f_ts_HTTP_Header_content_type_defval_object = OMIT_VALUE;
  f_ts_HTTP_Header_host_defval_object = OMIT_VALUE;
  f_ts_HTTP_Header_custom_hdr_defval_object = HeaderLines(NULL_VALUE);
  set_request_template_defaults(ts_HTTP_Req_method_defval_object, ts_HTTP_Req_body_defval_object,
                                ts_HTTP_Req_content_type_defval_object, ts_HTTP_Req_v_maj_defval_object,
                                ts_HTTP_Req_v_min_defval_object, ts_HTTP_Req_custom_hdr_defval_object,
                                ts_HTTP_Req_client_id_defval_object);
  set_request_template_defaults(ts_HTTP_Req_Bin_method_defval_object, ts_HTTP_Req_Bin_body_defval_object,
                                ts_HTTP_Req_Bin_content_type_defval_object, ts_HTTP_Req_Bin_v_maj_defval_object,
                                ts_HTTP_Req_Bin_v_min_defval_object, ts_HTTP_Req_Bin_custom_hdr_defval_object,
                                ts_HTTP_Req_Bin_client_id_defval_object);
  // Any status matches, so a response template called without an argument does not restrict the
  // status.
  tr_HTTP_Resp_sts_defval_object = ANY_VALUE;
  tr_HTTP_Resp_Bin_sts_defval_object = ANY_VALUE;
  {
    typekit::TemplateLocation here(kModule, "tr_HTTP_Resp2xx", line::tr_HTTP_Resp2xx);
    INTEGER_template two_hundreds;
    // The type has to be set before the bounds, since setting a bound on a template that is not a
    // range is a dynamic error. Both bounds are inclusive: 200 and 299 match, 199 and 300 do not.
    two_hundreds.set_type(VALUE_RANGE);
    two_hundreds.set_min(200);
    two_hundreds.set_max(299);
    tr_HTTP_Resp2xx_object = tr_HTTP_Resp(two_hundreds);
  }
  set_request_function_defaults(f_http_tx_request_method_defval_object, f_http_tx_request_body_defval_object,
                                f_http_tx_request_binary_body_defval_object,
                                f_http_tx_request_content_type_defval_object,
                                f_http_tx_request_custom_hdr_defval_object, f_http_tx_request_tout_defval_object,
                                f_http_tx_request_client_id_defval_object, f_http_tx_request_http_pars_defval_object);
  // This reads the object filled above through its const reference. The template covers text
  // responses, so under this default a binary response with status 200 is reported as unexpected
  // by f_http_rx_response.
  f_http_rx_response_exp_defval_object = tr_HTTP_Resp2xx;
  f_http_rx_response_tout_defval_object = 2.0;
  f_http_rx_response_client_id_defval_object = OMIT_VALUE;
  // FALSE means that a Close is sent after the response, so a caller who wants to send again on
  // the connection must pass TRUE.
  f_http_rx_response_keep_connection_defval_object = FALSE;
  set_request_function_defaults(f_http_transact_method_defval_object, f_http_transact_body_defval_object,
                                f_http_transact_binary_body_defval_object, f_http_transact_content_type_defval_object,
                                f_http_transact_custom_hdr_defval_object, f_http_transact_tout_defval_object,
                                f_http_transact_client_id_defval_object, f_http_transact_http_pars_defval_object);
  f_http_transact_exp_defval_object = tr_HTTP_Resp2xx;
  f_http_transact_keep_connection_defval_object = FALSE;
}

// http_CT: the port HTTP and the stored endpoint, which starts uninitialised.
static void init_http_CT_variables() { g_http_pars.clean_up(); }

// The table is a local static, built on the first call, so it does not depend on the order in
// which globals of different source files are constructed.
static const std::vector<typekit::ComponentType>& component_types() {
  static const std::vector<typekit::ComponentType> types = {{"http_CT", {}, {&HTTP}, init_http_CT_variables}};
  return types;
}

// The row found for component_type says what to set up; the work is left to typekit and its result
// is passed on unchanged.
static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  return typekit::init_comp_type(component_types(), component_type, init_base_comps);
}

// Works from the same table as init_comp_type, so the two cannot disagree about the ports of
// http_CT.
static boolean init_system_port(const char* component_type, const char* port_name) {
  return typekit::init_system_port(component_types(), component_type, port_name);
}

}  // namespace HTTP_Adapter
