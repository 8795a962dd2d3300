// Module DIAMETER_ts29_272_Templates: registration, hooks, and the Update-Location templates.
#include "DIAMETER_ts29_272_Templates.hh"

#include <vector>

#include "Module_Object.hh"

namespace DIAMETER_ts29_272_Templates {

using namespace DIAMETER_Types;

namespace {

constexpr int auth_session_state_no_state_maintained = 1;
constexpr int rat_type_eutran = 1004;
constexpr int ulr_flags_s6a_s6d_indicator = 1 << 1;

// The numbers of an enumeration that a template of it matches: the number of a specific value,
// else the list of the numbers it matches (so "?" stays within the enumeration).
template <class EnumTemplate>
INTEGER_template numbers(const EnumTemplate& t) {
  using Value = typename EnumTemplate::value_type;
  // One specific value needs no search: its number becomes a specific integer template.
  if (t.get_selection() == SPECIFIC_VALUE) return INTEGER_template((int)t.valueof());
  std::vector<int> matched;
  // Tries each value the enumeration knows against the template. For an enumeration of 0 and 1,
  // "?" gives the list (0, 1), so a received 2 does not match although the AVP itself holds a
  // plain integer.
  for (int i = 0; i < Value::n_names; i++)
    if (t.match((typename Value::enum_type)Value::values[i])) matched.push_back(Value::values[i]);
  INTEGER_template list;
  // The type and size come first, since list_item() can only reach items that set_type() has made
  // room for. If nothing matched, the list is empty and matches no number.
  list.set_type(VALUE_LIST, (unsigned int)matched.size());
  for (size_t i = 0; i < matched.size(); i++) list.list_item((unsigned int)i) = matched[i];
  return list;
}

}  // namespace

// The writable object stays local to this file and others see it through the const reference
// below. The reference is bound before the value is set, so an earlier reader finds an unbound
// INTEGER.
static INTEGER const_c_DIAMETER_3GPP_S6_AID;
const INTEGER& c_DIAMETER_3GPP_S6_AID = const_c_DIAMETER_3GPP_S6_AID;
// Same arrangement as above. The default argument in the header goes through the reference, so it
// sees the value assigned later; a copy taken at start-up would stay without one.
static AAA_3GPP_All_APN_Configurations_Included_Indicator_template template_tr_AVP_3GPP_AllApnConfigsIncl_ind_defval;
const AAA_3GPP_All_APN_Configurations_Included_Indicator_template& tr_AVP_3GPP_AllApnConfigsIncl_ind_defval =
    template_tr_AVP_3GPP_AllApnConfigsIncl_ind_defval;

static void pre_init_module() {
  TTCN_Location current_location("DIAMETER_ts29_272_Templates", 0, TTCN_Location::LOCATION_UNKNOWN,
                                 "DIAMETER_ts29_272_Templates");
  DIAMETER_Types::module_object.pre_init_module();
  DIAMETER_Templates::module_object.pre_init_module();
  const_c_DIAMETER_3GPP_S6_AID = app_s6a;
}

static void post_init_module() {
  TTCN_Location current_location("DIAMETER_ts29_272_Templates", 0, TTCN_Location::LOCATION_UNKNOWN,
                                 "DIAMETER_ts29_272_Templates");
  DIAMETER_Types::module_object.post_init_module();
  DIAMETER_Templates::module_object.post_init_module();
  // A single specific value, so numbers() takes its direct branch when the default is used.
  template_tr_AVP_3GPP_AllApnConfigsIncl_ind_defval =
      AAA_3GPP_All_APN_Configurations_Included_Indicator::All_APN_CONFIGURATIONS_INCLUDED;
}

static const unsigned char module_checksum[] = {0x44, 0x49, 0x41, 0x4d, 0x45, 0x54, 0x45, 0x52,
                                                0x5f, 0x32, 0x39, 0x32, 0x37, 0x32, 0x00, 0x01};

DIAMETER_MODULE_OBJECT("DIAMETER_ts29_272_Templates", module_checksum, pre_init_module, post_init_module);

PDU_DIAMETER_template ts_DIA_ULR(const HEXSTRING& imsi, const OCTETSTRING& vplmn_id, const OCTETSTRING& sess_id,
                                 const CHARSTRING& orig_host, const CHARSTRING& orig_realm,
                                 const CHARSTRING& dest_realm, const OCTETSTRING& hbh_id,
                                 const OCTETSTRING& ete_id) {
  const AVP_list avps = f_AVP_list({
      ts_AVP_text(avp::Session_Id, f_DIAMETER_utf8(sess_id)),
      ts_AVP_grouped(avp::Vendor_Specific_Application_Id,
                     f_AVP_list({ts_AVP_int(avp::Vendor_Id, (int)vendor_3gpp),
                                 ts_AVP_int(avp::Auth_Application_Id, app_s6a)})),
      ts_AVP_int(avp::Auth_Session_State, auth_session_state_no_state_maintained),
      ts_AVP_text(avp::Origin_Host, orig_host),
      ts_AVP_text(avp::Origin_Realm, orig_realm),
      ts_AVP_text(avp::Destination_Realm, dest_realm),
      ts_AVP_text(avp::User_Name, hex2str(imsi)),
      ts_AVP_int(avp::RAT_Type, rat_type_eutran),
      ts_AVP_int(avp::ULR_Flags, ulr_flags_s6a_s6d_indicator),
      ts_AVP_octets(avp::Visited_PLMN_Id, vplmn_id),
  });
  return ts_DIA_message(true, true, cmd_update_location, app_s6a, hbh_id, ete_id, avps);
}

PDU_DIAMETER_template tr_DIA_ULA(const AVP_list_template& sub_data, const OCTETSTRING& sess_id,
                                 const CHARSTRING_template& orig_host, const CHARSTRING_template& orig_realm,
                                 const OCTETSTRING& hbh_id, const OCTETSTRING& ete_id) {
  const AVP_list_template avps = f_AVP_superset({
      tr_AVP_text(avp::Session_Id, f_DIAMETER_utf8(sess_id)),
      tr_AVP_text(avp::Origin_Host, orig_host),
      tr_AVP_text(avp::Origin_Realm, orig_realm),
      tr_AVP_int(avp::Result_Code, result_success),
      tr_AVP_grouped(avp::Subscription_Data, f_AVP_superset_of(sub_data)),
  });
  return tr_DIA_message(false, cmd_update_location, app_s6a, hbh_id, ete_id, avps);
}

GenericAVP_template tr_AVP_3GPP_SubscriberStatus(const AAA_3GPP_Subscriber_Status_template& sts) {
  // Going through numbers() keeps "?" to the statuses the enumeration defines instead of any
  // integer.
  return tr_AVP_int(avp::Subscriber_Status, numbers(sts));
}

GenericAVP_template tr_AVP_3GPP_OperatorDeterminedBarring(const INTEGER_template& odb) {
  return tr_AVP_int(avp::Operator_Determined_Barring, odb);
}

GenericAVP_template tr_AVP_3GPP_AMBR(const INTEGER_template& ul, const INTEGER_template& dl) {
  // The braces choose the superset overload, so the uplink and downlink AVPs may arrive in either
  // order.
  return tr_AVP_grouped(avp::AMBR, {tr_AVP_int(avp::Max_Requested_Bandwidth_UL, ul),
                                    tr_AVP_int(avp::Max_Requested_Bandwidth_DL, dl)});
}

GenericAVP_template tr_AVP_3GPP_ApnConfigProfile(const AVP_list_template& apn_profile) {
  // Each element of a specific list needs an AVP of its own: two APN-Configuration matchers are
  // not both satisfied by a single received one. Any other kind of template is passed on
  // unchanged.
  return tr_AVP_grouped(avp::APN_Configuration_Profile, f_AVP_superset_of(apn_profile));
}

GenericAVP_template tr_AVP_3GPP_ContextId(const INTEGER_template& ctx) {
  return tr_AVP_int(avp::Context_Identifier, ctx);
}

GenericAVP_template tr_AVP_3GPP_AllApnConfigsIncl(
    const AAA_3GPP_All_APN_Configurations_Included_Indicator_template& ind) {
  return tr_AVP_int(avp::All_APN_Configurations_Included_Indicator, numbers(ind));
}

GenericAVP_template tr_AVP_3GPP_ApnConfig(const INTEGER_template& ctx, const AAA_3GPP_PDN_Type_template& pdn_type,
                                          const CHARSTRING_template& apn) {
  // All three children must be present and match; whatever else the APN configuration carries is
  // ignored.
  return tr_AVP_grouped(avp::APN_Configuration,
                        {tr_AVP_int(avp::Context_Identifier, ctx), tr_AVP_int(avp::PDN_Type, numbers(pdn_type)),
                         tr_AVP_text(avp::Service_Selection, apn)});
}

}  // namespace DIAMETER_ts29_272_Templates
