// Metric keys, metrics, expectations and their lists as the checker's tests write them: a counter
// unless another type is named.
#ifndef PROMETHEUS_CHECKER_TESTS_METRIC_VALUES_HH
#define PROMETHEUS_CHECKER_TESTS_METRIC_VALUES_HH

#include <initializer_list>

#include "Prometheus_Checker.hh"

namespace metric_values {

using namespace Prometheus_Checker;
using MetricType = PrometheusMetricType::enum_type;

inline constexpr MetricType COUNTER = PrometheusMetricType::COUNTER;
inline constexpr MetricType GAUGE = PrometheusMetricType::GAUGE;

inline PrometheusMetricKey key(const char* name, MetricType t = COUNTER) {
  return PrometheusMetricKey(CHARSTRING(name), PrometheusMetricType(t));
}

inline PrometheusMetric metric(const char* name, int val, MetricType t = COUNTER) {
  return PrometheusMetric(key(name, t), INTEGER(val));
}

// A value in decimal, of any width.
inline PrometheusMetric metric(const char* name, const char* val, MetricType t = COUNTER) {
  return PrometheusMetric(key(name, t), str2int(val));
}

// Built with the send template, as the suite builds its expectations.
inline PrometheusExpect expect(const char* name, int min_val, int max_val, MetricType t = COUNTER) {
  return ts_PrometheusExpect(CHARSTRING(name), t, INTEGER(min_val), INTEGER(max_val)).valueof();
}

template <class List, class Elem>
List list_of(std::initializer_list<Elem> items) {
  List l(NULL_VALUE);
  for (const Elem& e : items) l[l.lengthof()] = e;
  return l;
}
inline PrometheusMetrics metrics(std::initializer_list<PrometheusMetric> items) {
  return list_of<PrometheusMetrics>(items);
}
inline PrometheusExpects expects(std::initializer_list<PrometheusExpect> items) {
  return list_of<PrometheusExpects>(items);
}

}  // namespace metric_values

#endif
