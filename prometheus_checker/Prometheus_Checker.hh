// Module Prometheus_Checker: reads the metrics page of the system under test through the HTTP
// client adapter. The metric and expectation types, the component type Prometheus_Checker_CT
// (http_CT and the HTTP timeout g_tout_http), the constant and the module parameter, the send
// templates, the fetch and the page parser, snapshots and expectation polls with the objects that
// hold their parameters' defaults, the start wrappers of the functions that run on
// Prometheus_Checker_CT, and the module object.
//
// Callers in other modules that leave out an argument pass its `<function>_<parameter>_defval`
// object; the C++ default arguments below name them (set by post-initialisation).
#ifndef PROMETHEUS_CHECKER_HH
#define PROMETHEUS_CHECKER_HH

#include <TTCN3.hh>

#include "HTTP_Adapter.hh"
#include "Prometheus_Types.hh"

namespace Prometheus_Checker {

extern TTCN_Module module_object;

// A list of booleans: which entries of a poll have been met.
using BooleanList = PreGenRecordOf::PREGEN__RECORD__OF__BOOLEAN;

// Component type Prometheus_Checker_CT extends HTTP_Adapter.http_CT (its port HTTP and
// g_http_pars): the timeout of both HTTP steps of a fetch, 5.0 s, one per test component process.
extern FLOAT g_tout_http;

// The default TCP port of the metrics page (9090), set by pre-initialisation.
extern const INTEGER& c_prometheus_default_http_port;

// Module parameter: false makes f_prometheus_snapshot return the empty list without a fetch.
extern const BOOLEAN& mp_enable_stats;

// Defaults of the parameters, set by post-initialisation.
extern const INTEGER_template& ts_PrometheusMetric_val_defval;
extern const INTEGER& f_prometheus_init_http_port_defval;
extern const FLOAT& f_prometheus_snapshot_time_out_defval;
extern const BOOLEAN& f_compare_expect_use_snapshot_defval;
extern const PrometheusMetrics& f_compare_expect_snapshot_defval;
extern const BOOLEAN& f_prometheus_metric_expects_use_snapshot_defval;
extern const PrometheusMetrics& f_prometheus_metric_expects_snapshot_defval;
extern const BOOLEAN& f_prometheus_expect_ext_wait_converge_defval;
extern const BOOLEAN& f_prometheus_expect_ext_use_snapshot_defval;
extern const PrometheusMetrics& f_prometheus_expect_ext_snapshot_defval;
extern const FLOAT& f_prometheus_expect_ext_time_out_defval;
extern const BOOLEAN& f_prometheus_expect_wait_converge_defval;
extern const FLOAT& f_prometheus_expect_time_out_defval;
extern const BOOLEAN& f_prometheus_expect_from_snapshot_wait_converge_defval;
extern const PrometheusMetrics& f_prometheus_expect_from_snapshot_snapshot_defval;
extern const FLOAT& f_prometheus_expect_from_snapshot_time_out_defval;

// Send templates.
PrometheusMetricKey_template ts_PrometheusMetricKey(const CHARSTRING_template& name,
                                                    const PrometheusMetricType_template& mtype);
PrometheusMetric_template ts_PrometheusMetric(const CHARSTRING_template& name,
                                              const PrometheusMetricType_template& mtype,
                                              const INTEGER_template& val = ts_PrometheusMetric_val_defval);
PrometheusExpect_template ts_PrometheusExpect(const CHARSTRING_template& name,
                                              const PrometheusMetricType_template& mtype,
                                              const INTEGER_template& min_val, const INTEGER_template& max_val);

// The metrics page: stores the endpoint and maps the port; one fetch (GET /metrics on a new
// connection); the parser and its type words. A page outside the accepted format ends the test.
void f_prometheus_init(const CHARSTRING& host, const INTEGER& http_port = f_prometheus_init_http_port_defval);
CHARSTRING f_prometheus_get_http_metrics();
PrometheusMetrics f_prometheus_get_metrics();
PrometheusMetrics f_prometheus_parse_http_response(const CHARSTRING& body);
PrometheusMetricType f_prometheus_metric_mtype_from_string(const CHARSTRING& mtype_str);

// Snapshots and expectations.
PrometheusMetricKeys f_prometheus_keys_from_expect(const PrometheusExpects& expects);
PrometheusMetrics f_prometheus_snapshot(const PrometheusMetricKeys& keys,
                                        const FLOAT& time_out = f_prometheus_snapshot_time_out_defval);
BOOLEAN f_prometheus_metrics_update_value(PrometheusMetrics& metrics, BooleanList& seen,
                                          const PrometheusMetric& metric);
BOOLEAN f_compare_PrometheusMetricKey(const PrometheusMetricKey& first, const PrometheusMetricKey& second);
BOOLEAN get_val_from_snapshot(INTEGER& val, const PrometheusMetric& metric, const PrometheusMetrics& snapshot);
BOOLEAN f_compare_expect(const PrometheusMetric& metric, const PrometheusExpect& expect,
                         const BOOLEAN& use_snapshot = f_compare_expect_use_snapshot_defval,
                         const PrometheusMetrics& snapshot = f_compare_expect_snapshot_defval);
PrometheusExpectResult f_prometheus_metric_expects(
    const PrometheusExpects& expects, const PrometheusMetric& metric,
    const BOOLEAN& use_snapshot = f_prometheus_metric_expects_use_snapshot_defval,
    const PrometheusMetrics& snapshot = f_prometheus_metric_expects_snapshot_defval);
BOOLEAN f_prometheus_expect_ext(const PrometheusExpects& expects,
                                const BOOLEAN& wait_converge = f_prometheus_expect_ext_wait_converge_defval,
                                const BOOLEAN& use_snapshot = f_prometheus_expect_ext_use_snapshot_defval,
                                const PrometheusMetrics& snapshot = f_prometheus_expect_ext_snapshot_defval,
                                const FLOAT& time_out = f_prometheus_expect_ext_time_out_defval);
BOOLEAN f_prometheus_expect(const PrometheusExpects& expects,
                            const BOOLEAN& wait_converge = f_prometheus_expect_wait_converge_defval,
                            const FLOAT& time_out = f_prometheus_expect_time_out_defval);
BOOLEAN f_prometheus_expect_from_snapshot(
    const PrometheusExpects& expects,
    const BOOLEAN& wait_converge = f_prometheus_expect_from_snapshot_wait_converge_defval,
    const PrometheusMetrics& snapshot = f_prometheus_expect_from_snapshot_snapshot_defval,
    const FLOAT& time_out = f_prometheus_expect_from_snapshot_time_out_defval);

// Start wrappers: the function started on `component_reference` with these arguments.
void start_f_prometheus_init(const COMPONENT& component_reference, const CHARSTRING& host,
                             const INTEGER& http_port = f_prometheus_init_http_port_defval);
void start_f_prometheus_get_http_metrics(const COMPONENT& component_reference);
void start_f_prometheus_get_metrics(const COMPONENT& component_reference);
void start_f_prometheus_snapshot(const COMPONENT& component_reference, const PrometheusMetricKeys& keys,
                                 const FLOAT& time_out = f_prometheus_snapshot_time_out_defval);
void start_f_prometheus_expect_ext(const COMPONENT& component_reference, const PrometheusExpects& expects,
                                   const BOOLEAN& wait_converge = f_prometheus_expect_ext_wait_converge_defval,
                                   const BOOLEAN& use_snapshot = f_prometheus_expect_ext_use_snapshot_defval,
                                   const PrometheusMetrics& snapshot = f_prometheus_expect_ext_snapshot_defval,
                                   const FLOAT& time_out = f_prometheus_expect_ext_time_out_defval);
void start_f_prometheus_expect(const COMPONENT& component_reference, const PrometheusExpects& expects,
                               const BOOLEAN& wait_converge = f_prometheus_expect_wait_converge_defval,
                               const FLOAT& time_out = f_prometheus_expect_time_out_defval);
void start_f_prometheus_expect_from_snapshot(
    const COMPONENT& component_reference, const PrometheusExpects& expects,
    const BOOLEAN& wait_converge = f_prometheus_expect_from_snapshot_wait_converge_defval,
    const PrometheusMetrics& snapshot = f_prometheus_expect_from_snapshot_snapshot_defval,
    const FLOAT& time_out = f_prometheus_expect_from_snapshot_time_out_defval);

}  // namespace Prometheus_Checker

#endif
