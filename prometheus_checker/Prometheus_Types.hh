// Prometheus_Checker: the metrics read from a metrics page, the expectations held against them,
// and their unordered lists.
#ifndef PROMETHEUS_CHECKER_PROMETHEUS_TYPES_HH
#define PROMETHEUS_CHECKER_PROMETHEUS_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Enum.hh"
#include "typekit/Record.hh"
#include "typekit/SetOf.hh"

namespace Prometheus_Checker {

// The type that the metrics page declares for a metric.
#define PrometheusMetricType_ITEMS(F) F(COUNTER) F(GAUGE)
TYPEKIT_ENUM(PrometheusMetricType, "@Prometheus_Checker.PrometheusMetricType", PrometheusMetricType_ITEMS)

// One metric: its name on the page and its type.
#define PrometheusMetricKey_FIELDS(F) F(0, name) F(1, mtype)
TYPEKIT_RECORD(PrometheusMetricKey, "@Prometheus_Checker.PrometheusMetricKey", PrometheusMetricKey_FIELDS,
               CHARSTRING, PrometheusMetricType)

// One metric read from the page, with its value.
#define PrometheusMetric_FIELDS(F) F(0, key) F(1, val)
TYPEKIT_RECORD(PrometheusMetric, "@Prometheus_Checker.PrometheusMetric", PrometheusMetric_FIELDS,
               PrometheusMetricKey, INTEGER)

// One expectation: the metric's value, or its growth since a snapshot, lies in min..max.
#define PrometheusExpect_FIELDS(F) F(0, key) F(1, min) F(2, max)
TYPEKIT_RECORD(PrometheusExpect, "@Prometheus_Checker.PrometheusExpect", PrometheusExpect_FIELDS,
               PrometheusMetricKey, INTEGER, INTEGER)

// The outcome of holding one metric against a list of expectations.
#define PrometheusResultType_ITEMS(F) F(e_Matched) F(e_Mismatched) F(e_NotFound)
TYPEKIT_ENUM(PrometheusResultType, "@Prometheus_Checker.PrometheusResultType", PrometheusResultType_ITEMS)

// That outcome, and the position of the expectation that decided it (-1 when none was found).
#define PrometheusExpectResult_FIELDS(F) F(0, kind) F(1, idx)
TYPEKIT_RECORD(PrometheusExpectResult, "@Prometheus_Checker.PrometheusExpectResult", PrometheusExpectResult_FIELDS,
               PrometheusResultType, INTEGER)

// The fields of built-in type: their qualified names and the runtime's codings of charstring and
// integer (no code encodes with them).
extern const TTCN_Typedescriptor_t PrometheusMetricKey_name_descr_;
extern const TTCN_Typedescriptor_t PrometheusMetric_val_descr_;
extern const TTCN_Typedescriptor_t PrometheusExpect_min_descr_;
extern const TTCN_Typedescriptor_t PrometheusExpect_max_descr_;
extern const TTCN_Typedescriptor_t PrometheusExpectResult_idx_descr_;

// The metric keys of a snapshot.
TYPEKIT_SET_OF(PrometheusMetricKeys, "@Prometheus_Checker.PrometheusMetricKeys", PrometheusMetricKey)

// The metrics of a page, or of a snapshot.
TYPEKIT_SET_OF(PrometheusMetrics, "@Prometheus_Checker.PrometheusMetrics", PrometheusMetric)

// The expectations of one check.
TYPEKIT_SET_OF(PrometheusExpects, "@Prometheus_Checker.PrometheusExpects", PrometheusExpect)

}  // namespace Prometheus_Checker

#endif
