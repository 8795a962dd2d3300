// The subscription data that the suite's two test cases expect in the ULA, built as they build it.
#ifndef DIAMETER_TESTS_EXPECTED_DATA_HH
#define DIAMETER_TESTS_EXPECTED_DATA_HH

#include "DIAMETER_ts29_272_Templates.hh"

namespace diameter_test {

// The APN profile: any context, all APN configurations included, one APN configuration.
inline DIAMETER_Types::AVP_list_template expected_apn_profile() {
  using namespace DIAMETER_ts29_272_Templates;
  return DIAMETER_Types::f_AVP_superset({tr_AVP_3GPP_ContextId(ANY_VALUE), tr_AVP_3GPP_AllApnConfigsIncl(),
                                         tr_AVP_3GPP_ApnConfig(ANY_VALUE, ANY_VALUE, ANY_VALUE)});
}

// TC_ulr_ula: service granted.
inline DIAMETER_Types::AVP_list_template expected_ulr_ula() {
  using namespace DIAMETER_ts29_272_Templates;
  return DIAMETER_Types::f_AVP_superset(
      {tr_AVP_3GPP_SubscriberStatus(DIAMETER_Types::AAA_3GPP_Subscriber_Status::SERVICE_GRANTED),
       DIAMETER_Templates::tr_AVP_3GPP_SubscrRauTauTmr(ANY_VALUE), tr_AVP_3GPP_AMBR(ANY_VALUE, ANY_VALUE),
       tr_AVP_3GPP_ApnConfigProfile(expected_apn_profile())});
}

// TC_ulr_ula_subscr_op_det_barring_7: operator determined barring 7.
inline DIAMETER_Types::AVP_list_template expected_op_det_barring_7() {
  using namespace DIAMETER_ts29_272_Templates;
  return DIAMETER_Types::f_AVP_superset(
      {tr_AVP_3GPP_SubscriberStatus(DIAMETER_Types::AAA_3GPP_Subscriber_Status::OPERATOR_DETERMINED_BARRING),
       tr_AVP_3GPP_OperatorDeterminedBarring(7), DIAMETER_Templates::tr_AVP_3GPP_SubscrRauTauTmr(ANY_VALUE),
       tr_AVP_3GPP_AMBR(ANY_VALUE, ANY_VALUE), tr_AVP_3GPP_ApnConfigProfile(expected_apn_profile())});
}

}  // namespace diameter_test

#endif
