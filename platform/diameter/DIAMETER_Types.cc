// Module DIAMETER_Types: registration (it imports no module: no hooks) and the type descriptors.
#include "DIAMETER_Types.hh"

#include "Module_Object.hh"

namespace DIAMETER_Types {

// Registers the module under its checksum and defines the descriptors that tie each of its types
// to a name qualified with the module. The modules that import this one reach it through the
// registered object, on which they call both initialisation steps from their own hooks.
static const unsigned char module_checksum[] = {0x44, 0x49, 0x41, 0x4d, 0x45, 0x54, 0x45, 0x52,
                                                0x5f, 0x54, 0x79, 0x70, 0x65, 0x73, 0x00, 0x01};

DIAMETER_MODULE_OBJECT("DIAMETER_Types", module_checksum, NULL, NULL);

TYPEKIT_NAME_DESCRIPTOR(AVP_Address_descr_, "@DIAMETER_Types.AVP_Address");
TYPEKIT_NAME_DESCRIPTOR(AVP_Data_descr_, "@DIAMETER_Types.AVP_Data");
TYPEKIT_NAME_DESCRIPTOR(AVP_Flags_descr_, "@DIAMETER_Types.AVP_Flags");
TYPEKIT_NAME_DESCRIPTOR(GenericAVP_descr_, "@DIAMETER_Types.GenericAVP");
// A list descriptor also takes the descriptor of its element type, here the one defined on the
// line before.
TYPEKIT_LIST_DESCRIPTOR(AVP_list_descr_, "@DIAMETER_Types.AVP_list", GenericAVP_descr_);
TYPEKIT_NAME_DESCRIPTOR(Command_Flags_descr_, "@DIAMETER_Types.Command_Flags");
TYPEKIT_NAME_DESCRIPTOR(PDU_DIAMETER_descr_, "@DIAMETER_Types.PDU_DIAMETER");
TYPEKIT_NAME_DESCRIPTOR(AAA_3GPP_Subscriber_Status_descr_, "@DIAMETER_Types.AAA_3GPP_Subscriber_Status");
TYPEKIT_NAME_DESCRIPTOR(AAA_3GPP_PDN_Type_descr_, "@DIAMETER_Types.AAA_3GPP_PDN_Type");
TYPEKIT_NAME_DESCRIPTOR(AAA_3GPP_All_APN_Configurations_Included_Indicator_descr_,
                        "@DIAMETER_Types.AAA_3GPP_All_APN_Configurations_Included_Indicator");

// Storage for the static member of the class. It is const and gets no value here, so one object in
// its default state serves the whole run.
const GenericAVP AVP_list::UNBOUND_ELEM;

}  // namespace DIAMETER_Types
