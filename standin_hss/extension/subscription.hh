// The Subscription-Data of a provisioned subscriber, as the stand-in's ULA carries it.
#pragma once

#include "config.hh"
#include "dictionary.hh"

namespace standin {

// What every subscriber shares (one packet-only APN "internet").
struct SubscriptionProfile {
  static constexpr std::uint32_t kAmbrUl = 500000000, kAmbrDl = 1000000000;  // bit/s
  static constexpr std::uint32_t kContextId = 1;
  static constexpr std::uint32_t kPeriodicRauTauTimer = 3240;  // s
  static constexpr const char* kApn = "internet";
  static constexpr std::uint32_t kQci = 9, kPriorityLevel = 8;
};

// TBCD digits of the subscriber's MSISDN: "1" and the IMSI's last ten digits.
std::string msisdn_of(const std::string& imsi);

// Appends Subscription-Data for the subscriber to the answer.
int add_subscription_data(msg* answer, const Dictionary& d, const Subscriber& s);

}  // namespace standin
