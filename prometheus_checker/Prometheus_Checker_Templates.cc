// Module Prometheus_Checker: the send templates of metric keys, metrics and expectations.
#include "Prometheus_Checker_Module.hh"
#include "typekit/Testcase.hh"

namespace Prometheus_Checker {

using typekit::TemplateLocation;

// The location object stays alive until the return, so errors raised while the fields are set can
// quote this template.
PrometheusMetricKey_template ts_PrometheusMetricKey(const CHARSTRING_template& name,
                                                    const PrometheusMetricType_template& mtype) {
  TemplateLocation here(kModule, "ts_PrometheusMetricKey", line::ts_PrometheusMetricKey);
  PrometheusMetricKey_template t;
  t.name() = name;
  t.mtype() = mtype;
  return t;
}

// The key is built by ts_PrometheusMetricKey, so both templates treat name and type alike.
// f_prometheus_snapshot calls valueof on the result, which works only if the fields hold specific
// values, not wildcards.
PrometheusMetric_template ts_PrometheusMetric(const CHARSTRING_template& name,
                                              const PrometheusMetricType_template& mtype,
                                              const INTEGER_template& val) {
  TemplateLocation here(kModule, "ts_PrometheusMetric", line::ts_PrometheusMetric);
  PrometheusMetric_template t;
  t.key() = ts_PrometheusMetricKey(name, mtype);
  t.val() = val;
  return t;
}

// Both bounds are inclusive when compared, so equal ones demand an exact value: 3 and 3 accept
// only 3. Their order is not checked here; a minimum above the maximum matches nothing.
PrometheusExpect_template ts_PrometheusExpect(const CHARSTRING_template& name,
                                              const PrometheusMetricType_template& mtype,
                                              const INTEGER_template& min_val, const INTEGER_template& max_val) {
  TemplateLocation here(kModule, "ts_PrometheusExpect", line::ts_PrometheusExpect);
  PrometheusExpect_template t;
  t.key() = ts_PrometheusMetricKey(name, mtype);
  t.min() = min_val;
  t.max() = max_val;
  return t;
}

}  // namespace Prometheus_Checker
