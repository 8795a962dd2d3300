// Module DIAMETER_Emulation: registration, hooks and start wrappers, the port objects of its
// component types, the emulation's variables, and the small helpers its sources share.
#include <vector>

#include "DIAMETER_Emulation_Module.hh"
#include "Misc_Helpers.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Log.hh"
#include "typekit/Module.hh"
#include "typekit/Start.hh"
#include "typekit/Testcase.hh"

namespace DIAMETER_Emulation {

using DIAMETER_Types::PDU_DIAMETER;

static void pre_init_module();
static void post_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

static const unsigned char module_checksum[16] = {'D', 'I', 'A', 'M', 'E', 'T', 'E', 'R',
                                                  '_', 'E', 'm', 'u', 'l', 0,   0,   1};

TYPEKIT_MODULE_OBJECT(kModule, module_checksum, pre_init_module, post_init_module, NULL, NULL, init_comp_type,
                      init_system_port, start_ptc_function, NULL);

TYPEKIT_NAME_DESCRIPTOR(DIAMETEROps_descr_, "@DIAMETER_Emulation.DIAMETEROps");
TYPEKIT_NAME_DESCRIPTOR(DIAMETER_conn_parameters_descr_, "@DIAMETER_Emulation.DIAMETER_conn_parameters");
TYPEKIT_NAME_DESCRIPTOR(DiameterCapabilityExchgInd_descr_, "@DIAMETER_Emulation.DiameterCapabilityExchgInd");
TYPEKIT_NAME_DESCRIPTOR(DIAMETER_Peer_State_descr_, "@DIAMETER_Emulation.DIAMETER_Peer_State");
TYPEKIT_NAME_DESCRIPTOR(DIAMETER_Conn_Event_Kind_descr_, "@DIAMETER_Emulation.DIAMETER_Conn_Event_Kind");
TYPEKIT_NAME_DESCRIPTOR(DIAMETER_Conn_Event_descr_, "@DIAMETER_Emulation.DIAMETER_Conn_Event");

namespace DIAMETER_Emulation_CT {
// The port objects of the emulation's component type. A handler's ports further down reuse the
// names DIAMETER and DIAMETER_PROC; the two sets are told apart by namespace here and by component
// type in component_types(), so both can exist in one process.
DIAMETER_CODEC_PT DIAMETER("DIAMETER");
DIAMETER_PT DIAMETER_UNIT("DIAMETER_UNIT");
DIAMETEREM_PROC_PT DIAMETER_PROC("DIAMETER_PROC");
DIAMETER_Conn_PT DIAMETER_CLIENT("DIAMETER_CLIENT");
}  // namespace DIAMETER_Emulation_CT

namespace DIAMETER_ConnHdlr {
DIAMETER_Conn_PT DIAMETER("DIAMETER");
DIAMETEREM_PROC_PT DIAMETER_PROC("DIAMETER_PROC");
}  // namespace DIAMETER_ConnHdlr

// The emulation's variables, one set per process, constructed on the first call and so independent
// of the order in which static objects are initialised.
Emulation& emulation() {
  static Emulation em;
  return em;
}

void clear_emulation() {
  Emulation& em = emulation();
  em.ops.clean_up();
  em.pars.clean_up();
  em.id.clean_up();
  em.by_ete_id.clear();
  em.expected_imsi.clear();
}

// ---- registration and hooks

static void pre_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  DIAMETER_Types::module_object.pre_init_module();
  Misc_Helpers::module_object.pre_init_module();
  // Of the functions registered here, main alone gets a start wrapper, which makes it the one that
  // can be started on a component; the others are registered with NULL in that place.
  module_object.add_function("main", (genericfunc_t)&main, (genericfunc_t)&start_main);
  module_object.add_function("ExpectedCreateCallback", (genericfunc_t)&ExpectedCreateCallback, NULL);
  module_object.add_function("f_diameter_wait_capability", (genericfunc_t)&f_diameter_wait_capability, NULL);
  module_object.add_function("f_diameter_expect_imsi", (genericfunc_t)&f_diameter_expect_imsi, NULL);
}

static void post_init_module() {
  TTCN_Location current_location(kModule, 0, TTCN_Location::LOCATION_UNKNOWN, kModule);
  DIAMETER_Types::module_object.post_init_module();
  Misc_Helpers::module_object.post_init_module();
}

static const std::vector<typekit::ComponentType>& component_types() {
  using namespace DIAMETER_Emulation_CT;
  // The middle list is empty because neither type extends another. The table holds pointers to the
  // global port objects, not copies, and the handler type has no reset hook.
  static const std::vector<typekit::ComponentType> types = {
      {"DIAMETER_Emulation_CT", {}, {&DIAMETER, &DIAMETER_UNIT, &DIAMETER_PROC, &DIAMETER_CLIENT}, clear_emulation},
      {"DIAMETER_ConnHdlr", {}, {&DIAMETER_ConnHdlr::DIAMETER, &DIAMETER_ConnHdlr::DIAMETER_PROC}},
  };
  return types;
}

static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  return typekit::init_comp_type(component_types(), component_type, init_base_comps);
}

static boolean init_system_port(const char* component_type, const char* port_name) {
  return typekit::init_system_port(component_types(), component_type, port_name);
}

// ---- starting main on the emulation component

void start_main(const COMPONENT& component_reference, const DIAMETEROps& ops, const DIAMETER_conn_parameters& pars,
                const CHARSTRING& id) {
  typekit::start_function(component_reference, kModule, "main", ops, pars, id);
}

// The receiving end of start_main: the name "main" and the parameter order ops, pars, id must stay
// the same on both sides.
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started(function_name, "main", function_arguments, &main);
}

// ---- helpers of the sources

bool imsi_of(const PDU_DIAMETER& m, HEXSTRING& imsi) {
  const DIAMETER_Types::AVP_list& avps = m.avps();
  for (int i = 0; i < avps.size_of(); i++) {
    const DIAMETER_Types::GenericAVP& a = avps[i];
    if (a.code() != (int)DIAMETER_Types::avp::User_Name.code || a.vendor_id().ispresent() ||
        a.data().get_selection() != DIAMETER_Types::AVP_Data::ALT_text)
      continue;
    const UNIVERSAL_CHARSTRING& name = a.data().text();
    const int n = name.lengthof();
    // An IMSI has at most 15 digits.
    if (n < 1 || n > 15) return false;
    std::string digits;
    for (int j = 0; j < n; j++) {
      const universal_char c = name[j].get_uchar();
      // The upper three octets must be zero as well: U+0131, a dotless i, has cell 0x31 and would
      // otherwise pass for the digit 1.
      if (c.uc_group != 0 || c.uc_plane != 0 || c.uc_row != 0 || c.uc_cell < '0' || c.uc_cell > '9') return false;
      digits += (char)c.uc_cell;
    }
    imsi = str2hex(CHARSTRING(digits.c_str()));
    return true;
  }
  return false;
}

std::string remote_text(const DIAMETER_conn_parameters& pars) {
  return std::string((const char*)pars.remote_ip()) + ":" + (const char*)int2str(pars.remote_sctp_port());
}

std::string octets_text(const OCTETSTRING& o) { return (const char*)typekit::log2str(o); }

void shutdown_fail(unsigned int source_line, const std::string& reason) {
  Misc_Helpers::f_shutdown(kModule, source_line, VERDICTTYPE(FAIL), reason.c_str());
}

}  // namespace DIAMETER_Emulation
