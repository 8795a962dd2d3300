// The S6a counters and the Prometheus metrics page served over HTTP/1.1.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "config.hh"

struct MHD_Daemon;

namespace standin {

class Metrics {
 public:
  explicit Metrics(MetricsMode mode) : mode_(mode) {}
  ~Metrics() { stop(); }
  Metrics(const Metrics&) = delete;
  Metrics& operator=(const Metrics&) = delete;

  // One ULR received, one ULA about to be sent: each moves its counter as the mode says.
  void count_ulr() { rx_ulr_ += step(); }
  void count_ula() { tx_ula_ += step(); }

  // The "missing" mode answers 404 in place of the page.
  bool page_missing() const { return mode_ == MetricsMode::MISSING; }
  // The page: three lines per counter (help, type, sample), as the checker reads it; in the
  // "utf8-help" mode the first help text holds a "µ".
  std::string page() const;

  // Serves the page at http://address:port/metrics; false with error set when it cannot listen.
  bool start(const std::string& address, std::uint16_t port, std::string& error);
  void stop();

 private:
  std::uint64_t step() const {
    return mode_ == MetricsMode::FROZEN ? 0 : mode_ == MetricsMode::DOUBLE ? 2 : 1;
  }
  const MetricsMode mode_;
  std::atomic<std::uint64_t> rx_ulr_{0}, tx_ula_{0};
  MHD_Daemon* daemon_ = nullptr;
};

}  // namespace standin
