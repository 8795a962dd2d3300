// Type descriptors of the line-ending mode and the header lines.
#include "Header_Types.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_Types {

TYPEKIT_NAME_DESCRIPTOR(strict_crlf_mode_descr_, "@HTTPmsg_Types.strict_crlf_mode");
TYPEKIT_NAME_DESCRIPTOR(HeaderLine_descr_, "@HTTPmsg_Types.HeaderLine");
TYPEKIT_NAME_DESCRIPTOR(HeaderLines_descr_, "@HTTPmsg_Types.HeaderLines");

const HeaderLine HeaderLines::UNBOUND_ELEM;

}  // namespace HTTPmsg_Types
