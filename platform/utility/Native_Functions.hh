// Module Native_Functions (platform stand-in): text helpers written natively.
#ifndef NATIVE_FUNCTIONS_HH
#define NATIVE_FUNCTIONS_HH

#include <TTCN3.hh>

namespace Native_Functions {

extern TTCN_Module module_object;

// The text with the letters A to Z turned to a to z; every other character as it is.
CHARSTRING f_str_tolower(const CHARSTRING& text);

}  // namespace Native_Functions

#endif
