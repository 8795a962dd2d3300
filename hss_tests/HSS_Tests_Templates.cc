// Module HSS_Tests: the session parameters of a subscriber, the metric expectations and the
// subscription data that the test bodies expect in the ULA.
#include "HSS_Tests_Module.hh"
#include "typekit/Testcase.hh"

namespace HSS_Tests {

using DIAMETER_Templates::tr_AVP_3GPP_SubscrRauTauTmr;
using DIAMETER_Types::AAA_3GPP_Subscriber_Status;
using DIAMETER_Types::f_AVP_superset;
using namespace DIAMETER_ts29_272_Templates;
using Prometheus_Checker::PrometheusExpects;
using Prometheus_Checker::PrometheusMetricType;

// Callers that give only the IMSI get 1000 and 22220 as the first identifiers. When all three
// arguments are values, the template is specific and valueof works on it.
SessionPars_template t_SessionPars(const HEXSTRING& imsi, const INTEGER& s6a_next_hbh_id,
                                   const INTEGER& s6a_next_ete_id) {
  typekit::TemplateLocation here(kModule, "t_SessionPars", line::t_SessionPars);
  SessionPars_template t;
  t.imsi() = imsi;
  t.s6a_next_hbh_id() = s6a_next_hbh_id;
  t.s6a_next_ete_id() = s6a_next_ete_id;
  return t;
}

PrometheusExpects f_ulr_ula_expects() {
  // Starts as an empty list, not an unbound one; assigning elements 0 and 1 then extends it to
  // two.
  PrometheusExpects expects(NULL_VALUE);
  // The two ones are the minimum and the maximum, so growth by 0 or by 2 is outside the range.
  expects[0] = Prometheus_Checker::ts_PrometheusExpect(c_s6a_rx_ulr, PrometheusMetricType::COUNTER, 1, 1).valueof();
  expects[1] = Prometheus_Checker::ts_PrometheusExpect(c_s6a_tx_ula, PrometheusMetricType::COUNTER, 1, 1).valueof();
  return expects;
}

// Any context, all APN configurations included, one APN configuration of any kind.
static AVP_list_template apn_profile() {
  // No value inside the profile is pinned: context and APN configuration are accepted with any
  // content.
  return f_AVP_superset({tr_AVP_3GPP_ContextId(ANY_VALUE), tr_AVP_3GPP_AllApnConfigsIncl(),
                         tr_AVP_3GPP_ApnConfig(ANY_VALUE, ANY_VALUE, ANY_VALUE)});
}

// Only the status is compared with a fixed value; timer and AMBR may hold anything.
AVP_list_template f_sub_data_ulr_ula() {
  return f_AVP_superset({tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED),
                         tr_AVP_3GPP_SubscrRauTauTmr(ANY_VALUE), tr_AVP_3GPP_AMBR(ANY_VALUE, ANY_VALUE),
                         tr_AVP_3GPP_ApnConfigProfile(apn_profile())});
}

// Differs from f_sub_data_ulr_ula in the status and in the added barring entry, which must be 7;
// the remaining entries are the same.
AVP_list_template f_sub_data_op_det_barring_7() {
  return f_AVP_superset({tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::OPERATOR_DETERMINED_BARRING),
                         tr_AVP_3GPP_OperatorDeterminedBarring(7), tr_AVP_3GPP_SubscrRauTauTmr(ANY_VALUE),
                         tr_AVP_3GPP_AMBR(ANY_VALUE, ANY_VALUE), tr_AVP_3GPP_ApnConfigProfile(apn_profile())});
}

}  // namespace HSS_Tests
