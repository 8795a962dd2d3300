// Module HTTPmsg_PortType: the message port type HTTPmsg_PT that carries the HTTP message model.
#ifndef HTTPMSG_PORTTYPE_HH
#define HTTPMSG_PORTTYPE_HH

#include <TTCN3.hh>

#include "HTTPmsg_Types.hh"
#include "typekit/MessagePort.hh"

namespace HTTPmsg_PortType {

using namespace HTTPmsg_Types;

extern TTCN_Module module_object;

// The type-specific half of the port: queue, send, receive; the test-port side implements outgoing_send.
using HTTPmsg_PT_CORE =
    typekit::MessagePort<typekit::In<Connect_result, Client_connected, Listen_result, Send_failed, Close, Half_close,
                                     Shutdown, HTTPMessage>,
                         typekit::Out<Connect, Listen, Close, Half_close, Shutdown, HTTPMessage>>;

class HTTPmsg_PT_BASE : public HTTPmsg_PT_CORE {
 public:
  explicit HTTPmsg_PT_BASE(const char* par_port_name) : HTTPmsg_PT_CORE(par_port_name) {}
};

}  // namespace HTTPmsg_PortType

#endif
