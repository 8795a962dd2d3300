// The Diameter modules' registration with the runtime: pre- and post-initialisation only.
#ifndef DIAMETER_MODULE_OBJECT_HH
#define DIAMETER_MODULE_OBJECT_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"

// Defines `module_object` of the module NAME (its 16-octet checksum given) with its two hooks.
#define DIAMETER_MODULE_OBJECT(NAME, CHECKSUM, PRE_INIT, POST_INIT) \
  TYPEKIT_MODULE_OBJECT(NAME, CHECKSUM, PRE_INIT, POST_INIT, NULL, NULL, NULL, NULL, NULL, NULL)

#endif
