// Module HTTPmsg_Types: the HTTP message model and the connection-control messages of the HTTP
// test port, the line-ending module parameters, and the message encoder and decoder.
#ifndef HTTPMSG_TYPES_HH
#define HTTPMSG_TYPES_HH

#include <TTCN3.hh>

#include "Header_Types.hh"

namespace HTTPmsg_Types {

extern TTCN_Module module_object;

// Module parameters, read through read-only references.
extern const BOOLEAN& tsp_socket_debugging;
extern const strict_crlf_mode& crlf_mode;

}  // namespace HTTPmsg_Types

#endif
