// Module HSS_Tests: starting its functions on another component (the start wrappers) and running
// them when this component is the target (the hook).
#include "HSS_Tests_Module.hh"
#include "typekit/Start.hh"

namespace HSS_Tests {

// Like each wrapper here, passes the function's name and its arguments to the target component,
// where start_ptc_function finds the function by that name. The name must therefore match the one
// listed there exactly, and the arguments must keep the function's parameter order.
// f_start_handler uses this one for the proxy.
void start_f_diam_connhldr_ct_main(const COMPONENT& component_reference, const HEXSTRING& imsi) {
  typekit::start_function(component_reference, kModule, "f_diam_connhldr_ct_main", imsi);
}

void start_f_diam_connhldr_expect_eteid(const COMPONENT& component_reference, const OCTETSTRING& ete_id) {
  typekit::start_function(component_reference, kModule, "f_diam_connhldr_expect_eteid", ete_id);
}

// The function returns a PDU template, but a start gives its caller no result, so that value is
// lost on this path.
void start_DiameterForwardUnitdataCallback(const COMPONENT& component_reference, const PDU_DIAMETER& msg) {
  typekit::start_function(component_reference, kModule, "DiameterForwardUnitdataCallback", msg);
}

void start_f_init_diameter(const COMPONENT& component_reference, const CHARSTRING& id) {
  typekit::start_function(component_reference, kModule, "f_init_diameter", id);
}

// The target has to be a component with T_guard and vc_S6a, as f_init works on those of MTC_CT.
void start_f_init(const COMPONENT& component_reference, const FLOAT& guard_timeout) {
  typekit::start_function(component_reference, kModule, "f_init", guard_timeout);
}

// Two arguments travel here: the body, as a function reference that crosses by its registered
// name, and then the parameter template.
void start_f_start_handler(const COMPONENT& component_reference, const void_fn& fn,
                           const SessionPars_template& pars_tmpl) {
  typekit::start_function(component_reference, kModule, "f_start_handler", fn, pars_tmpl);
}

// Used by f_start_handler to run a test body on the client session; the parameters go as a value,
// not as a template.
void start_f_handler_init(const COMPONENT& component_reference, const void_fn& fn, const SessionPars& pars) {
  typekit::start_function(component_reference, kModule, "f_handler_init", fn, pars);
}

// The target needs g_pars already set, because f_dia_ulr_ula takes its subscriber and identifiers
// from there.
void start_f_dia_ulr_ula(const COMPONENT& component_reference, const AVP_list_template& sub_data) {
  typekit::start_function(component_reference, kModule, "f_dia_ulr_ula", sub_data);
}

// Starts the body directly, without the g_pars and metrics set-up that f_handler_init does first.
void start_f_TC_ulr_ula(const COMPONENT& component_reference) {
  typekit::start_function(component_reference, kModule, "f_TC_ulr_ula");
}

void start_f_TC_ulr_ula_subscr_op_det_barring_7(const COMPONENT& component_reference) {
  typekit::start_function(component_reference, kModule, "f_TC_ulr_ula_subscr_op_det_barring_7");
}

// The startable functions, in registration order; a result is not sent back.
boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  // The chain stops at the first entry that accepts the name, so one start runs one function. If
  // none accepts it the result is false. A new function needs an entry here as well as its
  // wrapper.
  return typekit::run_started(function_name, "f_diam_connhldr_ct_main", function_arguments,
                              &f_diam_connhldr_ct_main) ||
         typekit::run_started(function_name, "f_diam_connhldr_expect_eteid", function_arguments,
                              &f_diam_connhldr_expect_eteid) ||
         typekit::run_started(function_name, "DiameterForwardUnitdataCallback", function_arguments,
                              &DiameterForwardUnitdataCallback) ||
         typekit::run_started(function_name, "f_init_diameter", function_arguments, &f_init_diameter) ||
         typekit::run_started(function_name, "f_init", function_arguments, &f_init) ||
         typekit::run_started(function_name, "f_start_handler", function_arguments, &f_start_handler) ||
         typekit::run_started(function_name, "f_handler_init", function_arguments, &f_handler_init) ||
         typekit::run_started(function_name, "f_dia_ulr_ula", function_arguments, &f_dia_ulr_ula) ||
         typekit::run_started(function_name, "f_TC_ulr_ula", function_arguments, &f_TC_ulr_ula) ||
         typekit::run_started(function_name, "f_TC_ulr_ula_subscr_op_det_barring_7", function_arguments,
                              &f_TC_ulr_ula_subscr_op_det_barring_7);
}

}  // namespace HSS_Tests
