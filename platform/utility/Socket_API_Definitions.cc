// Module Socket_API_Definitions: registration only.
#include "Socket_API_Definitions.hh"

#include "Utility_Module.hh"

namespace Socket_API_Definitions {

UTILITY_MODULE("Socket_API_Definitions", utility_detail::nothing_to_do)

}  // namespace Socket_API_Definitions
