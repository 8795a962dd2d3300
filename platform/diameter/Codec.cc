// DIAMETER_Types: the wire codec (RFC 6733 sections 3 and 4): encoder, decoder and stream framing.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "DIAMETER_Types.hh"
#include "Wire.hh"

namespace DIAMETER_Types {

namespace {

using wire::number;

// Converts Diameter messages between PDU_DIAMETER and their octets, and tells a stream reader how
// long the next message is. The encoder appends to one Writer and fills in length fields once the
// content is known; grouped AVPs recurse through encode_avps, encode_avp and encode_data, with a
// chain of Path objects naming the place in an error. The decoder mirrors this with avps and data
// calling each other. Encoding faults end in TTCN_error, while decoding faults return false with a
// text. A reader asks f_DIAMETER_message_len for the length, then gives dec_PDU_DIAMETER exactly
// that many octets.
constexpr uint8_t CMD_R = 0x80, CMD_P = 0x40, CMD_E = 0x20, CMD_T = 0x10;
constexpr uint8_t AVP_V = 0x80, AVP_M = 0x40, AVP_P = 0x20;
// The length field has 24 bits, so 16777215 is the largest number it can hold.
constexpr long max_avp_length = (1L << 24) - 1;

// The attribute lets the compiler check the arguments against the format, counting from 1 as this
// is no member function.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  // Text beyond 511 characters is cut, and the result is terminated in either case.
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// "1 octet", "2 octets".
std::string n_octets(size_t n) { return format(n == 1 ? "%zu octet" : "%zu octets", n); }

// "AVP 268 (Result-Code)", "AVP 1400 vendor 10415 (Subscription-Data)", "AVP 9 vendor 7".
std::string avp_label(uint32_t code, bool has_vendor, uint32_t vendor, const AvpDef* def) {
  // has_vendor is separate from vendor because an AVP may carry the V flag with vendor 0; it is
  // then labelled "vendor 0".
  std::string s = format("AVP %u", code);
  if (has_vendor) s += format(" vendor %u", vendor);
  if (def) s += format(" (%s)", def->name);
  return s;
}

// --- Encoder ---

[[noreturn]] void enc_error(const std::string& what) { TTCN_error("Diameter encoder: %s.", what.c_str()); }

// A bound of a range as INTEGER, parsed once per text.
const INTEGER& bound(const char* text) {
  // The key is the address of the text, not its characters, so callers must pass strings that live
  // as long as the program, such as literals. References into a std::map stay valid when more
  // bounds are added, which lets one expression use two of them.
  static std::map<const char*, INTEGER> bounds;
  auto it = bounds.find(text);
  if (it == bounds.end()) it = bounds.emplace(text, INTEGER(text)).first;
  return it->second;
}

// A number of a field, checked against its range [lo, hi] (decimal texts: INTEGER holds any size);
// `what()` names the field, built only for an error.
template <class What>
const INTEGER& checked(const INTEGER& v, const char* lo, const char* hi, const What& what) {
  // Tested before the comparisons, so that the error names the field.
  if (!v.is_bound()) enc_error(what() + " is unbound");
  if (v < bound(lo) || v > bound(hi)) {
    // as_string returns allocated memory. It is copied into s and freed before enc_error, which
    // does not return.
    char* text = v.get_val().as_string();
    const std::string s = what() + " " + text + " is out of range (" + lo + ".." + hi + ")";
    Free(text);
    enc_error(s);
  }
  // The result refers to the caller's own INTEGER and lives no longer than that.
  return v;
}

// Integer data on the wire: its octets and its range (decimal texts: INTEGER holds any size).
struct IntegerWire {
  size_t octets;
  const char* lo;
  const char* hi;
  const char* field;  // the data's name in errors
  // The sign is read off the lower bound: "-2147483648" starts with a minus, "0" does not.
  bool is_signed() const { return *lo == '-'; }
};
// Encoder and decoder share these entries, so width, range and signedness cannot drift apart
// between them.
constexpr IntegerWire unsigned32{4, "0", "4294967295", "unsigned32 value"},
    unsigned64{8, "0", "18446744073709551615", "unsigned64 value"},
    integer32{4, "-2147483648", "2147483647", "integer32 value"},
    integer64{8, "-9223372036854775808", "9223372036854775807", "integer64 value"};

// The octets of a number of a field, checked against the field's range, in two's complement.
template <class What>
uint64_t bits_of(const INTEGER& v, const IntegerWire& t, const What& what) {
  const INTEGER& c = checked(v, t.lo, t.hi, what);
  // Values above the signed 64-bit maximum do not fit a long long. Subtracting 2^64 gives a
  // negative number with the same 64 bits: 18446744073709551615 becomes -1, whose bits are all
  // ones.
  if (t.octets == 8 && c > bound("9223372036854775807"))
    return (uint64_t)(c - bound("18446744073709551616")).get_long_long_val();
  // A negative number is widened to 64 bits here. For a 4-octet field -2 becomes FFFFFFFFFFFFFFFE,
  // and the caller keeps the low half, FFFFFFFE.
  return (uint64_t)c.get_long_long_val();
}
template <class What>
uint32_t u32_of(const INTEGER& v, const What& what) {
  // The cast loses nothing, as bits_of has already held the value to 0..4294967295.
  return (uint32_t)bits_of(v, unsigned32, what);
}
template <class What>
bool flag(const BOOLEAN& b, const What& what) {
  if (!b.is_bound()) enc_error(what() + " is unbound");
  return (bool)b;
}

// Collects the message in network byte order. Each wider write puts out its top octet or half and
// leaves the rest to a narrower one, whose casts drop the higher bits: u24(0x010203) writes 01,
// then u16 writes 02 and 03.
struct Writer {
  std::string out;
  void u8(uint8_t v) { out += (char)v; }
  void u16(uint32_t v) { u8(v >> 8), u8(v); }
  void u24(uint32_t v) { u8(v >> 16), u16(v); }
  void u32(uint32_t v) { u8(v >> 24), u24(v); }
  void u64(uint64_t v) { u32((uint32_t)(v >> 32)), u32((uint32_t)v); }
  void bytes(const unsigned char* p, size_t n) { out.append((const char*)p, n); }
  void octets(const OCTETSTRING& o) { bytes((const unsigned char*)o, o.lengthof()); }
  // Overwrites three octets that must already exist; it serves the length fields, first written as
  // zero.
  void put_u24(size_t at, uint32_t v) {
    out[at] = (char)(v >> 16), out[at + 1] = (char)(v >> 8), out[at + 2] = (char)v;
  }
  // Pads by the size of the whole output, not of the AVP. That is right because the header has 20
  // octets and each AVP ends padded, so every AVP starts on a multiple of 4.
  void pad() {
    while (out.size() % 4) out += '\0';
  }
};

// The AVP being encoded, within its parents; errors name it by this path from the message:
// "AVP 1400 vendor 10415 (Subscription-Data) > AVP 1424 vendor 10415 (Subscriber-Status)".
struct Path {
  // Points to the Path in the caller's stack frame, null for an AVP directly in the message. It is
  // valid only while the parent is being encoded.
  const Path* parent;
  enum { NOTHING, CODE, LABEL } known = NOTHING;  // what is read of the AVP so far
  uint32_t code = 0, vendor = 0;
  bool has_vendor = false;

