// Module HTTPmsg_Types: registration, hooks and module parameters.
#include "HTTPmsg_Types.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_Types {

// The writable storage stays private to this file; other code sees the parameter through the const
// reference below, so only the module's own hooks can change it.
static BOOLEAN modulepar_tsp_socket_debugging;
const BOOLEAN& tsp_socket_debugging = modulepar_tsp_socket_debugging;
static strict_crlf_mode modulepar_crlf_mode;
const strict_crlf_mode& crlf_mode = modulepar_crlf_mode;
static BOOLEAN const_dec_HTTPMessage_socket_debugging_defval;
const BOOLEAN& dec_HTTPMessage_socket_debugging_defval = const_dec_HTTPMessage_socket_debugging_defval;

// Declared early because the module object below takes their addresses, while pre_init_module
// itself uses that object.
static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static void log_module_param();

// Ties each parameter name to its storage. Setting and logging both go through this table, so a
// parameter left out of it could be neither configured nor logged.
static const typekit::ModulePar moduleparams[] = {{"tsp_socket_debugging", modulepar_tsp_socket_debugging},
                                                  {"crlf_mode", modulepar_crlf_mode}};

static const unsigned char module_checksum[] = {0x48, 0x54, 0x54, 0x50, 0x6d, 0x73, 0x67, 0x5f,
                                                0x54, 0x79, 0x70, 0x65, 0x73, 0x00, 0x00, 0x01};

TYPEKIT_MODULE_OBJECT("HTTPmsg_Types", module_checksum, pre_init_module, post_init_module, set_module_param,
                      log_module_param, NULL, NULL, NULL, NULL);

static void pre_init_module() {
  // Gives the runtime a source position to report if an error occurs during initialisation;
  // update_lineno moves it before each assignment.
  TTCN_Location current_location("HTTPmsg_Types", 0, TTCN_Location::LOCATION_UNKNOWN, "HTTPmsg_Types");
  current_location.update_lineno(25);
  // The defaults must be in place before configuration values are applied, or they would overwrite
  // them.
  modulepar_tsp_socket_debugging = FALSE;
  current_location.update_lineno(26);
  modulepar_crlf_mode = strict_crlf_mode::WARNING_ONCE;
  typekit::add_moduleparams(module_object, moduleparams);
  // The codec's bodies are the HTTP test port's; neither can be started on a component.
  module_object.add_function("enc_HTTPMessage", (genericfunc_t)&enc_HTTPMessage, NULL);
  module_object.add_function("dec_HTTPMessage", (genericfunc_t)&dec_HTTPMessage, NULL);
}

static void post_init_module() {
  TTCN_Location current_location("HTTPmsg_Types", 0, TTCN_Location::LOCATION_UNKNOWN, "HTTPmsg_Types");
  current_location.update_lineno(30);
  // Copied here and not in pre_init_module, so that a configured value counts: with the parameter
  // set to true, the decoder's default is true as well.
  const_dec_HTTPMessage_socket_debugging_defval = tsp_socket_debugging;
}

static boolean set_module_param(Module_Param& param) { return typekit::set_moduleparam(param, moduleparams); }

static void log_module_param() { typekit::log_moduleparams(moduleparams); }

}  // namespace HTTPmsg_Types
