// Reads and validates the extension's configuration file.
#include "config.hh"

#include <arpa/inet.h>

#include <cctype>
#include <sstream>

namespace standin {
namespace {

// Turns configuration text into a Config, or into one error message. Each line loses its comment
// and outer blanks and is split at its first equals sign; the key then picks the check for the
// value. The helpers report failure by returning false, and parse_config puts the line number in
// front of the message. The first error ends the reading and drops the partly filled Config, so a
// caller gets one only when no line was refused and both addresses were given.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The empty string is refused here because the loop would accept it; callers rely on that for a
// missing IMSI or a port left out after the colon.
bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// A decimal number within [lo, hi].
bool parse_number(const std::string& s, std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
  // Ten digits are enough for 4294967295, the largest bound in use, and keep stoull from throwing
  // on overflow. Leading zeros count too, so 00000000080 is refused for its eleven characters.
  if (!all_digits(s) || s.size() > 10) return false;
  out = std::stoull(s);
  return out >= lo && out <= hi;
}

bool is_ipv4(const std::string& s) {
  in_addr a{};
  return inet_pton(AF_INET, s.c_str(), &a) == 1;
}

// "ADDR:PORT" with a dotted IPv4 address.
bool parse_endpoint(const std::string& s, std::string& addr, std::uint16_t& port) {
  // The last colon splits, so ::1:9090 gives the address ::1, which is_ipv4 then refuses. addr and
  // port are written only after both halves passed.
  const auto colon = s.rfind(':');
  std::uint64_t p = 0;
  if (colon == std::string::npos || !is_ipv4(s.substr(0, colon)) || !parse_number(s.substr(colon + 1), 1, 65535, p))
    return false;
  addr = s.substr(0, colon);
  port = static_cast<std::uint16_t>(p);
  return true;
}

// "IMSI STATUS [ODB]".
bool parse_subscriber(const std::string& s, Subscriber& sub, std::string& error) {
  std::istringstream words(s);
  std::string imsi, status, odb, extra;
  // Words that are not there stay empty: a lone IMSI fails as an unknown status, and a fourth word
  // lands in extra, which is refused below.
  words >> imsi >> status >> odb >> extra;
  if (!all_digits(imsi) || imsi.size() < 6 || imsi.size() > 15) {
    error = "IMSI must be 6 to 15 decimal digits: '" + imsi + "'";
    return false;
  }
  sub.imsi = imsi;
  if (status == "SERVICE_GRANTED") {
    sub.status = SubscriberStatus::SERVICE_GRANTED;
  } else if (status == "OPERATOR_DETERMINED_BARRING") {
    sub.status = SubscriberStatus::OPERATOR_DETERMINED_BARRING;
  } else {
    error = "unknown Subscriber-Status '" + status + "' (SERVICE_GRANTED or OPERATOR_DETERMINED_BARRING)";
    return false;
  }
  // The barring value is optional for a granted subscriber and required for a barred one. v has 64
  // bits, so 4294967296 is read in full and refused by range instead of wrapping to 0.
  if (!odb.empty()) {
    std::uint64_t v = 0;
    if (!parse_number(odb, 0, 0xFFFFFFFFu, v)) {
      error = "Operator-Determined-Barring must be a number from 0 to 4294967295: '" + odb + "'";
      return false;
    }
    sub.odb = static_cast<std::uint32_t>(v);
  } else if (sub.status == SubscriberStatus::OPERATOR_DETERMINED_BARRING) {
    error = "subscriber " + imsi + ": OPERATOR_DETERMINED_BARRING needs an Operator-Determined-Barring value";
    return false;
  }
  if (!extra.empty()) {
    error = "subscriber " + imsi + ": unexpected '" + extra + "'";
    return false;
  }
  return true;
}

// The two arrays are paired by index and share N, so lists of different lengths do not compile.
// Matching is exact and case-sensitive, and out keeps its value when no word matches.
template <typename E, std::size_t N>
bool parse_word(const std::string& s, const char* const (&words)[N], const E (&values)[N], E& out) {
  for (std::size_t i = 0; i < N; ++i)
    if (s == words[i]) {
      out = values[i];
      return true;
    }
  return false;
}

}  // namespace

// The pointer refers into subscribers, so it holds only until that vector is changed or destroyed.
const Subscriber* Config::find(const std::string& imsi) const {
  for (const auto& s : subscribers)
    if (s.imsi == imsi) return &s;
  return nullptr;
}

std::optional<Config> parse_config(std::istream& in, std::string& error) {
  static const char* const reply_words[] = {"ula", "none", "close", "clr"};
  static const UlrReply reply_values[] = {UlrReply::ULA, UlrReply::NONE, UlrReply::CLOSE, UlrReply::CLR};
  static const char* const mode_words[] = {"normal", "frozen", "double", "missing", "utf8-help"};
  static const MetricsMode mode_values[] = {MetricsMode::NORMAL, MetricsMode::FROZEN, MetricsMode::DOUBLE,
                                            MetricsMode::MISSING, MetricsMode::UTF8_HELP};
  static const char* const bool_words[] = {"no", "yes"};
  static const bool bool_values[] = {false, true};

  Config cfg;
  bool have_metrics = false;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::string where = "line " + std::to_string(n) + ": ";
    const std::string text = trim(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
      error = where + "expected 'key = value'";
      return std::nullopt;
    }
    const std::string key = trim(text.substr(0, eq)), value = trim(text.substr(eq + 1));
    bool ok = true;
    if (key == "listen") {
      ok = is_ipv4(value);
      cfg.listen_address = value;
    } else if (key == "metrics") {
      // The port has a default value, so have_metrics, not the port, records that the key was
      // given.
      ok = have_metrics = parse_endpoint(value, cfg.metrics_address, cfg.metrics_port);
    } else if (key == "ulr_reply") {
      ok = parse_word(value, reply_words, reply_values, cfg.ulr_reply);
    } else if (key == "metrics_mode") {
      ok = parse_word(value, mode_words, mode_values, cfg.metrics_mode);
    } else if (key == "close_after_cea") {
      ok = parse_word(value, bool_words, bool_values, cfg.close_after_cea);
    } else if (key == "subscriber") {
      Subscriber sub;
      std::string why;
      if (!parse_subscriber(value, sub, why)) {
        error = where + why;
        return std::nullopt;
      }
      if (cfg.find(sub.imsi)) {
        error = where + "subscriber " + sub.imsi + " given twice";
        return std::nullopt;
      }
      cfg.subscribers.push_back(sub);
    } else {
      error = where + "unknown key '" + key + "'";
      return std::nullopt;
    }
    if (!ok) {
      error = where + "bad value for " + key + ": '" + value + "'";
      return std::nullopt;
    }
  }
  if (cfg.listen_address.empty() || !have_metrics) {
    error = "both 'listen' and 'metrics' must be given";
    return std::nullopt;
  }
  return cfg;
}

}  // namespace standin
