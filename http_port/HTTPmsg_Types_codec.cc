// Bodies of HTTPmsg_Types.enc_HTTPMessage and dec_HTTPMessage, on the HTTP test port's codec.
#include "HTTPmsg_PT_codec.hh"

namespace HTTPmsg_Types {

// Converts between HTTPMessage and octets with the port's codec; each call fills a buffer of its
// own, so no partial message carries over to the next call.
OCTETSTRING enc_HTTPMessage(const HTTPMessage& msg) {
  TTCN_Buffer buf;
  HTTPmsg_PortType::f_HTTP_encodeCommon(msg, buf);
  OCTETSTRING out;
  buf.get_string(out);
  return out;
}

INTEGER dec_HTTPMessage(const OCTETSTRING& stream, HTTPMessage& msg, const BOOLEAN& socket_debugging) {
  TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "starting HTTPmsg__Types::dec__HTTPMessage");
  TTCN_Buffer buf(stream);
  if (buf.get_len() == 0) return -1;
  const bool debugging = (boolean)socket_debugging;
  // Passing true for connection_closed makes a body without a length end with the stream; a
  // message still short of its Content-Length gives -1 and leaves msg unwritten.
  if (!HTTPmsg_PortType::f_HTTP_decodeCommon(buf, msg, true, debugging, NULL, NULL)) return -1;
  log_debug(debugging, "", "", "dec__HTTPMessage, after decoding:\nbuf_len: %d\nget_len: %zu\nget_read_len:%zu",
            stream.lengthof(), buf.get_len(), buf.get_read_len());
  return (int)buf.get_read_len();
}

}  // namespace HTTPmsg_Types
