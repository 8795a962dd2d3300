// DIAMETER_Emulation: the test port "DIAMETER_CODEC_PT" around our peer: mapping, sending,
// descriptor events, and what the peer hands up.
#include "DIAMETER_CODEC_PT.hh"

namespace DIAMETER_Emulation {

DIAMETER_CODEC_PT::DIAMETER_CODEC_PT(const char* par_port_name)
    : DIAMETER_CODEC_PT_CORE(par_port_name), peer_(*this, *this, par_port_name) {}

void DIAMETER_CODEC_PT::set_parameter(const char* parameter_name, const char*) {
  TTCN_warning("%s: the Diameter port has no parameter %s; ignored.", get_name(), parameter_name);
}

void DIAMETER_CODEC_PT::user_map(const char*) {
  unmapping_ = false;
  peer_.reset();
}

void DIAMETER_CODEC_PT::user_unmap(const char*) {
  unmapping_ = true;
  peer_.stop();
  Uninstall_Handler();
}

void DIAMETER_CODEC_PT::outgoing_send(const DIAMETER_conn_parameters& send_par) { peer_.start(send_par); }

void DIAMETER_CODEC_PT::outgoing_send(const PDU_DIAMETER& send_par) { peer_.send(send_par); }

void DIAMETER_CODEC_PT::Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) {
  peer_.on_fd_event(fd, is_readable, is_writable, is_error);
}

template <class T>
void DIAMETER_CODEC_PT::pass_up(const T& what) {
  if (!unmapping_) return incoming_message(what);
  TTCN_Logger::begin_event(TTCN_Logger::PORTEVENT_UNQUALIFIED);
  TTCN_Logger::log_event("%s: while disconnecting: ", get_name());
  what.log();
  TTCN_Logger::end_event();
}

void DIAMETER_CODEC_PT::deliver(const PDU_DIAMETER& m) { pass_up(m); }
void DIAMETER_CODEC_PT::deliver(const DiameterCapabilityExchgInd& ready) { pass_up(ready); }
void DIAMETER_CODEC_PT::deliver(const DIAMETER_Conn_Event& event) { pass_up(event); }

}  // namespace DIAMETER_Emulation
