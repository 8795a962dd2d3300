// Module HSS_Tests: registration, load-time objects, the module parameters, the parameters'
// defaults, the component-type and system-port hooks and the control part.
#include <vector>

#include "HSS_Tests_Module.hh"
#include "Misc_Helpers.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Module.hh"
#include "typekit/Testcase.hh"

namespace HSS_Tests {

// These hooks are declared ahead because the module object just below takes their addresses, while
// their bodies use parameters, ports and tables that are defined further down.
static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static void log_module_param();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);
static void module_control_part();

static const unsigned char module_checksum[16] = {'H', 'S', 'S', '_', 'T', 'e', 's', 't',
                                                  's', 0,   0,   0,   0,   0,   0,   1};

// The runtime reaches this module through this object alone: it calls the hooks given here by
// position, so their order must stay as it is. pre_init_module() later adds the parameters,
// functions and test cases to the same object.
TYPEKIT_MODULE_OBJECT(kModule, module_checksum, pre_init_module, post_init_module, set_module_param, log_module_param,
                      init_comp_type, init_system_port, start_ptc_function, module_control_part);

// Types.
TYPEKIT_NAME_DESCRIPTOR(HSS_Impl_descr_, "@HSS_Tests.HSS_Impl");
TYPEKIT_NAME_DESCRIPTOR(SessionPars_descr_, "@HSS_Tests.SessionPars");
TYPEKIT_NAME_DESCRIPTOR(SessionPars_imsi_descr_, "@HSS_Tests.SessionPars.imsi");
// Written out in full because the field needs its own RAW coding: the RAW entry is that of
// uint32_t, while the other coders keep the plain INTEGER descriptors. The end-to-end identifier
// below is treated alike.
const TTCN_Typedescriptor_t SessionPars_s6a_next_hbh_id_descr_ = {
    "@HSS_Tests.SessionPars.s6a_next_hbh_id", &INTEGER_ber_, &Vantrel_Types::uint32_t_raw_, &INTEGER_text_, NULL,
    &INTEGER_json_, &INTEGER_oer_, NULL, TTCN_Typedescriptor_t::DONTCARE};
const TTCN_Typedescriptor_t SessionPars_s6a_next_ete_id_descr_ = {
    "@HSS_Tests.SessionPars.s6a_next_ete_id", &INTEGER_ber_, &Vantrel_Types::uint32_t_raw_, &INTEGER_text_, NULL,
    &INTEGER_json_, &INTEGER_oer_, NULL, TTCN_Typedescriptor_t::DONTCARE};
// Must stay above the two references that bind to it. Both share this one object, so changing it
// changes the default coding of both identifiers.
static const UNIVERSAL_CHARSTRING raw_coding("RAW");
const UNIVERSAL_CHARSTRING& SessionPars_s6a_next_hbh_id_default_coding = raw_coding;
const UNIVERSAL_CHARSTRING& SessionPars_s6a_next_ete_id_default_coding = raw_coding;
TYPEKIT_NAME_DESCRIPTOR(SubscriberConfigs_oftype_descr_, "@HSS_Tests.SubscriberConfigs.<oftype>");
TYPEKIT_LIST_DESCRIPTOR(SubscriberConfigs_descr_, "@HSS_Tests.SubscriberConfigs", SubscriberConfigs_oftype_descr_);
// Default-constructed and const, so it stays unbound for the whole run.
const HEXSTRING SubscriberConfigs::UNBOUND_ELEM;

// Load-time constants.
const OCTETSTRING c_session_id(6, (const unsigned char*)"foobar");
const OCTETSTRING c_ulr_vplmn(3, (const unsigned char*)"\x11\x1f\x11");
// str2hex gives one hexadecimal digit per character, so each IMSI keeps its 15 digits, an odd
// count, with no filler digit.
const HEXSTRING c_imsi_0(str2hex("001010000000000")), c_imsi_1(str2hex("001010000000001"));
const CHARSTRING c_s6a_rx_ulr("s6a_rx_ulr"), c_s6a_tx_ula("s6a_tx_ula");
// Text for the parameter defaults set in pre_init_module(). cs_realm serves as both origin and
// destination realm, so editing it moves the two together.
static const CHARSTRING cs_hss_address("127.0.0.4"), cs_metrics_address("127.0.0.5"),
    cs_local_address("127.0.0.1"), cs_realm("localdomain"), cs_orig_host("mme.localdomain"),
    cs_dest_host("hss.localdomain");

