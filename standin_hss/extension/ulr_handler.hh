// Answers Update-Location-Requests: the ULA of a provisioned subscriber, or the modes of the tests.
#pragma once

#include "config.hh"
#include "dictionary.hh"
#include "metrics.hh"

namespace standin {

struct UlrContext {
  const Config& config;
  const Dictionary& dict;
  Metrics& metrics;
};

// Registers the handler of ULRs of the S6a application; the context must outlive it.
int register_ulr_handler(UlrContext* ctx, disp_hdl** handle);

// Sends a Cancel-Location-Request for the IMSI to the peer that sent the ULR.
int send_cancel_location(const Dictionary& d, msg* ulr, const std::string& imsi);

}  // namespace standin
