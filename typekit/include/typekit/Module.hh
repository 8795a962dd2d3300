// Pieces of a module's registration with the runtime.
#ifndef TYPEKIT_MODULE_HH
#define TYPEKIT_MODULE_HH

#include <TTCN3.hh>

#define TYPEKIT_PASTE2(a, b) a##b
#define TYPEKIT_PASTE(a, b) TYPEKIT_PASTE2(a, b)

// The runtime version check of a module: ties it to the runtime it was built against.
#define TYPEKIT_VERSION_CHECKER(name)                                                           \
  static const RuntimeVersionChecker name(                                                      \
      current_runtime_version.TYPEKIT_PASTE(requires_major_version_, TTCN3_MAJOR),              \
      current_runtime_version.TYPEKIT_PASTE(requires_minor_version_, TTCN3_MINOR),              \
      current_runtime_version.TYPEKIT_PASTE(requires_patch_level_, TTCN3_PATCHLEVEL),           \
      current_runtime_version.TYPEKIT_PASTE(requires_runtime_, 1))

// A type descriptor that carries only the type's name.
#define TYPEKIT_NAME_DESCRIPTOR(object, type_name) \
  const TTCN_Typedescriptor_t object = {type_name, NULL, NULL, NULL, NULL, NULL, NULL, NULL, TTCN_Typedescriptor_t::DONTCARE}

// The descriptor of a list type: its name and its element type's descriptor.
#define TYPEKIT_LIST_DESCRIPTOR(object, type_name, element_descr)                                 \
  const TTCN_Typedescriptor_t object = {type_name, NULL, NULL, NULL, NULL, NULL, NULL, &element_descr, \
                                        TTCN_Typedescriptor_t::DONTCARE}

// A parameter default: an object of the module, unbound until post-initialisation sets it,
// read by other modules through the const reference NAME; the module writes NAME##_object.
#define TYPEKIT_DEFVAL(TYPE, NAME) \
  static TYPE NAME##_object;       \
  const TYPE& NAME = NAME##_object;

#endif
