// DIAMETER_Emulation: capability exchange. The peer's CER once the connection stands (our
// identities, the connection's local address, the application); the CEA, whose Result-Code
// 2001 opens the peer and any other ends it; on the main component, the wait for the ready report.
#include "DIAMETER_Emulation_Module.hh"
#include "typekit/Alt.hh"

namespace DIAMETER_Emulation {

using namespace DIAMETER_Types;

namespace {

template <class T>
INTEGER_template present_or_omit(const OPTIONAL<T>& field) {
  return field.ispresent() ? INTEGER_template((const T&)field) : INTEGER_template(OMIT_VALUE);
}

}  // namespace

// Wait-Conn-Ack -> Wait-I-CEA.
void Peer::send_cer(const std::string& local_address) {
  cer_ = ts_DIA_CER(ids_.next_hop_by_hop(), ids_.next_end_to_end(), pars_.origin_host(), pars_.origin_realm(),
                    f_DIAMETER_address(CHARSTRING(local_address.c_str())), present_or_omit(pars_.auth_app_id()),
                    present_or_omit(pars_.vendor_app_id()))
             .valueof();
  send_own(cer_);
  enter(DIAMETER_Peer_State::WAIT_I_CEA);
}

// Wait-I-CEA -> I-Open, with the ready report and what was held; or Closed.
void Peer::on_cea(const PDU_DIAMETER& cea) {
  log_message("received", cea);
  const long long result = avp_number(cea, avp::Result_Code);
  if (result != result_success) {
    report(DIAMETER_Conn_Event_Kind::CEA_REFUSED,
           result < 0 ? std::string("CEA without Result-Code") : "CEA Result-Code " + std::to_string(result), &cea);
    return close();
  }
  enter(DIAMETER_Peer_State::I_OPEN);
  owner_.deliver(DiameterCapabilityExchgInd(cea, cer_));
  for (const PDU_DIAMETER& m : held_) transport_.send(m);
  held_.clear();
}

void f_diameter_wait_capability(DIAMETER_PT& pt) {
  typekit::FunctionLocation here(kModule, "f_diameter_wait_capability", line::f_diameter_wait_capability);
  here.update_lineno(line::wait_capability_receive);
  static const std::string error_text =
      typekit::standalone_error_text("receive", kModule, line::wait_capability_receive);
  typekit::standalone(error_text.c_str(), [&] {
    return pt.receive(DiameterCapabilityExchgInd_template(ANY_VALUE), NULL, any_compref, NULL, NULL, NULL);
  });
}

}  // namespace DIAMETER_Emulation