  std::string text() const {
    // Shows only what has been validated so far. The dictionary is asked once the vendor is known
    // too, since a code alone does not identify an entry.
    std::string own = known == NOTHING ? "AVP"
                      : known == CODE  ? format("AVP %u", code)
                                       : avp_label(code, has_vendor, vendor, find_avp(code, vendor));
    return parent ? parent->text() + " > " + own : own;
  }
  // "<path>: <what>", for the lazy field names.
  auto field(const char* what) const {
    // Returns a callable that builds the text when called, so a field without fault costs no
    // string. It holds this and the bare pointer, so it must not outlive the Path, and it reports
    // what is known at the time of the error.
    return [this, what] { return text() + ": " + what; };
  }
};

void encode_avps(Writer& w, const AVP_list& avps, int depth, const Path* parent);

void encode_integer(Writer& w, const INTEGER& v, const IntegerWire& t, const Path& path) {
  const uint64_t bits = bits_of(v, t, path.field(t.field));
  if (t.octets == 4)
    w.u32((uint32_t)bits);
  else
    w.u64(bits);
}

// The alternative chosen in the value decides the format. The dictionary is not consulted, so an
// AVP can be sent with data of another type than its entry names.
void encode_data(Writer& w, const AVP_Data& data, int depth, const Path& path) {
  switch (data.get_selection()) {
    case AVP_Data::ALT_unsigned32:
      return encode_integer(w, data.unsigned32(), unsigned32, path);
    case AVP_Data::ALT_unsigned64:
      return encode_integer(w, data.unsigned64(), unsigned64, path);
    case AVP_Data::ALT_integer32:
      return encode_integer(w, data.integer32(), integer32, path);
    case AVP_Data::ALT_integer64:
      return encode_integer(w, data.integer64(), integer64, path);
    case AVP_Data::ALT_octets:
      if (!data.octets().is_bound()) enc_error(path.field("octets")() + " are unbound");
      w.octets(data.octets());
      break;
    // Raw data is what the decoder gives for AVPs without a dictionary entry; written back
    // unchanged, such an AVP keeps its octets.
    case AVP_Data::ALT_raw:
      if (!data.raw().is_bound()) enc_error(path.field("raw octets")() + " are unbound");
      w.octets(data.raw());
      break;
    case AVP_Data::ALT_text: {
      std::string utf8;
      if (!wire::to_utf8(data.text(), utf8)) enc_error(path.field("text is unbound or not Unicode")());
      w.bytes((const unsigned char*)utf8.data(), utf8.size());
      break;
    }
    case AVP_Data::ALT_address: {
      const AVP_Address& a = data.address();
      // A two-octet family comes first, then the address without a length of its own: the AVP
      // length tells where it ends.
      w.u16((uint32_t)checked(a.family(), "0", "65535", path.field("address family")).get_long_long_val());
      if (!a.address().is_bound()) enc_error(path.field("address")() + " is unbound");
      w.octets(a.address());
      break;
    }
    case AVP_Data::ALT_grouped:
      // AVPs of the message itself are at depth 0. The decoder applies the same limit, so the
      // nesting accepted here can also be read back.
      if (depth >= max_group_depth)
        enc_error(path.text() + format(": grouped AVPs nested deeper than %d levels", max_group_depth));
      encode_avps(w, data.grouped(), depth + 1, &path);
      break;
    default:
      enc_error(path.field("data")() + " is unbound");
  }
}

void encode_avp(Writer& w, const GenericAVP& avp, int depth, const Path* parent) {
  // Starts with nothing known; known is raised below as code and vendor pass their checks, and
  // error texts grow accordingly.
  Path path{parent};
  if (!avp.is_bound()) enc_error(path.text() + " is unbound");
  path.code = u32_of(avp.code(), [&] { return path.text() + " code"; });
  path.known = Path::CODE;
  const AVP_Flags& flags = avp.flags();
  const bool v = flag(flags.v(), path.field("flag v"));
  const bool m = flag(flags.m(), path.field("flag m"));
  const bool p = flag(flags.p(), path.field("flag p"));
  // An omitted vendor_id counts as bound; this catches one that was never set at all.
  if (!avp.vendor_id().is_bound()) enc_error(path.field("vendor_id")() + " is unbound");
  path.has_vendor = avp.vendor_id().ispresent();
  // The V bit tells the receiver whether four vendor octets follow. If the two disagreed, those
  // octets would be taken for data or data for a vendor.
  if (path.has_vendor != v)
    enc_error(path.text() +
              (path.has_vendor ? " has a vendor_id without the V flag" : " has the V flag without a vendor_id"));
  if (path.has_vendor) path.vendor = u32_of(avp.vendor_id()(), path.field("vendor_id"));
  path.known = Path::LABEL;
  // Code, flags and vendor have been checked by now, so the header below is written in one go.
  const size_t start = w.out.size();
  w.u32(path.code);
  w.u8((v ? AVP_V : 0) | (m ? AVP_M : 0) | (p ? AVP_P : 0));
  // Placeholder: the length is known only after the data, which may itself be a group of AVPs.
  w.u24(0);
  if (v) w.u32(path.vendor);
  encode_data(w, avp.data(), depth, path);
  // Taken before padding, which the AVP length leaves out. Five octets of data without a vendor
  // give length 13, and three zero octets then bring the output to 16. Padding of AVPs inside a
  // group does count toward the group.
  const size_t length = w.out.size() - start;
  // Checked before it is stored, since put_u24 would silently drop the upper bits.
  if ((long)length > max_avp_length) enc_error(path.text() + format(": length %zu is too long for an AVP", length));
  // The length sits behind four octets of code and one of flags.
  w.put_u24(start + 5, (uint32_t)length);
  w.pad();
}

void encode_avps(Writer& w, const AVP_list& avps, int depth, const Path* parent) {
  // An empty list is valid and writes nothing; only an unset one is refused.
  if (!avps.is_bound()) enc_error((parent ? parent->text() + ": " : std::string()) + "the AVP list is unbound");
  for (int i = 0; i < avps.size_of(); i++) encode_avp(w, avps[i], depth, parent);
}

// --- Decoder ---

struct Decoder {
  // The start of the whole message, borrowed from the caller. All positions are offsets from here,
  // also inside groups, so the offsets in errors can be looked up directly in a dump of the
  // message.
  const unsigned char* msg;
  std::string error;

