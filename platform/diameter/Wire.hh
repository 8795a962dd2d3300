// DIAMETER_Types: values as the wire holds them: UTF-8 text (UTF8String, DiameterIdentity,
// DiameterURI) and unsigned numbers.
#ifndef DIAMETER_TYPES_WIRE_HH
#define DIAMETER_TYPES_WIRE_HH

#include <cstddef>
#include <string>

#include <TTCN3.hh>

namespace DIAMETER_Types {
namespace wire {

// Whether `n` octets are well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at most
// U+10FFFF); if so `out` holds their text.
bool from_utf8(const unsigned char* p, size_t n, UNIVERSAL_CHARSTRING& out);

// The UTF-8 octets of a text; false for an unbound text or a character that is not Unicode.
bool to_utf8(const UNIVERSAL_CHARSTRING& text, std::string& out);

// An INTEGER of a number of up to 63 bits.
inline INTEGER number(long long v) {
  INTEGER i;
  i.set_long_long_val(v);
  return i;
}

}  // namespace wire
}  // namespace DIAMETER_Types

#endif
