// Module HTTPmsg_PortType: registration and hooks.
#include "HTTPmsg_PortType.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_PortType {

// Registers the module with the TTCN-3 runtime and passes both initialisation hooks on to
// HTTPmsg_Types, so initialising this module also initialises the message types its port carries.
static void pre_init_module();
static void post_init_module();

static const unsigned char module_checksum[] = {0x48, 0x54, 0x54, 0x50, 0x6d, 0x73, 0x67, 0x5f,
                                                0x50, 0x6f, 0x72, 0x74, 0x54, 0x79, 0x70, 0x65};

TYPEKIT_MODULE_OBJECT("HTTPmsg_PortType", module_checksum, pre_init_module, post_init_module, NULL, NULL, NULL, NULL,
                      NULL, NULL);

static void pre_init_module() {
  // Stays in scope until the hook returns, so an error raised inside the imported module's hook is
  // still located under this module.
  TTCN_Location current_location("HTTPmsg_PortType", 0, TTCN_Location::LOCATION_UNKNOWN, "HTTPmsg_PortType");
  HTTPmsg_Types::module_object.pre_init_module();
}

static void post_init_module() {
  TTCN_Location current_location("HTTPmsg_PortType", 0, TTCN_Location::LOCATION_UNKNOWN, "HTTPmsg_PortType");
  HTTPmsg_Types::module_object.post_init_module();
}

}  // namespace HTTPmsg_PortType
