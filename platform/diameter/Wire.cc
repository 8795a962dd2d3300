// DIAMETER_Types: UTF-8 text of the UTF8String, DiameterIdentity and DiameterURI AVPs.
#include "Wire.hh"

#include <vector>

namespace DIAMETER_Types {
namespace wire {

namespace {

// Length of the well-formed sequence at p (at most n octets) and its code point; 0 if none.
size_t sequence(const unsigned char* p, size_t n, uint32_t& cp) {
  const unsigned char c = p[0];
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second octet
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // at most U+10FFFF
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (size_t i = 1; i < len; i++) {
    const unsigned char cont = p[i];
    if (cont < (i == 1 ? lo : 0x80) || cont > (i == 1 ? hi : 0xBF)) return 0;
    cp = cp << 6 | (cont & 0x3F);
  }
  return len;
}

}  // namespace

bool from_utf8(const unsigned char* p, size_t n, UNIVERSAL_CHARSTRING& out) {
  std::vector<universal_char> chars;
  for (size_t at = 0; at < n;) {
    uint32_t cp = 0;
    const size_t len = sequence(p + at, n - at, cp);
    if (len == 0) return false;
    chars.push_back({(unsigned char)(cp >> 24), (unsigned char)(cp >> 16), (unsigned char)(cp >> 8),
                     (unsigned char)cp});
    at += len;
  }
  if (chars.size() == n)  // one octet each: ASCII
    out = UNIVERSAL_CHARSTRING((int)n, (const char*)p);
  else
    out = UNIVERSAL_CHARSTRING((int)chars.size(), chars.data());
  return true;
}

bool to_utf8(const UNIVERSAL_CHARSTRING& text, std::string& out) {
  if (!text.is_bound()) return false;
  TTCN_Buffer buf;
  text.encode_utf8(buf);
  out.assign((const char*)buf.get_data(), buf.get_len());
  // The runtime writes characters past U+10FFFF and surrogates too: such octets are refused.
  for (size_t at = 0; at < out.size();) {
    uint32_t cp = 0;
    const size_t len = sequence((const unsigned char*)out.data() + at, out.size() - at, cp);
    if (len == 0) return false;
    at += len;
  }
  return true;
}

}  // namespace wire
}  // namespace DIAMETER_Types
