// Module HTTPmsg_Types: the HTTP message model and the connection-control messages of the HTTP
// test port, the line-ending module parameters, and the message encoder and decoder.
#ifndef HTTPMSG_TYPES_HH
#define HTTPMSG_TYPES_HH

#include <TTCN3.hh>

#include "Header_Types.hh"
#include "Message_Types.hh"

namespace HTTPmsg_Types {

extern TTCN_Module module_object;

// Module parameters, read through read-only references.
extern const BOOLEAN& tsp_socket_debugging;
extern const strict_crlf_mode& crlf_mode;

// Default of dec_HTTPMessage's socket_debugging: tsp_socket_debugging after post-initialisation.
extern const BOOLEAN& dec_HTTPMessage_socket_debugging_defval;

// The message encoder and decoder; their bodies belong to the HTTP test port. The decoder returns
// the number of input bytes left after the decoded message, or -1.
extern OCTETSTRING enc_HTTPMessage(const HTTPMessage& msg);
extern INTEGER dec_HTTPMessage(const OCTETSTRING& stream, HTTPMessage& msg,
                               const BOOLEAN& socket_debugging = dec_HTTPMessage_socket_debugging_defval);

}  // namespace HTTPmsg_Types

#endif