// Module parameters, in registration order: the object that the configuration sets, read through
// the const reference of the parameter's name.
#define HSS_MODULEPARS(F)                                                                                      \
  F(CHARSTRING, mp_hss_hostname) F(INTEGER, mp_hss_port) F(CHARSTRING, mp_hss_prometheus_hostname)             \
  F(INTEGER, mp_hss_prometheus_port) F(CHARSTRING, mp_diam_local_hostname) F(INTEGER, mp_diam_local_port)      \
  F(CHARSTRING, mp_diam_orig_realm) F(CHARSTRING, mp_diam_orig_host) F(CHARSTRING, mp_diam_dest_realm)         \
  F(CHARSTRING, mp_diam_dest_host) F(SubscriberConfigs, subscribers) F(HSS_Impl, mp_hss_impl)
// Makes a pair for each parameter: a writable object private to this file and the const reference
// that the header exports. For mp_hss_port these are modulepar_mp_hss_port and mp_hss_port. The
// reference is bound once, so readers see whatever the configuration later writes to the object.
#define HSS_MODULEPAR_OBJECT(TYPE, NAME) \
  static TYPE modulepar_##NAME;          \
  const TYPE& NAME = modulepar_##NAME;
// The same list is expanded again for the table below, which keeps names and objects in step. A
// new parameter needs an entry in the list, an extern declaration in the header and, if it is to
// have a default, an assignment in pre_init_module().
HSS_MODULEPARS(HSS_MODULEPAR_OBJECT)
#undef HSS_MODULEPAR_OBJECT

// The parameters by name: how the configuration sets each and how it logs.
#define HSS_MODULEPAR(TYPE, NAME) {#NAME, modulepar_##NAME},
static const typekit::ModulePar moduleparams[] = {HSS_MODULEPARS(HSS_MODULEPAR)};
#undef HSS_MODULEPAR

// Component types: objects of the module, one set per test component process.
namespace MTC_CT {
// Holds no component until a test case creates one; init_MTC_CT_variables() returns it to that
// unbound state.
COMPONENT vc_S6a;
DIAMETER_Emulation::DIAMETER_PT S6a_UNIT("S6a_UNIT");
DIAMETER_Emulation::DIAMETEREM_PROC_PT S6a_PROC("S6a_PROC");
TIMER T_guard("T_guard");
}  // namespace MTC_CT
namespace DIAMETER_ConnHdlr_CT {
DIAMETER_Emulation::DIAMETER_Conn_PT DIAMETER_CLIENT("DIAMETER_CLIENT");
DIAMETER_Emulation::DIAMETEREM_PROC_PT DIAMETER_PROC_CLIENT("DIAMETER_PROC_CLIENT");
}  // namespace DIAMETER_ConnHdlr_CT
namespace Cli_Session_CT {
// Unbound until the session is given its parameters. The port S6a_PROC below has the same runtime
// name as the one in MTC_CT, but the namespaces keep the two objects apart.
SessionPars g_pars;
DIAMETER_Emulation::DIAMETER_Conn_PT S6a("S6a");
DIAMETER_Emulation::DIAMETEREM_PROC_PT S6a_PROC("S6a_PROC");
}  // namespace Cli_Session_CT

// post_init_module() writes the objects with the suffix _object; the C++ default arguments in the
// header read them under the names given here.
TYPEKIT_DEFVAL(INTEGER, t_SessionPars_s6a_next_hbh_id_defval)
TYPEKIT_DEFVAL(INTEGER, t_SessionPars_s6a_next_ete_id_defval)
TYPEKIT_DEFVAL(FLOAT, f_init_guard_timeout_defval)
TYPEKIT_DEFVAL(SessionPars_template, f_start_handler_pars_tmpl_defval)

