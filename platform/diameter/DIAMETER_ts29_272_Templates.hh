// Module DIAMETER_ts29_272_Templates: the S6a Update-Location request and answer (TS 29.272
// 5.2.1.1) and the matchers of the subscription data in the answer.
#ifndef DIAMETER_TS29_272_TEMPLATES_HH
#define DIAMETER_TS29_272_TEMPLATES_HH

#include <TTCN3.hh>

#include "DIAMETER_Templates.hh"
#include "DIAMETER_Types.hh"

namespace DIAMETER_ts29_272_Templates {

using DIAMETER_Types::AAA_3GPP_All_APN_Configurations_Included_Indicator_template;
using DIAMETER_Types::AAA_3GPP_PDN_Type_template;
using DIAMETER_Types::AAA_3GPP_Subscriber_Status_template;
using DIAMETER_Types::AVP_list_template;
using DIAMETER_Types::GenericAVP_template;
using DIAMETER_Types::PDU_DIAMETER_template;

extern TTCN_Module module_object;

// The S6a/S6d application (TS 29.272 7.1.8), set by pre-initialisation.
extern const INTEGER& c_DIAMETER_3GPP_S6_AID;

// Default of tr_AVP_3GPP_AllApnConfigsIncl's `ind`: All_APN_CONFIGURATIONS_INCLUDED after
// post-initialisation.
extern const AAA_3GPP_All_APN_Configurations_Included_Indicator_template& tr_AVP_3GPP_AllApnConfigsIncl_ind_defval;

// The Update-Location-Request of an MME for the IMSI (User-Name of its digits) in the visited
// PLMN (3 octets), over EUTRAN with the S6a/S6d indicator; identifiers of 4 octets.
PDU_DIAMETER_template ts_DIA_ULR(const HEXSTRING& imsi, const OCTETSTRING& vplmn_id, const OCTETSTRING& sess_id,
                                 const CHARSTRING& orig_host, const CHARSTRING& orig_realm,
                                 const CHARSTRING& dest_realm, const OCTETSTRING& hbh_id,
                                 const OCTETSTRING& ete_id);

// The answer to that request with Result-Code 2001 and a Subscription-Data whose children form a
// superset of `sub_data` (a specific list is taken as the superset of its elements).
PDU_DIAMETER_template tr_DIA_ULA(const AVP_list_template& sub_data, const OCTETSTRING& sess_id,
                                 const CHARSTRING_template& orig_host, const CHARSTRING_template& orig_realm,
                                 const OCTETSTRING& hbh_id, const OCTETSTRING& ete_id);

// Matchers of the AVPs of Subscription-Data (TS 29.272 7.3.2); the grouped ones are supersets
// of the children they list.
GenericAVP_template tr_AVP_3GPP_SubscriberStatus(const AAA_3GPP_Subscriber_Status_template& sts);
GenericAVP_template tr_AVP_3GPP_OperatorDeterminedBarring(const INTEGER_template& odb);
GenericAVP_template tr_AVP_3GPP_AMBR(const INTEGER_template& ul, const INTEGER_template& dl);
GenericAVP_template tr_AVP_3GPP_ApnConfigProfile(const AVP_list_template& apn_profile);
GenericAVP_template tr_AVP_3GPP_ContextId(const INTEGER_template& ctx);
GenericAVP_template tr_AVP_3GPP_AllApnConfigsIncl(
    const AAA_3GPP_All_APN_Configurations_Included_Indicator_template& ind = tr_AVP_3GPP_AllApnConfigsIncl_ind_defval);
GenericAVP_template tr_AVP_3GPP_ApnConfig(const INTEGER_template& ctx, const AAA_3GPP_PDN_Type_template& pdn_type,
                                          const CHARSTRING_template& apn);

}  // namespace DIAMETER_ts29_272_Templates

#endif
