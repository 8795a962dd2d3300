// Type descriptors of the metric and expectation types, and the unbound elements of their lists.
#include "Prometheus_Types.hh"

#include "typekit/Module.hh"

namespace Prometheus_Checker {

// Each name is spelled here and again in the TYPEKIT_ENUM or TYPEKIT_RECORD line of the header, so
// renaming a type means changing both.
TYPEKIT_NAME_DESCRIPTOR(PrometheusMetricType_descr_, "@Prometheus_Checker.PrometheusMetricType");
TYPEKIT_NAME_DESCRIPTOR(PrometheusMetricKey_descr_, "@Prometheus_Checker.PrometheusMetricKey");
TYPEKIT_NAME_DESCRIPTOR(PrometheusMetric_descr_, "@Prometheus_Checker.PrometheusMetric");
TYPEKIT_NAME_DESCRIPTOR(PrometheusExpect_descr_, "@Prometheus_Checker.PrometheusExpect");
TYPEKIT_NAME_DESCRIPTOR(PrometheusResultType_descr_, "@Prometheus_Checker.PrometheusResultType");
TYPEKIT_NAME_DESCRIPTOR(PrometheusExpectResult_descr_, "@Prometheus_Checker.PrometheusExpectResult");

// The fields of built-in type: the qualified name and the runtime's own codings of the type.
TYPEKIT_FIELD_DESCRIPTOR(PrometheusMetricKey_name_descr_, "@Prometheus_Checker.PrometheusMetricKey.name",
                         CHARSTRING_descr_);
// The field key has no descriptor of this kind: it is a record, described by
// PrometheusMetricKey_descr_ above.
TYPEKIT_FIELD_DESCRIPTOR(PrometheusMetric_val_descr_, "@Prometheus_Checker.PrometheusMetric.val", INTEGER_descr_);
// The bounds are INTEGER values that may exceed 64 bits: the type tests send a max of
// 18446744073709551616, which is 2^64.
TYPEKIT_FIELD_DESCRIPTOR(PrometheusExpect_min_descr_, "@Prometheus_Checker.PrometheusExpect.min", INTEGER_descr_);
TYPEKIT_FIELD_DESCRIPTOR(PrometheusExpect_max_descr_, "@Prometheus_Checker.PrometheusExpect.max", INTEGER_descr_);
TYPEKIT_FIELD_DESCRIPTOR(PrometheusExpectResult_idx_descr_, "@Prometheus_Checker.PrometheusExpectResult.idx",
                         INTEGER_descr_);

// The last argument describes the element and has to agree with the element type that
// TYPEKIT_SET_OF gets for the same list.
TYPEKIT_LIST_DESCRIPTOR(PrometheusMetricKeys_descr_, "@Prometheus_Checker.PrometheusMetricKeys",
                        PrometheusMetricKey_descr_);
TYPEKIT_LIST_DESCRIPTOR(PrometheusMetrics_descr_, "@Prometheus_Checker.PrometheusMetrics", PrometheusMetric_descr_);
TYPEKIT_LIST_DESCRIPTOR(PrometheusExpects_descr_, "@Prometheus_Checker.PrometheusExpects", PrometheusExpect_descr_);

// Default construction leaves these without a value. They are static members, one const object per
// list class, so a second definition in another source would break the link.
const PrometheusMetricKey PrometheusMetricKeys::UNBOUND_ELEM;
const PrometheusMetric PrometheusMetrics::UNBOUND_ELEM;
const PrometheusExpect PrometheusExpects::UNBOUND_ELEM;

}  // namespace Prometheus_Checker
