// Module Misc_Helpers: registration, ending the test case, splitting texts.
#include "Misc_Helpers.hh"

#include <cstring>

#include "Utility_Module.hh"

namespace Misc_Helpers {

static void pre_init_module();

UTILITY_MODULE("Misc_Helpers", pre_init_module)

TYPEKIT_NAME_DESCRIPTOR(ro_charstring_descr_, "@Misc_Helpers.ro_charstring");
const CHARSTRING ro_charstring::UNBOUND_ELEM;

void f_shutdown(const CHARSTRING& file, const INTEGER& line, const VERDICTTYPE& verdict, const CHARSTRING& reason) {
  typekit::FunctionLocation here("Misc_Helpers", "f_shutdown", 20);
  TTCN_Runtime::setverdict(verdict, (const char*)reason);
  TTCN_Logger::log(TTCN_Logger::USER_UNQUALIFIED, "f_shutdown from file %s, line %s: stopping the test case.",
                   (const char*)file, (const char*)int2str(line));
  // On a parallel component this asks the main controller to stop the main component and
  // stops this one; on the main component it ends the test case at once.
  TTCN_Runtime::stop_component(MTC_COMPREF);
  TTCN_Runtime::stop_execution();
}

ro_charstring f_str_split(const CHARSTRING& text, const CHARSTRING& separator) {
  typekit::FunctionLocation here("Misc_Helpers", "f_str_split", 40);
  const char* const s = (const char*)text;
  const int len = text.lengthof();
  const char* const sep = (const char*)separator;
  const int sep_len = separator.lengthof();
  if (sep_len == 0) TTCN_error("f_str_split: the separator is empty.");
  ro_charstring pieces(NULL_VALUE);
  int n = 0;
  for (int start = 0; start <= len;) {
    const char* hit = NULL;
    for (int i = start; i + sep_len <= len && hit == NULL; i++)
      if (memcmp(s + i, sep, sep_len) == 0) hit = s + i;
    const int end = hit != NULL ? (int)(hit - s) : len;
    if (end > start) pieces[n++] = CHARSTRING(end - start, s + start);
    start = end + sep_len;
  }
  return pieces;
}

BOOLEAN f_str_startswith(const CHARSTRING& text, const CHARSTRING& prefix) {
  typekit::FunctionLocation here("Misc_Helpers", "f_str_startswith", 60);
  const int prefix_len = prefix.lengthof();
  return text.lengthof() >= prefix_len && memcmp((const char*)text, (const char*)prefix, prefix_len) == 0;
}

static void pre_init_module() {
  module_object.add_function("f_shutdown", (genericfunc_t)&f_shutdown, NULL);
  module_object.add_function("f_str_split", (genericfunc_t)&f_str_split, NULL);
  module_object.add_function("f_str_startswith", (genericfunc_t)&f_str_startswith, NULL);
}

}  // namespace Misc_Helpers
