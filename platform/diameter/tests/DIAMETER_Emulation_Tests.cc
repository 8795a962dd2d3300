// Test module DIAMETER_Emulation_Tests: the Diameter emulation in parallel mode against the
// stand-in HSS (and a scripted peer where the stand-in cannot misbehave). The main component
// brings the emulation up as the suite does (guard timer and its default, map, connections,
// main, the wait for the capability exchange); a handler component extending DIAMETER_ConnHdlr
// registers its IMSI and end-to-end identifier and runs an exchange; what no handler takes
// comes to the main component through the test module's unitdata callback.
#include <TTCN3.hh>

#include <string>

#include "DIAMETER_Emulation.hh"
#include "DIAMETER_ts29_272_Templates.hh"
#include "expected_data.hh"
#include "testkit/Testcase.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Default.hh"
#include "typekit/Log.hh"
#include "typekit/Start.hh"

namespace DIAMETER_Emulation_Tests {

using namespace DIAMETER_Emulation;
using namespace DIAMETER_Types;
using DIAMETER_ts29_272_Templates::c_DIAMETER_3GPP_S6_AID;

static const char* const kModule = "DIAMETER_Emulation_Tests";
static const unsigned char module_checksum[16] = {'D', 'I', 'A', 'E', 'm', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object(kModule, __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, post_init_module, set_module_param, NULL, NULL,
                          init_comp_type, init_system_port, start_ptc_function, NULL);

// Where the HSS is, where we connect from, who we are; how long the guard runs; how long a test
// leaves the connection idle before its exchange.
static CHARSTRING mp_hss_ip("127.0.14.10"), mp_local_ip("127.0.14.11"), mp_origin_host("mme.localdomain"),
    mp_origin_realm("localdomain");
static INTEGER mp_hss_port(3868), mp_local_port(3868);
static FLOAT mp_guard(20.0), mp_idle(0.0);
static const testkit::Modulepar module_params[] = {
    {"mp_hss_ip", mp_hss_ip},         {"mp_hss_port", mp_hss_port},         {"mp_local_ip", mp_local_ip},
    {"mp_local_port", mp_local_port}, {"mp_origin_host", mp_origin_host}, {"mp_origin_realm", mp_origin_realm},
    {"mp_guard", mp_guard},           {"mp_idle", mp_idle},
};

static const HEXSTRING imsi_granted = str2hex("001010000000000"), imsi_barred = str2hex("001010000000001");

// MTC_CT: the emulation's reference, the suite's two ports towards it, the guard.
static COMPONENT vc_S6a;
static DIAMETER_PT S6a_UNIT("S6a_UNIT");
static DIAMETEREM_PROC_PT S6a_PROC("S6a_PROC");
static TIMER T_guard("T_guard");

static void fail(const std::string& reason) { TTCN_Runtime::setverdict(FAIL, reason.c_str()); }

static OCTETSTRING id(unsigned int v) {
  const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                              (unsigned char)v};
  return OCTETSTRING(4, b);
}

static PDU_DIAMETER ulr(const HEXSTRING& imsi, unsigned int hbh, unsigned int ete,
                        const OCTETSTRING& vplmn = str2oct("111F11")) {
  return DIAMETER_ts29_272_Templates::ts_DIA_ULR(imsi, vplmn, str2oct("666F6F626172"), mp_origin_host,
                                                 mp_origin_realm, mp_origin_realm, id(hbh), id(ete))
      .valueof();
}

static PDU_DIAMETER_template tr_ula(const HEXSTRING& imsi, unsigned int hbh, unsigned int ete) {
  return DIAMETER_ts29_272_Templates::tr_DIA_ULA(
      imsi == imsi_granted ? diameter_test::expected_ulr_ula() : diameter_test::expected_op_det_barring_7(),
      str2oct("666F6F626172"), ANY_VALUE, ANY_VALUE, id(hbh), id(ete));
}

// Any message of that command, request or answer.
static PDU_DIAMETER_template tr_command(bool request, int code) {
  return tr_DIA_message(request, code, ANY_VALUE, ANY_VALUE, ANY_VALUE, AVP_list_template(ANY_VALUE));
}

static PDU_DIAMETER_template tr_clr(const HEXSTRING& imsi) {
  return tr_DIA_message(true, cmd_cancel_location, c_DIAMETER_3GPP_S6_AID, ANY_VALUE, ANY_VALUE,
                        f_AVP_superset({tr_AVP_text(avp::User_Name, UNIVERSAL_CHARSTRING(hex2str(imsi)))}));
}

// ---- the unitdata callback (on the emulation): to the main component, nothing back to the HSS

static PDU_DIAMETER_template f_forward_unitdata(const PDU_DIAMETER& msg) {
  DIAMETER_Emulation_CT::DIAMETER_UNIT.send(msg, false, NULL);
  return PDU_DIAMETER_template(OMIT_VALUE);
}

// ---- on the handler

// Waits for one message on the handler's DIAMETER: pass when it matches, fail otherwise.
static void expect_on_handler(const PDU_DIAMETER_template& expected, const char* what) {
  PDU_DIAMETER m;
  const int branch = testkit::alt(
      {[&] { return DIAMETER_ConnHdlr::DIAMETER.receive(expected, &m, any_compref, NULL, NULL, NULL); },
       [&] { return DIAMETER_ConnHdlr::DIAMETER.receive(PDU_DIAMETER_template(ANY_VALUE), &m, any_compref, NULL, NULL, NULL); }},
      (double)mp_guard, what);
  if (branch == 0) TTCN_Runtime::setverdict(PASS);
  if (branch == 1) fail((const char*)typekit::log2str("Unexpected Diameter message on the handler: ", m));
}

// Registers the end-to-end identifier as the suite's proxy does (the handler named, the reply
// awaited without timer or defaults), or with a null handler, which stands for the caller.
static void register_ete(unsigned int ete, bool name_myself) {
  const COMPONENT hdlr = name_myself ? self : COMPONENT(NULL_COMPREF);
  DIAMETER_ConnHdlr::DIAMETER_PROC.call(DIAMETEREM_register_eteid_template(id(ete), hdlr));
  COMPONENT replied_hdlr;
  typekit::call_response("None of the branches can be chosen in the response part of the registration.", {[&] {
                           return DIAMETER_ConnHdlr::DIAMETER_PROC.getreply(
                               DIAMETEREM_register_eteid_template(id(ete), ANY_VALUE), any_compref,
                               DIAMETEREM_register_eteid_reply_redirect(NULL, &replied_hdlr), NULL, NULL, NULL);
                         }});
  if (!(replied_hdlr == hdlr)) fail("the registration's reply carries another handler than its call");
}

// The ULR of the IMSI, its ULA routed back by the registered end-to-end identifier.
static void f_ulr_ula(const HEXSTRING& imsi, const BOOLEAN& name_myself) {
  f_diameter_expect_imsi(imsi);
  register_ete(22220, (boolean)name_myself);
  DIAMETER_ConnHdlr::DIAMETER.send(ulr(imsi, 1000, 22220), false, NULL);
  expect_on_handler(tr_ula(imsi, 1000, 22220), "the ULA");
}

// The ULR of the IMSI; the HSS's request for it (a CLR) routed here by the IMSI.
static void f_clr_by_imsi(const HEXSTRING& imsi) {
  f_diameter_expect_imsi(imsi);
  DIAMETER_ConnHdlr::DIAMETER.send(ulr(imsi, 1001, 22221), false, NULL);
  expect_on_handler(tr_clr(imsi), "the CLR");
}

// A ULR with nothing registered: its answer goes to unitdata_cb (were it routed here, to a
// handler that has ended, the emulation would end with a dynamic error).
static void f_ulr_unregistered(const HEXSTRING& imsi) {
  DIAMETER_ConnHdlr::DIAMETER.send(ulr(imsi, 1002, 22222), false, NULL);
  TTCN_Runtime::setverdict(PASS);
}

// Registers the IMSI and the end-to-end identifier, sends the ULR; the answer is not awaited here.
static void f_ulr_registered(const HEXSTRING& imsi) {
  f_diameter_expect_imsi(imsi);
  register_ete(22223, true);
  DIAMETER_ConnHdlr::DIAMETER.send(ulr(imsi, 1003, 22223), false, NULL);
  TTCN_Runtime::setverdict(PASS);
}

// Five ULRs of 900000 octets each and their echoes: more than the sockets take at once (the
// send buffer grows to 4 MB at most), both ways.
static void f_big_ulrs(const HEXSTRING& imsi) {
  const int n = 5;
  const std::string filler(900000, '\x5a');
  const OCTETSTRING vplmn((int)filler.size(), (const unsigned char*)filler.data());
  for (int i = 0; i < n; i++) {
    register_ete(22224 + i, true);
    DIAMETER_ConnHdlr::DIAMETER.send(ulr(imsi, 1004 + i, 22224 + i, vplmn), false, NULL);
  }
  for (int i = 0; i < n; i++)
    expect_on_handler(tr_DIA_message(false, cmd_update_location, c_DIAMETER_3GPP_S6_AID, id(1004 + i), id(22224 + i),
                                     f_AVP_superset({tr_AVP_int(avp::Result_Code, 2001),
                                                     tr_AVP_octets(avp::Visited_PLMN_Id, vplmn)})),
                      "an echo");
}

// ---- on the main component

static alt_status as_Tguard_instance(boolean) {
  if (T_guard.timeout() == ALT_YES) {
    fail("Timeout of T_guard");
    TTCN_Runtime::stop_execution();
  }
  return T_guard.running() ? ALT_MAYBE : ALT_NO;
}

// The emulation as the suite brings it up (raw: no routing to handlers); returns once the peer is ready.
static void f_init(const char* name, bool raw = false) {
  T_guard.start((double)mp_guard);
  typekit::activate("as_Tguard", as_Tguard_instance);
  vc_S6a = TTCN_Runtime::create_component("DIAMETER_Emulation", "DIAMETER_Emulation_CT", name, NULL, FALSE);
  Map_Params no_params(0);
  TTCN_Runtime::map_port(vc_S6a, "DIAMETER", SYSTEM_COMPREF, "DIAMETER_CODEC_PT", no_params);
  TTCN_Runtime::connect_port(vc_S6a, "DIAMETER_UNIT", self, "S6a_UNIT");
  TTCN_Runtime::connect_port(vc_S6a, "DIAMETER_PROC", self, "S6a_PROC");
  const DIAMETEROps ops{DIAMETERCreateCallback(ExpectedCreateCallback), DIAMETERUnitdataCallback(f_forward_unitdata),
                        BOOLEAN(raw)};
  const DIAMETER_conn_parameters pars(mp_hss_ip, mp_hss_port, mp_local_ip, mp_local_port, mp_origin_host,
                                      mp_origin_realm, OPTIONAL<INTEGER>(OMIT_VALUE),
                                      OPTIONAL<INTEGER>(c_DIAMETER_3GPP_S6_AID));
  start_main(vc_S6a, ops, pars, CHARSTRING(name));
  f_diameter_wait_capability(S6a_UNIT);
  if ((double)mp_idle > 0) {
    TIMER idle("T_idle");
    idle.start((double)mp_idle);
    typekit::timeout(idle, "Stand-alone timeout statement failed: the idle wait.");
  }
}

// A handler connected to the emulation as the suite's proxy is.
static COMPONENT f_handler(const char* name) {
  const COMPONENT vc = TTCN_Runtime::create_component(kModule, "Handler_CT", name, NULL, FALSE);
  TTCN_Runtime::connect_port(vc, "DIAMETER", vc_S6a, "DIAMETER_CLIENT");
  TTCN_Runtime::connect_port(vc, "DIAMETER_PROC", vc_S6a, "DIAMETER_PROC");
  return vc;
}

static void await(const COMPONENT& vc) { typekit::done(vc, "Stand-alone done statement failed: the handler."); }

// A message on S6a_UNIT (from the unitdata callback), with the guard.
static void expect_unitdata(const PDU_DIAMETER_template& expected) {
  PDU_DIAMETER m;
  const int branch = typekit::alt(
      "None of the branches can be chosen in the wait for unit data.",
      {{[&] { return S6a_UNIT.receive(expected, &m, any_compref, NULL, NULL, NULL); },
        [] { TTCN_Runtime::setverdict(PASS); }},
       {[&] { return S6a_UNIT.receive(PDU_DIAMETER_template(ANY_VALUE), &m, any_compref, NULL, NULL, NULL); },
        [&] { fail((const char*)typekit::log2str("Unexpected unit data: ", m)); }}});
  (void)branch;
}

static void start_f_ulr_ula(const COMPONENT& vc, const HEXSTRING& imsi, const BOOLEAN& name_myself) {
  typekit::start_function(vc, kModule, "f_ulr_ula", imsi, name_myself);
}
static void start_f_clr_by_imsi(const COMPONENT& vc, const HEXSTRING& imsi) {
  typekit::start_function(vc, kModule, "f_clr_by_imsi", imsi);
}
static void start_f_ulr_registered(const COMPONENT& vc, const HEXSTRING& imsi) {
  typekit::start_function(vc, kModule, "f_ulr_registered", imsi);
}
static void start_f_big_ulrs(const COMPONENT& vc, const HEXSTRING& imsi) {
  typekit::start_function(vc, kModule, "f_big_ulrs", imsi);
}
static void start_f_ulr_unregistered(const COMPONENT& vc, const HEXSTRING& imsi) {
  typekit::start_function(vc, kModule, "f_ulr_unregistered", imsi);
}

// The suite's exchange: the ULR from a handler, its ULA routed back by end-to-end identifier.
static void exchange(const char* name, const HEXSTRING& imsi, bool name_myself) {
  f_init(name);
  const COMPONENT vc = f_handler(name);
  start_f_ulr_ula(vc, imsi, BOOLEAN(name_myself));
  await(vc);
}

#define TESTCASE(NAME, BODY)                                                                    \
  static verdicttype testcase_##NAME(boolean has_timer, double timer_value) {                   \
    return testkit::run_testcase(kModule, #NAME, "MTC_CT", has_timer, timer_value, [] { BODY; }); \
  }

// Capability exchange, the ULA by end-to-end identifier (the handler named as the proxy names
// itself); the same again from the same local address and port (a null handler this time).
TESTCASE(TC_ulr_ula, exchange("TC_ulr_ula", imsi_granted, true))
TESTCASE(TC_ulr_ula_again, exchange("TC_ulr_ula_again", imsi_barred, false))

// An answer whose end-to-end identifier nobody registered goes to unitdata_cb.
TESTCASE(TC_answer_to_unitdata, {
  f_init("TC_answer_to_unitdata");
  const COMPONENT vc = f_handler("TC_answer_to_unitdata");
  start_f_ulr_unregistered(vc, imsi_granted);
  expect_unitdata(tr_ula(imsi_granted, 1002, 22222));
  await(vc);
})

// In raw mode nothing is routed: the ULA goes to unitdata_cb although its identifier is registered.
TESTCASE(TC_raw_to_unitdata, {
  f_init("TC_raw_to_unitdata", true);
  const COMPONENT vc = f_handler("TC_raw_to_unitdata");
  start_f_ulr_registered(vc, imsi_granted);
  expect_unitdata(tr_ula(imsi_granted, 1003, 22223));
  await(vc);
})

// The HSS's request for an IMSI (the stand-in's CLR) reaches the handler that expects it ...
TESTCASE(TC_request_by_imsi, {
  f_init("TC_request_by_imsi");
  const COMPONENT vc = f_handler("TC_request_by_imsi");
  start_f_clr_by_imsi(vc, imsi_granted);
  await(vc);
})

// ... and one for an IMSI nobody expects goes to unitdata_cb.
TESTCASE(TC_request_to_unitdata, {
  f_init("TC_request_to_unitdata");
  const COMPONENT vc = f_handler("TC_request_to_unitdata");
  start_f_ulr_unregistered(vc, imsi_barred);
  expect_unitdata(tr_clr(imsi_barred));
  await(vc);
})

// The connection idles past the HSS's watchdog timer (the emulation answers its DWR), then the
// exchange still works.
TESTCASE(TC_watchdog, exchange("TC_watchdog", imsi_granted, true))

// The peer comes up (and the connection idles for mp_idle); nothing more.
TESTCASE(TC_ready, {
  f_init("TC_ready");
  TTCN_Runtime::setverdict(PASS);
})

// Whatever goes wrong ends the test case in f_init, with fail and the emulation's reason.
TESTCASE(TC_fails_at_once, exchange("TC_fails_at_once", imsi_granted, true))

// The scripted peer's fragments: the CEA and a DWR a few octets at a time; after our DWA a
// request for nobody, which comes through unitdata_cb.
TESTCASE(TC_fragments, {
  f_init("TC_fragments");
  expect_unitdata(tr_command(true, cmd_cancel_location));
})

// A message larger than the socket takes goes out in pieces; its answer comes in pieces.
TESTCASE(TC_big_messages, {
  f_init("TC_big_messages");
  const COMPONENT vc = f_handler("TC_big_messages");
  start_f_big_ulrs(vc, imsi_granted);
  await(vc);
})

static void pre_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  DIAMETER_ts29_272_Templates::module_object.pre_init_module();
  DIAMETER_Emulation::module_object.pre_init_module();
  testkit::add_moduleparams(module_object, module_params);
  module_object.add_testcase_nonpard("TC_ulr_ula", testcase_TC_ulr_ula);
  module_object.add_testcase_nonpard("TC_ulr_ula_again", testcase_TC_ulr_ula_again);
  module_object.add_testcase_nonpard("TC_answer_to_unitdata", testcase_TC_answer_to_unitdata);
  module_object.add_testcase_nonpard("TC_raw_to_unitdata", testcase_TC_raw_to_unitdata);
  module_object.add_testcase_nonpard("TC_request_by_imsi", testcase_TC_request_by_imsi);
  module_object.add_testcase_nonpard("TC_request_to_unitdata", testcase_TC_request_to_unitdata);
  module_object.add_testcase_nonpard("TC_watchdog", testcase_TC_watchdog);
  module_object.add_testcase_nonpard("TC_ready", testcase_TC_ready);
  module_object.add_testcase_nonpard("TC_fails_at_once", testcase_TC_fails_at_once);
  module_object.add_testcase_nonpard("TC_fragments", testcase_TC_fragments);
  module_object.add_testcase_nonpard("TC_big_messages", testcase_TC_big_messages);
  module_object.add_function("f_forward_unitdata", (genericfunc_t)&f_forward_unitdata, NULL);
  module_object.add_function("f_ulr_ula", (genericfunc_t)&f_ulr_ula, (genericfunc_t)&start_f_ulr_ula);
  module_object.add_function("f_clr_by_imsi", (genericfunc_t)&f_clr_by_imsi, (genericfunc_t)&start_f_clr_by_imsi);
  module_object.add_function("f_big_ulrs", (genericfunc_t)&f_big_ulrs, (genericfunc_t)&start_f_big_ulrs);
  module_object.add_function("f_ulr_registered", (genericfunc_t)&f_ulr_registered,
                             (genericfunc_t)&start_f_ulr_registered);
  module_object.add_function("f_ulr_unregistered", (genericfunc_t)&f_ulr_unregistered,
                             (genericfunc_t)&start_f_ulr_unregistered);
}

