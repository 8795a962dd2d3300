// DIAMETER_Types: the Diameter message, its AVPs and the S6a enumerations.
#ifndef DIAMETER_TYPES_PDU_TYPES_HH
#define DIAMETER_TYPES_PDU_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Enum.hh"
#include "typekit/Record.hh"
#include "typekit/SetOf.hh"
#include "typekit/Union.hh"

namespace DIAMETER_Types {

using typekit::Optional;

// The types are recursive (a grouped AVP holds a list of AVPs): the list holds its elements
// through pointers and the union its alternative, so both stand before the AVP record.
class GenericAVP;
class GenericAVP_template;

// The AVPs of a message or of a grouped AVP, in wire order; equality and matching ignore the
// order (a template lists the AVPs expected, a superset allows more).
TYPEKIT_SET_OF(AVP_list, "@DIAMETER_Types.AVP_list", GenericAVP)

// An address AVP: the IANA address family (1 IPv4, 2 IPv6) and the address octets.
#define AVP_Address_FIELDS(F) F(0, family) F(1, address)
TYPEKIT_RECORD(AVP_Address, "@DIAMETER_Types.AVP_Address", AVP_Address_FIELDS, INTEGER, OCTETSTRING)

// The data of an AVP, by the type the dictionary gives its code and vendor (Enumerated is
// integer32, DiameterIdentity and DiameterURI are text); `raw` holds the data of an AVP the
// dictionary does not know.
#define AVP_Data_ALTERNATIVES(F)                                                                     \
  F(1, unsigned32) F(2, unsigned64) F(3, integer32) F(4, integer64) F(5, octets) F(6, text) F(7, address) \
  F(8, grouped) F(9, raw)
TYPEKIT_UNION(AVP_Data, "@DIAMETER_Types.AVP_Data", AVP_Data_ALTERNATIVES, INTEGER, INTEGER, INTEGER, INTEGER,
              OCTETSTRING, UNIVERSAL_CHARSTRING, AVP_Address, AVP_list, OCTETSTRING)

// The flags of an AVP header: Vendor-Specific, Mandatory, Protected (the reserved bits are sent
// as zero and ignored on receipt).
#define AVP_Flags_FIELDS(F) F(0, v) F(1, m) F(2, p)
TYPEKIT_RECORD(AVP_Flags, "@DIAMETER_Types.AVP_Flags", AVP_Flags_FIELDS, BOOLEAN, BOOLEAN, BOOLEAN)

// One AVP; vendor_id is present exactly when the V flag is set.
#define GenericAVP_FIELDS(F) F(0, code) F(1, flags) F(2, vendor_id) F(3, data)
TYPEKIT_RECORD(GenericAVP, "@DIAMETER_Types.GenericAVP", GenericAVP_FIELDS, INTEGER, AVP_Flags, Optional<INTEGER>,
               AVP_Data)

// The flags of a message header: Request, Proxiable, Error, potentially reTransmitted.
#define Command_Flags_FIELDS(F) F(0, r) F(1, p) F(2, e) F(3, t)
TYPEKIT_RECORD(Command_Flags, "@DIAMETER_Types.Command_Flags", Command_Flags_FIELDS, BOOLEAN, BOOLEAN, BOOLEAN,
               BOOLEAN)

// A Diameter message; its length is the encoder's.
#define PDU_DIAMETER_FIELDS(F)                                                                            \
  F(0, version) F(1, flags) F(2, command_code) F(3, application_id) F(4, hop_by_hop_id) F(5, end_to_end_id) \
  F(6, avps)
TYPEKIT_RECORD(PDU_DIAMETER, "@DIAMETER_Types.PDU_DIAMETER", PDU_DIAMETER_FIELDS, INTEGER, Command_Flags, INTEGER,
               INTEGER, OCTETSTRING, OCTETSTRING, AVP_list)

// The enumerations of the S6a AVPs that the templates take (TS 29.272).
#define AAA_3GPP_Subscriber_Status_ITEMS(F) F(SERVICE_GRANTED) F(OPERATOR_DETERMINED_BARRING)
TYPEKIT_ENUM(AAA_3GPP_Subscriber_Status, "@DIAMETER_Types.AAA_3GPP_Subscriber_Status",
             AAA_3GPP_Subscriber_Status_ITEMS)

#define AAA_3GPP_PDN_Type_ITEMS(F) F(IPv4) F(IPv6) F(IPv4v6) F(IPv4_OR_IPv6)
TYPEKIT_ENUM(AAA_3GPP_PDN_Type, "@DIAMETER_Types.AAA_3GPP_PDN_Type", AAA_3GPP_PDN_Type_ITEMS)

#define AAA_3GPP_All_APN_Configurations_Included_Indicator_ITEMS(F) \
  F(All_APN_CONFIGURATIONS_INCLUDED) F(MODIFIED_ADDED_APN_CONFIGURATIONS_INCLUDED)
TYPEKIT_ENUM(AAA_3GPP_All_APN_Configurations_Included_Indicator,
             "@DIAMETER_Types.AAA_3GPP_All_APN_Configurations_Included_Indicator",
             AAA_3GPP_All_APN_Configurations_Included_Indicator_ITEMS)

}  // namespace DIAMETER_Types

#endif
