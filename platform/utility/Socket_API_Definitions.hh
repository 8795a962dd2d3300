// Module Socket_API_Definitions (platform stand-in): only its module object is used.
#ifndef SOCKET_API_DEFINITIONS_HH
#define SOCKET_API_DEFINITIONS_HH

#include <TTCN3.hh>

namespace Socket_API_Definitions {

extern TTCN_Module module_object;

}  // namespace Socket_API_Definitions

#endif
