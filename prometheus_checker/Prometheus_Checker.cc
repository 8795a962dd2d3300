// Module Prometheus_Checker: registration, load-time objects, the module parameter, the
// parameters' defaults and the component-type and system-port hooks.
#include <vector>

#include "Misc_Helpers.hh"
#include "Prometheus_Checker_Module.hh"
#include "Socket_API_Definitions.hh"
#include "Vantrel_Types.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Module.hh"

namespace Prometheus_Checker {

// Declared ahead because the module object below takes their addresses before they are defined.
static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static void log_module_param();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);

static const unsigned char module_checksum[16] = {'P', 'r', 'o', 'm', 'e', 't', 'h', 'e',
                                                  'u', 's', '_', 'C', 'h', 'k', 0,   1};

TYPEKIT_MODULE_OBJECT(kModule, module_checksum, pre_init_module, post_init_module, set_module_param, log_module_param,
                      init_comp_type, init_system_port, start_ptc_function, NULL);

// The help and type prefixes end in a blank, so a line that is just "# TYPE" fails the parser's
// prefix test. The blank also splits the type line: "# TYPE x counter" gives four tokens, of which
// the parser takes index 2 as the name and index 3 as the type word.
const CHARSTRING cs_newline("\n"), cs_blank(" "), cs_help("# HELP "), cs_type("# TYPE "), cs_counter("counter"),
    cs_gauge("gauge"), cs_metrics_url("/metrics"), cs_GET("GET");

// Unbound until the variables of Prometheus_Checker_CT are initialised, so a fetch has to run on a
// component set up with that type.
FLOAT g_tout_http;

// The object that can be written stays private to this file, and the rest of the program reads it
// through the const reference. The reference is valid from load time, but the value is unbound
// until pre-initialisation.
static INTEGER const_c_prometheus_default_http_port;
const INTEGER& c_prometheus_default_http_port = const_c_prometheus_default_http_port;
static BOOLEAN modulepar_mp_enable_stats;
const BOOLEAN& mp_enable_stats = modulepar_mp_enable_stats;

// Each line provides a writable `<name>_object` and the const reference `<name>` that the header
// declares. A new default needs a line here, an extern in the header and an assignment in
// post_init_module; without the assignment, callers that leave out the argument would pass an
// object that was never set.
TYPEKIT_DEFVAL(INTEGER_template, ts_PrometheusMetric_val_defval)
TYPEKIT_DEFVAL(INTEGER, f_prometheus_init_http_port_defval)
TYPEKIT_DEFVAL(FLOAT, f_prometheus_snapshot_time_out_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_compare_expect_use_snapshot_defval)
TYPEKIT_DEFVAL(PrometheusMetrics, f_compare_expect_snapshot_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_prometheus_metric_expects_use_snapshot_defval)
TYPEKIT_DEFVAL(PrometheusMetrics, f_prometheus_metric_expects_snapshot_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_prometheus_expect_ext_wait_converge_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_prometheus_expect_ext_use_snapshot_defval)
TYPEKIT_DEFVAL(PrometheusMetrics, f_prometheus_expect_ext_snapshot_defval)
TYPEKIT_DEFVAL(FLOAT, f_prometheus_expect_ext_time_out_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_prometheus_expect_wait_converge_defval)
TYPEKIT_DEFVAL(FLOAT, f_prometheus_expect_time_out_defval)
TYPEKIT_DEFVAL(BOOLEAN, f_prometheus_expect_from_snapshot_wait_converge_defval)
TYPEKIT_DEFVAL(PrometheusMetrics, f_prometheus_expect_from_snapshot_snapshot_defval)
TYPEKIT_DEFVAL(FLOAT, f_prometheus_expect_from_snapshot_time_out_defval)

// The imported modules, in the order both initialisations take them.
static TTCN_Module* const imported[] = {&Misc_Helpers::module_object, &Socket_API_Definitions::module_object,
                                        &Vantrel_Types::module_object, &HTTP_Adapter::module_object};

