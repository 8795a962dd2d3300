// Builds the Subscription-Data of TS 29.272 7.3.2 for a provisioned subscriber.
#include "subscription.hh"

#include "avp.hh"

namespace standin {
namespace {

// TS 29.272 and TS 29.212 enumerations.
constexpr int kOnlyPacket = 2;                // Network-Access-Mode
constexpr int kAllApnConfigsIncluded = 0;     // All-APN-Configurations-Included-Indicator
constexpr int kPdnIpv4 = 0;                   // PDN-Type
constexpr int kPreEmptionCapabilityDisabled = 1;
constexpr int kPreEmptionVulnerabilityEnabled = 0;

// Called for the subscriber as a whole and again inside its APN configuration, so both levels
// carry the same two limits.
int add_ambr(msg_or_avp* parent, const Dictionary& d) {
  avp* ambr = nullptr;
  CHECK_FCT(add_group(parent, d.ambr, &ambr));
  CHECK_FCT(add_int(ambr, d.max_requested_bandwidth_ul, SubscriptionProfile::kAmbrUl));
  CHECK_FCT(add_int(ambr, d.max_requested_bandwidth_dl, SubscriptionProfile::kAmbrDl));
  return 0;
}

// Three groups nest here: the APN holds the QoS profile, which holds the allocation and retention
// priority. Each value goes in through the pointer of its own group, and the closing add_ambr
// returns to the APN level.
int add_apn_configuration(msg_or_avp* parent, const Dictionary& d) {
  avp *apn = nullptr, *qos = nullptr, *arp = nullptr;
  CHECK_FCT(add_group(parent, d.apn_configuration, &apn));
  CHECK_FCT(add_int(apn, d.context_identifier, SubscriptionProfile::kContextId));
  CHECK_FCT(add_int(apn, d.pdn_type, kPdnIpv4));
  CHECK_FCT(add_octets(apn, d.service_selection, SubscriptionProfile::kApn));
  CHECK_FCT(add_group(apn, d.eps_subscribed_qos_profile, &qos));
  CHECK_FCT(add_int(qos, d.qos_class_identifier, SubscriptionProfile::kQci));
  CHECK_FCT(add_group(qos, d.allocation_retention_priority, &arp));
  CHECK_FCT(add_int(arp, d.priority_level, SubscriptionProfile::kPriorityLevel));
  CHECK_FCT(add_int(arp, d.pre_emption_capability, kPreEmptionCapabilityDisabled));
  CHECK_FCT(add_int(arp, d.pre_emption_vulnerability, kPreEmptionVulnerabilityEnabled));
  return add_ambr(apn, d);
}

}  // namespace

std::string msisdn_of(const std::string& imsi) {
  // An IMSI of ten digits or fewer is used whole. From 001010000000001 the cut starts at index 5
  // and leaves 0000000001, giving the 11 digits 10000000001.
  const std::string digits = "1" + imsi.substr(imsi.size() > 10 ? imsi.size() - 10 : 0);
  std::string tbcd;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // The earlier digit of each pair takes the low half of the byte, and an odd last digit is
    // padded with 0xF. The 11 digits 10000000001 become the bytes 01 00 00 00 00 F1. Characters
    // must be decimal digits, as nothing here checks them.
    const int lo = digits[i] - '0', hi = i + 1 < digits.size() ? digits[i + 1] - '0' : 0xF;
    tbcd += static_cast<char>(hi << 4 | lo);
  }
  return tbcd;
}

int add_subscription_data(msg* answer, const Dictionary& d, const Subscriber& s) {
  avp *data = nullptr, *profile = nullptr;
  CHECK_FCT(add_group(answer, d.subscription_data, &data));
  // The enumerator's own number goes on the wire, so the values of the status enumeration must
  // stay those of the protocol.
  CHECK_FCT(add_int(data, d.subscriber_status, static_cast<int>(s.status)));
  CHECK_FCT(add_octets(data, d.msisdn, msisdn_of(s.imsi)));
  CHECK_FCT(add_int(data, d.network_access_mode, kOnlyPacket));
  // Tests whether a value was given, not what it is: a configured 0 is still sent.
  if (s.odb) CHECK_FCT(add_int(data, d.operator_determined_barring, *s.odb));
  CHECK_FCT(add_ambr(data, d));
  CHECK_FCT(add_group(data, d.apn_configuration_profile, &profile));
  // Names the default APN configuration, so it must match the identifier that
  // add_apn_configuration writes; both take kContextId.
  CHECK_FCT(add_int(profile, d.context_identifier, SubscriptionProfile::kContextId));
  CHECK_FCT(add_int(profile, d.all_apn_configurations_included_indicator, kAllApnConfigsIncluded));
  CHECK_FCT(add_apn_configuration(profile, d));
  CHECK_FCT(add_int(data, d.subscribed_periodic_rau_tau_timer, SubscriptionProfile::kPeriodicRauTauTimer));
  return 0;
}

}  // namespace standin
