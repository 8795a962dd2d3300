// The Diameter modules' registration with the runtime: pre- and post-initialisation only.
#ifndef DIAMETER_MODULE_OBJECT_HH
#define DIAMETER_MODULE_OBJECT_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"

// Defines `module_object` of the module NAME (its 16-octet checksum given) with its two hooks.
#define DIAMETER_MODULE_OBJECT(NAME, CHECKSUM, PRE_INIT, POST_INIT)                                                 \
  TTCN_Module module_object(NAME, __DATE__, __TIME__, CHECKSUM, PRE_INIT, NULL, 0U, 4294967295U, 4294967295U,     \
                            4294967295U, NULL, 0LU, NULL, POST_INIT, NULL, NULL, NULL, NULL, NULL, NULL, NULL); \
  TYPEKIT_VERSION_CHECKER(ver_checker)

#endif
