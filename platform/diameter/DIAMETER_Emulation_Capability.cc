// DIAMETER_Emulation: capability exchange. The CER once the connection stands, with our
// identities, the connection's local address and the application; the CEA, whose Result-Code
// 2001 makes the peer ready (reported on DIAMETER_UNIT) and any other ends the test case; the
// wait for that report on the main component.
#include "DIAMETER_Emulation_Module.hh"
#include "typekit/Log.hh"
#include "typekit/Alt.hh"

namespace DIAMETER_Emulation {

using DIAMETER_Types::PDU_DIAMETER;
using namespace DIAMETER_Emulation_CT;

namespace {

template <class T>
INTEGER_template present_or_omit(const OPTIONAL<T>& field) {
  return field.ispresent() ? INTEGER_template((const T&)field) : INTEGER_template(OMIT_VALUE);
}

}  // namespace

void send_cer(const CHARSTRING& local_address) {
  typekit::FunctionLocation here(kModule, "send_cer", line::send_cer);
  Emulation& em = emulation();
  const OCTETSTRING id = id_octets(em.next_id++);
  em.cer = DIAMETER_Types::ts_DIA_CER(id, id, em.pars.origin_host(), em.pars.origin_realm(),
                                      DIAMETER_Types::f_DIAMETER_address(local_address),
                                      present_or_omit(em.pars.auth_app_id()), present_or_omit(em.pars.vendor_app_id()))
               .valueof();
  DIAMETER.send(em.cer, false, NULL);
  em.phase = Emulation::Phase::CAPABILITIES;
}

void on_cea(const PDU_DIAMETER& cea) {
  typekit::FunctionLocation here(kModule, "on_cea", line::on_cea);
  Emulation& em = emulation();
  const long long result = avp_number(cea, DIAMETER_Types::avp::Result_Code);
  if (result != result_success)
    shutdown_fail(line::cea_refused, "Capability exchange refused: " +
                                         (result < 0 ? std::string("CEA without Result-Code")
                                                     : "CEA Result-Code " + std::to_string(result)));
  em.phase = Emulation::Phase::READY;
  typekit::log_user("Diameter peer ready: capability exchange done");
  here.update_lineno(line::ready_report);
  DIAMETER_UNIT.send(DiameterCapabilityExchgInd(cea, em.cer), false, NULL);
}

void f_diameter_wait_capability(DIAMETER_PT& pt) {
  typekit::FunctionLocation here(kModule, "f_diameter_wait_capability", line::f_diameter_wait_capability);
  here.update_lineno(line::wait_capability_receive);
  static const std::string error_text = std::string("Stand-alone receive statement failed in file ") + kModule +
                                        ", line " + std::to_string(line::wait_capability_receive) + ".";
  typekit::standalone(error_text.c_str(), [&] {
    return pt.receive(DiameterCapabilityExchgInd_template(ANY_VALUE), NULL, any_compref, NULL, NULL, NULL);
  });
}

}  // namespace DIAMETER_Emulation
