// The registration that the utility modules share: a module object with pre- and
// post-initialisation hooks, its build stamps and the runtime version check.
#ifndef UTILITY_MODULE_HH
#define UTILITY_MODULE_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Testcase.hh"

namespace utility_detail {
inline void nothing_to_do() {}
}  // namespace utility_detail

// Defines `module_object` of module NAME in the enclosing namespace; PRE_INIT registers its functions.
#define UTILITY_MODULE(NAME, PRE_INIT)                                                                         \
  static const unsigned char module_checksum[16] = {'u', 't', 'i', 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};    \
  TTCN_Module module_object(NAME, __DATE__, __TIME__, module_checksum, PRE_INIT, NULL, 0U, 4294967295U,       \
                            4294967295U, 4294967295U, NULL, 0LU, NULL, utility_detail::nothing_to_do, NULL,    \
                            NULL, NULL, NULL, NULL, NULL, NULL);                                               \
  TYPEKIT_VERSION_CHECKER(ver_checker);

#endif