// The imported modules, in the order both initialisations take them.
static TTCN_Module* const imported[] = {&DIAMETER_ts29_272_Templates::module_object,
                                        &DIAMETER_Emulation::module_object, &Prometheus_Checker::module_object};

// Imported modules go first, so what is read from them here, such as the default metrics port, is
// read after their own pre-initialisation.
static void pre_init_module() {
  // While this object lives, an error raised during initialisation is reported against this
  // module.
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  for (TTCN_Module* m : imported) m->pre_init_module();
  // Starting values only: the configuration is applied after pre-initialisation and replaces those
  // it names.
  modulepar_mp_hss_hostname = cs_hss_address;
  modulepar_mp_hss_port = 3868;
  modulepar_mp_hss_prometheus_hostname = cs_metrics_address;
  modulepar_mp_hss_prometheus_port = Prometheus_Checker::c_prometheus_default_http_port;
  modulepar_mp_diam_local_hostname = cs_local_address;
  modulepar_mp_diam_local_port = 3868;
  modulepar_mp_diam_orig_realm = cs_realm;
  modulepar_mp_diam_orig_host = cs_orig_host;
  modulepar_mp_diam_dest_realm = cs_realm;
  modulepar_mp_diam_dest_host = cs_dest_host;
  // The list is sized before it is filled; both elements must then be assigned, or one would stay
  // unbound.
  modulepar_subscribers.set_size(2);
  modulepar_subscribers[0] = c_imsi_0;
  modulepar_subscribers[1] = c_imsi_1;
  modulepar_mp_hss_impl = HSS_Impl::HSS_IMPL_OPEN5GS;
  typekit::add_moduleparams(module_object, moduleparams);
  // The casts to genericfunc_t drop the signatures, so the compiler can't check that the pointers
  // stand in the right places. For an altstep the order is one evaluation, activation, then the
  // standalone call.
  module_object.add_altstep("as_Tguard", (genericfunc_t)&as_Tguard_instance, (genericfunc_t)&activate_as_Tguard,
                            (genericfunc_t)&as_Tguard);
  // For a function the pair is the function itself and its start wrapper. Function references,
  // such as the void_fn given to f_start_handler, travel between component processes as module and
  // function name, so each string must match its function.
  module_object.add_function("f_diam_connhldr_ct_main", (genericfunc_t)&f_diam_connhldr_ct_main,
                             (genericfunc_t)&start_f_diam_connhldr_ct_main);
  module_object.add_function("f_diam_connhldr_expect_eteid", (genericfunc_t)&f_diam_connhldr_expect_eteid,
                             (genericfunc_t)&start_f_diam_connhldr_expect_eteid);
  module_object.add_function("DiameterForwardUnitdataCallback", (genericfunc_t)&DiameterForwardUnitdataCallback,
                             (genericfunc_t)&start_DiameterForwardUnitdataCallback);
  module_object.add_function("f_init_diameter", (genericfunc_t)&f_init_diameter,
                             (genericfunc_t)&start_f_init_diameter);
  module_object.add_function("f_init", (genericfunc_t)&f_init, (genericfunc_t)&start_f_init);
  module_object.add_function("f_start_handler", (genericfunc_t)&f_start_handler,
                             (genericfunc_t)&start_f_start_handler);
  module_object.add_function("f_handler_init", (genericfunc_t)&f_handler_init, (genericfunc_t)&start_f_handler_init);
  module_object.add_function("f_dia_ulr_ula", (genericfunc_t)&f_dia_ulr_ula, (genericfunc_t)&start_f_dia_ulr_ula);
  module_object.add_function("f_TC_ulr_ula", (genericfunc_t)&f_TC_ulr_ula, (genericfunc_t)&start_f_TC_ulr_ula);
  // Registered as taking no parameters of its own, which lets the configuration run the test case
  // by name.
  module_object.add_testcase_nonpard("TC_ulr_ula", testcase_TC_ulr_ula);
  module_object.add_function("f_TC_ulr_ula_subscr_op_det_barring_7",
                             (genericfunc_t)&f_TC_ulr_ula_subscr_op_det_barring_7,
                             (genericfunc_t)&start_f_TC_ulr_ula_subscr_op_det_barring_7);
  module_object.add_testcase_nonpard("TC_ulr_ula_subscr_op_det_barring_7", testcase_TC_ulr_ula_subscr_op_det_barring_7);
}