  // This reader and the two below do no bounds check: the caller must have made sure that the
  // octets exist.
  uint32_t u24(size_t at) const { return (uint32_t)msg[at] << 16 | (uint32_t)msg[at + 1] << 8 | msg[at + 2]; }
  uint32_t u32(size_t at) const { return (uint32_t)msg[at] << 24 | u24(at + 1); }
  uint64_t u64(size_t at) const { return (uint64_t)u32(at) << 32 | u32(at + 4); }

  // Returns false so that a check can report and leave in one statement. Outer levels pass the
  // false on without calling it again, which keeps the innermost text.
  bool fail(const std::string& text) {
    error = text;
    return false;
  }

  // The AVPs between `begin` and `end` (the message's AVPs or a grouped AVP's data), `parent`
  // naming what holds them; grouped AVPs inside are on level depth + 1.
  bool avps(size_t begin, size_t end, int depth, const std::string& parent, AVP_list& out) {
    // Bound and empty from the start, so a message or group without AVPs gives an empty list.
    out = NULL_VALUE;
    int n = 0;
    // Each round advances by at least 8 octets, the shortest header, so the loop ends.
    for (size_t at = begin; at < end; n++) {
      // Comparing the remainder avoids adding to at; it cannot wrap because at is below end here.
      if (end - at < 8)
        return fail(format("%s at offset %zu %s too few for an AVP header in %s", n_octets(end - at).c_str(), at,
                           end - at == 1 ? "is" : "are", parent.c_str()));
      const uint32_t code = u32(at);
      const uint8_t flags = msg[at + 4];
      const uint32_t length = u24(at + 5);
      const bool v = flags & AVP_V;
      const size_t header = v ? 12 : 8;
      if (v && end - at < 12)
        return fail(format("AVP %u at offset %zu: its header of 12 octets runs past the end of %s", code, at,
                           parent.c_str()));
      const uint32_t vendor = v ? u32(at + 8) : 0;
      const AvpDef* def = find_avp(code, vendor);
      // Vendor 0 is looked up both for a clear V flag and for a set flag with vendor 0. The entry
      // is dropped if its own vendor does not agree with the flag, and the data then stays raw.
      if (def && (def->vendor != 0) != v) def = nullptr;
      const std::string label = avp_label(code, v, vendor, def) + format(" at offset %zu", at);
      // Must precede the call of data: a shorter length would put its end before its begin, and
      // the unsigned difference would become huge.
      if (length < header)
        return fail(format("%s: length %u is shorter than its header (%zu octets)", label.c_str(), length, header));
      if (length > end - at)
        return fail(format("%s: length %u runs past the end of %s", label.c_str(), length, parent.c_str()));
      // Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
      const size_t padded = ((size_t)length + 3) & ~(size_t)3;
      // The last AVP needs its padding too. The padding octets only have to be there; their values
      // are not examined.
      if (padded > end - at)
        return fail(format("%s: its padding runs past the end of %s", label.c_str(), parent.c_str()));

      GenericAVP& avp = out[n];
      avp.code() = number(code);
      avp.flags() = AVP_Flags(v, (flags & AVP_M) != 0, (flags & AVP_P) != 0);
      if (v)
        avp.vendor_id() = number(vendor);
      else
        avp.vendor_id() = OMIT_VALUE;
      // The data ends at length, not at padded, so padding does not become part of a string or
      // group.
      if (!data(at + header, at + length, depth, def, label, avp.data())) return false;
      at += padded;
    }
    return true;
  }

