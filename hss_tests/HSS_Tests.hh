// Module HSS_Tests: the test cases against the HSS on S6a. Its types, module parameters and
// load-time constants, the component types (the main component MTC_CT, the client session
// Cli_Session_CT on top of the metrics checker, the proxy DIAMETER_ConnHdlr_CT between the
// Diameter emulation and the client session), the guard altstep, the functions of the test
// cases and of the proxy with the objects that hold their parameters' defaults, the start
// wrappers of the functions that run on a component type, the test cases and the module object.
//
// Callers in other modules that leave out an argument pass its `<function>_<parameter>_defval`
// object; the C++ default arguments below name them (set by post-initialisation).
#ifndef HSS_TESTS_HH
#define HSS_TESTS_HH

#include <TTCN3.hh>

#include "DIAMETER_Emulation.hh"
#include "DIAMETER_ts29_272_Templates.hh"
#include "HSS_Types.hh"
#include "Prometheus_Checker.hh"
#include "typekit/Default.hh"

namespace HSS_Tests {

using DIAMETER_Types::AVP_list_template;
using DIAMETER_Types::PDU_DIAMETER;
using DIAMETER_Types::PDU_DIAMETER_template;

extern TTCN_Module module_object;

// Module parameters (the configuration file names them exactly).
extern const CHARSTRING& mp_hss_hostname;
extern const INTEGER& mp_hss_port;
extern const CHARSTRING& mp_hss_prometheus_hostname;
extern const INTEGER& mp_hss_prometheus_port;
extern const CHARSTRING& mp_diam_local_hostname;
extern const INTEGER& mp_diam_local_port;
extern const CHARSTRING& mp_diam_orig_realm;
extern const CHARSTRING& mp_diam_orig_host;
extern const CHARSTRING& mp_diam_dest_realm;
extern const CHARSTRING& mp_diam_dest_host;
extern const SubscriberConfigs& subscribers;
extern const HSS_Impl& mp_hss_impl;

// Component type MTC_CT: the main component of both test cases, and the test system.
namespace MTC_CT {
extern COMPONENT vc_S6a;                         // the Diameter emulation
extern DIAMETER_Emulation::DIAMETER_PT S6a_UNIT;  // its unit data
extern DIAMETER_Emulation::DIAMETEREM_PROC_PT S6a_PROC;
extern TIMER T_guard;
}  // namespace MTC_CT

// Component type DIAMETER_ConnHdlr_CT extends DIAMETER_Emulation.DIAMETER_ConnHdlr (its ports
// DIAMETER and DIAMETER_PROC face the emulation): these face the client session.
namespace DIAMETER_ConnHdlr_CT {
extern DIAMETER_Emulation::DIAMETER_Conn_PT DIAMETER_CLIENT;
extern DIAMETER_Emulation::DIAMETEREM_PROC_PT DIAMETER_PROC_CLIENT;
}  // namespace DIAMETER_ConnHdlr_CT

// Component type Cli_Session_CT extends Prometheus_Checker.Prometheus_Checker_CT: the session
// parameters, the ULR and ULA, the registration of end-to-end identifiers.
namespace Cli_Session_CT {
extern SessionPars g_pars;
extern DIAMETER_Emulation::DIAMETER_Conn_PT S6a;
extern DIAMETER_Emulation::DIAMETEREM_PROC_PT S6a_PROC;
}  // namespace Cli_Session_CT

// Defaults of the parameters, set by post-initialisation.
extern const INTEGER& t_SessionPars_s6a_next_hbh_id_defval;
extern const INTEGER& t_SessionPars_s6a_next_ete_id_defval;
extern const FLOAT& f_init_guard_timeout_defval;
extern const SessionPars_template& f_start_handler_pars_tmpl_defval;

// The guard: fails the test case with "Timeout of T_guard" and stops the main component when
// T_guard expires. One evaluation, the altstep called on its own, and its activation.
class as_Tguard_Default : public typekit::AltstepDefault<> {
 public:
  as_Tguard_Default();
};
alt_status as_Tguard_instance(boolean first_alt_run);
void as_Tguard(boolean leave_defaults_out);
Default_Base* activate_as_Tguard();

// The session parameters of a subscriber.
SessionPars_template t_SessionPars(const HEXSTRING& imsi,
                                   const INTEGER& s6a_next_hbh_id = t_SessionPars_s6a_next_hbh_id_defval,
                                   const INTEGER& s6a_next_ete_id = t_SessionPars_s6a_next_ete_id_defval);

// On the proxy: registers the IMSI with the emulation and relays forever. On the client session:
// routes the answers with this end-to-end identifier to it.
void f_diam_connhldr_ct_main(const HEXSTRING& imsi);
void f_diam_connhldr_expect_eteid(const OCTETSTRING& ete_id);

// The main component's set-up: the guard, the emulation and its capability exchange.
void f_init(const FLOAT& guard_timeout = f_init_guard_timeout_defval);
void f_init_diameter(const CHARSTRING& id);
// On the emulation: a message for no handler goes to the main component's S6a_UNIT.
PDU_DIAMETER_template DiameterForwardUnitdataCallback(const PDU_DIAMETER& msg);
// Creates, wires and starts the client session (running the test body) and the proxy.
COMPONENT f_start_handler(const void_fn& fn, const SessionPars_template& pars_tmpl = f_start_handler_pars_tmpl_defval);
void f_handler_init(const void_fn& fn, const SessionPars& pars);

// One Update-Location exchange: the ULR, and the ULA that carries the expected subscription data.
void f_dia_ulr_ula(const AVP_list_template& sub_data);

// The test bodies and the test cases.
void f_TC_ulr_ula();
void f_TC_ulr_ula_subscr_op_det_barring_7();
verdicttype testcase_TC_ulr_ula(boolean has_timer, double timer_value);
verdicttype testcase_TC_ulr_ula_subscr_op_det_barring_7(boolean has_timer, double timer_value);

// Start wrappers: the function started on `component_reference` with these arguments.
void start_f_diam_connhldr_ct_main(const COMPONENT& component_reference, const HEXSTRING& imsi);
void start_f_diam_connhldr_expect_eteid(const COMPONENT& component_reference, const OCTETSTRING& ete_id);
void start_DiameterForwardUnitdataCallback(const COMPONENT& component_reference, const PDU_DIAMETER& msg);
void start_f_init_diameter(const COMPONENT& component_reference, const CHARSTRING& id);
void start_f_init(const COMPONENT& component_reference, const FLOAT& guard_timeout = f_init_guard_timeout_defval);
void start_f_start_handler(const COMPONENT& component_reference, const void_fn& fn,
                           const SessionPars_template& pars_tmpl = f_start_handler_pars_tmpl_defval);
void start_f_handler_init(const COMPONENT& component_reference, const void_fn& fn, const SessionPars& pars);
void start_f_dia_ulr_ula(const COMPONENT& component_reference, const AVP_list_template& sub_data);
void start_f_TC_ulr_ula(const COMPONENT& component_reference);
void start_f_TC_ulr_ula_subscr_op_det_barring_7(const COMPONENT& component_reference);

}  // namespace HSS_Tests

#endif
