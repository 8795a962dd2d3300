// The Diameter codec: byte-exact vectors, round trips of every data kind, the decoder's refusals,
// the encoder's errors, stream framing and the log notation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "DIAMETER_Types.hh"
#include "testkit/Runtime.hh"
#include "vectors.hh"

using namespace DIAMETER_Types;
using namespace diameter_test;

namespace {

// A std::string result compares directly with what message() and hex() give.
std::string encode(const PDU_DIAMETER& pdu) { return bytes(enc_PDU_DIAMETER(pdu)); }

// The decoder's answer: "ok" or its error text.
std::string decode(const std::string& wire, PDU_DIAMETER& pdu) {
  // Starts empty for each call, so text left by an earlier refusal cannot be taken for this one's.
  std::string error;
  const bool ok = dec_PDU_DIAMETER((const unsigned char*)wire.data(), wire.size(), pdu, error);
  // Holds every decode in these tests to one contract: the error text is empty exactly when the
  // decoder reports success. EXPECT, unlike ASSERT, lets the function go on and return its answer
  // to the calling test.
  EXPECT_EQ(ok, error.empty()) << error;
  // The value must be bound exactly on success. This also catches a refusal that leaves behind a
  // half-filled message or the caller's earlier value.
  EXPECT_EQ(ok, (bool)pdu.is_bound());
  return ok ? "ok" : error;
}

// A DWR header with the length filled in (or forced), then the AVP octets.
std::string message(const char* avps_hex, long forced_length = -1) {
  // Spaces in the hexadecimal text only set the fields apart; they add no octets to the size
  // counted below.
  const std::string avps = hex(avps_hex);
  // Zero is itself a length to force, so only a negative argument asks for the true one. One AVP
  // of 12 octets gives 20 + 12 = 32; forcing 36 or 28 instead claims 4 octets too many or leaves 4
  // over.
  const long length = forced_length >= 0 ? forced_length : 20 + (long)avps.size();
  // The fixed header is version 1, three length octets filled in below, flags 0x80 (a request),
  // command code 0x118 = 280, application 0, and identifiers 2 and 3. It has to agree with
  // with_avps(), or the encoder comparisons fail on the header.
  std::string m = hex("01 000000 80 000118 00000000 00000002 00000003") + avps;
  // The length takes the three octets after the version, most significant first: 1048580 is
  // 0x100004 and becomes 10 00 04.
  m[1] = (char)(length >> 16), m[2] = (char)(length >> 8), m[3] = (char)length;
  return m;
}

// The value side of message(): same command code, application and identifiers, so a test can state
// one AVP as a value and as octets and compare whole messages.
PDU_DIAMETER with_avps(const AVP_list& avps) {
  return ts_DIA_message(true, false, 280, 0, octets(hex("00000002")), octets(hex("00000003")), avps);
}

// Builds an AVP straight from its fields, with no dictionary check on the data's alternative, so
// that tests can make AVPs that are unknown or that the encoder must refuse. The vendor counts
// only when v is set; P is left false.
GenericAVP avp(long long code, bool v, bool m, long long vendor, const AVP_Data& data) {
  INTEGER c, vend;
  // Code and vendor come in as long long because some cases need values beyond an int, such as the
  // code 1LL << 32 that the encoder must reject.
  c.set_long_long_val(code);
  vend.set_long_long_val(vendor);
  GenericAVP a(c, AVP_Flags(v, m, false), OMIT_VALUE, data);
  // vendor_id was built as omit and is filled in only with the V flag, since the encoder refuses
  // either one without the other. The cases that test those two errors break the pair by hand
  // afterwards.
  if (v) a.vendor_id() = vend;
  return a;
}
// Takes the octets themselves, which suits the fillers of 1 << 20 and 1 << 24 octets in the
// encoder's limit cases; raw() is the hexadecimal form for short data.
AVP_Data raw_of(const std::string& data) {
  // A new AVP_Data has no alternative chosen; assigning through raw() selects that one.
  AVP_Data d;
  d.raw() = octets(data);
  return d;
}
AVP_Data raw(const char* data_hex) { return raw_of(hex(data_hex)); }
// The number is passed as decimal text because the interesting values, from 9223372036854775808 up
// to 18446744073709551616, do not fit a long long.
AVP_Data unsigned64(const char* decimal) {
  AVP_Data d;
  d.unsigned64() = INTEGER(decimal);
  return d;
}

// `levels` grouped Proxy-Info AVPs within one another, the innermost empty.
GenericAVP nested(int levels) {
  // The empty innermost AVP is already level 1. It takes 8 octets, header only, and every level
  // around it adds 8 more, so 16 levels make 128 octets, the 0x80 in the outermost length of the
  // round trip case.
  GenericAVP inner = ts_AVP_grouped(avp::Proxy_Info, AVP_list(NULL_VALUE));
  // Starts at 1 and wraps levels - 1 times. nested(16) is the deepest that both directions accept;
  // nested(17) must be refused.
  for (int i = 1; i < levels; i++) inner = ts_AVP_grouped(avp::Proxy_Info, f_AVP_list({inner}));
  return inner;
}

// Each direction is held to the stored vector and not to the other direction's result: decoding
// starts from v.wire, not from what the encoder has just produced. A mistake made alike in encoder
// and decoder therefore still shows.
TEST(Vectors, EncodeByteExactAndDecodeBack) {
  for (const WireVector& v : vectors()) {
    SCOPED_TRACE(v.name);
    // The log text of both sides is compared so that a mismatch prints as readable hexadecimal and
    // not as binary octets.
    EXPECT_EQ(testkit::log_text(enc_PDU_DIAMETER(v.value)), testkit::log_text(octets(v.wire)));
    PDU_DIAMETER decoded;
    // ASSERT, because the comparisons after it read `decoded`, which a refusal leaves unbound. It
    // ends the whole test, so the vectors after a refused one are not tried.
    ASSERT_EQ(decode(v.wire, decoded), "ok");
    EXPECT_TRUE(decoded == v.value);
    // Needed beside the == above: equality of AVP lists ignores their order, while the log text
    // lists the AVPs in wire order, so only this line notices AVPs decoded in another sequence.
    EXPECT_EQ(testkit::log_text(decoded), testkit::log_text(v.value));
  }
}

// The fuzz target's seed corpus holds the vectors (DIAMETER_WRITE_CORPUS=1 writes them anew).
TEST(Vectors, AreTheFuzzCorpus) {
  // Each vector needs a file of its own name. A new or changed vector fails here until the corpus
  // is written again.
  for (const WireVector& v : vectors()) {
    const std::string path = std::string(HSS_DIAMETER_CORPUS "/") + v.name;
    // Only the presence of the variable is tested, so even the value 0 causes writing. The
    // temporary stream is closed at the end of this statement, which is why the read below already
    // sees the complete file.
    if (getenv("DIAMETER_WRITE_CORPUS")) std::ofstream(path, std::ios::binary) << v.wire;
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    // A file that is missing or cannot be opened reads as empty and fails here, since a vector is
    // never shorter than a header.
    EXPECT_EQ(file.str(), v.wire) << path;
  }
}

// Four octets are enough, the version and the three length octets. That is what lets a stream
// reader learn how much to wait for before the rest of the message has arrived.
TEST(Vectors, LengthOfEachFromItsFirstOctets) {
  for (const WireVector& v : vectors()) {
    std::string error;
    EXPECT_EQ(f_DIAMETER_message_len((const unsigned char*)v.wire.data(), 4, error), (long)v.wire.size()) << v.name;
  }
}

// Each case states one AVP as a value and as octets, and both directions must agree on it. The
// cases sit on edges: the ends of the integer ranges, empty data, and AVPs kept raw because code
// and vendor count together. Code 264 is text without a vendor, yet raw with vendor 10415 and even
// with an explicit vendor 0.
TEST(Codec, RoundTripOfEveryDataKind) {
  // "Grüße ✓ 𝄞": characters of two, three and four octets in UTF-8.
  const universal_char chars[] = {{0, 0, 0, 'G'}, {0, 0, 0, 'r'}, {0, 0, 0, 0xfc}, {0, 0, 0, 0xdf},   {0, 0, 0, 'e'},
                                  {0, 0, 0, ' '}, {0, 0, 0x27, 0x13}, {0, 0, 0, ' '}, {0, 1, 0xd1, 0x1e}};
  // The count must match the array. These 9 characters take 1+1+2+2+1+1+3+1+4 = 16 octets in
  // UTF-8, which with the 8 of the AVP header gives the length 0x18 in the case below.
  const UNIVERSAL_CHARSTRING non_ascii(9, chars);
  struct Case {
    const char* name;
    GenericAVP avp;
    const char* wire;  // the AVP's octets
  } cases[] = {
      {"unsigned32 at its maximum", ts_AVP_int(avp::Result_Code, INTEGER("4294967295")),
       "0000010c 40 00000c ffffffff"},
      {"unsigned64 at its maximum", avp(287, false, true, 0, unsigned64("18446744073709551615")),
       "0000011f 40 000010 ffffffffffffffff"},
      {"unsigned64 just past the signed range", avp(287, false, true, 0, unsigned64("9223372036854775808")),
       "0000011f 40 000010 8000000000000000"},
      {"enumerated at the integer32 minimum", ts_AVP_int(avp::Auth_Session_State, INTEGER("-2147483648")),
       "00000115 40 00000c 80000000"},
      {"empty octets", ts_AVP_octets(avp::Class, OCTETSTRING(0, NULL)), "00000019 40 000008"},
      {"empty text", ts_AVP_text(avp::Error_Message, ""), "00000119 00 000008"},
      {"text of two, three and four octet characters", ts_AVP_text(avp::Product_Name, non_ascii),
       "0000010d 00 000018 4772c3bcc39f6520e29c9320f09d849e"},
      {"IPv6 address", ts_AVP_address(avp::Host_IP_Address, f_DIAMETER_address("::1")),
       "00000101 40 00001a 0002 00000000000000000000000000000001 0000"},
      {"address of another family (E.164)",
       ts_AVP_address(avp::Host_IP_Address, AVP_Address(8, octets(hex("3436373839")))),
       "00000101 40 00000f 0008 3436373839 00"},
      {"unknown code without vendor, kept raw", avp(65000, false, true, 0, raw("aabbccddee")),
       "0000fde8 40 00000d aabbccddee 000000"},
      {"unknown vendor, kept raw, no data", avp(1, true, false, 99, raw("")), "00000001 80 00000c 00000063"},
      {"known code of another vendor, kept raw", avp(264, true, true, 10415, raw("41")),
       "00000108 c0 00000d 000028af 41 000000"},
      {"V flag with vendor 0 on a base code, kept raw", avp(264, true, true, 0, raw("41")),
       "00000108 c0 00000d 00000000 41 000000"},
      {"P flag", [] {
         // avp() leaves P false, so the flag is set on a finished AVP. With M (0x40) it makes the
         // flags octet 0x40 + 0x20 = 0x60.
         GenericAVP a = ts_AVP_int(avp::Origin_State_Id, 7);
         a.flags().p() = TRUE;
         return a;
       }(),
       "00000116 60 00000c 00000007"},
      {"grouped AVPs 16 levels deep", nested(16),
       "0000011c 40 000080 0000011c 40 000078 0000011c 40 000070 0000011c 40 000068"
       "0000011c 40 000060 0000011c 40 000058 0000011c 40 000050 0000011c 40 000048"
       "0000011c 40 000040 0000011c 40 000038 0000011c 40 000030 0000011c 40 000028"
       "0000011c 40 000020 0000011c 40 000018 0000011c 40 000010 0000011c 40 000008"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PDU_DIAMETER pdu = with_avps(f_AVP_list({c.avp}));
    // An AVP's own length leaves out its padding, but the message length counts it. The IPv6 case
    // has 8 + 2 + 16 = 26 octets (0x1a) and two of padding, so the message is 20 + 28 = 48 long.
    const std::string wire = message(c.wire);
    EXPECT_EQ(testkit::log_text(enc_PDU_DIAMETER(pdu)), testkit::log_text(octets(wire)));
    PDU_DIAMETER decoded;
    ASSERT_EQ(decode(wire, decoded), "ok");
    // Shows which alternative the decoder chose, and the order of AVPs, in a form that can be read
    // when the test fails.
    EXPECT_EQ(testkit::log_text(decoded), testkit::log_text(pdu));
    EXPECT_TRUE(decoded == pdu);
  }
}

// The width on the wire follows the alternative chosen in the value: integer32 gives 4 octets and
// a length of 8 + 4 = 0x0c, integer64 gives 8 octets and 8 + 8 = 0x10. Only encoding is tested
// here.
TEST(Codec, IntegersOfEveryWidthEncodeInTwosComplement) {
  AVP_Data i32, i64;
  i32.integer32() = -1;
  // Given as text because C++ has no literal for this number: the minus sign is applied to
  // 9223372036854775808, which is already too large for a long long.
  i64.integer64() = INTEGER("-9223372036854775808");
  const PDU_DIAMETER pdu = with_avps(f_AVP_list({avp(65001, false, false, 0, i32), avp(65002, false, false, 0, i64)}));
  EXPECT_EQ(encode(pdu), message("0000fde9 00 00000c ffffffff  0000fdea 00 000010 8000000000000000"));
}

TEST(Codec, MessageFlagsAndEmptyMessage) {
  // With no AVPs the message is its header alone, 20 octets (0x14), the shortest length the
  // decoder takes.
  PDU_DIAMETER pdu = with_avps(AVP_list(NULL_VALUE));
  // R is clear, and P, E and T add up to 0x40 + 0x20 + 0x10 = 0x70, the flags octet expected
  // below. The octets are written out in full because message() always sets 0x80.
  pdu.flags() = Command_Flags(false, true, true, true);
  const std::string wire = hex("01 000014 70 000118 00000000 00000002 00000003");
  EXPECT_EQ(encode(pdu), wire);
  PDU_DIAMETER decoded;
  ASSERT_EQ(decode(wire, decoded), "ok");
  EXPECT_TRUE(decoded == pdu);
}

// What the wire may carry that a value cannot: reserved bits are dropped, and what the dictionary
// does not know comes back exactly.
TEST(Codec, DecodeThenEncode) {
  // An empty `out` means that the octets must come back unchanged. In the last case replace() puts
  // 0x8f into the header's flags at offset 4, of which 0x80 survives, and the AVP flags 0x5f keep
  // only M, 0x40. The first case has data of 1 to 5 octets, so it goes through 3, 2, 1, 0 and
  // again 3 octets of padding.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"unknown AVPs with and without vendor, data of every length",
       message("0000fde8 40 000009 aa 000000  0000fde8 00 00000a aabb 0000  0000fde8 20 00000b aabbcc 00"
               "0000fde8 c0 000010 0001e240 aabbccdd  0000fde8 80 000011 0001e240 aabbccddee 000000"),
       ""},
      {"unknown AVP inside a grouped one", message("00000578 c0 00001c 000028af  0000fde8 80 000010 0001e240 01020304"),
       ""},
      {"reserved bits of the header and of an AVP are dropped",
       message("00000116 5f 00000c 00000007").replace(4, 1, "\x8f"),
       message("00000116 40 00000c 00000007")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PDU_DIAMETER decoded;
    ASSERT_EQ(decode(c.in, decoded), "ok");
    EXPECT_EQ(testkit::log_text(enc_PDU_DIAMETER(decoded)), testkit::log_text(octets(c.out.empty() ? c.in : c.out)));
  }
}

// Offsets in the error texts count from the start of the message, so the first AVP is at 20. An
// AVP must fit its nearest parent, not just the message: the Vendor-Id at 28 ends at 40, where the
// message ends too, but its parent ends at 20 + 16 = 36. When the header is cut before the vendor
// field, the text gives the code alone, without vendor or name.
TEST(Codec, DecoderRefusals) {
  struct Case {
    const char* name;
    std::string wire;
    const char* error;
  } cases[] = {
      {"nothing", "", "message of 0 octets is shorter than the header (20 octets)"},
      {"one octet", hex("01"), "message of 1 octet is shorter than the header (20 octets)"},
      {"a header short of one octet", hex("01 000014 80 000118 00000000 00000002 000000"),
       "message of 19 octets is shorter than the header (20 octets)"},
      {"version 2", hex("02 000014 80 000118 00000000 00000002 00000003"), "version 2 is not supported (1 is)"},
      {"version 0", hex("00 000014 80 000118 00000000 00000002 00000003"), "version 0 is not supported (1 is)"},
      {"length below a header", message("", 19), "message length 19 is shorter than the header (20 octets)"},
      {"length 0", message("", 0), "message length 0 is shorter than the header (20 octets)"},
      {"length above the maximum", message("", 0x100004),
       "message length 1048580 is above the maximum of 1048576 octets"},
      {"largest length of the field", message("", 0xffffff),
       "message length 16777215 is above the maximum of 1048576 octets"},
      {"length past the octets given", message("0000010c 40 00000c 000007d1", 36),
       "message length 36 is longer than the 32 octets given"},
      {"octets after the message", message("0000010c 40 00000c 000007d1", 28),
       "4 octets follow the message of length 28"},
      {"one octet after the message", message("00", 20), "1 octet follows the message of length 20"},
      {"too few octets for an AVP header", message("0000010c 40 00"),
       "6 octets at offset 20 are too few for an AVP header in the message"},
      {"an octet where an AVP should start", message("0000010c 40 00000c 000007d1 00", 33),
       "1 octet at offset 32 is too few for an AVP header in the message"},
      {"AVP length below its header", message("00000108 40 000007 00000000"),
       "AVP 264 (Origin-Host) at offset 20: length 7 is shorter than its header (8 octets)"},
      {"AVP length 0", message("00000108 40 000000 00000000"),
       "AVP 264 (Origin-Host) at offset 20: length 0 is shorter than its header (8 octets)"},
      {"vendor AVP length below its header", message("0000057d c0 00000b 000028af"),
       "AVP 1405 vendor 10415 (ULR-Flags) at offset 20: length 11 is shorter than its header (12 octets)"},
      {"vendor header cut off by the message end", message("0000057d c0 00000c"),
       "AVP 1405 at offset 20: its header of 12 octets runs past the end of the message"},
      {"AVP past the message", message("00000108 40 000028 6d6d652e6c6f63616c646f6d"),
       "AVP 264 (Origin-Host) at offset 20: length 40 runs past the end of the message"},
      {"largest AVP length", message("00000108 40 ffffff 6d6d652e"),
       "AVP 264 (Origin-Host) at offset 20: length 16777215 runs past the end of the message"},
      {"padding past the message", message("00000108 40 000017 6d6d652e6c6f63616c646f6d61696e"),
       "AVP 264 (Origin-Host) at offset 20: its padding runs past the end of the message"},
      {"AVP past its grouped parent", message("00000104 40 000010 0000010a 40 00000c 000028af"),
       "AVP 266 (Vendor-Id) at offset 28: length 12 runs past the end of AVP 260 "
       "(Vendor-Specific-Application-Id) at offset 20"},
      {"padding past its grouped parent", message("00000104 40 000012 00000019 40 00000a 4142 0000"),
       "AVP 25 (Class) at offset 28: its padding runs past the end of AVP 260 (Vendor-Specific-Application-Id) "
       "at offset 20"},
      {"grouped AVPs 17 levels deep", message([] {
         std::string h;
         // Every level's length covers all the levels inside it: 8 * 17 = 136 for the outermost,
         // down to 8 for the innermost. The 17th starts at 20 + 16 * 8 = 148, the offset in the
         // expected error.
         for (int i = 0; i < 17; i++) {
           char b[32];
           snprintf(b, sizeof b, "0000011c 40 %06x ", 8 * (17 - i));
           h += b;
         }
         // The returned string is a temporary that lives until message() has returned, so the
         // pointer from c_str() stays valid while it is read.
         return h;
       }().c_str()),
       "AVP 284 (Proxy-Info) at offset 148: grouped AVPs nested deeper than 16 levels"},
      {"Unsigned32 of 3 octets", message("0000010c 40 00000b 0007d1 00"),
       "AVP 268 (Result-Code) at offset 20: Unsigned32 data of 3 octets (4 expected)"},
      {"Unsigned32 of 5 octets", message("0000010c 40 00000d 000007d1 01 000000"),
       "AVP 268 (Result-Code) at offset 20: Unsigned32 data of 5 octets (4 expected)"},
      {"Unsigned32 of a vendor AVP, empty", message("0000057d c0 00000c 000028af"),
       "AVP 1405 vendor 10415 (ULR-Flags) at offset 20: Unsigned32 data of 0 octets (4 expected)"},
      {"Enumerated of 1 octet", message("00000115 40 000009 01 000000"),
       "AVP 277 (Auth-Session-State) at offset 20: Enumerated data of 1 octet (4 expected)"},
      {"Unsigned64 of 4 octets", message("0000011f 40 00000c 00000001"),
       "AVP 287 (Accounting-Sub-Session-Id) at offset 20: Unsigned64 data of 4 octets (8 expected)"},
      {"Address of 1 octet", message("00000101 40 000009 00 000000"),
       "AVP 257 (Host-IP-Address) at offset 20: Address data of 1 octet (at least 2 expected)"},
      {"IPv4 address of 3 octets", message("00000101 40 00000d 0001 7f0000 000000"),
       "AVP 257 (Host-IP-Address) at offset 20: IPv4 address of 3 octets (4 expected)"},
      {"IPv6 address of 4 octets", message("00000101 40 00000e 0002 7f000001 0000"),
       "AVP 257 (Host-IP-Address) at offset 20: IPv6 address of 4 octets (16 expected)"},
      {"DiameterIdentity with an overlong form", message("00000108 40 00000a c080 0000"),
       "AVP 264 (Origin-Host) at offset 20: DiameterIdentity data is not valid UTF-8"},
      {"UTF8String with a surrogate", message("00000107 40 00000b eda080 00"),
       "AVP 263 (Session-Id) at offset 20: UTF8String data is not valid UTF-8"},
      {"UTF8String cut in a character", message("00000107 40 00000a 41e2 0000"),
       "AVP 263 (Session-Id) at offset 20: UTF8String data is not valid UTF-8"},
      {"UTF8String past U+10FFFF", message("00000107 40 00000c f4908080"),
       "AVP 263 (Session-Id) at offset 20: UTF8String data is not valid UTF-8"},
      {"a bad child deep in a grouped AVP",
       message("00000578 c0 000020 000028af  00000595 c0 000014 000028af  0000058f c0 00000c"),
       "AVP 1423 at offset 44: its header of 12 octets runs past the end of AVP 1429 vendor 10415 "
       "(APN-Configuration-Profile) at offset 32"},
  };
  for (const Case& c : cases) {
    // Copied anew for each case, since the refusal before has unbound the last one. Any vector
    // would do.
    PDU_DIAMETER pdu = vectors()[0].value;  // bound before: a refusal leaves it unbound
    // EXPECT keeps the loop running, so one changed error text does not hide the cases after it.
    EXPECT_EQ(decode(c.wire, pdu), c.error) << c.name;
  }
}

TEST(Codec, LengthFunction) {
  // The function has three kinds of result: the whole message's length, 0 with no error while
  // fewer than four octets are there, and -1 with an error text when the start can never become a
  // valid message. The limits are inclusive: 0x100000 = 1048576 is accepted and one more is
  // refused, as is 0x13 = 19, one less than a header.
  struct Case {
    std::string buf;
    long length;
    const char* error;
  } cases[] = {
      {"", 0, ""},
      {hex("01 0000"), 0, ""},
      {hex("01 000040"), 64, ""},
      {hex("01 000014 80"), 20, ""},
      {hex("01 100000"), 1048576, ""},
      {hex("02 000040"), -1, "version 2 is not supported (1 is)"},
      {hex("01 000013"), -1, "message length 19 is shorter than the header (20 octets)"},
      {hex("01 100001"), -1, "message length 1048577 is above the maximum of 1048576 octets"},
  };
  for (const Case& c : cases) {
    // A new string for each case; otherwise an earlier error could show up where an empty text is
    // expected.
    std::string error;
    EXPECT_EQ(f_DIAMETER_message_len((const unsigned char*)c.buf.data(), c.buf.size(), error), c.length);
    EXPECT_EQ(error, c.error);
  }
}

TEST(Codec, EncoderErrors) {
  // The cases copy this valid message and spoil one field of the copy, so the error reported can
  // only come from that field.
  const PDU_DIAMETER good = with_avps(f_AVP_list({ts_AVP_int(avp::Result_Code, 2001)}));
  auto with_avp = [&](const GenericAVP& a) { return with_avps(f_AVP_list({a})); };
  // Takes any function that fills an AVP_Data, so that a case can pick an alternative for which
  // there is no helper of its own.
  auto data = [](auto set) {
    AVP_Data d;
    set(d);
    return d;
  };
  struct Case {
    const char* name;
    // A function and not a value, so each message is built only when its turn comes. The one with
    // 16 MiB of data then exists for a single pass of the loop and not beside all the others.
    std::function<PDU_DIAMETER()> pdu;
    const char* error;
  } cases[] = {
      {"unbound message", [] { return PDU_DIAMETER(); }, "Diameter encoder: unbound message."},
      {"version 256", [&] { PDU_DIAMETER p = good; p.version() = 256; return p; },
       "Diameter encoder: version 256 is out of range (0..255)."},
      {"command code past 24 bits", [&] { PDU_DIAMETER p = good; p.command_code() = 16777216; return p; },
       "Diameter encoder: command_code 16777216 is out of range (0..16777215)."},
      {"negative application id", [&] { PDU_DIAMETER p = good; p.application_id() = -1; return p; },
       "Diameter encoder: application_id -1 is out of range (0..4294967295)."},
      {"hop-by-hop of 3 octets", [&] { PDU_DIAMETER p = good; p.hop_by_hop_id() = octets(hex("000001")); return p; },
       "Diameter encoder: hop_by_hop_id of 3 octets (4 expected)."},
      {"unbound end-to-end", [&] { PDU_DIAMETER p = good; p.end_to_end_id().clean_up(); return p; },
       "Diameter encoder: end_to_end_id is unbound."},
      {"unbound flag", [&] { PDU_DIAMETER p = good; p.flags().t().clean_up(); return p; },
       "Diameter encoder: flag t is unbound."},
      {"unbound AVP list", [&] { PDU_DIAMETER p = good; p.avps().clean_up(); return p; },
       "Diameter encoder: the AVP list is unbound."},
      {"empty slot in the AVP list", [&] { PDU_DIAMETER p = good; p.avps().set_size(2); return p; },
       "Diameter encoder: AVP is unbound."},
      {"AVP code past 32 bits", [&] { return with_avp(avp(1LL << 32, false, false, 0, raw(""))); },
       "Diameter encoder: AVP code 4294967296 is out of range (0..4294967295)."},
      {"vendor id without the V flag",
       [&] { GenericAVP a = ts_AVP_int(avp::Result_Code, 1); a.vendor_id() = 5; return with_avp(a); },
       "Diameter encoder: AVP 268 has a vendor_id without the V flag."},
      {"V flag without a vendor id",
       [&] { GenericAVP a = ts_AVP_int(avp::Result_Code, 1); a.flags().v() = TRUE; return with_avp(a); },
       "Diameter encoder: AVP 268 has the V flag without a vendor_id."},
      {"negative vendor id", [&] { return with_avp(avp(1, true, false, -1, raw(""))); },
       "Diameter encoder: AVP 1: vendor_id -1 is out of range (0..4294967295)."},
      {"unsigned32 of -1", [&] { return with_avp(ts_AVP_int(avp::Result_Code, -1)); },
       "Diameter encoder: AVP 268 (Result-Code): unsigned32 value -1 is out of range (0..4294967295)."},
      {"unsigned32 past 32 bits", [&] { return with_avp(ts_AVP_int(avp::Result_Code, INTEGER("4294967296"))); },
       "Diameter encoder: AVP 268 (Result-Code): unsigned32 value 4294967296 is out of range (0..4294967295)."},
      {"integer32 past 31 bits", [&] { return with_avp(ts_AVP_int(avp::Auth_Session_State, INTEGER("2147483648"))); },
       "Diameter encoder: AVP 277 (Auth-Session-State): integer32 value 2147483648 is out of range "
       "(-2147483648..2147483647)."},
      {"unsigned64 past 64 bits",
       [&] { return with_avp(avp(287, false, true, 0, unsigned64("18446744073709551616"))); },
       "Diameter encoder: AVP 287 (Accounting-Sub-Session-Id): unsigned64 value 18446744073709551616 is out of "
       "range (0..18446744073709551615)."},
      {"integer64 past 63 bits",
       [&] {
         // One more than the largest integer64. The code has no name in the expected text, and the
         // range still applies, because it comes from the alternative chosen and not from the
         // dictionary.
         return with_avp(
             avp(5, false, false, 0, data([](AVP_Data& d) { d.integer64() = INTEGER("9223372036854775808"); })));
       },
       "Diameter encoder: AVP 5: integer64 value 9223372036854775808 is out of range "
       "(-9223372036854775808..9223372036854775807)."},
      {"character past U+10FFFF",
       [&] { return with_avp(ts_AVP_text(avp::Product_Name, UNIVERSAL_CHARSTRING(0, 17, 0, 0))); },
       "Diameter encoder: AVP 269 (Product-Name): text is unbound or not Unicode."},
      {"address family past 16 bits",
       [&] { return with_avp(ts_AVP_address(avp::Host_IP_Address, AVP_Address(65536, octets("")))); },
       "Diameter encoder: AVP 257 (Host-IP-Address): address family 65536 is out of range (0..65535)."},
      {"unbound data",
       [&] { GenericAVP a = ts_AVP_int(avp::Result_Code, 1); a.data().clean_up(); return with_avp(a); },
       "Diameter encoder: AVP 268 (Result-Code): data is unbound."},
      {"error inside a grouped AVP named by its path",
       [&] {
         // The bad value sits one level down, and the expected text leads to it from the outermost
         // AVP, joined by " > ". Subscriber-Status is an integer32, so 4294967296 is measured
         // against the signed range.
         return with_avp(ts_AVP_grouped(avp::Subscription_Data,
                                        f_AVP_list({ts_AVP_int(avp::Subscriber_Status, INTEGER("4294967296"))})));
       },
       "Diameter encoder: AVP 1400 vendor 10415 (Subscription-Data) > AVP 1424 vendor 10415 (Subscriber-Status): "
       "integer32 value 4294967296 is out of range (-2147483648..2147483647)."},
      {"grouped AVPs 17 levels deep", [&] { return with_avp(nested(17)); },
       "Diameter encoder: AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 "
       "(Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > "
       "AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 "
       "(Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info) > AVP 284 (Proxy-Info): "
       "grouped AVPs nested deeper than 16 levels."},
      {"AVP longer than its length field",
       [&] { return with_avp(avp(9, false, false, 0, raw_of(std::string(1 << 24, 'x')))); },
       "Diameter encoder: AVP 9: length 16777224 is too long for an AVP."},
      {"message past the maximum",
       [&] { return with_avp(avp(9, false, false, 0, raw_of(std::string(1 << 20, 'x')))); },
       "Diameter encoder: message of 1048604 octets is above the maximum of 1048576 octets."},
  };
  // The two size cases hit different limits. 1 << 24 octets of data plus the 8 of the header are
  // 16777224, more than an AVP's 24-bit length can hold. 1 << 20 octets fit an AVP, but with 8 +
  // 20 octets of headers the message comes to 1048604, above the maximum of 1048576.
  for (const Case& c : cases) {
    // Built outside the function given to dynamic_error(), so an error raised while making the
    // value is not mistaken for one of the encoder's.
    const PDU_DIAMETER pdu = c.pdu();
    EXPECT_EQ(testkit::dynamic_error([&] { enc_PDU_DIAMETER(pdu); }), c.error) << c.name;
  }
}

TEST(Codec, LogNotation) {
  // Pins the notation down to the spaces. An absent vendor_id is written as omit, and the data
  // carries the name of its alternative, here text.
  EXPECT_EQ(testkit::log_text(vector("dwr").value),
            "{ version := 1, flags := { r := true, p := false, e := false, t := false }, command_code := 280, "
            "application_id := 0, hop_by_hop_id := '00000002'O, end_to_end_id := '00000003'O, avps := { "
            "{ code := 264, flags := { v := false, m := true, p := false }, vendor_id := omit, "
            "data := { text := \"mme.localdomain\" } }, "
            "{ code := 296, flags := { v := false, m := true, p := false }, vendor_id := omit, "
            "data := { text := \"localdomain\" } } } }");
  // Index 7 is the eighth AVP of the subscription data, so an AVP put in before it in the "ula"
  // vector moves this expectation. The vendor is present here, and the data is logged as raw
  // octets.
  EXPECT_EQ(testkit::log_text(subscription_data(vector("ula").value)[7]),
            "{ code := 1446, flags := { v := true, m := true, p := false }, vendor_id := 10415, "
            "data := { raw := '0102'O } }");
}

TEST(Codec, Helpers) {
  // Only numeric addresses are taken: a host name is an error and is not looked up.
  EXPECT_EQ(testkit::dynamic_error([] { f_DIAMETER_address("localhost"); }),
            "f_DIAMETER_address: \"localhost\" is not an IPv4 or IPv6 address.");
  // c0 af is an overlong form: its bits give 0x2f, a character that UTF-8 writes in one octet. No
  // well-formed sequence starts below 0xC2 among the leading octets of two-octet forms.
  EXPECT_EQ(testkit::dynamic_error([] { f_DIAMETER_utf8(octets(hex("c0af"))); }),
            "f_DIAMETER_utf8: the octets are not valid UTF-8.");
  // The mismatch with the dictionary's type is found when the AVP is made, before any encoding.
  // avp() does no such check, which is why the tests use it for AVPs that do not fit the
  // dictionary.
  EXPECT_EQ(testkit::dynamic_error([] { ts_AVP_text(avp::Result_Code, "x"); }),
            "Internal error: AVP 268 (Result-Code) is of type Unsigned32, not text.");
}

}  // namespace
