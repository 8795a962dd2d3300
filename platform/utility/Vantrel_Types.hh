// Module Vantrel_Types (platform stand-in): the unsigned 32-bit integer type and sleeping.
//
// Inside this namespace `uint32_t` is the module's type: write ::uint32_t for the C++ one, and
// Vantrel_Types::uint32_t (never a using-directive) where both are in view.
#ifndef VANTREL_TYPES_HH
#define VANTREL_TYPES_HH

#include <TTCN3.hh>

namespace Vantrel_Types {

extern TTCN_Module module_object;

// An integer from 0 to 4294967295, coded as 32 unsigned bits, least significant octet first.
using uint32_t = INTEGER;
using uint32_t_template = INTEGER_template;
extern const TTCN_RAWdescriptor_t uint32_t_raw_;
extern const TTCN_Typedescriptor_t uint32_t_descr_;

// Sleeps `seconds` in full, also when a signal interrupts it; the component handles nothing
// meanwhile. A negative or non-finite duration is a dynamic error.
void f_sleep(const FLOAT& seconds);

}  // namespace Vantrel_Types

#endif
