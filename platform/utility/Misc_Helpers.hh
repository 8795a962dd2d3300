// Module Misc_Helpers (platform stand-in): ending the test case from any component, and the
// splitting and prefix test of texts.
#ifndef MISC_HELPERS_HH
#define MISC_HELPERS_HH

#include <TTCN3.hh>

#include "typekit/RecordOf.hh"

namespace Misc_Helpers {

extern TTCN_Module module_object;

// Ordered list of texts: the pieces of a split.
TYPEKIT_RECORD_OF(ro_charstring, "@Misc_Helpers.ro_charstring", CHARSTRING)

// Sets `verdict` with `reason`, logs the caller's file and line and stops the main component,
// which ends the test case with that verdict. Does not return.
[[noreturn]] void f_shutdown(const CHARSTRING& file, const INTEGER& line, const VERDICTTYPE& verdict,
                             const CHARSTRING& reason);

// A module's call of f_shutdown with verdict fail from its line `at`, where `here` now stands.
[[noreturn]] void shutdown_from(TTCN_Location& here, const char* module, unsigned int at, const CHARSTRING& reason);

// The non-empty pieces of `text` between occurrences of `separator`, in order (adjacent
// separators, or one at either end, give no piece). An empty separator is a dynamic error.
ro_charstring f_str_split(const CHARSTRING& text, const CHARSTRING& separator);

// True when `text` begins with `prefix` (always for the empty prefix).
BOOLEAN f_str_startswith(const CHARSTRING& text, const CHARSTRING& prefix);

// For callers in C++ that read a long text piece by piece: the same split and prefix test on
// pieces left in place, nothing copied until a piece is made a CHARSTRING.

// `length` characters from `data`, inside a text that outlives the piece.
struct Piece {
  const char* data;
  int length;
  CHARSTRING copy() const { return CHARSTRING(length, data); }
};

// The pieces that f_str_split(text, separator) holds, one after the other.
class Pieces {
 public:
  Pieces(const Piece& text, const CHARSTRING& separator);
  Pieces(const CHARSTRING& text, const CHARSTRING& separator);
  // The next piece; false after the last.
  bool next(Piece& piece);
  // The number of pieces from here to the end.
  int count() const;

 private:
  const char* at_;
  const char* end_;
  const char* sep_;  // inside separator_, which holds it
  size_t sep_len_;
  CHARSTRING separator_;
  bool done_ = false;
};

// f_str_startswith on a piece.
bool starts_with(const Piece& text, const CHARSTRING& prefix);

}  // namespace Misc_Helpers

#endif
