// Module Native_Functions: registration and the lower-casing of a text.
#include "Native_Functions.hh"

#include <string>

#include "Utility_Module.hh"

namespace Native_Functions {

// Registers one function, which lower-cases a working copy of the text and leaves its argument
// untouched.
static void pre_init_module();

UTILITY_MODULE("Native_Functions", pre_init_module)

CHARSTRING f_str_tolower(const CHARSTRING& text) {
  typekit::FunctionLocation here("Native_Functions", "f_str_tolower", 10);
  std::string s((const char*)text, (size_t)text.lengthof());
  // Compares plain character ranges, so the locale has no influence and bytes outside A to Z pass
  // through.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return CHARSTRING((int)s.size(), s.data());
}

static void pre_init_module() {
  module_object.add_function("f_str_tolower", (genericfunc_t)&f_str_tolower, NULL);
}

}  // namespace Native_Functions
