// The S6a application, its Update-Location and Cancel-Location commands, and the AVPs the stand-in uses.
#pragma once

#include "fd.hh"

namespace standin {

constexpr vendor_id_t kVendor3gpp = 10415;
constexpr application_id_t kS6aApplication = 16777251;

struct Dictionary {
  dict_object* vendor_3gpp = nullptr;
  dict_object* s6a = nullptr;
  dict_object *ulr = nullptr, *ula = nullptr, *clr = nullptr, *cla = nullptr;

  // Base protocol.
  dict_object *session_id, *origin_host, *user_name, *result_code, *experimental_result, *experimental_result_code, *vendor_id,
      *auth_application_id, *vendor_specific_application_id, *auth_session_state, *origin_realm, *destination_host,
      *destination_realm;
  // TS 29.272 and the AVPs it borrows.
  dict_object *rat_type, *ulr_flags, *visited_plmn_id, *ula_flags, *subscription_data, *msisdn, *subscriber_status, *operator_determined_barring,
      *network_access_mode, *ambr, *max_requested_bandwidth_ul, *max_requested_bandwidth_dl,
      *apn_configuration_profile, *context_identifier, *all_apn_configurations_included_indicator,
      *apn_configuration, *pdn_type, *service_selection, *eps_subscribed_qos_profile, *qos_class_identifier,
      *allocation_retention_priority, *priority_level, *pre_emption_capability, *pre_emption_vulnerability,
      *subscribed_periodic_rau_tau_timer, *cancellation_type;
};

// Finds the AVPs in the loaded dictionaries (defining the few that none of them has), then adds the
// S6a application and its commands with the rules of TS 29.272.
int load_dictionary(Dictionary& d);

// Auth-Session-State NO_STATE_MAINTAINED, of every S6a request and answer.
constexpr int kNoStateMaintained = 1;

// Appends Vendor-Specific-Application-Id {Vendor-Id 10415, Auth-Application-Id S6a}.
int add_s6a_application_id(msg* m, const Dictionary& d);

}  // namespace standin
