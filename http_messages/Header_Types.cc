// Type descriptors of the line-ending mode and the header lines; each field of built-in type has
// its own, with the type's codings under the field name as XML element name.
#include "Header_Types.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_Types {

TYPEKIT_NAME_DESCRIPTOR(strict_crlf_mode_descr_, "@HTTPmsg_Types.strict_crlf_mode");
TYPEKIT_NAME_DESCRIPTOR(HeaderLine_descr_, "@HTTPmsg_Types.HeaderLine");
TYPEKIT_FIELD_DESCRIPTOR(HeaderLine_header_name_descr_, "@HTTPmsg_Types.HeaderLine.header_name",
                         CHARSTRING_descr_, "header_name");
TYPEKIT_FIELD_DESCRIPTOR(HeaderLine_header_value_descr_, "@HTTPmsg_Types.HeaderLine.header_value",
                         CHARSTRING_descr_, "header_value");
TYPEKIT_NAME_DESCRIPTOR(HeaderLines_descr_, "@HTTPmsg_Types.HeaderLines");

const HeaderLine HeaderLines::UNBOUND_ELEM;

}  // namespace HTTPmsg_Types