static void pre_init_module() {
  // Gives errors raised during initialisation this module's name as their place, with no line
  // number.
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  // Imported modules go first, so whatever they set up is ready before this module's own values.
  for (TTCN_Module* m : imported) m->pre_init_module();
  // The same number is written again for f_prometheus_init's default in post_init_module. A change
  // of the default port has to be made in both places.
  const_c_prometheus_default_http_port = 9090;
  // Set here, before the runtime applies the configuration, so that a configured value replaces
  // it. An assignment in post-initialisation would overwrite the user's choice.
  modulepar_mp_enable_stats = TRUE;
  module_object.add_modulepar("mp_enable_stats");
  // Registers the function by name, with its start wrapper as the last argument. The cast to
  // genericfunc_t drops the signature, so the compiler no longer checks it and whoever calls
  // through the address must cast back to the exact type.
  module_object.add_function("f_prometheus_init", (genericfunc_t)&f_prometheus_init,
                             (genericfunc_t)&start_f_prometheus_init);
  // NULL stands where there is no start wrapper, as for the functions that just parse, convert or
  // compare. The entries with a wrapper match the start_ functions the header declares.
  module_object.add_function("f_prometheus_metric_mtype_from_string",
                             (genericfunc_t)&f_prometheus_metric_mtype_from_string, NULL);
  module_object.add_function("f_prometheus_parse_http_response", (genericfunc_t)&f_prometheus_parse_http_response,
                             NULL);
  module_object.add_function("f_prometheus_get_http_metrics", (genericfunc_t)&f_prometheus_get_http_metrics,
                             (genericfunc_t)&start_f_prometheus_get_http_metrics);
  module_object.add_function("f_prometheus_get_metrics", (genericfunc_t)&f_prometheus_get_metrics,
                             (genericfunc_t)&start_f_prometheus_get_metrics);
  module_object.add_function("f_prometheus_metrics_update_value",
                             (genericfunc_t)&f_prometheus_metrics_update_value, NULL);
  module_object.add_function("f_prometheus_keys_from_expect", (genericfunc_t)&f_prometheus_keys_from_expect, NULL);
  module_object.add_function("f_prometheus_snapshot", (genericfunc_t)&f_prometheus_snapshot,
                             (genericfunc_t)&start_f_prometheus_snapshot);
  module_object.add_function("f_compare_PrometheusMetricKey", (genericfunc_t)&f_compare_PrometheusMetricKey, NULL);
  module_object.add_function("get_val_from_snapshot", (genericfunc_t)&get_val_from_snapshot, NULL);
  module_object.add_function("f_compare_expect", (genericfunc_t)&f_compare_expect, NULL);
  module_object.add_function("f_prometheus_metric_expects", (genericfunc_t)&f_prometheus_metric_expects, NULL);
  module_object.add_function("f_prometheus_expect_ext", (genericfunc_t)&f_prometheus_expect_ext,
                             (genericfunc_t)&start_f_prometheus_expect_ext);
  module_object.add_function("f_prometheus_expect", (genericfunc_t)&f_prometheus_expect,
                             (genericfunc_t)&start_f_prometheus_expect);
  module_object.add_function("f_prometheus_expect_from_snapshot", (genericfunc_t)&f_prometheus_expect_from_snapshot,
                             (genericfunc_t)&start_f_prometheus_expect_from_snapshot);
}

// The defaults, in the order of the table of defaults.
static void post_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  for (TTCN_Module* m : imported) m->post_init_module();
  // A bound list with no elements. A default-constructed list would be unbound, and reading it is
  // a dynamic error; the four snapshot defaults below are set from this one.
  const PrometheusMetrics empty(NULL_VALUE);
  // A template with the specific value 0, not a wildcard: a metric sent without a value carries 0.
  ts_PrometheusMetric_val_defval_object = 0;
  f_prometheus_init_http_port_defval_object = 9090;
  f_prometheus_snapshot_time_out_defval_object = 10.0;
  f_compare_expect_use_snapshot_defval_object = FALSE;
  f_compare_expect_snapshot_defval_object = empty;
  f_prometheus_metric_expects_use_snapshot_defval_object = FALSE;
  f_prometheus_metric_expects_snapshot_defval_object = empty;
  // The expectation functions have separate default objects even where the values agree, so
  // changing one leaves the others as they are. To keep f_prometheus_expect and
  // f_prometheus_expect_ext alike, edit both.
  f_prometheus_expect_ext_wait_converge_defval_object = FALSE;
  f_prometheus_expect_ext_use_snapshot_defval_object = FALSE;
  f_prometheus_expect_ext_snapshot_defval_object = empty;
  // Independent of g_tout_http: this 10.0 is the default of a parameter, while the 5.0 set for the
  // component goes to the two HTTP steps of a fetch.
  f_prometheus_expect_ext_time_out_defval_object = 10.0;
  f_prometheus_expect_wait_converge_defval_object = FALSE;
  f_prometheus_expect_time_out_defval_object = 10.0;
  f_prometheus_expect_from_snapshot_wait_converge_defval_object = FALSE;
  f_prometheus_expect_from_snapshot_snapshot_defval_object = empty;
  f_prometheus_expect_from_snapshot_time_out_defval_object = 10.0;
}

// Ties the configured name to the writable object behind mp_enable_stats. Setting and logging both
// go through this table, so a further parameter needs an entry here as well as its add_modulepar
// call, under the same name.
static const typekit::ModulePar moduleparams[] = {{"mp_enable_stats", modulepar_mp_enable_stats}};

static boolean set_module_param(Module_Param& param) { return typekit::set_moduleparam(param, moduleparams); }

static void log_module_param() { typekit::log_moduleparams(moduleparams); }

// Prometheus_Checker_CT: http_CT's port and endpoint, and the HTTP timeout.
static void init_Prometheus_Checker_CT_variables() { g_tout_http = 5.0; }

// Built on the first call, not at load time, so it does not depend on the order in which static
// objects of different source files are constructed.
static const std::vector<typekit::ComponentType>& component_types() {
  // The entry names http_CT of HTTP_Adapter as the base type and gives the function that sets this
  // type's own variable. The port is listed by address: it is the adapter's own HTTP object, not a
  // second port.
  static const std::vector<typekit::ComponentType> types = {{"Prometheus_Checker_CT",
                                                             {{"HTTP_Adapter", "http_CT"}},
                                                             {},
                                                             init_Prometheus_Checker_CT_variables,
                                                             {&HTTP_Adapter::HTTP}}};
  return types;
}

// The flag goes through unchanged, since the base type belongs to another module and the table
// holds just its module and type name.
static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  return typekit::init_comp_type(component_types(), component_type, init_base_comps);
}

// Uses the same table as the component hook, so a port added to the type's entry needs no further
// change here.
static boolean init_system_port(const char* component_type, const char* port_name) {
  return typekit::init_system_port(component_types(), component_type, port_name);
}

}  // namespace Prometheus_Checker
