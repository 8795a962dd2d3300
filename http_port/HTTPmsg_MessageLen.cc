// Module HTTPmsg_MessageLen: registration; its one function's body is in HTTPmsg_MessageLen_Function.
#include "HTTPmsg_MessageLen.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_MessageLen {

// Declared ahead of its body because the module object below takes its address.
static void pre_init_module();

static const unsigned char module_checksum[] = {0x48, 0x54, 0x54, 0x50, 0x6d, 0x73, 0x67, 0x5f,
                                                0x4d, 0x65, 0x73, 0x73, 0x61, 0x67, 0x65, 0x4c};

TYPEKIT_MODULE_OBJECT("HTTPmsg_MessageLen", module_checksum, pre_init_module, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

static void pre_init_module() {
  TTCN_Location current_location("HTTPmsg_MessageLen", 0, TTCN_Location::LOCATION_UNKNOWN, "HTTPmsg_MessageLen");
  // The address goes in under the function's name, cast to the runtime's generic pointer type, so
  // the function can be found by name; the NULL leaves the slot for a start function empty.
  module_object.add_function("f_HTTPMessage_len", (genericfunc_t)&f_HTTPMessage_len, NULL);
}

}  // namespace HTTPmsg_MessageLen
