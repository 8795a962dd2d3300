// DIAMETER_Types: the protocol's numbers (commands, applications, result codes) and the dictionary
// of the AVPs the codec knows (base protocol and S6a Update-Location).
#ifndef DIAMETER_TYPES_DICTIONARY_HH
#define DIAMETER_TYPES_DICTIONARY_HH

#include <cstdint>

namespace DIAMETER_Types {

// The vendor of the 3GPP AVPs.
constexpr uint32_t vendor_3gpp = 10415;

// Command codes (RFC 6733 section 3.1; TS 29.272 section 7.2.2).
constexpr int cmd_capabilities_exchange = 257, cmd_device_watchdog = 280, cmd_disconnect_peer = 282,
              cmd_update_location = 316, cmd_cancel_location = 317;

// Application identifiers: the base protocol's common messages; S6a/S6d.
constexpr int app_common_messages = 0, app_s6a = 16777251;

// Result-Code DIAMETER_SUCCESS (RFC 6733 section 7.1.2).
constexpr int result_success = 2001;

// Disconnect-Cause REBOOTING (RFC 6733 section 5.4.3).
constexpr int disconnect_cause_rebooting = 0;

// Wire types of RFC 6733 section 4.2 and 4.3 that the dictionary uses.
enum class AvpType { Unsigned32, Unsigned64, Integer32, Integer64, OctetString, UTF8String, DiameterIdentity,
                     // The type settles which builder or matcher fits an entry: the four integer
                     // types and Enumerated go with the _int functions, OctetString with _octets,
                     // UTF8String, DiameterIdentity and DiameterURI with _text, Address with
                     // _address and Grouped with _grouped. A new enumerator also needs a case in
                     // type_name(), which otherwise answers "?" for it.
                     DiameterURI, Enumerated, Address, Grouped };

// One AVP of the dictionary: code, vendor (0: none, the V bit clear), name, type, and whether
// the M bit is set when we send it.
struct AvpDef {
  // The code is only half of the key, as each vendor numbers its own AVPs. The pair of code and
  // vendor must occur once in the list, because find_avp returns the first match and a later
  // duplicate would never be found. The order of the fields matters too: Dictionary.cc fills them
  // by position as code, vendor, name, type, M bit, while a list row starts with identifier and
  // name. Swapping code and vendor here would still compile and would mix up every entry.
  uint32_t code;
  // A vendor other than 0 puts the V flag and a vendor id of 4 octets into the AVP header, which
  // makes it 12 octets long instead of 8. So Origin-Host (264, vendor 0) has the short header and
  // AMBR (1435, vendor 10415) the long one. The matchers ask for the flag and the vendor in the
  // same way.
  uint32_t vendor;
  // Points to a string literal of the list, so it stays valid for the whole run and must not be
  // freed. It has the hyphens of the standard's spelling, where the identifier has underscores.
  // 3GPP-Charging-Characteristics is named TGPP_Charging_Characteristics in code, since an
  // identifier cannot begin with a digit.
  const char* name;
  // A list row gives the bare enumerator and Dictionary.cc puts AvpType:: in front, so a misspelt
  // type does not compile. A valid but wrong one does, and then the builders, which want the data
  // kind of this type, no longer fit the AVP.
  AvpType type;
  // Matters only for what we send, since the matchers leave the M flag out. Together with the
  // vendor it settles the flags octet, where V is 0x80 and M is 0x40: Origin-Host goes out with
  // 0x40, RAT-Type, which has a vendor but false here, with 0x80, and ULR-Flags with both, 0xC0.
  bool mandatory;
};

// The dictionary: identifier, name, code, vendor, type, M bit when sent (RFC 6733; TS 29.272, 29.212,
// 29.214, 29.229, 29.329, 29.061; RFC 5778 for Service-Selection), as Wireshark's dictionary has them.
#define DIAMETER_AVPS(X)                                                                                              \
  X(User_Name, "User-Name", 1, 0, UTF8String, true)                                                             \
  X(Class, "Class", 25, 0, OctetString, true)                                                                   \
  X(Session_Timeout, "Session-Timeout", 27, 0, Unsigned32, true)                                                \
  X(Proxy_State, "Proxy-State", 33, 0, OctetString, true)                                                       \
  X(Host_IP_Address, "Host-IP-Address", 257, 0, Address, true)                                                  \
  X(Auth_Application_Id, "Auth-Application-Id", 258, 0, Unsigned32, true)                                       \
  X(Acct_Application_Id, "Acct-Application-Id", 259, 0, Unsigned32, true)                                       \
  X(Vendor_Specific_Application_Id, "Vendor-Specific-Application-Id", 260, 0, Grouped, true)                    \
  X(Redirect_Host_Usage, "Redirect-Host-Usage", 261, 0, Enumerated, true)                                       \
  X(Redirect_Max_Cache_Time, "Redirect-Max-Cache-Time", 262, 0, Unsigned32, true)                               \
  X(Session_Id, "Session-Id", 263, 0, UTF8String, true)                                                         \
  X(Origin_Host, "Origin-Host", 264, 0, DiameterIdentity, true)                                                 \
  X(Supported_Vendor_Id, "Supported-Vendor-Id", 265, 0, Unsigned32, true)                                       \
  X(Vendor_Id, "Vendor-Id", 266, 0, Unsigned32, true)                                                           \
  X(Firmware_Revision, "Firmware-Revision", 267, 0, Unsigned32, false)                                          \
  X(Result_Code, "Result-Code", 268, 0, Unsigned32, true)                                                       \
  X(Product_Name, "Product-Name", 269, 0, UTF8String, false)                                                    \
  X(Session_Binding, "Session-Binding", 270, 0, Unsigned32, true)                                               \
  X(Session_Server_Failover, "Session-Server-Failover", 271, 0, Enumerated, true)                               \
  X(Multi_Round_Time_Out, "Multi-Round-Time-Out", 272, 0, Unsigned32, true)                                     \
  X(Disconnect_Cause, "Disconnect-Cause", 273, 0, Enumerated, true)                                             \
  X(Auth_Request_Type, "Auth-Request-Type", 274, 0, Enumerated, true)                                           \
  X(Auth_Grace_Period, "Auth-Grace-Period", 276, 0, Unsigned32, true)                                           \
  X(Auth_Session_State, "Auth-Session-State", 277, 0, Enumerated, true)                                         \
  X(Origin_State_Id, "Origin-State-Id", 278, 0, Unsigned32, true)                                               \
  X(Failed_AVP, "Failed-AVP", 279, 0, Grouped, true)                                                            \
  X(Proxy_Host, "Proxy-Host", 280, 0, DiameterIdentity, true)                                                   \
  X(Error_Message, "Error-Message", 281, 0, UTF8String, false)                                                  \
  X(Route_Record, "Route-Record", 282, 0, DiameterIdentity, true)                                               \
  X(Destination_Realm, "Destination-Realm", 283, 0, DiameterIdentity, true)                                     \
  X(Proxy_Info, "Proxy-Info", 284, 0, Grouped, true)                                                            \
  X(Re_Auth_Request_Type, "Re-Auth-Request-Type", 285, 0, Enumerated, true)                                     \
  X(Accounting_Sub_Session_Id, "Accounting-Sub-Session-Id", 287, 0, Unsigned64, true)                           \
  X(Authorization_Lifetime, "Authorization-Lifetime", 291, 0, Unsigned32, true)                                 \
  X(Redirect_Host, "Redirect-Host", 292, 0, DiameterURI, true)                                                  \
  X(Destination_Host, "Destination-Host", 293, 0, DiameterIdentity, true)                                       \
  X(Error_Reporting_Host, "Error-Reporting-Host", 294, 0, DiameterIdentity, false)                              \
  X(Termination_Cause, "Termination-Cause", 295, 0, Enumerated, true)                                           \
  X(Origin_Realm, "Origin-Realm", 296, 0, DiameterIdentity, true)                                               \
  X(Experimental_Result, "Experimental-Result", 297, 0, Grouped, true)                                          \
  X(Experimental_Result_Code, "Experimental-Result-Code", 298, 0, Unsigned32, true)                             \
  X(Inband_Security_Id, "Inband-Security-Id", 299, 0, Unsigned32, true)                                         \
  X(Service_Selection, "Service-Selection", 493, 0, UTF8String, true)                                           \
  X(TGPP_Charging_Characteristics, "3GPP-Charging-Characteristics", 13, vendor_3gpp, UTF8String, true)          \
  X(Max_Requested_Bandwidth_DL, "Max-Requested-Bandwidth-DL", 515, vendor_3gpp, Unsigned32, true)               \
  X(Max_Requested_Bandwidth_UL, "Max-Requested-Bandwidth-UL", 516, vendor_3gpp, Unsigned32, true)               \
  X(Supported_Features, "Supported-Features", 628, vendor_3gpp, Grouped, false)                                 \
  X(Feature_List_ID, "Feature-List-ID", 629, vendor_3gpp, Unsigned32, false)                                    \
  X(Feature_List, "Feature-List", 630, vendor_3gpp, Unsigned32, false)                                          \
  X(MSISDN, "MSISDN", 701, vendor_3gpp, OctetString, true)                                                      \
  X(QoS_Class_Identifier, "QoS-Class-Identifier", 1028, vendor_3gpp, Enumerated, true)                          \
  X(RAT_Type, "RAT-Type", 1032, vendor_3gpp, Enumerated, false)                                                 \
  X(Allocation_Retention_Priority, "Allocation-Retention-Priority", 1034, vendor_3gpp, Grouped, true)           \
  X(Priority_Level, "Priority-Level", 1046, vendor_3gpp, Unsigned32, true)                                      \
  X(Pre_emption_Capability, "Pre-emption-Capability", 1047, vendor_3gpp, Enumerated, true)                      \
  X(Pre_emption_Vulnerability, "Pre-emption-Vulnerability", 1048, vendor_3gpp, Enumerated, true)                \
  X(Subscription_Data, "Subscription-Data", 1400, vendor_3gpp, Grouped, true)                                   \
  X(Terminal_Information, "Terminal-Information", 1401, vendor_3gpp, Grouped, true)                             \
  X(IMEI, "IMEI", 1402, vendor_3gpp, UTF8String, true)                                                          \
  X(Software_Version, "Software-Version", 1403, vendor_3gpp, UTF8String, true)                                  \
  X(ULR_Flags, "ULR-Flags", 1405, vendor_3gpp, Unsigned32, true)                                                \
  X(ULA_Flags, "ULA-Flags", 1406, vendor_3gpp, Unsigned32, true)                                                \
  X(Visited_PLMN_Id, "Visited-PLMN-Id", 1407, vendor_3gpp, OctetString, true)                                   \
  X(Network_Access_Mode, "Network-Access-Mode", 1417, vendor_3gpp, Enumerated, true)                            \
  X(Context_Identifier, "Context-Identifier", 1423, vendor_3gpp, Unsigned32, true)                              \
  X(Subscriber_Status, "Subscriber-Status", 1424, vendor_3gpp, Enumerated, true)                                \
  X(Operator_Determined_Barring, "Operator-Determined-Barring", 1425, vendor_3gpp, Unsigned32, true)            \
  X(Access_Restriction_Data, "Access-Restriction-Data", 1426, vendor_3gpp, Unsigned32, true)                    \
  X(APN_OI_Replacement, "APN-OI-Replacement", 1427, vendor_3gpp, UTF8String, true)                              \
  X(All_APN_Configurations_Included_Indicator, "All-APN-Configurations-Included-Indicator", 1428, vendor_3gpp,      \
    Enumerated, true)                                                                                              \
  X(APN_Configuration_Profile, "APN-Configuration-Profile", 1429, vendor_3gpp, Grouped, true)                   \
  X(APN_Configuration, "APN-Configuration", 1430, vendor_3gpp, Grouped, true)                                   \
  X(EPS_Subscribed_QoS_Profile, "EPS-Subscribed-QoS-Profile", 1431, vendor_3gpp, Grouped, true)                 \
  X(VPLMN_Dynamic_Address_Allowed, "VPLMN-Dynamic-Address-Allowed", 1432, vendor_3gpp, Enumerated, true)        \
  X(STN_SR, "STN-SR", 1433, vendor_3gpp, OctetString, true)                                                     \
  X(AMBR, "AMBR", 1435, vendor_3gpp, Grouped, true)                                                             \
  X(PDN_Type, "PDN-Type", 1456, vendor_3gpp, Enumerated, true)                                                  \
  X(Subscribed_Periodic_RAU_TAU_Timer, "Subscribed-Periodic-RAU-TAU-Timer", 1619, vendor_3gpp, Unsigned32, false)

// avp::Origin_Host and so on: the entries, by name.
namespace avp {
// Uses only the identifier, but must take all six parameters because each row passes six
// arguments. The extern makes this a declaration, so all files that include the header share the
// one object defined in Dictionary.cc. The table there holds the addresses of these same objects,
// so find_avp(264, 0) returns &avp::Origin_Host and an entry can be recognised by its address.
#define DIAMETER_AVP_DECLARE(ID, NAME, CODE, VENDOR, TYPE, M) extern const AvpDef ID;
// Gives one declaration for each row. The list takes the macro to apply as its parameter, so it
// can be expanded again elsewhere with another one, as Dictionary.cc does for the definitions and
// the table. Rows name vendor_3gpp without a qualifier, so an expansion that uses the vendor
// belongs inside DIAMETER_Types. The last row has no trailing backslash: a row added after it
// needs one put on the row before, or the macro ends too early.
DIAMETER_AVPS(DIAMETER_AVP_DECLARE)
#undef DIAMETER_AVP_DECLARE
}  // namespace avp

// The entry of a code and vendor (0: none); NULL for an AVP the dictionary does not know.
const AvpDef* find_avp(uint32_t code, uint32_t vendor);

// The name of a wire type ("Unsigned32", ...).
const char* type_name(AvpType type);

}  // namespace DIAMETER_Types

#endif