  bool sized(size_t n, size_t want, const AvpDef* def, const std::string& label) {
    if (n == want) return true;
    return fail(format("%s: %s data of %s (%zu expected)", label.c_str(), type_name(def->type), n_octets(n).c_str(),
                       want));
  }

  // Integer data of the width and signedness of `t`.
  bool integer(size_t begin, size_t n, const AvpDef* def, const std::string& label, const IntegerWire& t,
               INTEGER& out) {
    // Comes before the read, which relies on the exact width.
    if (!sized(n, t.octets, def, label)) return false;
    const uint64_t x = t.octets == 4 ? u32(begin) : u64(begin);
    // A signed 4-octet value goes through int32_t to extend its sign: FFFFFFFE becomes -2, not
    // 4294967294. Unsigned values above the signed 64-bit maximum are passed on as decimal text,
    // since long long cannot hold them.
    if (t.is_signed())
      out = number(t.octets == 4 ? (long long)(int32_t)x : (long long)(int64_t)x);
    else if (x <= (uint64_t)INT64_MAX)
      out = number((long long)x);
    else
      out = INTEGER(std::to_string(x).c_str());
    return true;
  }

  bool data(size_t begin, size_t end, int depth, const AvpDef* def, const std::string& label, AVP_Data& out) {
    const size_t n = end - begin;
    // Without an entry the type is unknown, so the octets are kept as they came and the message
    // still decodes.
    if (!def) {
      out.raw() = OCTETSTRING((int)n, msg + begin);
      return true;
    }
    switch (def->type) {
      case AvpType::Unsigned32:
        return integer(begin, n, def, label, unsigned32, out.unsigned32());
      case AvpType::Integer32:
      case AvpType::Enumerated:
        return integer(begin, n, def, label, integer32, out.integer32());
      case AvpType::Unsigned64:
        return integer(begin, n, def, label, unsigned64, out.unsigned64());
      case AvpType::Integer64:
        return integer(begin, n, def, label, integer64, out.integer64());
      case AvpType::OctetString:
        out.octets() = OCTETSTRING((int)n, msg + begin);
        return true;
      case AvpType::UTF8String:
      case AvpType::DiameterIdentity:
      case AvpType::DiameterURI:
        if (!wire::from_utf8(msg + begin, n, out.text()))
          return fail(format("%s: %s data is not valid UTF-8", label.c_str(), type_name(def->type)));
        return true;
      case AvpType::Address: {
        // Guards the read of the two family octets and keeps n - 2 below from wrapping.
        if (n < 2)
          return fail(format("%s: Address data of %s (at least 2 expected)", label.c_str(), n_octets(n).c_str()));
        const unsigned family = (unsigned)msg[begin] << 8 | msg[begin + 1];
        // Family 1 needs 4 octets and family 2 needs 16. For other families the wanted length is
        // set to the actual one, so the check passes and the address is kept unjudged.
        const size_t want = family == 1 ? 4 : family == 2 ? 16 : n - 2;
        if (n - 2 != want)
          return fail(format("%s: %s address of %s (%zu expected)", label.c_str(), family == 1 ? "IPv4" : "IPv6",
                             n_octets(n - 2).c_str(), want));
        out.address() = AVP_Address(INTEGER((int)family), OCTETSTRING((int)(n - 2), msg + begin + 2));
        return true;
      }
      case AvpType::Grouped:
        // Bounds the recursion between data and avps, whatever nesting the message claims.
        if (depth >= max_group_depth)
          return fail(format("%s: grouped AVPs nested deeper than %d levels", label.c_str(), max_group_depth));
        // This AVP's label becomes the parent name in errors about the AVPs inside it.
        return avps(begin, end, depth + 1, label, out.grouped());
    }
    return fail(label + ": unknown data type");
  }
};

// The checks of a header that framing and decoding share, on its first 4 octets.
bool check_header(const unsigned char* data, long& length, std::string& error) {
  // The caller must supply at least 4 octets; no others are read.
  if (data[0] != 1) {
    error = format("version %u is not supported (1 is)", data[0]);
    return false;
  }
  // The three octets after the version: 01 00 00 14 is a version 1 message of 20 octets, a header
  // without AVPs.
  length = (long)data[1] << 16 | (long)data[2] << 8 | data[3];
  if (length < header_length) {
    error = format("message length %ld is shorter than the header (%d octets)", length, header_length);
    return false;
  }
  // Because framing uses this check too, a reader learns of an oversized length before it collects
  // the octets.
  if (length > max_message_length) {
    error = format("message length %ld is above the maximum of %ld octets", length, max_message_length);
    return false;
  }
  return true;
}

}  // namespace

OCTETSTRING enc_PDU_DIAMETER(const PDU_DIAMETER& pdu) {
  if (!pdu.is_bound()) enc_error("unbound message");
  Writer w;
  // Makes the lazy field names that checked and flag expect; the string is built only if an error
  // calls for it.
  auto name = [](const char* field) { return [field] { return std::string(field); }; };
  const uint32_t version = u32_of(pdu.version(), name("version"));
  // u32_of admits 32 bits but the field has 8. Versions other than 1 are let through here,
  // although the decoder refuses them.
  if (version > 255) enc_error(format("version %u is out of range (0..255)", version));
  w.u8((uint8_t)version);
  // Keeps room for the message length, which is set at offset 1 once the AVPs are written.
  w.u24(0);
  const Command_Flags& f = pdu.flags();
  w.u8((flag(f.r(), name("flag r")) ? CMD_R : 0) | (flag(f.p(), name("flag p")) ? CMD_P : 0) |
       (flag(f.e(), name("flag e")) ? CMD_E : 0) | (flag(f.t(), name("flag t")) ? CMD_T : 0));
  w.u24((uint32_t)checked(pdu.command_code(), "0", "16777215", name("command_code")).get_long_long_val());
  w.u32(u32_of(pdu.application_id(), name("application_id")));
  const std::pair<const OCTETSTRING*, const char*> ids[] = {{&pdu.hop_by_hop_id(), "hop_by_hop_id"},
                                                            {&pdu.end_to_end_id(), "end_to_end_id"}};
  for (const auto& id : ids) {
    if (!id.first->is_bound()) enc_error(std::string(id.second) + " is unbound");
    // The header has exactly four octets for each id, so another length would shift everything
    // behind it.
    if (id.first->lengthof() != 4)
      enc_error(format("%s of %d octets (4 expected)", id.second, id.first->lengthof()));
    w.octets(*id.first);
  }
  encode_avps(w, pdu.avps(), 0, nullptr);
  // Tested on the finished output, as the total is not known earlier, and before the length is
  // stored.
  if ((long)w.out.size() > max_message_length)
    enc_error(format("message of %zu octets is above the maximum of %ld octets", w.out.size(), max_message_length));
  w.put_u24(1, (uint32_t)w.out.size());
  return OCTETSTRING((int)w.out.size(), (const unsigned char*)w.out.data());
}

bool dec_PDU_DIAMETER(const unsigned char* data, size_t len, PDU_DIAMETER& pdu, std::string& error) {
  // Clears the result first and assigns it only at the very end, so after a failure pdu is unbound
  // and holds no partly decoded message.
  pdu.clean_up();
  // Must come before check_header and the fixed offsets below, which read without checks of their
  // own.
  if (len < (size_t)header_length) {
    error = format("message of %s is shorter than the header (%d octets)", n_octets(len).c_str(), header_length);
    return false;
  }
  long length = 0;
  if (!check_header(data, length, error)) return false;
  // The buffer must hold exactly one message: too few octets are refused here and surplus ones
  // below.
  if ((size_t)length > len) {
    error = format("message length %ld is longer than the %s given", length, n_octets(len).c_str());
    return false;
  }
  if ((size_t)length < len) {
    error = format("%s %s the message of length %ld", n_octets(len - (size_t)length).c_str(),
                   len - (size_t)length == 1 ? "follows" : "follow", length);
    return false;
  }
  Decoder d{data, std::string()};
  PDU_DIAMETER out;
  out.version() = (int)data[0];
  const uint8_t flags = data[4];
  out.flags() = Command_Flags((flags & CMD_R) != 0, (flags & CMD_P) != 0, (flags & CMD_E) != 0, (flags & CMD_T) != 0);
  // Offset 5 follows version, length and flags; the application id at 8 and the two ids at 12 and
  // 16 complete the header.
  out.command_code() = (int)d.u24(5);
  out.application_id() = number(d.u32(8));
  out.hop_by_hop_id() = OCTETSTRING(4, data + 12);
  out.end_to_end_id() = OCTETSTRING(4, data + 16);
  if (!d.avps(header_length, (size_t)length, 0, "the message", out.avps())) {
    error = d.error;
    return false;
  }
  pdu = out;
  return true;
}

bool dec_PDU_DIAMETER(const OCTETSTRING& stream, PDU_DIAMETER& pdu, std::string& error) {
  return dec_PDU_DIAMETER((const unsigned char*)stream, (size_t)stream.lengthof(), pdu, error);
}

// Returns 0 while fewer than 4 octets are there, -1 with error set if the header cannot be
// accepted, and otherwise the length of the message. Only the start is examined, so a positive
// result does not mean that the whole message has arrived.
long f_DIAMETER_message_len(const unsigned char* data, size_t len, std::string& error) {
  if (len < 4) return 0;
  long length = 0;
  return check_header(data, length, error) ? length : -1;
}

}  // namespace DIAMETER_Types
