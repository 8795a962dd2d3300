// The extension's configuration: listen and metrics addresses, behaviour switches, subscribers.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// Subscriber-Status values of TS 29.272.
enum class SubscriberStatus : std::uint32_t { SERVICE_GRANTED = 0, OPERATOR_DETERMINED_BARRING = 1 };

struct Subscriber {
  std::string imsi;  // 6 to 15 decimal digits
  SubscriberStatus status = SubscriberStatus::SERVICE_GRANTED;
  std::optional<std::uint32_t> odb;  // Operator-Determined-Barring
};

// What the stand-in does when a ULR arrives.
enum class UlrReply { ULA, NONE, CLOSE, CLR };
// How the metrics page counts, or what it looks like.
enum class MetricsMode { NORMAL, FROZEN, DOUBLE, MISSING, UTF8_HELP };

struct Config {
  std::string listen_address;   // dotted IPv4 address of the Diameter listener
  std::string metrics_address;  // dotted IPv4 address of the metrics page
  std::uint16_t metrics_port = 9090;
  UlrReply ulr_reply = UlrReply::ULA;
  MetricsMode metrics_mode = MetricsMode::NORMAL;
  bool close_after_cea = false;
  std::vector<Subscriber> subscribers;

  const Subscriber* find(const std::string& imsi) const;
};

// Reads "key = value" lines ('#' starts a comment). Returns nothing and sets error on bad input.
std::optional<Config> parse_config(std::istream& in, std::string& error);

}  // namespace standin
