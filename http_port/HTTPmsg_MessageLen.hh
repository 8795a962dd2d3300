// Module HTTPmsg_MessageLen: the length of the first complete HTTP message in an octet string.
#ifndef HTTPMSG_MESSAGELEN_HH
#define HTTPMSG_MESSAGELEN_HH

#include <TTCN3.hh>

namespace HTTPmsg_MessageLen {

extern TTCN_Module module_object;

// The length in bytes of the first message in `stream`, or -1 when it is empty or holds no
// complete message yet; undecodable data counts as one message of the whole length.
INTEGER f_HTTPMessage_len(const OCTETSTRING& stream);

}  // namespace HTTPmsg_MessageLen

#endif
