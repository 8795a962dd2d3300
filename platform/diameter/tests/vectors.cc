// Messages of the base protocol and of the Update-Location exchange with their octets, laid out
// by hand from RFC 6733 and TS 29.272, and how Wireshark's dissector reads them.
#include "vectors.hh"

#include <cctype>
#include <stdexcept>

#include "DIAMETER_ts29_272_Templates.hh"

using namespace DIAMETER_Types;

namespace diameter_test {

std::string hex(const char* digits) {
  // The string serves as an octet buffer: zero octets are ordinary content, and its size gives the
  // length.
  std::string out;
  // Holds the first digit of an octet until the second arrives; -1 means that none is waiting.
  // Zero cannot serve as the mark, because it is a valid digit.
  int half = -1;
  for (const char* p = digits; *p; p++) {
    // White space is skipped wherever it stands, so the vectors can be grouped by field. The cast
    // keeps the argument in the range the character functions accept.
    if (isspace((unsigned char)*p)) continue;
    // Upper and lower case give the same value: 'e' and 'E' both become 4 + 10 = 14.
    const int v = isdigit((unsigned char)*p) ? *p - '0' : tolower((unsigned char)*p) - 'a' + 10;
    if (half < 0) {
      half = v;
    } else {
      // The first digit is the high half: for "3e" it is 3 << 4 | 14 = 62, one octet.
      out += (char)(half << 4 | v);
      half = -1;
    }
  }
  // A digit still waiting means that one was lost or added in a vector. Throwing here stops a
  // shifted message from being compared at all.
  if (half >= 0) throw std::invalid_argument("odd number of hex digits");
  return out;
}

// The length is passed explicitly, since the octets may contain zeros at which a plain C string
// would end.
std::string bytes(const OCTETSTRING& o) { return std::string((const char*)(const unsigned char*)o, o.lengthof()); }
// The inverse of bytes(), again with an explicit length; an empty string gives an octet string of
// length 0.
OCTETSTRING octets(const std::string& s) { return OCTETSTRING((int)s.size(), (const unsigned char*)s.data()); }

namespace {

// AVP texts of the vectors: "mme.localdomain", "hss.localdomain", "localdomain" with one octet
// of padding each; "HSS test suite" with two.
#define HEX_MME "6d6d652e 6c6f6361 6c646f6d 61696e 00"
// Fifteen octets of text and the 8 of the AVP header give the length 23 (000017) written before
// it. The padding brings the AVP to 24 octets but is not counted in that field.
#define HEX_HSS "6873732e 6c6f6361 6c646f6d 61696e 00"
// Eleven octets of text and the header give length 19 (000013); one octet of padding fills it up
// to 20.
#define HEX_REALM "6c6f6361 6c646f6d 61696e 00"
// Fourteen octets of text and the header give length 22 (000016); two octets of padding fill it up
// to 24.
#define HEX_PRODUCT "48535320 74657374 20737569 7465 0000"

// Vendor-Specific-Application-Id (260, M, 32 octets): Vendor-Id 10415, Auth-Application-Id 16777251.
#define HEX_VSAI "00000104 40 000020  0000010a 40 00000c 000028af  00000102 40 00000c 01000023"
// AMBR (1435, V M, 44 octets, vendor 10415): Max-Requested-Bandwidth-UL (516) 1024000, -DL (515) 2048000.
#define HEX_AMBR                                  \
  "0000059b c0 00002c 000028af"               \
  "  00000204 c0 000010 000028af 000fa000"    \
  "  00000203 c0 000010 000028af 001f4000"

// How tshark shows the identities and a Result-Code 2001.
#define TS_MME "AVP: Origin-Host(264) l=23 f=-M- val=mme.localdomain"
// The value after l= is the AVP's length field, header included and padding left out: 8 + 15 = 23.
// The three places after f= are the V, M and P bits, with a dash for a clear one.
#define TS_HSS "AVP: Origin-Host(264) l=23 f=-M- val=hss.localdomain"
// Length 8 + 11 = 19, the same as in the octets of HEX_REALM's AVP header.
#define TS_REALM "AVP: Origin-Realm(296) l=19 f=-M- val=localdomain"
// Length 8 + 4 = 12: a header without a vendor and a 32-bit value.
#define TS_SUCCESS "AVP: Result-Code(268) l=12 f=-M- val=DIAMETER_SUCCESS (2001)"
// The capabilities after the Host-IP-Address in a CER and a CEA.
#define TS_CAPABILITIES                                                             \
  "AVP: Vendor-Id(266) l=12 f=-M- val=0", "AVP: Product-Name(269) l=22 f=--- val=HSS test suite", \
      "AVP: Supported-Vendor-Id(265) l=12 f=-M- val=10415",                                     \
      "AVP: Vendor-Specific-Application-Id(260) l=32 f=-M-",                                     \
      "  AVP: Vendor-Id(266) l=12 f=-M- val=10415",                                              \
      "  AVP: Auth-Application-Id(258) l=12 f=-M- val=3GPP S6a/S6d (16777251)"

// A request and its answer use the same pair of identifiers, as Diameter requires of an answer.
// Each exchange has its own pair, and the octets in the table repeat these values by hand, so both
// places have to change together.
const OCTETSTRING hbh_cer = octets(hex("11223344")), ete_cer = octets(hex("55667788"));
const OCTETSTRING hbh_dw = octets(hex("00000002")), ete_dw = octets(hex("00000003"));
const OCTETSTRING hbh_dp = octets(hex("00000004")), ete_dp = octets(hex("00000005"));
// The template tests use the same two values for the answer they expect. A change here without one
// there makes the ULA vector stop matching.
const OCTETSTRING hbh_ul = octets(hex("000003e8")), ete_ul = octets(hex("000056cc"));
// Written as 01000023 in the octets, both in the header of the Update-Location messages and in
// Auth-Application-Id. The headers of the base protocol messages carry application 0 instead.
const int vendor_app_s6a = 16777251;

// Builds an AVP of vendor 10415 with V and M set, which gives the flag octet c0, and puts the
// octets in the raw alternative of the data. With the vendor field the header has 12 octets, so
// the data "0102" gives length 14 and two octets of padding.
GenericAVP avp_3gpp_raw(int code, const char* data_hex) {
  AVP_Data d;
  d.raw() = octets(hex(data_hex));
  return GenericAVP(code, AVP_Flags(true, true, false), INTEGER((int)vendor_3gpp), d);
}

// The answer of an HSS as Open5GS builds it, with an AVP the dictionary does not hold.
PDU_DIAMETER ula() {
  // Used twice, for the subscriber and inside the APN configuration, so HEX_AMBR also appears
  // twice in the octets. Its AVP is 12 + 16 + 16 = 44 octets long.
  const AVP_list ambr = f_AVP_list({ts_AVP_int(avp::Max_Requested_Bandwidth_UL, 1024000),
                                    ts_AVP_int(avp::Max_Requested_Bandwidth_DL, 2048000)});
  // The lengths in the octets add up from the inside: the retention priority is 12 + 3 * 16 = 60,
  // the QoS profile 12 + 16 + 60 = 88, and the APN configuration 12 + 3 * 16 + 88 + 44 = 192.
  // Service-Selection has no vendor field, but its 8 octets of text bring it to 16 as well.
  const AVP_list apn = f_AVP_list({
      ts_AVP_int(avp::Context_Identifier, 1),
      ts_AVP_int(avp::PDN_Type, 0),
      ts_AVP_text(avp::Service_Selection, "internet"),
      ts_AVP_grouped(avp::EPS_Subscribed_QoS_Profile,
                     f_AVP_list({ts_AVP_int(avp::QoS_Class_Identifier, 9),
                                 ts_AVP_grouped(avp::Allocation_Retention_Priority,
                                                f_AVP_list({ts_AVP_int(avp::Priority_Level, 8),
                                                            ts_AVP_int(avp::Pre_emption_Capability, 1),
                                                            ts_AVP_int(avp::Pre_emption_Vulnerability, 0)}))})),
      ts_AVP_grouped(avp::AMBR, ambr),
  });
  // The MSISDN holds its digits with the low half of each octet first, so 21 43 65 87 f9 reads
  // 123456789 with f as the filler. It has length 17 but takes up 20 octets. The AVP around these
  // children is 12 + 20 + 3 * 16 + 44 + 16 + 236 + 16 = 392 octets long.
  const AVP_list subscription = f_AVP_list({
      ts_AVP_octets(avp::MSISDN, octets(hex("21436587f9"))),
      ts_AVP_int(avp::Network_Access_Mode, 2),
      ts_AVP_int(avp::Subscriber_Status, 0),
      ts_AVP_int(avp::Access_Restriction_Data, 32),
      ts_AVP_grouped(avp::AMBR, ambr),
      ts_AVP_int(avp::Subscribed_Periodic_RAU_TAU_Timer, 720),
      ts_AVP_grouped(avp::APN_Configuration_Profile,
                     f_AVP_list({ts_AVP_int(avp::Context_Identifier, 1),
                                 ts_AVP_int(avp::All_APN_Configurations_Included_Indicator, 0),
                                 ts_AVP_grouped(avp::APN_Configuration, apn)})),
      avp_3gpp_raw(1446, "0102"),  // Regional-Subscription-Zone-Code
  });
  // The order here is the order of the octets in the table and of the lines expected from tshark.
  // The message length is the 20 octets of the header plus 16 + 32 + 12 + 12 + 24 + 20 + 16 + 392,
  // which is 544 or 000220.
  const AVP_list avps = f_AVP_list({
      ts_AVP_text(avp::Session_Id, "foobar"),
      ts_AVP_grouped(avp::Vendor_Specific_Application_Id,
                     f_AVP_list({ts_AVP_int(avp::Vendor_Id, (int)vendor_3gpp),
                                 ts_AVP_int(avp::Auth_Application_Id, vendor_app_s6a)})),
      ts_AVP_int(avp::Result_Code, 2001),
      ts_AVP_int(avp::Auth_Session_State, 1),
      ts_AVP_text(avp::Origin_Host, "hss.localdomain"),
      ts_AVP_text(avp::Origin_Realm, "localdomain"),
      ts_AVP_int(avp::ULA_Flags, 1),
      ts_AVP_grouped(avp::Subscription_Data, subscription),
  });
  // The two booleans are the R and P bits: clear and set for a proxiable answer, which gives the
  // flag octet 40.
  return ts_DIA_message(false, true, 316, vendor_app_s6a, hbh_ul, ete_ul, avps);
}

// Each entry describes one message several times over: as a value made by the templates, as
// octets, and as tshark's readings of the flags, the command and the AVPs. The octets are literals
// and do not come from the encoder, so an error in the encoder cannot hide in them. A changed
// value needs its octets and its readings changed by hand too.
std::vector<WireVector> build() {
  const AVP_Address mme_ip = f_DIAMETER_address("127.0.12.1"), hss_ip = f_DIAMETER_address("127.0.12.2");
  // Padding counts in the length of whatever encloses an AVP, though not in the AVP's own. The CER
  // is 20 + 24 + 20 + 16 + 12 + 24 + 12 + 32 = 160 octets, written 0000a0. In the tshark lines
  // each level of nesting is two leading spaces, the form in which the dissector test rebuilds
  // them before it compares.
  return {
      {"cer",
       ts_DIA_CER(hbh_cer, ete_cer, "mme.localdomain", "localdomain", mme_ip, OMIT_VALUE, vendor_app_s6a).valueof(),
       hex("01 0000a0 80 000101 00000000 11223344 55667788"  // version 1, length 160, R, Capabilities-Exchange
           "00000108 40 000017 " HEX_MME                         // Origin-Host (264), M, length 23
           "00000128 40 000013 " HEX_REALM                       // Origin-Realm (296), M, length 19
           "00000101 40 00000e 0001 7f000c01 0000"           // Host-IP-Address (257), IPv4 127.0.12.1
           "0000010a 40 00000c 00000000"                     // Vendor-Id (266) 0
           "0000010d 00 000016 " HEX_PRODUCT                     // Product-Name (269), M clear, length 22
           "00000109 40 00000c 000028af"                     // Supported-Vendor-Id (265) 10415
           HEX_VSAI),
       "0x80, Request", "Capabilities-Exchange (257)",
       {TS_MME, TS_REALM,
        "AVP: Host-IP-Address(257) l=14 f=-M- val=127.0.12.1",
        TS_CAPABILITIES}},
      {"cea",
       ts_DIA_CEA(hbh_cer, ete_cer, 2001, "hss.localdomain", "localdomain", hss_ip, OMIT_VALUE, vendor_app_s6a)
           .valueof(),
       hex("01 0000ac 00 000101 00000000 11223344 55667788"  // length 172, an answer
           "0000010c 40 00000c 000007d1"                     // Result-Code (268) 2001
           "00000108 40 000017 " HEX_HSS "00000128 40 000013 " HEX_REALM
           "00000101 40 00000e 0001 7f000c02 0000"           // 127.0.12.2
           "0000010a 40 00000c 00000000"
           "0000010d 00 000016 " HEX_PRODUCT "00000109 40 00000c 000028af" HEX_VSAI),
       "0x00", "Capabilities-Exchange (257)",
       {TS_SUCCESS,
        TS_HSS, TS_REALM,
        "AVP: Host-IP-Address(257) l=14 f=-M- val=127.0.12.2",
        TS_CAPABILITIES}},
      {"dwr", ts_DIA_DWR(hbh_dw, ete_dw, "mme.localdomain", "localdomain").valueof(),
       hex("01 000040 80 000118 00000000 00000002 00000003"  // length 64, R, Device-Watchdog (280)
           "00000108 40 000017 " HEX_MME "00000128 40 000013 " HEX_REALM),
       "0x80, Request", "Device-Watchdog (280)", {TS_MME, TS_REALM}},
      {"dwa", ts_DIA_DWA(hbh_dw, ete_dw, 2001, "hss.localdomain", "localdomain").valueof(),
       hex("01 00004c 00 000118 00000000 00000002 00000003"  // length 76
           "0000010c 40 00000c 000007d1"
           "00000108 40 000017 " HEX_HSS "00000128 40 000013 " HEX_REALM),
       "0x00", "Device-Watchdog (280)", {TS_SUCCESS, TS_HSS, TS_REALM}},
      {"dpr", ts_DIA_DPR(hbh_dp, ete_dp, "mme.localdomain", "localdomain", 2).valueof(),
       hex("01 00004c 80 00011a 00000000 00000004 00000005"  // length 76, R, Disconnect-Peer (282)
           "00000108 40 000017 " HEX_MME "00000128 40 000013 " HEX_REALM
           "00000111 40 00000c 00000002"),                   // Disconnect-Cause (273) DO_NOT_WANT_TO_TALK_TO_YOU
       "0x80, Request", "Disconnect-Peer (282)",
       {TS_MME, TS_REALM, "AVP: Disconnect-Cause(273) l=12 f=-M- val=DO_NOT_WANT_TO_TALK_TO_YOU (2)"}},
      {"dpa", ts_DIA_DPA(hbh_dp, ete_dp, 2001, "hss.localdomain", "localdomain").valueof(),
       hex("01 00004c 00 00011a 00000000 00000004 00000005"
           "0000010c 40 00000c 000007d1"
           "00000108 40 000017 " HEX_HSS "00000128 40 000013 " HEX_REALM),
       "0x00", "Disconnect-Peer (282)", {TS_SUCCESS, TS_HSS, TS_REALM}},
      {"ulr",
       DIAMETER_ts29_272_Templates::ts_DIA_ULR(str2hex("001010000000000"), octets(hex("00f110")),
                                               octets("foobar"), "mme.localdomain", "localdomain",
                                               "localdomain", hbh_ul, ete_ul)
           .valueof(),
       hex("01 0000d8 c0 00013c 01000023 000003e8 000056cc"  // length 216, R P, Update-Location (316), S6a
           "00000107 40 00000e 666f6f626172 0000"            // Session-Id (263) "foobar", length 14
           HEX_VSAI
           "00000115 40 00000c 00000001"                     // Auth-Session-State (277) NO_STATE_MAINTAINED
           "00000108 40 000017 " HEX_MME "00000128 40 000013 " HEX_REALM
           "0000011b 40 000013 " HEX_REALM                       // Destination-Realm (283)
           "00000001 40 000017 30303130 31303030 30303030 303030 00"  // User-Name (1) "001010000000000"
           "00000408 80 000010 000028af 000003ec"            // RAT-Type (1032), V, EUTRAN (1004)
           "0000057d c0 000010 000028af 00000002"            // ULR-Flags (1405), V M, S6a/S6d-Indicator
           "0000057f c0 00000f 000028af 00f110 00"),         // Visited-PLMN-Id (1407), length 15, MCC 001 MNC 01
       "0xc0, Request, Proxyable", "3GPP-Update-Location (316)",
       {"AVP: Session-Id(263) l=14 f=-M- val=foobar",
        "AVP: Vendor-Specific-Application-Id(260) l=32 f=-M-",
        "  AVP: Vendor-Id(266) l=12 f=-M- val=10415",
        "  AVP: Auth-Application-Id(258) l=12 f=-M- val=3GPP S6a/S6d (16777251)",
        "AVP: Auth-Session-State(277) l=12 f=-M- val=NO_STATE_MAINTAINED (1)",
        TS_MME, TS_REALM,
        "AVP: Destination-Realm(283) l=19 f=-M- val=localdomain",
        "AVP: User-Name(1) l=23 f=-M- val=001010000000000",
        "AVP: RAT-Type(1032) l=16 f=V-- vnd=TGPP val=EUTRAN (1004)",
        "AVP: ULR-Flags(1405) l=16 f=VM- vnd=TGPP val=2",
        "AVP: Visited-PLMN-Id(1407) l=15 f=VM- vnd=TGPP val=MCC 1 , MNC 01"}},
      {"ula", ula(),
       hex("01 000220 40 00013c 01000023 000003e8 000056cc"  // length 544, P, an answer
           "00000107 40 00000e 666f6f626172 0000" HEX_VSAI
           "0000010c 40 00000c 000007d1"                     // Result-Code 2001
           "00000115 40 00000c 00000001"
           "00000108 40 000017 " HEX_HSS "00000128 40 000013 " HEX_REALM
           "0000057e c0 000010 000028af 00000001"            // ULA-Flags (1406) 1
           "00000578 c0 000188 000028af"                     // Subscription-Data (1400), length 392
           "  000002bd c0 000011 000028af 21436587f9 000000" // MSISDN (701), length 17, 3 octets of padding
           "  00000589 c0 000010 000028af 00000002"          // Network-Access-Mode (1417) ONLY_PACKET
           "  00000590 c0 000010 000028af 00000000"          // Subscriber-Status (1424) SERVICE_GRANTED
           "  00000592 c0 000010 000028af 00000020"          // Access-Restriction-Data (1426) 32
           "  " HEX_AMBR
           "  00000653 80 000010 000028af 000002d0"          // Subscribed-Periodic-RAU-TAU-Timer (1619), V, 720
           "  00000595 c0 0000ec 000028af"                   // APN-Configuration-Profile (1429), length 236
           "    0000058f c0 000010 000028af 00000001"        // Context-Identifier (1423) 1
           "    00000594 c0 000010 000028af 00000000"        // All-APN-Configurations-Included-Indicator (1428)
           "    00000596 c0 0000c0 000028af"                 // APN-Configuration (1430), length 192
           "      0000058f c0 000010 000028af 00000001"
           "      000005b0 c0 000010 000028af 00000000"      // PDN-Type (1456) IPv4
           "      000001ed 40 000010 696e7465726e6574"       // Service-Selection (493) "internet"
           "      00000597 c0 000058 000028af"               // EPS-Subscribed-QoS-Profile (1431), length 88
           "        00000404 c0 000010 000028af 00000009"    // QoS-Class-Identifier (1028) 9
           "        0000040a c0 00003c 000028af"             // Allocation-Retention-Priority (1034), length 60
           "          00000416 c0 000010 000028af 00000008"  // Priority-Level (1046) 8
           "          00000417 c0 000010 000028af 00000001"  // Pre-emption-Capability (1047) DISABLED
           "          00000418 c0 000010 000028af 00000000"  // Pre-emption-Vulnerability (1048) ENABLED
           "      " HEX_AMBR
           "  000005a6 c0 00000e 000028af 0102 0000"),       // Regional-Subscription-Zone-Code (1446), raw
       "0x40, Proxyable", "3GPP-Update-Location (316)",
       {"AVP: Session-Id(263) l=14 f=-M- val=foobar",
        "AVP: Vendor-Specific-Application-Id(260) l=32 f=-M-",
        "  AVP: Vendor-Id(266) l=12 f=-M- val=10415",
        "  AVP: Auth-Application-Id(258) l=12 f=-M- val=3GPP S6a/S6d (16777251)",
        TS_SUCCESS,
        "AVP: Auth-Session-State(277) l=12 f=-M- val=NO_STATE_MAINTAINED (1)",
        TS_HSS, TS_REALM,
        "AVP: ULA-Flags(1406) l=16 f=VM- vnd=TGPP val=1",
        "AVP: Subscription-Data(1400) l=392 f=VM- vnd=TGPP",
        "  AVP: MSISDN(701) l=17 f=VM- vnd=TGPP val=21436587f9",
        "  AVP: Network-Access-Mode(1417) l=16 f=VM- vnd=TGPP val=ONLY_PACKET (2)",
        "  AVP: Subscriber-Status(1424) l=16 f=VM- vnd=TGPP val=SERVICE_GRANTED (0)",
        "  AVP: Access-Restriction-Data(1426) l=16 f=VM- vnd=TGPP val=32",
        "  AVP: AMBR(1435) l=44 f=VM- vnd=TGPP",
        "    AVP: Max-Requested-Bandwidth-UL(516) l=16 f=VM- vnd=TGPP val=1024000",
        "    AVP: Max-Requested-Bandwidth-DL(515) l=16 f=VM- vnd=TGPP val=2048000",
        "  AVP: Subscribed-Periodic-RAU-TAU-Timer(1619) l=16 f=V-- vnd=TGPP val=720",
        "  AVP: APN-Configuration-Profile(1429) l=236 f=VM- vnd=TGPP",
        "    AVP: Context-Identifier(1423) l=16 f=VM- vnd=TGPP val=1",
        "    AVP: All-APN-Configurations-Included-Indicator(1428) l=16 f=VM- vnd=TGPP "
        "val=ALL_APN_CONFIGURATIONS_INCLUDED (0)",
        "    AVP: APN-Configuration(1430) l=192 f=VM- vnd=TGPP",
        "      AVP: Context-Identifier(1423) l=16 f=VM- vnd=TGPP val=1",
        "      AVP: PDN-Type(1456) l=16 f=VM- vnd=TGPP val=IPv4 (0)",
        "      AVP: Service-Selection(493) l=16 f=-M- val=internet",
        "      AVP: EPS-Subscribed-QoS-Profile(1431) l=88 f=VM- vnd=TGPP",
        "        AVP: QoS-Class-Identifier(1028) l=16 f=VM- vnd=TGPP val=QCI_9 (9)",
        "        AVP: Allocation-Retention-Priority(1034) l=60 f=VM- vnd=TGPP",
        "          AVP: Priority-Level(1046) l=16 f=VM- vnd=TGPP val=8",
        "          AVP: Pre-emption-Capability(1047) l=16 f=VM- vnd=TGPP val=PRE-EMPTION_CAPABILITY_DISABLED (1)",
        "          AVP: Pre-emption-Vulnerability(1048) l=16 f=VM- vnd=TGPP val=PRE-EMPTION_VULNERABILITY_ENABLED (0)",
        "      AVP: AMBR(1435) l=44 f=VM- vnd=TGPP",
        "        AVP: Max-Requested-Bandwidth-UL(516) l=16 f=VM- vnd=TGPP val=1024000",
        "        AVP: Max-Requested-Bandwidth-DL(515) l=16 f=VM- vnd=TGPP val=2048000",
        "  AVP: Regional-Subscription-Zone-Code(1446) l=14 f=VM- vnd=TGPP val=0102"}},
  };
}

}  // namespace

const std::vector<WireVector>& vectors() {
  // Built on the first call and kept until the program ends, so references into it stay valid. The
  // build reads the identifier constants above, which are initialised at run time; a static
  // initialiser in another source file must therefore not call this, as it could run before them.
  static const std::vector<WireVector> all = build();
  return all;
}

// Returns a reference into the shared table, not a copy. A test that wants to change a message has
// to copy its value first.
const WireVector& vector(const std::string& name) {
  for (const WireVector& v : vectors())
    if (name == v.name) return v;
  // An unknown name throws, so a misspelt one ends the test with the name in the message instead
  // of checking some other vector.
  throw std::invalid_argument("no vector " + name);
}

// Returns the children as a copy, so a caller can edit them freely and put them back with
// with_subscription_data().
AVP_list subscription_data(const PDU_DIAMETER& ula) {
  const AVP_list& avps = ula.avps();
  // Only the top level of the message is searched, and the first Subscription-Data (1400) is
  // taken.
  for (int i = 0; i < avps.size_of(); i++)
    if (avps[i].code() == 1400) return avps[i].data().grouped();
  // An answer without the AVP is an error, to keep it apart from one whose Subscription-Data is
  // present but empty.
  throw std::invalid_argument("no Subscription-Data");
}

PDU_DIAMETER with_subscription_data(const PDU_DIAMETER& ula, const AVP_list& children) {
  // The work is done on a copy, so the vector behind the argument stays intact for the other
  // tests.
  PDU_DIAMETER out = ula;
  // A reference into the copy: assigning through it changes the message that is returned.
  AVP_list& avps = out.avps();
  // Replaces the whole list of children and keeps the AVP's code, flags, vendor and place in the
  // message. Without a Subscription-Data nothing is replaced and the copy is returned as it is,
  // unlike subscription_data(), which throws.
  for (int i = 0; i < avps.size_of(); i++)
    if (avps[i].code() == 1400) avps[i].data().grouped() = children;
  return out;
}

}  // namespace diameter_test
