// Module DIAMETER_Types: the Diameter message and its AVPs, the dictionary, the wire codec, and
// the AVP and base-protocol templates (capabilities exchange, watchdog, disconnect).
#ifndef DIAMETER_TYPES_HH
#define DIAMETER_TYPES_HH

#include <cstddef>
#include <initializer_list>
#include <string>

#include <TTCN3.hh>

#include "Dictionary.hh"
#include "PDU_Types.hh"

namespace DIAMETER_Types {

extern TTCN_Module module_object;

// --- Codec (RFC 6733 section 3 and 4) ---

// Most octets a message may have: the decoder and the length function refuse longer ones.
constexpr long max_message_length = 1L << 20;
// Most grouped AVPs within one another.
constexpr int max_group_depth = 16;
// Octets of the message header.
constexpr int header_length = 20;

// The octets of a message: the length fields computed, every AVP padded with zeros. A value the
// wire cannot carry (unbound, a number out of its field's range, vendor id and V flag
// disagreeing, a message past the maximum) is a dynamic error naming the field.
OCTETSTRING enc_PDU_DIAMETER(const PDU_DIAMETER& pdu);

// Decodes exactly one message. On refusal answers false with the reason in `error` and leaves
// `pdu` unbound; nothing of the input is trusted.
bool dec_PDU_DIAMETER(const unsigned char* data, size_t len, PDU_DIAMETER& pdu, std::string& error);
bool dec_PDU_DIAMETER(const OCTETSTRING& stream, PDU_DIAMETER& pdu, std::string& error);

// Frames a stream: the length of the first message in `data` as its header gives it (it may be
// more than `len`: wait for the rest), 0 while fewer than 4 octets are there, -1 with the reason
// in `error` for a header the decoder would refuse (version, length below a header or above the
// maximum).
long f_DIAMETER_message_len(const unsigned char* data, size_t len, std::string& error);

// --- AVPs as we send them: the dictionary's code and vendor, the V flag with a vendor, the M
// flag as the dictionary has it; the data kind must be the dictionary type's ---

GenericAVP ts_AVP_int(const AvpDef& def, const INTEGER& value);  // Unsigned32/64, Integer32/64, Enumerated
GenericAVP ts_AVP_octets(const AvpDef& def, const OCTETSTRING& value);
GenericAVP ts_AVP_text(const AvpDef& def, const UNIVERSAL_CHARSTRING& value);  // UTF8String, DiameterIdentity/URI
GenericAVP ts_AVP_address(const AvpDef& def, const AVP_Address& value);
GenericAVP ts_AVP_grouped(const AvpDef& def, const AVP_list& children);

// A list of the given AVPs, in this order.
AVP_list f_AVP_list(std::initializer_list<GenericAVP> avps);

// A message of version 1 (the E and T flags clear).
PDU_DIAMETER ts_DIA_message(bool request, bool proxiable, int command_code, const INTEGER& application_id,
                            const OCTETSTRING& hbh, const OCTETSTRING& ete, const AVP_list& avps);

// A message as we expect it: version 1, the command with the R flag as given, the other flags any.
PDU_DIAMETER_template tr_DIA_message(bool request, int command_code, const INTEGER_template& application_id,
                                     const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                     const AVP_list_template& avps);

// An address from its text form ("127.0.0.1", "::1"); anything else is a dynamic error.
AVP_Address f_DIAMETER_address(const CHARSTRING& text);

// Text of UTF-8 octets (the Session-Id of the suite); octets that are not UTF-8 are a dynamic error.
UNIVERSAL_CHARSTRING f_DIAMETER_utf8(const OCTETSTRING& octets);

// --- AVPs as we expect them: the code and, with a vendor, the V flag and the vendor; the M and
// P flags are not looked at ---

GenericAVP_template tr_AVP_int(const AvpDef& def, const INTEGER_template& value);
GenericAVP_template tr_AVP_octets(const AvpDef& def, const OCTETSTRING_template& value);
GenericAVP_template tr_AVP_text(const AvpDef& def, const UNIVERSAL_CHARSTRING_template& value);
GenericAVP_template tr_AVP_address(const AvpDef& def, const AVP_Address_template& value);
GenericAVP_template tr_AVP_grouped(const AvpDef& def, const AVP_list_template& children);
// A grouped AVP whose children are a superset of these.
GenericAVP_template tr_AVP_grouped(const AvpDef& def, std::initializer_list<GenericAVP_template> children);

// A list holding, in any order, a distinct AVP matching each of these, and maybe more.
AVP_list_template f_AVP_superset(std::initializer_list<GenericAVP_template> items);
// The superset of the elements of a specific list template; any other template as it is.
AVP_list_template f_AVP_superset_of(const AVP_list_template& children);

// --- Base-protocol messages (RFC 6733 section 5); identifiers are 4 octets each ---

// A capabilities exchange carries Host-IP-Address, Vendor-Id 0 and Product-Name "HSS test suite",
// and the application: Auth-Application-Id and a 3GPP Vendor-Specific-Application-Id (with
// Supported-Vendor-Id 10415); omit leaves either out.
PDU_DIAMETER_template ts_DIA_CER(const OCTETSTRING& hbh, const OCTETSTRING& ete, const CHARSTRING& origin_host,
                                 const CHARSTRING& origin_realm, const AVP_Address& host_ip,
                                 const INTEGER_template& auth_app_id, const INTEGER_template& vendor_app_id);
PDU_DIAMETER_template ts_DIA_CEA(const OCTETSTRING& hbh, const OCTETSTRING& ete, const INTEGER& result_code,
                                 const CHARSTRING& origin_host, const CHARSTRING& origin_realm,
                                 const AVP_Address& host_ip, const INTEGER_template& auth_app_id,
                                 const INTEGER_template& vendor_app_id);
PDU_DIAMETER_template ts_DIA_DWR(const OCTETSTRING& hbh, const OCTETSTRING& ete, const CHARSTRING& origin_host,
                                 const CHARSTRING& origin_realm);
PDU_DIAMETER_template ts_DIA_DWA(const OCTETSTRING& hbh, const OCTETSTRING& ete, const INTEGER& result_code,
                                 const CHARSTRING& origin_host, const CHARSTRING& origin_realm);
// Disconnect-Cause: 0 REBOOTING, 1 BUSY, 2 DO_NOT_WANT_TO_TALK_TO_YOU.
PDU_DIAMETER_template ts_DIA_DPR(const OCTETSTRING& hbh, const OCTETSTRING& ete, const CHARSTRING& origin_host,
                                 const CHARSTRING& origin_realm, const INTEGER& disconnect_cause);
PDU_DIAMETER_template ts_DIA_DPA(const OCTETSTRING& hbh, const OCTETSTRING& ete, const INTEGER& result_code,
                                 const CHARSTRING& origin_host, const CHARSTRING& origin_realm);

// The same messages as we expect them: any Origin-Host and Origin-Realm, the Result-Code of an
// answer, and whatever more they carry.
PDU_DIAMETER_template tr_DIA_CER(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete);
PDU_DIAMETER_template tr_DIA_CEA(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                 const INTEGER_template& result_code);
PDU_DIAMETER_template tr_DIA_DWR(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete);
PDU_DIAMETER_template tr_DIA_DWA(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                 const INTEGER_template& result_code);
PDU_DIAMETER_template tr_DIA_DPR(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete);
PDU_DIAMETER_template tr_DIA_DPA(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                 const INTEGER_template& result_code);

}  // namespace DIAMETER_Types

#endif
