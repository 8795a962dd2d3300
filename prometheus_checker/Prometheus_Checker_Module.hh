// What the sources of module Prometheus_Checker share: its source name and lines, its load-time
// constants, ending the test through Misc_Helpers, the hook that starts its functions.
#ifndef PROMETHEUS_CHECKER_MODULE_HH
#define PROMETHEUS_CHECKER_MODULE_HH

#include <TTCN3.hh>

#include "Prometheus_Checker.hh"
#include "Misc_Helpers.hh"

namespace Prometheus_Checker {

inline constexpr const char* kModule = "Prometheus_Checker";

// Source lines of the module's definitions and of the statements that errors and logs quote.
namespace line {
enum : unsigned int {
  ts_PrometheusMetricKey = 70,
  ts_PrometheusMetric = 75,
  ts_PrometheusExpect = 80,
  f_prometheus_init = 87,
  init_pars = 88,
  init_http = 93,
  f_prometheus_metric_mtype_from_string = 100,
  mtype_compare = 101,
  mtype_unknown = 109,
  f_prometheus_parse_http_response = 113,
  parse_split = 115,
  parse_loop = 118,
  parse_help = 122,  // the test; the shutdown on the next line
  parse_type = 128,
  parse_tokens = 132,
  parse_name = 136,
  parse_mtype = 137,
  parse_sample = 141,
  parse_value = 144,  // the sample's split; the value read on the next line
  parse_append = 146,
  parse_return = 148,
  f_prometheus_get_http_metrics = 152,
  get_request = 153,
  get_response = 154,
  get_body = 155,
  f_prometheus_get_metrics = 158,
  f_prometheus_metrics_update_value = 164,
  f_prometheus_keys_from_expect = 180,
  f_prometheus_snapshot = 190,
  snapshot_disabled = 196,
  snapshot_keys = 200,
  snapshot_start = 206,
  snapshot_cycle = 207,
  snapshot_timeout_log = 211,
  snapshot_timeout = 224,
  snapshot_fetch = 226,
  snapshot_update = 228,
  snapshot_sleep = 233,
  snapshot_stop = 236,
  f_compare_PrometheusMetricKey = 241,
  get_val_from_snapshot = 249,
  f_compare_expect = 260,
  compare_lookup = 267,
  compare_not_found = 276,
  compare_bounds = 280,
  f_prometheus_metric_expects = 287,
  expects_mismatch = 294,
  expects_match = 297,
  f_prometheus_expect_ext = 306,
  expect_start = 315,
  expect_done = 317,
  expect_timer = 321,
  expect_timeout_log = 324,
  expect_timeout = 327,
  expect_fetch = 330,
  expect_evaluate = 332,
  expect_converge = 338,
  expect_metric_log = 341,
  expect_failed = 343,
  expect_matched = 346,
  expect_sleep = 352,
  f_prometheus_expect = 358,
  f_prometheus_expect_from_snapshot = 363,
};
}  // namespace line

// Load-time constants.
extern const CHARSTRING cs_newline, cs_blank, cs_help, cs_type, cs_counter, cs_gauge, cs_metrics_url, cs_GET;

// Misc_Helpers.f_shutdown with this module's source name and the line: fail with `reason`, the
// test ends. Does not return.
[[noreturn]] inline void shutdown(TTCN_Location& here, unsigned int at, const CHARSTRING& reason) {
  Misc_Helpers::shutdown_from(here, kModule, at, reason);
}

boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

}  // namespace Prometheus_Checker

#endif
