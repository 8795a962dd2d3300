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

class PrometheusMetricKeys_template;
class PrometheusMetrics_template;
class PrometheusExpects_template;
extern const TTCN_Typedescriptor_t PrometheusMetricKeys_descr_;
extern const TTCN_Typedescriptor_t PrometheusMetrics_descr_;
extern const TTCN_Typedescriptor_t PrometheusExpects_descr_;

// The metric keys of a snapshot.
struct PrometheusMetricKeys_desc {
  static constexpr const char* name = "@Prometheus_Checker.PrometheusMetricKeys";
  using element_type = PrometheusMetricKey;
  using template_type = PrometheusMetricKeys_template;
  static const TTCN_Typedescriptor_t& descr() { return PrometheusMetricKeys_descr_; }
};
class PrometheusMetricKeys : public typekit::SetOfValue<PrometheusMetricKeys, PrometheusMetricKeys_desc> {
 public:
  using ListValue::ListValue;
  using ListValue::operator=;
  static const PrometheusMetricKey UNBOUND_ELEM;
};
class PrometheusMetricKeys_template
    : public typekit::SetOfTemplate<PrometheusMetricKeys_template, PrometheusMetricKeys> {
 public:
  using SetOfTemplate::SetOfTemplate;
  using SetOfTemplate::operator=;
};

// The metrics of a page, or of a snapshot.
struct PrometheusMetrics_desc {
  static constexpr const char* name = "@Prometheus_Checker.PrometheusMetrics";
  using element_type = PrometheusMetric;
  using template_type = PrometheusMetrics_template;
  static const TTCN_Typedescriptor_t& descr() { return PrometheusMetrics_descr_; }
};
class PrometheusMetrics : public typekit::SetOfValue<PrometheusMetrics, PrometheusMetrics_desc> {
 public:
  using ListValue::ListValue;
  using ListValue::operator=;
  static const PrometheusMetric UNBOUND_ELEM;
};
class PrometheusMetrics_template : public typekit::SetOfTemplate<PrometheusMetrics_template, PrometheusMetrics> {
 public:
  using SetOfTemplate::SetOfTemplate;
  using SetOfTemplate::operator=;
};

// The expectations of one check.
struct PrometheusExpects_desc {
  static constexpr const char* name = "@Prometheus_Checker.PrometheusExpects";
  using element_type = PrometheusExpect;
  using template_type = PrometheusExpects_template;
  static const TTCN_Typedescriptor_t& descr() { return PrometheusExpects_descr_; }
};
class PrometheusExpects : public typekit::SetOfValue<PrometheusExpects, PrometheusExpects_desc> {
 public:
  using ListValue::ListValue;
  using ListValue::operator=;
  static const PrometheusExpect UNBOUND_ELEM;
};
class PrometheusExpects_template : public typekit::SetOfTemplate<PrometheusExpects_template, PrometheusExpects> {
 public:
  using SetOfTemplate::SetOfTemplate;
  using SetOfTemplate::operator=;
};

}  // namespace Prometheus_Checker

#endif
