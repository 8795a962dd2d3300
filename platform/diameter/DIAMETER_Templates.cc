// Module DIAMETER_Templates: registration, hooks and its AVP templates.
#include "DIAMETER_Templates.hh"

#include "Module_Object.hh"

namespace DIAMETER_Templates {

using namespace DIAMETER_Types;

// Registers the module under its checksum with two hooks, and builds the matcher for the
// subscribed periodic RAU/TAU timer. Each hook hands on to the same hook of DIAMETER_Types, the
// module whose dictionary entry and AVP template the matcher uses.
static void pre_init_module() {
  TTCN_Location current_location("DIAMETER_Templates", 0, TTCN_Location::LOCATION_UNKNOWN, "DIAMETER_Templates");
  DIAMETER_Types::module_object.pre_init_module();
}

static void post_init_module() {
  TTCN_Location current_location("DIAMETER_Templates", 0, TTCN_Location::LOCATION_UNKNOWN, "DIAMETER_Templates");
  DIAMETER_Types::module_object.post_init_module();
}

static const unsigned char module_checksum[] = {0x44, 0x49, 0x41, 0x4d, 0x45, 0x54, 0x45, 0x52,
                                                0x5f, 0x54, 0x65, 0x6d, 0x70, 0x6c, 0x00, 0x01};

DIAMETER_MODULE_OBJECT("DIAMETER_Templates", module_checksum, pre_init_module, post_init_module);

GenericAVP_template tr_AVP_3GPP_SubscrRauTauTmr(const INTEGER_template& tmr) {
  // The entry has vendor 10415, so a matching AVP needs code 1619, the V flag and that vendor; the
  // M flag is not compared.
  return tr_AVP_int(avp::Subscribed_Periodic_RAU_TAU_Timer, tmr);
}

}  // namespace DIAMETER_Templates
