// Module HSS_Tests: the main component's set-up of the guard and of the Diameter emulation, the
// client session and the proxy, the Update-Location exchange, the test bodies with their metric
// snapshot and check, and the two test cases.
#include "HSS_Tests_Module.hh"
#include "Vantrel_Types.hh"
#include "typekit/Alt.hh"
#include "typekit/Log.hh"
#include "typekit/Testcase.hh"

namespace HSS_Tests {

using namespace DIAMETER_Emulation;
using Prometheus_Checker::PrometheusExpects;
using Prometheus_Checker::PrometheusMetrics;
using typekit::FunctionLocation;

// Runs on the main component and must finish before f_start_handler, which connects to the
// emulation created here. The timer starts first, so the set-up time counts towards the guard's
// limit.
void f_init(const FLOAT& guard_timeout) {
  FunctionLocation here(kModule, "f_init", line::f_init);
  here.update_lineno(line::f_init + 1);
  MTC_CT::T_guard.start(guard_timeout);
  here.update_lineno(line::f_init + 2);
  // Activated before the emulation is set up, so the guard is already in place during the
  // capability wait. The returned reference is dropped, as nothing deactivates this default by
  // hand.
  activate_as_Tguard();  // active until the test case ends
  here.update_lineno(line::f_init + 3);
  f_init_diameter(TTCN_Runtime::get_testcasename());
}

// Creates the emulation component, wires its ports, starts it and waits until it is ready. The
// ports are connected before the start, so the emulation can use them from its first statement.
void f_init_diameter(const CHARSTRING& id) {
  FunctionLocation here(kModule, "f_init_diameter", line::f_init_diameter);
  here.update_lineno(line::init_ops);
  DIAMETEROps ops;
  // Both callbacks are handed over as references and run on the emulation component, not on the
  // main one.
  ops.create_cb() = &ExpectedCreateCallback;
  ops.unitdata_cb() = &DiameterForwardUnitdataCallback;
  ops.raw() = FALSE;
  here.update_lineno(line::init_pars);
  DIAMETER_conn_parameters pars;
  pars.remote_ip() = mp_hss_hostname;
  pars.remote_sctp_port() = mp_hss_port;
  pars.local_ip() = mp_diam_local_hostname;
  pars.local_sctp_port() = mp_diam_local_port;
  pars.origin_host() = mp_diam_orig_host;
  pars.origin_realm() = mp_diam_orig_realm;
  // Set to omit explicitly: the record is passed to another component, and a field left unbound
  // could not be encoded.
  pars.auth_app_id() = OMIT_VALUE;
  pars.vendor_app_id() = DIAMETER_ts29_272_Templates::c_DIAMETER_3GPP_S6_AID;
  here.update_lineno(line::init_create);
  // Kept in a component variable because f_start_handler needs it later for its connections. The
  // FALSE makes the component not alive: it runs one function and then ends.
  MTC_CT::vc_S6a = TTCN_Runtime::create_component("DIAMETER_Emulation", "DIAMETER_Emulation_CT", id, NULL, FALSE);
  here.update_lineno(line::init_map);
  Map_Params no_params(0);
  TTCN_Runtime::map_port(MTC_CT::vc_S6a, "DIAMETER", SYSTEM_COMPREF, "DIAMETER_CODEC_PT", no_params);
  here.update_lineno(line::init_connect_unit);
  // The emulation's unit data arrives at this port, and the capability wait below reads from it.
  TTCN_Runtime::connect_port(MTC_CT::vc_S6a, "DIAMETER_UNIT", self, "S6a_UNIT");
  here.update_lineno(line::init_connect_proc);
  TTCN_Runtime::connect_port(MTC_CT::vc_S6a, "DIAMETER_PROC", self, "S6a_PROC");
  here.update_lineno(line::init_start);
  start_main(MTC_CT::vc_S6a, ops, pars, id);
  here.update_lineno(line::init_wait_capability);
  f_diameter_wait_capability(MTC_CT::S6a_UNIT);
  here.update_lineno(line::init_sleep);
  // One more second passes before the set-up returns, and it too is taken from the guard time.
  Vantrel_Types::f_sleep(1.0);
}

// Runs on the emulation component, whose DIAMETER_UNIT port it uses. The message goes on to the
// main component's S6a_UNIT, and the omit returned means that there is no answer PDU from here.
PDU_DIAMETER_template DiameterForwardUnitdataCallback(const PDU_DIAMETER& msg) {
  FunctionLocation here(kModule, "DiameterForwardUnitdataCallback", line::DiameterForwardUnitdataCallback);
  here.update_lineno(line::DiameterForwardUnitdataCallback + 1);
  DIAMETER_Emulation_CT::DIAMETER_UNIT.send(msg, false, NULL);
  here.update_lineno(line::DiameterForwardUnitdataCallback + 2);
  return PDU_DIAMETER_template(OMIT_VALUE);
}

// Builds the chain of client session, proxy and emulation, and starts the first two. It must run
// on the main component after f_init_diameter, since it reads vc_S6a.
COMPONENT f_start_handler(const void_fn& fn, const SessionPars_template& pars_tmpl) {
  FunctionLocation here(kModule, "f_start_handler", line::f_start_handler);
  here.update_lineno(line::f_start_handler + 1);
  const CHARSTRING id = TTCN_Runtime::get_testcasename();
  SessionPars pars;
  here.update_lineno(line::start_handler_pars);
  // run_case passes a template made from a complete value, so the branch is taken and pars is
  // filled.
  if (pars_tmpl.is_value()) {
    here.update_lineno(line::start_handler_pars + 1);
    pars = pars_tmpl.valueof();
  }
  here.update_lineno(line::start_handler_create);
  const COMPONENT vc_conn = TTCN_Runtime::create_component(kModule, "Cli_Session_CT", id, NULL, FALSE);
  here.update_lineno(line::start_handler_create + 1);
  const COMPONENT vc_conn_hdlr = TTCN_Runtime::create_component(kModule, "DIAMETER_ConnHdlr_CT", id, NULL, FALSE);
  here.update_lineno(line::start_handler_connect);
  // A request travels from the session's S6a to the proxy's DIAMETER_CLIENT, and from the proxy's
  // DIAMETER to the emulation's port that is also called DIAMETER_CLIENT. Answers take the same
  // way back, and the PROC ports form a parallel chain for registrations.
  TTCN_Runtime::connect_port(vc_conn_hdlr, "DIAMETER", MTC_CT::vc_S6a, "DIAMETER_CLIENT");
  here.update_lineno(line::start_handler_connect + 1);
  TTCN_Runtime::connect_port(vc_conn_hdlr, "DIAMETER_PROC", MTC_CT::vc_S6a, "DIAMETER_PROC");
  here.update_lineno(line::start_handler_connect + 2);
  TTCN_Runtime::connect_port(vc_conn, "S6a", vc_conn_hdlr, "DIAMETER_CLIENT");
  here.update_lineno(line::start_handler_connect + 3);
  TTCN_Runtime::connect_port(vc_conn, "S6a_PROC", vc_conn_hdlr, "DIAMETER_PROC_CLIENT");
  here.update_lineno(line::start_handler_start);
  // The proxy is started first, but both components then run in parallel. A registration that
  // arrives before the proxy reaches its loop waits in the port queue.
  start_f_diam_connhldr_ct_main(vc_conn_hdlr, pars.imsi());
  here.update_lineno(line::start_handler_start + 1);
  start_f_handler_init(vc_conn, fn, pars);
  here.update_lineno(line::start_handler_return);
  // The session is returned, not the proxy, because only the session ends by itself and can be
  // waited for.
  return vc_conn;
}

// First function on the client session. The parameters and the metrics endpoint must be set before
// the body is invoked: the exchange reads g_pars and the snapshot queries the endpoint. When the
// body returns, the component ends, which releases the main component's wait.
void f_handler_init(const void_fn& fn, const SessionPars& pars) {
  FunctionLocation here(kModule, "f_handler_init", line::f_handler_init);
  here.update_lineno(line::f_handler_init + 1);
  Cli_Session_CT::g_pars = pars;
  here.update_lineno(line::f_handler_init + 2);
  Prometheus_Checker::f_prometheus_init(mp_hss_prometheus_hostname, mp_hss_prometheus_port);
  here.update_lineno(line::f_handler_init + 3);
  fn.invoke();
}

void f_dia_ulr_ula(const AVP_list_template& sub_data) {
  using Cli_Session_CT::g_pars;
  using Cli_Session_CT::S6a;
  FunctionLocation here(kModule, "f_dia_ulr_ula", line::f_dia_ulr_ula);
  here.update_lineno(line::f_dia_ulr_ula + 1);
  PDU_DIAMETER rx;
  const OCTETSTRING sess_id = c_session_id;
  here.update_lineno(line::ulr_ula_ids);
  const OCTETSTRING hbh_id = int2oct(g_pars.s6a_next_hbh_id(), 4);
  here.update_lineno(line::ulr_ula_ids + 1);
  const OCTETSTRING ete_id = int2oct(g_pars.s6a_next_ete_id(), 4);
  here.update_lineno(line::ulr_ula_register);
  f_diam_connhldr_expect_eteid(ete_id);
  here.update_lineno(line::ulr_ula_send);
  S6a.send(DIAMETER_ts29_272_Templates::ts_DIA_ULR(g_pars.imsi(), c_ulr_vplmn, sess_id, mp_diam_orig_host,
                                                   mp_diam_orig_realm, mp_diam_dest_realm, hbh_id, ete_id),
           false, NULL);
  here.update_lineno(line::ulr_ula_next_ids);
  g_pars.s6a_next_hbh_id() = g_pars.s6a_next_hbh_id() + 1;
  here.update_lineno(line::ulr_ula_next_ids + 1);
  g_pars.s6a_next_ete_id() = g_pars.s6a_next_ete_id() + 1;
  here.update_lineno(line::ulr_ula_alt);
  const PDU_DIAMETER_template ula = DIAMETER_ts29_272_Templates::tr_DIA_ULA(
      sub_data, sess_id, CHARSTRING_template(ANY_VALUE), CHARSTRING_template(ANY_VALUE), hbh_id, ete_id);
  const PDU_DIAMETER_template any_pdu(ANY_VALUE);
  typekit::alt(typekit::alt_error_text(kModule, line::ulr_ula_alt, line::ulr_ula_alt_end).c_str(),
               {{[&] {
                   here.update_lineno(line::ulr_ula_ula);
                   return S6a.receive(ula, NULL, any_compref, NULL, NULL, NULL);
                 },
                 [&] {
                   here.update_lineno(line::ulr_ula_pass);
                   TTCN_Runtime::setverdict(PASS);
                 }},
                {[&] {
                   here.update_lineno(line::ulr_ula_other);
                   return S6a.receive(any_pdu, &rx, any_compref, NULL, NULL, NULL);
                 },
                 [&] { shutdown(here, line::ulr_ula_shutdown, typekit::log2str("Received unexpected DIAMETER ", rx)); }}});
}

// A test body: the exchange with `sub_data`, and around it, when `with_metrics`, the snapshot of
// both counters and the check that each grew by exactly one.
struct Body {
  // Source lines of the steps, not data of the test. The callers fill them by position, so
  // reordering these members would make errors and logs quote wrong lines.
  unsigned int expects, snapshot, sub_data, exchange, check, pass;
};
// Both bodies share this sequence and differ in source lines, expected data and whether metrics
// are checked. It runs on the client session, after f_handler_init.
static void run_body(FunctionLocation& here, const Body& at, bool with_metrics,
                     AVP_list_template (*expected_sub_data)()) {
  here.update_lineno(at.expects);
  const PrometheusExpects expected = f_ulr_ula_expects();
  PrometheusMetrics snapshot;
  here.update_lineno(at.snapshot);
  if (with_metrics) {
    here.update_lineno(at.snapshot + 1);
    // Must be taken before the exchange, because the check compares growth: a counter at 41 here
    // has to read 42 afterwards. The keys come from the expectations, so both steps look at the
    // same counters.
    snapshot = Prometheus_Checker::f_prometheus_snapshot(Prometheus_Checker::f_prometheus_keys_from_expect(expected));
  }
  here.update_lineno(at.sub_data);
  const AVP_list_template sub_data = expected_sub_data();
  here.update_lineno(at.exchange);
  f_dia_ulr_ula(sub_data);
  here.update_lineno(at.check);
  if (with_metrics) {
    here.update_lineno(at.check + 1);
    Prometheus_Checker::f_prometheus_expect_from_snapshot(expected, TRUE, snapshot);  // a fail stays
  }
  here.update_lineno(at.pass);
  // A TTCN-3 verdict can only get worse, so this pass does not cover up an earlier fail.
  TTCN_Runtime::setverdict(PASS);
}

// Metrics are checked only if mp_hss_impl names Open5GS; with another setting the exchange alone
// decides.
void f_TC_ulr_ula() {
  FunctionLocation here(kModule, "f_TC_ulr_ula", line::f_TC_ulr_ula);
  run_body(here,
           {line::tc1_expects, line::tc1_snapshot, line::tc1_sub_data, line::tc1_exchange, line::tc1_check,
            line::tc1_pass},
           mp_hss_impl == HSS_Impl::HSS_IMPL_OPEN5GS, f_sub_data_ulr_ula);
}

// Passes true for the metrics, so here the snapshot and the check do not depend on mp_hss_impl.
void f_TC_ulr_ula_subscr_op_det_barring_7() {
  FunctionLocation here(kModule, "f_TC_ulr_ula_subscr_op_det_barring_7", line::f_TC_ulr_ula_subscr_op_det_barring_7);
  run_body(here,
           {line::tc2_expects, line::tc2_snapshot, line::tc2_sub_data, line::tc2_exchange, line::tc2_check,
            line::tc2_pass},
           true, f_sub_data_op_det_barring_7);
}

// A test case: the subscriber of `index`, the guard and the emulation, the client session with
// `body`, and the wait for its end.
struct Case {
  const char* name;
  unsigned int first, pars, init, start, done;
  int index;
  void (*body)();
};
static verdicttype run_case(const Case& c, boolean has_timer, double timer_value) {
  return typekit::run_testcase(
      {kModule, c.name, {kModule, "MTC_CT"}, {kModule, "MTC_CT"}, c.first}, has_timer, timer_value,
      [&](TTCN_Location& here) {
        here.update_lineno(c.pars);
        const SessionPars pars = t_SessionPars(subscribers[c.index]).valueof();
        here.update_lineno(c.init);
        f_init(60.0);
        here.update_lineno(c.start);
        const COMPONENT vc_conn = f_start_handler(c.body, SessionPars_template(pars));
        here.update_lineno(c.done);
        typekit::done(vc_conn, typekit::standalone_error_text("done", kModule, c.done).c_str());
      });
}

verdicttype testcase_TC_ulr_ula(boolean has_timer, double timer_value) {
  return run_case({"TC_ulr_ula", line::TC_ulr_ula, line::tc1_pars, line::tc1_init, line::tc1_start, line::tc1_done, 0,
                   f_TC_ulr_ula},
                  has_timer, timer_value);
}

verdicttype testcase_TC_ulr_ula_subscr_op_det_barring_7(boolean has_timer, double timer_value) {
  return run_case({"TC_ulr_ula_subscr_op_det_barring_7", line::TC_ulr_ula_subscr_op_det_barring_7, line::tc2_pars,
                   line::tc2_init, line::tc2_start, line::tc2_done, 1, f_TC_ulr_ula_subscr_op_det_barring_7},
                  has_timer, timer_value);
}

}  // namespace HSS_Tests
