// Module Prometheus_Checker: starting its functions that run on Prometheus_Checker_CT on another
// component (the start wrappers) and running them when this component is the target (the hook).
#include "Prometheus_Checker_Module.hh"
#include "typekit/Start.hh"

namespace Prometheus_Checker {

// Passes the function's name and arguments on for the target component to run. The name must equal
// the one in start_ptc_function, and the arguments must follow the parameter order of
// f_prometheus_init. Later starts on the same component need it to be an alive one, since a
// component that is not alive runs a single function.
void start_f_prometheus_init(const COMPONENT& component_reference, const CHARSTRING& host, const INTEGER& http_port) {
  typekit::start_function(component_reference, kModule, "f_prometheus_init", host, http_port);
}

// Takes no host or port; f_prometheus_init has to run on the target first.
void start_f_prometheus_get_http_metrics(const COMPONENT& component_reference) {
  typekit::start_function(component_reference, kModule, "f_prometheus_get_http_metrics");
}

// The metrics read on the target do not come back to the starter.
void start_f_prometheus_get_metrics(const COMPONENT& component_reference) {
  typekit::start_function(component_reference, kModule, "f_prometheus_get_metrics");
}

// The snapshot stays on the target, so this start shows only whether all keys were found in time.
void start_f_prometheus_snapshot(const COMPONENT& component_reference, const PrometheusMetricKeys& keys,
                                 const FLOAT& time_out) {
  typekit::start_function(component_reference, kModule, "f_prometheus_snapshot", keys, time_out);
}

// A snapshot has to be passed even when use_snapshot is FALSE; an empty list will do then.
void start_f_prometheus_expect_ext(const COMPONENT& component_reference, const PrometheusExpects& expects,
                                   const BOOLEAN& wait_converge, const BOOLEAN& use_snapshot,
                                   const PrometheusMetrics& snapshot, const FLOAT& time_out) {
  typekit::start_function(component_reference, kModule, "f_prometheus_expect_ext", expects, wait_converge,
                          use_snapshot, snapshot, time_out);
}

// The BOOLEAN result is dropped, so the starter learns of a failed check from the target's
// verdict.
void start_f_prometheus_expect(const COMPONENT& component_reference, const PrometheusExpects& expects,
                               const BOOLEAN& wait_converge, const FLOAT& time_out) {
  typekit::start_function(component_reference, kModule, "f_prometheus_expect", expects, wait_converge, time_out);
}

// The caller supplies the snapshot, as one taken by a started f_prometheus_snapshot is not
// returned.
void start_f_prometheus_expect_from_snapshot(const COMPONENT& component_reference, const PrometheusExpects& expects,
                                             const BOOLEAN& wait_converge, const PrometheusMetrics& snapshot,
                                             const FLOAT& time_out) {
  typekit::start_function(component_reference, kModule, "f_prometheus_expect_from_snapshot", expects, wait_converge,
                          snapshot, time_out);
}

// The startable functions, in registration order; a result is not sent back.
boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  // The chain stops at the first entry that takes the name, so at most one function runs per call;
  // an unknown name falls through to FALSE. A new startable function needs an entry here as well
  // as a wrapper above.
  return typekit::run_started(function_name, "f_prometheus_init", function_arguments, &f_prometheus_init) ||
         typekit::run_started(function_name, "f_prometheus_get_http_metrics", function_arguments,
                              &f_prometheus_get_http_metrics) ||
         typekit::run_started(function_name, "f_prometheus_get_metrics", function_arguments,
                              &f_prometheus_get_metrics) ||
         typekit::run_started(function_name, "f_prometheus_snapshot", function_arguments, &f_prometheus_snapshot) ||
         typekit::run_started(function_name, "f_prometheus_expect_ext", function_arguments,
                              &f_prometheus_expect_ext) ||
         typekit::run_started(function_name, "f_prometheus_expect", function_arguments, &f_prometheus_expect) ||
         typekit::run_started(function_name, "f_prometheus_expect_from_snapshot", function_arguments,
                              &f_prometheus_expect_from_snapshot);
}

}  // namespace Prometheus_Checker
