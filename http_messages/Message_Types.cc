// Type descriptors of the HTTP messages and the connection-control messages.
#include "Message_Types.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_Types {

// Each string repeats the name that Message_Types.hh gives to the same type, so the two must be
// changed together.
TYPEKIT_NAME_DESCRIPTOR(HTTPResponse_descr_, "@HTTPmsg_Types.HTTPResponse");
TYPEKIT_NAME_DESCRIPTOR(HTTPRequest_descr_, "@HTTPmsg_Types.HTTPRequest");
// The binary twins share their field lists with the text forms but have names of their own, which
// keeps them apart wherever a type name is shown.
TYPEKIT_NAME_DESCRIPTOR(HTTPResponse_binary_body_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body");
TYPEKIT_NAME_DESCRIPTOR(HTTPRequest_binary_body_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body");
TYPEKIT_NAME_DESCRIPTOR(HTTP_erronous_msg_descr_, "@HTTPmsg_Types.HTTP_erronous_msg");
TYPEKIT_NAME_DESCRIPTOR(HTTPMessage_descr_, "@HTTPmsg_Types.HTTPMessage");
TYPEKIT_NAME_DESCRIPTOR(Connect_descr_, "@HTTPmsg_Types.Connect");
TYPEKIT_NAME_DESCRIPTOR(Connect_result_descr_, "@HTTPmsg_Types.Connect_result");
TYPEKIT_NAME_DESCRIPTOR(Close_descr_, "@HTTPmsg_Types.Close");
TYPEKIT_NAME_DESCRIPTOR(Half_close_descr_, "@HTTPmsg_Types.Half_close");
TYPEKIT_NAME_DESCRIPTOR(Listen_descr_, "@HTTPmsg_Types.Listen");
TYPEKIT_NAME_DESCRIPTOR(Listen_result_descr_, "@HTTPmsg_Types.Listen_result");
TYPEKIT_NAME_DESCRIPTOR(Client_connected_descr_, "@HTTPmsg_Types.Client_connected");
// Shutdown has no fields and is written out by hand in the header, where Shutdown_desc::descr()
// returns this descriptor.
TYPEKIT_NAME_DESCRIPTOR(Shutdown_descr_, "@HTTPmsg_Types.Shutdown");
TYPEKIT_NAME_DESCRIPTOR(Send_failed_descr_, "@HTTPmsg_Types.Send_failed");

}  // namespace HTTPmsg_Types