static void post_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  DIAMETER_ts29_272_Templates::module_object.post_init_module();
  DIAMETER_Emulation::module_object.post_init_module();
}

static boolean set_module_param(Module_Param& param) { return testkit::set_moduleparam(param, module_params); }

// Handler_CT extends DIAMETER_ConnHdlr and adds nothing.
static void clear_mtc() { vc_S6a.clean_up(); }
static const std::vector<typekit::ComponentType>& component_types() {
  static const std::vector<typekit::ComponentType> types = {
      {"MTC_CT", {}, {&S6a_UNIT, &S6a_PROC}, clear_mtc},
      {"Handler_CT",
       {{"DIAMETER_Emulation", "DIAMETER_ConnHdlr"}},
       {},
       nullptr,
       {&DIAMETER_ConnHdlr::DIAMETER, &DIAMETER_ConnHdlr::DIAMETER_PROC}},
  };
  return types;
}

static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  return typekit::init_comp_type(component_types(), component_type, init_base_comps);
}

static boolean init_system_port(const char* component_type, const char* port_name) {
  return typekit::init_system_port(component_types(), component_type, port_name);
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started(function_name, "f_ulr_ula", function_arguments, &f_ulr_ula) ||
         typekit::run_started(function_name, "f_clr_by_imsi", function_arguments, &f_clr_by_imsi) ||
         typekit::run_started(function_name, "f_big_ulrs", function_arguments, &f_big_ulrs) ||
         typekit::run_started(function_name, "f_ulr_registered", function_arguments, &f_ulr_registered) ||
         typekit::run_started(function_name, "f_ulr_unregistered", function_arguments, &f_ulr_unregistered);
}

}  // namespace DIAMETER_Emulation_Tests