// The defaults, in the order of the table of defaults.
static void post_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  for (TTCN_Module* m : imported) m->post_init_module();
  // The two identifiers start from different values, 1000 (hexadecimal 3e8) and 22220 (56cc), so
  // they are easy to tell apart in a trace.
  t_SessionPars_s6a_next_hbh_id_defval_object = 1000;
  t_SessionPars_s6a_next_ete_id_defval_object = 22220;
  f_init_guard_timeout_defval_object = 60.0;
  // A caller of f_start_handler that leaves out the session parameters passes omit, not an unbound
  // template.
  f_start_handler_pars_tmpl_defval_object = OMIT_VALUE;
}

// The result tells the runtime whether this module took the parameter.
static boolean set_module_param(Module_Param& param) { return typekit::set_moduleparam(param, moduleparams); }

static void log_module_param() { typekit::log_moduleparams(moduleparams); }

// The main component's process runs the test cases one after another, so without this a component
// reference from the previous one would survive into the next.
static void init_MTC_CT_variables() { MTC_CT::vc_S6a.clean_up(); }
static void init_Cli_Session_CT_variables() { Cli_Session_CT::g_pars.clean_up(); }

static const std::vector<typekit::ComponentType>& component_types() {
  // Built on the first call and then kept. Each entry gives the type's name, its bases as module
  // and type, its own ports, the function that resets its variables and, last, ports that come
  // from a base. The proxy type has no variables of its own, hence nullptr. A port added to a
  // component type must be listed here too.
  static const std::vector<typekit::ComponentType> types = {
      {"MTC_CT", {}, {&MTC_CT::S6a_UNIT, &MTC_CT::S6a_PROC}, init_MTC_CT_variables},
      {"DIAMETER_ConnHdlr_CT",
       {{"DIAMETER_Emulation", "DIAMETER_ConnHdlr"}},
       {&DIAMETER_ConnHdlr_CT::DIAMETER_CLIENT, &DIAMETER_ConnHdlr_CT::DIAMETER_PROC_CLIENT},
       nullptr,
       {&DIAMETER_Emulation::DIAMETER_ConnHdlr::DIAMETER, &DIAMETER_Emulation::DIAMETER_ConnHdlr::DIAMETER_PROC}},
      {"Cli_Session_CT",
       {{"HTTP_Adapter", "http_CT"}, {"Prometheus_Checker", "Prometheus_Checker_CT"}},
       {&Cli_Session_CT::S6a, &Cli_Session_CT::S6a_PROC},
       init_Cli_Session_CT_variables,
       {&HTTP_Adapter::HTTP}},
  };
  return types;
}

// With init_base_comps set, the base types named in the table are initialised as well.
static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  return typekit::init_comp_type(component_types(), component_type, init_base_comps);
}

static boolean init_system_port(const char* component_type, const char* port_name) {
  return typekit::init_system_port(component_types(), component_type, port_name);
}

// TC_ulr_ula, and for the Open5GS HSS also the barring case; their verdicts are not looked at.
static void module_control_part() {
  typekit::run_controlpart(kModule, line::control, [](TTCN_Location& here) {
    here.update_lineno(line::control_tc1);
    // FALSE means that no time limit is set on the execution, so the 0.0 is not used; the test
    // case's own guard timer is what bounds it.
    testcase_TC_ulr_ula(FALSE, 0.0);
    here.update_lineno(line::control_impl);
    // By default this holds, so both test cases run unless the configuration selects another
    // implementation. The location is moved before each step so that log entries and errors point
    // at the right line.
    if (mp_hss_impl == HSS_Impl::HSS_IMPL_OPEN5GS) {
      here.update_lineno(line::control_tc2);
      testcase_TC_ulr_ula_subscr_op_det_barring_7(FALSE, 0.0);
    }
  });
}

}  // namespace HSS_Tests
