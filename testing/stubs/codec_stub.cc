// Test-only bodies of the HTTP message codec, for executables built without the HTTP test port
// (http_socket_port), which holds the real ones. Calling either is a dynamic error.
#include "HTTPmsg_Types.hh"

namespace HTTPmsg_Types {

OCTETSTRING enc_HTTPMessage(const HTTPMessage&) {
  TTCN_error("enc_HTTPMessage: this executable is built without the HTTP test port.");
}

INTEGER dec_HTTPMessage(const OCTETSTRING&, HTTPMessage&, const BOOLEAN&) {
  TTCN_error("dec_HTTPMessage: this executable is built without the HTTP test port.");
}

}  // namespace HTTPmsg_Types
