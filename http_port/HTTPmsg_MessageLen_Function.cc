// Body of HTTPmsg_MessageLen.f_HTTPMessage_len, on the HTTP test port's decoder.
#include "HTTPmsg_MessageLen.hh"

#include "HTTPmsg_PT_codec.hh"

namespace HTTPmsg_MessageLen {

INTEGER f_HTTPMessage_len(const OCTETSTRING& stream) {
  TTCN_Buffer buf(stream);
  HTTPmsg_Types::HTTPMessage scratch;
  if (buf.get_len() == 0) return -1;
  if (!HTTPmsg_PortType::f_HTTP_decodeCommon(buf, scratch, true, false, NULL, NULL)) return -1;
  return (int)(stream.lengthof() - buf.get_read_len());
}

}  // namespace HTTPmsg_MessageLen
