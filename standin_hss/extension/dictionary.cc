// Adds the S6a application and the Update-Location and Cancel-Location commands to the dictionary.
#include "dictionary.hh"

#include <initializer_list>

#include "avp.hh"

namespace standin {
namespace {

// Connects the daemon's dictionary with the Dictionary struct from which messages are built. A
// table row pairs a member of that struct with the code and vendor of an AVP, and find_avps fills
// the members in from it. load_dictionary then creates the S6a application under the 3GPP vendor
// and, through add_command and add_rules, two pairs of request and answer. The order is fixed by
// dependence: rules refer to AVP handles and hang on a command, and commands hang on the
// application. The AVPs must already be defined by a loaded dictionary, since a failed lookup ends
// the setup.
struct AvpEntry {
  dict_object* Dictionary::*slot;
  const char* name;  // for the error message
  avp_code_t code;
  vendor_id_t vendor;
};

// Codes and vendors as in Wireshark's dictionary (TS 29.272, TS 29.212, RFC 6733, RFC 5778).
const AvpEntry kAvps[] = {
    {&Dictionary::session_id, "Session-Id", 263, 0},
    {&Dictionary::origin_host, "Origin-Host", 264, 0},
    {&Dictionary::origin_realm, "Origin-Realm", 296, 0},
    {&Dictionary::destination_host, "Destination-Host", 293, 0},
    {&Dictionary::destination_realm, "Destination-Realm", 283, 0},
    {&Dictionary::user_name, "User-Name", 1, 0},
    {&Dictionary::result_code, "Result-Code", 268, 0},
    {&Dictionary::experimental_result, "Experimental-Result", 297, 0},
    {&Dictionary::experimental_result_code, "Experimental-Result-Code", 298, 0},
    {&Dictionary::vendor_id, "Vendor-Id", 266, 0},
    {&Dictionary::auth_application_id, "Auth-Application-Id", 258, 0},
    {&Dictionary::vendor_specific_application_id, "Vendor-Specific-Application-Id", 260, 0},
    {&Dictionary::auth_session_state, "Auth-Session-State", 277, 0},
    {&Dictionary::service_selection, "Service-Selection", 493, 0},
    {&Dictionary::rat_type, "RAT-Type", 1032, kVendor3gpp},
    {&Dictionary::ulr_flags, "ULR-Flags", 1405, kVendor3gpp},
    {&Dictionary::visited_plmn_id, "Visited-PLMN-Id", 1407, kVendor3gpp},
    {&Dictionary::ula_flags, "ULA-Flags", 1406, kVendor3gpp},
    {&Dictionary::subscription_data, "Subscription-Data", 1400, kVendor3gpp},
    {&Dictionary::msisdn, "MSISDN", 701, kVendor3gpp},
    {&Dictionary::subscriber_status, "Subscriber-Status", 1424, kVendor3gpp},
    {&Dictionary::operator_determined_barring, "Operator-Determined-Barring", 1425, kVendor3gpp},
    {&Dictionary::network_access_mode, "Network-Access-Mode", 1417, kVendor3gpp},
    {&Dictionary::ambr, "AMBR", 1435, kVendor3gpp},
    {&Dictionary::max_requested_bandwidth_ul, "Max-Requested-Bandwidth-UL", 516, kVendor3gpp},
    {&Dictionary::max_requested_bandwidth_dl, "Max-Requested-Bandwidth-DL", 515, kVendor3gpp},
    {&Dictionary::apn_configuration_profile, "APN-Configuration-Profile", 1429, kVendor3gpp},
    {&Dictionary::context_identifier, "Context-Identifier", 1423, kVendor3gpp},
    {&Dictionary::all_apn_configurations_included_indicator, "All-APN-Configurations-Included-Indicator", 1428,
     kVendor3gpp},
    {&Dictionary::apn_configuration, "APN-Configuration", 1430, kVendor3gpp},
    {&Dictionary::pdn_type, "PDN-Type", 1456, kVendor3gpp},
    {&Dictionary::eps_subscribed_qos_profile, "EPS-Subscribed-QoS-Profile", 1431, kVendor3gpp},
    {&Dictionary::qos_class_identifier, "QoS-Class-Identifier", 1028, kVendor3gpp},
    {&Dictionary::allocation_retention_priority, "Allocation-Retention-Priority", 1034, kVendor3gpp},
    {&Dictionary::priority_level, "Priority-Level", 1046, kVendor3gpp},
    {&Dictionary::pre_emption_capability, "Pre-emption-Capability", 1047, kVendor3gpp},
    {&Dictionary::pre_emption_vulnerability, "Pre-emption-Vulnerability", 1048, kVendor3gpp},
    {&Dictionary::subscribed_periodic_rau_tau_timer, "Subscribed-Periodic-RAU-TAU-Timer", 1619, kVendor3gpp},
    {&Dictionary::cancellation_type, "Cancellation-Type", 1420, kVendor3gpp},
};

// Finds every AVP of the table; names the first one that no loaded dictionary defines.
int find_avps(Dictionary& d) {
  for (const auto& e : kAvps) {
    // The search goes by the numbers alone, with vendor 0 for the base protocol: Session-Id is
    // looked up as code 263, vendor 0. A wrong name in a row would show up only in the error
    // message.
    dict_avp_request req{e.vendor, e.code, nullptr};
    // The pointer to member picks the field to fill: for the first row, d.*e.slot is d.session_id.
    // ENOENT as the last argument makes a missing AVP an error; with 0 the search would report
    // success and leave a null handle.
    if (fd_dict_search(fd_g_config->cnf_dict, DICT_AVP, AVP_BY_CODE_AND_VENDOR, &req, &(d.*e.slot), ENOENT)) {
      LOG_E("standin-hss: no dictionary defines the AVP %s (code %u, vendor %u)", e.name, e.code, e.vendor);
      return ENOENT;
    }
  }
  return 0;
}

// The limits follow freeDiameter's convention: a min of -1 means the default of the position, 0
// for RULE_OPTIONAL and 1 for the others. A max of -1 would mean no upper limit.
struct Rule {
  dict_object* avp;
  rule_position position;
  int min, max;
};

// The ABNF of a command or grouped AVP.
int add_rules(dict_object* parent, std::initializer_list<Rule> rules) {
  for (const Rule& r : rules) {
    // The order number matters only for fixed positions, where 1 means the very first place. For
    // Session-Id the data becomes {session_id, RULE_FIXED_HEAD, 1, -1, 1}: exactly one, at the
    // head of the message.
    dict_rule_data data{r.avp, r.position, r.position == RULE_FIXED_HEAD ? 1u : 0u, r.min, r.max};
    CHECK_FCT(fd_dict_new(fd_g_config->cnf_dict, DICT_RULE, &data, parent, nullptr));
  }
  return 0;
}

// A request and its answer under the S6a application, with the ABNF of each.
int add_command(Dictionary& d, command_code_t code, const char* request_name, const char* answer_name,
                std::initializer_list<Rule> request_rules, std::initializer_list<Rule> answer_rules,
                dict_object** request, dict_object** answer) {
  // Request and answer share one command code, so the flags tell them apart. The mask names the
  // bits that are compared and the value after it says how they must stand: a request has the
  // request and proxiable bits set and the error bit clear.
  const uint8_t mask = CMD_FLAG_REQUEST | CMD_FLAG_PROXIABLE | CMD_FLAG_ERROR;
  dict_cmd_data req{code, const_cast<char*>(request_name), mask, CMD_FLAG_REQUEST | CMD_FLAG_PROXIABLE};
  // The error bit is left out of this mask, so an answer matches whether or not it is set.
  dict_cmd_data ans{code, const_cast<char*>(answer_name), CMD_FLAG_REQUEST | CMD_FLAG_PROXIABLE, CMD_FLAG_PROXIABLE};
  // The application is the parent, so d.s6a must be set before this call. The new handles are in
  // turn the parents of the rules added below.
  CHECK_FCT(fd_dict_new(fd_g_config->cnf_dict, DICT_COMMAND, &req, d.s6a, request));
  CHECK_FCT(fd_dict_new(fd_g_config->cnf_dict, DICT_COMMAND, &ans, d.s6a, answer));
  CHECK_FCT(add_rules(*request, request_rules));
  return add_rules(*answer, answer_rules);
}

}  // namespace

int load_dictionary(Dictionary& d) {
  // This comes first because the rules below copy handles out of d, and the AVP members of
  // Dictionary have no initial value of their own.
  CHECK_FCT(find_avps(d));
  vendor_id_t vendor = kVendor3gpp;
  // VENDOR_BY_ID takes a pointer to the number, hence the local variable.
  CHECK_FCT(fd_dict_search(fd_g_config->cnf_dict, DICT_VENDOR, VENDOR_BY_ID, &vendor, &d.vendor_3gpp, ENOENT));
  dict_application_data app{kS6aApplication, const_cast<char*>("S6a")};
  CHECK_FCT(fd_dict_new(fd_g_config->cnf_dict, DICT_APPLICATION, &app, d.vendor_3gpp, &d.s6a));

  const Rule session{d.session_id, RULE_FIXED_HEAD, -1, 1};
  const auto required = [](dict_object* avp) { return Rule{avp, RULE_REQUIRED, -1, 1}; };
  // Zero or one occurrence. Result-Code and Experimental-Result are both listed this way in the
  // answers, so the rules accept either one and do not themselves demand that one is present.
  const auto optional = [](dict_object* avp) { return Rule{avp, RULE_OPTIONAL, -1, 1}; };
  // TS 29.272 7.2.3 and 7.2.4.
  CHECK_FCT(add_command(
      d, 316, "Update-Location-Request", "Update-Location-Answer",
      {session, optional(d.vendor_specific_application_id), required(d.auth_session_state), required(d.origin_host),
       required(d.origin_realm), optional(d.destination_host), required(d.destination_realm), required(d.user_name),
       required(d.rat_type), required(d.ulr_flags), required(d.visited_plmn_id)},
      {session, optional(d.vendor_specific_application_id), optional(d.result_code), optional(d.experimental_result),
       required(d.auth_session_state), required(d.origin_host), required(d.origin_realm), optional(d.ula_flags),
       optional(d.subscription_data)},
      &d.ulr, &d.ula));
  // TS 29.272 7.2.7 and 7.2.8.
  CHECK_FCT(add_command(
      d, 317, "Cancel-Location-Request", "Cancel-Location-Answer",
      {session, optional(d.vendor_specific_application_id), required(d.auth_session_state), required(d.origin_host),
       required(d.origin_realm), required(d.destination_host), required(d.destination_realm), required(d.user_name),
       required(d.cancellation_type)},
      {session, optional(d.vendor_specific_application_id), optional(d.result_code), optional(d.experimental_result),
       required(d.auth_session_state), required(d.origin_host), required(d.origin_realm)},
      &d.clr, &d.cla));
  return 0;
}

// The group is attached to the message first and filled in place. If a member cannot be added, the
// incomplete group stays in m, which still belongs to the caller; send_cancel_location frees the
// whole message in that case.
int add_s6a_application_id(msg* m, const Dictionary& d) {
  avp* id = nullptr;
  CHECK_FCT(add_group(m, d.vendor_specific_application_id, &id));
  CHECK_FCT(add_int(id, d.vendor_id, kVendor3gpp));
  return add_int(id, d.auth_application_id, kS6aApplication);
}

}  // namespace standin
