// Module Misc_Helpers: registration, ending the test case, splitting texts.
#include "Misc_Helpers.hh"

#include <cstring>

#include "Utility_Module.hh"

namespace Misc_Helpers {

// Ends a test case from whichever component calls, and splits texts with one scanner, Pieces, that
// walks the text in place. f_str_split runs this scanner twice, once to count and once to copy,
// while C++ callers can use it directly and copy nothing. The functions are registered by the
// pre-initialisation hook.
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
  // Needed in addition to the stop above, so that control never returns to the caller.
  TTCN_Runtime::stop_execution();
}

// Moves the caller's location to the given line first, so that the location and the logged line
// agree.
void shutdown_from(TTCN_Location& here, const char* module, unsigned int at, const CHARSTRING& reason) {
  here.update_lineno(at);
  f_shutdown(CHARSTRING(module), INTEGER((int)at), VERDICTTYPE(FAIL), reason);
}

Pieces::Pieces(const Piece& text, const CHARSTRING& separator)
    : at_(text.data),
      end_(text.data + text.length),
      sep_((const char*)separator),
      sep_len_((size_t)separator.lengthof()),
      separator_(separator) {
  if (sep_len_ == 0) TTCN_error("f_str_split: the separator is empty.");
}

Pieces::Pieces(const CHARSTRING& text, const CHARSTRING& separator)
    : Pieces(Piece{(const char*)text, text.lengthof()}, separator) {}

// Empty stretches are skipped inside the loop: "a,,b," split at "," gives "a", then "b", then
// false. Once no separator is left, the rest is the last candidate and done_ keeps later calls at
// false.
bool Pieces::next(Piece& piece) {
  while (!done_) {
    const void* hit = sep_len_ == 1 ? memchr(at_, sep_[0], (size_t)(end_ - at_))
                                    : memmem(at_, (size_t)(end_ - at_), sep_, sep_len_);
    const char* const start = at_;
    const char* stop = end_;
    if (hit != NULL) {
      stop = (const char*)hit;
      at_ = stop + sep_len_;
    } else {
      done_ = true;  // the rest of the text was the last piece
    }
    if (stop > start) {
      piece = Piece{start, (int)(stop - start)};
      return true;
    }
  }
  return false;
}

// Scans with a copy, so the position of this object does not move.
int Pieces::count() const {
  Pieces rest(*this);
  Piece p;
  int n = 0;
  while (rest.next(p)) n++;
  return n;
}

bool starts_with(const Piece& text, const CHARSTRING& prefix) {
  const int prefix_len = prefix.lengthof();
  // The length test comes first, so memcmp never reads past a text shorter than the prefix.
  return text.length >= prefix_len && memcmp(text.data, (const char*)prefix, prefix_len) == 0;
}

ro_charstring f_str_split(const CHARSTRING& text, const CHARSTRING& separator) {
  typekit::FunctionLocation here("Misc_Helpers", "f_str_split", 40);
  Pieces pieces(text, separator);
  ro_charstring result(NULL_VALUE);
  // Sized once from the counting pass; the loop below then fills exactly that many elements.
  result.set_size(pieces.count());
  Piece p;
  for (int n = 0; pieces.next(p); n++) result[n] = p.copy();
  return result;
}

BOOLEAN f_str_startswith(const CHARSTRING& text, const CHARSTRING& prefix) {
  typekit::FunctionLocation here("Misc_Helpers", "f_str_startswith", 60);
  return starts_with(Piece{(const char*)text, text.lengthof()}, prefix);
}

static void pre_init_module() {
  module_object.add_function("f_shutdown", (genericfunc_t)&f_shutdown, NULL);
  module_object.add_function("f_str_split", (genericfunc_t)&f_str_split, NULL);
  module_object.add_function("f_str_startswith", (genericfunc_t)&f_str_startswith, NULL);
}

}  // namespace Misc_Helpers
