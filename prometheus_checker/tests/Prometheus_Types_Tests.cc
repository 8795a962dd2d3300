// Test module Prometheus_Types_Tests: metrics and a superset template of them travel between two
// components and match there; the expectations started with the peer arrive as they were sent.
#include <TTCN3.hh>

#include "metric_values.hh"
#include "testkit/Testcase.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Start.hh"

namespace Prometheus_Types_Tests {

using namespace metric_values;

using Metrics_PT =
    typekit::MessagePort<typekit::In<PrometheusMetrics>, typekit::Out<PrometheusMetrics>, typekit::PortMode::Internal>;

static const unsigned char module_checksum[] = {0x50, 0x72, 0x6f, 0x6d, 0x54, 0x79, 0x70, 0x65,
                                                0x73, 0x54, 0x65, 0x73, 0x74, 0x73, 0x00, 0x01};

static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object("Prometheus_Types_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U,
                          4294967295U, 4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL,
                          init_comp_type, NULL, start_ptc_function, NULL);

// The one port of both component types.
static Metrics_PT P("P");

// Both counters of one exchange, with any value of the received ones, among at least two metrics.
static PrometheusMetrics_template expected_metrics() {
  PrometheusMetrics_template t;
  t.set_type(SUPERSET_MATCH, 2);
  t.set_item(0) = metric("s6a_tx_ula", 1);
  t.set_item(1).key() = key("s6a_rx_ulr", PrometheusMetricType::COUNTER);
  t.set_item(1).val() = ANY_VALUE;
  t.set_min_length(2);
  return t;
}

static PrometheusExpects expects() {
  PrometheusExpects l(NULL_VALUE);
  l[0] = PrometheusExpect(key("s6a_rx_ulr", PrometheusMetricType::COUNTER), INTEGER(1), INTEGER(1));
  l[1] = PrometheusExpect(key("process_open_fds", PrometheusMetricType::GAUGE), INTEGER(0), INTEGER("18446744073709551616"));
  return l;
}

// The page after an exchange: the counters in another order than the template's, among others.
static PrometheusMetrics page() {
  return metrics({metric("s6a_rx_ulr", 7), metric("process_open_fds", 12), metric("s6a_tx_ula", 1)});
}

// A page without the answer counter.
static PrometheusMetrics page_without_ula() { return metrics({metric("process_open_fds", 12), metric("s6a_rx_ulr", 7)}); }

// Runs on the peer with the template and expectations it was started with: every list received
// must match or not as `matches` says; the first matching one goes back to the MTC.
static void f_match_metrics(const PrometheusMetrics_template& expected, const PrometheusExpects& exp,
                            const BOOLEAN& first_matches) {
  if (exp != expects() || exp[1].key().mtype() != PrometheusMetricType::GAUGE) {
    TTCN_Runtime::setverdict(FAIL, "the expectations changed on their way");
    return;
  }
  PrometheusMetrics got;
  const int first = testkit::alt({[&] { return P.receive(expected, &got, any_compref, NULL, NULL, NULL); },
                                  [&] { return P.receive(any_compref, NULL); }},
                                 30.0, "the first metrics");
  if (first < 0) return;
  if ((first == 0) != (boolean)first_matches) {
    TTCN_Runtime::setverdict(FAIL, first == 0 ? "metrics without the answer counter matched"
                                              : "the metrics did not match their superset");
    return;
  }
  if (first == 0) P.send(got, COMPONENT(MTC_COMPREF), NULL);
  TTCN_Runtime::setverdict(PASS);
}

static void run(const PrometheusMetrics& sent, bool matches) {
  COMPONENT vc = TTCN_Runtime::create_component("Prometheus_Types_Tests", "PTC_CT", "peer", NULL, FALSE);
  TTCN_Runtime::connect_port(self, "P", vc, "P");
  typekit::start_function(vc, "Prometheus_Types_Tests", "f_match_metrics", expected_metrics(), expects(),
                          BOOLEAN(matches));
  P.send(sent, vc, NULL);
  if (matches) {
    // The echo equals the page in any order of its elements.
    PrometheusMetrics_template echo(
        metrics({metric("s6a_tx_ula", 1), metric("s6a_rx_ulr", 7), metric("process_open_fds", 12)}));
    if (testkit::alt({[&] { return P.receive(echo, NULL, vc, NULL, NULL, NULL); },
                      [&] { return TTCN_Runtime::component_done((component)vc); }},
                     30.0, "the metrics echoed by the peer") != 0)
      return;
  }
  if (!testkit::done(vc, 30.0)) return;
  TTCN_Runtime::setverdict(PASS);
}

static verdicttype testcase_TC_metrics(boolean has_timer, double timer_value) {
  return testkit::run_testcase("Prometheus_Types_Tests", "TC_metrics", "MTC_CT", has_timer, timer_value,
                               [] { run(page(), true); });
}

// The peer expects a match that cannot happen: its verdict fails the test case.
static verdicttype testcase_TC_metrics_missing(boolean has_timer, double timer_value) {
  return testkit::run_testcase("Prometheus_Types_Tests", "TC_metrics_missing", "MTC_CT", has_timer, timer_value,
                               [] { run(page_without_ula(), true); });
}

static verdicttype testcase_TC_metrics_refused(boolean has_timer, double timer_value) {
  return testkit::run_testcase("Prometheus_Types_Tests", "TC_metrics_refused", "MTC_CT", has_timer, timer_value,
                               [] { run(page_without_ula(), false); });
}

static void pre_init_module() {
  module_object.add_testcase_nonpard("TC_metrics", testcase_TC_metrics);
  module_object.add_testcase_nonpard("TC_metrics_missing", testcase_TC_metrics_missing);
  module_object.add_testcase_nonpard("TC_metrics_refused", testcase_TC_metrics_refused);
  module_object.add_function("f_match_metrics", (genericfunc_t)&f_match_metrics, NULL);
}

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {&P});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started<PrometheusMetrics_template, PrometheusExpects, BOOLEAN>(
      function_name, "f_match_metrics", function_arguments, f_match_metrics);
}

}  // namespace Prometheus_Types_Tests
