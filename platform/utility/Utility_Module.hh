// The registration that the utility modules share: a module object with pre- and
// post-initialisation hooks, its build stamps and the runtime version check.
#ifndef UTILITY_MODULE_HH
#define UTILITY_MODULE_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Testcase.hh"

namespace utility_detail {
inline void nothing_to_do() {}

// A build stamp of 16 bytes: the module's name, padded.
struct Checksum {
  unsigned char bytes[16];
};
constexpr Checksum checksum_of(const char* name) {
  Checksum c{};
  for (int i = 0; i < 15 && name[i] != '\0'; i++) c.bytes[i] = (unsigned char)name[i];
  c.bytes[15] = 1;
  return c;
}
}  // namespace utility_detail

// Defines `module_object` of module NAME in the enclosing namespace; PRE_INIT registers its functions.
#define UTILITY_MODULE(NAME, PRE_INIT)                                                                         \
  static constexpr utility_detail::Checksum module_checksum = utility_detail::checksum_of(NAME);               \
  TYPEKIT_MODULE_OBJECT(NAME, module_checksum.bytes, PRE_INIT, utility_detail::nothing_to_do, NULL, NULL, NULL,   \
                        NULL, NULL, NULL);

#endif
