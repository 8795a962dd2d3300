// The extension's entry points: reads its configuration, then sets up dictionary, listener, handler, metrics.
#include <fstream>
#include <memory>

#include "config.hh"
#include "connections.hh"
#include "dictionary.hh"
#include "metrics.hh"
#include "ulr_handler.hh"

namespace standin {
namespace {

// Holds what the extension keeps while it runs, in one heap object. init reads the configuration,
// builds the object, registers the handlers and starts the metrics server, and only then hands it
// to g_standin; fd_ext_fini takes it down again.
struct Standin {
  Config config;
  Dictionary dict;
  Metrics metrics;
  UlrContext ulr{config, dict, metrics};
  disp_hdl* ulr_handle = nullptr;

  // config is declared before metrics and so is initialised first; the mode must be read from the
  // member, as c has been moved from by then.
  explicit Standin(Config c) : config(std::move(c)), metrics(config.metrics_mode) {}
};

std::unique_ptr<Standin> g_standin;

int init(char* conffile) {
  std::ifstream in(conffile ? conffile : "");
  if (!in) {
    LOG_E("standin-hss: cannot read the configuration file '%s'", conffile ? conffile : "(none given)");
    return EINVAL;
  }
  std::string error;
  auto config = parse_config(in, error);
  if (!config) {
    LOG_E("standin-hss: %s: %s", conffile, error.c_str());
    return EINVAL;
  }
  auto s = std::make_unique<Standin>(std::move(*config));
  CHECK_FCT(load_dictionary(s->dict));
  CHECK_FCT(add_listen_endpoint(s->config.listen_address));
  // The handler is given the address of s->ulr, which stays valid when the unique_ptr is moved
  // into g_standin below.
  CHECK_FCT(register_ulr_handler(&s->ulr, &s->ulr_handle));
  CHECK_FCT(serialise_reconnections());
  if (s->config.close_after_cea) CHECK_FCT(close_after_capability_exchange());
  if (!s->metrics.start(s->config.metrics_address, s->config.metrics_port, error)) {
    LOG_E("standin-hss: %s", error.c_str());
    return EADDRINUSE;
  }
  LOG_N("standin-hss: S6a on %s:%u, metrics on http://%s:%u/metrics, %zu subscribers",
        s->config.listen_address.c_str(), fd_g_config->cnf_port, s->config.metrics_address.c_str(),
        s->config.metrics_port, s->config.subscribers.size());
  g_standin = std::move(s);
  return 0;
}

}  // namespace
}  // namespace standin

extern "C" {

EXTENSION_ENTRY("standin_s6a", standin::init, "dict_dcca_3gpp");

void fd_ext_fini(void) {
  if (!standin::g_standin) return;
  // Unregistered before the reset, because the handler's context lives inside the object.
  if (standin::g_standin->ulr_handle) fd_disp_unregister(&standin::g_standin->ulr_handle, nullptr);
  standin::g_standin.reset();
}

}
