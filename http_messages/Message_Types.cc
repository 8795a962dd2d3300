// Type descriptors of the HTTP messages and the connection-control messages; each record field of
// built-in type has its own, with the type's codings under the field name as XML element name (the
// header lists, the union and its alternatives stand for themselves).
#include "Message_Types.hh"

#include "typekit/Module.hh"

namespace HTTPmsg_Types {

// Defines the descriptor objects that Message_Types.hh declares extern, so each identifier must
// match its declaration or uses of the declared one fail to link. One macro takes a qualified name
// alone; the other also takes the runtime descriptor of a built-in type and an element name. The
// descriptors stand record by record, each record ahead of its fields. A new field of built-in
// type needs a definition here, a declaration in the header and a row in the table of
// field_descriptor_test.cc, which derives the expected fields from the _FIELDS lists.
TYPEKIT_NAME_DESCRIPTOR(HTTPResponse_descr_, "@HTTPmsg_Types.HTTPResponse");
// The record holds an Optional<INTEGER>, yet the descriptor is built on plain INTEGER: whether the
// field is omitted is a matter of the record's field type, and the descriptor covers only the
// value inside.
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_client_id_descr_, "@HTTPmsg_Types.HTTPResponse.client_id",
                         INTEGER_descr_, "client_id");
// The protocol version is kept as two integers, so HTTP/1.0 is 1 in this field and 0 in
// version_minor, not one text or decimal number.
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_version_major_descr_, "@HTTPmsg_Types.HTTPResponse.version_major",
                         INTEGER_descr_, "version_major");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_version_minor_descr_, "@HTTPmsg_Types.HTTPResponse.version_minor",
                         INTEGER_descr_, "version_minor");
// With this descriptor the runtime's basic XER writes 200 as the digits 200 inside a statuscode
// element; with INTEGER_descr_ the same digits would stand in the type's own element.
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_statuscode_descr_, "@HTTPmsg_Types.HTTPResponse.statuscode",
                         INTEGER_descr_, "statuscode");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_statustext_descr_, "@HTTPmsg_Types.HTTPResponse.statustext",
                         CHARSTRING_descr_, "statustext");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_body_descr_, "@HTTPmsg_Types.HTTPResponse.body", CHARSTRING_descr_, "body");
// A header list is no built-in type, so there is no runtime descriptor to take codings from. The
// xer pointer stays null, which the test checks, and code that follows it must allow for that.
// Standing after body has no effect: the record's field order, header before body, comes from
// HTTPResponse_FIELDS.
TYPEKIT_NAME_DESCRIPTOR(HTTPResponse_header_descr_, "@HTTPmsg_Types.HTTPResponse.header");
TYPEKIT_NAME_DESCRIPTOR(HTTPRequest_descr_, "@HTTPmsg_Types.HTTPRequest");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_client_id_descr_, "@HTTPmsg_Types.HTTPRequest.client_id",
                         INTEGER_descr_, "client_id");
// The method is free text, not an enumeration, so a further request method needs no change to the
// type or to this descriptor.
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_method_descr_, "@HTTPmsg_Types.HTTPRequest.method", CHARSTRING_descr_, "method");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_uri_descr_, "@HTTPmsg_Types.HTTPRequest.uri", CHARSTRING_descr_, "uri");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_version_major_descr_, "@HTTPmsg_Types.HTTPRequest.version_major",
                         INTEGER_descr_, "version_major");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_version_minor_descr_, "@HTTPmsg_Types.HTTPRequest.version_minor",
                         INTEGER_descr_, "version_minor");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_body_descr_, "@HTTPmsg_Types.HTTPRequest.body", CHARSTRING_descr_, "body");
TYPEKIT_NAME_DESCRIPTOR(HTTPRequest_header_descr_, "@HTTPmsg_Types.HTTPRequest.header");
// The binary twin shares HTTPResponse_FIELDS with HTTPResponse but can't share its descriptors,
// because each one carries the record's name inside its qualified name.
TYPEKIT_NAME_DESCRIPTOR(HTTPResponse_binary_body_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_binary_body_client_id_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.client_id",
                         INTEGER_descr_, "client_id");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_binary_body_version_major_descr_,
                         "@HTTPmsg_Types.HTTPResponse_binary_body.version_major", INTEGER_descr_, "version_major");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_binary_body_version_minor_descr_,
                         "@HTTPmsg_Types.HTTPResponse_binary_body.version_minor", INTEGER_descr_, "version_minor");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_binary_body_statuscode_descr_,
                         "@HTTPmsg_Types.HTTPResponse_binary_body.statuscode", INTEGER_descr_, "statuscode");
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_binary_body_statustext_descr_,
                         "@HTTPmsg_Types.HTTPResponse_binary_body.statustext", CHARSTRING_descr_, "statustext");
// The body is the one field whose codings differ from the text twin's: as an OCTETSTRING its XER
// content is hex digits, so the bytes 00 and FF become 00FF, where the CHARSTRING body is written
// as escaped text.
TYPEKIT_FIELD_DESCRIPTOR(HTTPResponse_binary_body_body_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.body",
                         OCTETSTRING_descr_, "body");
TYPEKIT_NAME_DESCRIPTOR(HTTPResponse_binary_body_header_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.header");
TYPEKIT_NAME_DESCRIPTOR(HTTPRequest_binary_body_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_binary_body_client_id_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.client_id",
                         INTEGER_descr_, "client_id");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_binary_body_method_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.method",
                         CHARSTRING_descr_, "method");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_binary_body_uri_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.uri",
                         CHARSTRING_descr_, "uri");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_binary_body_version_major_descr_,
                         "@HTTPmsg_Types.HTTPRequest_binary_body.version_major", INTEGER_descr_, "version_major");
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_binary_body_version_minor_descr_,
                         "@HTTPmsg_Types.HTTPRequest_binary_body.version_minor", INTEGER_descr_, "version_minor");
// OCTETSTRING here must agree with the last type in the record's TYPEKIT_RECORD line; the test
// compares the codings with those of OCTETSTRING_descr_ by address.
TYPEKIT_FIELD_DESCRIPTOR(HTTPRequest_binary_body_body_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.body",
                         OCTETSTRING_descr_, "body");
TYPEKIT_NAME_DESCRIPTOR(HTTPRequest_binary_body_header_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.header");
TYPEKIT_NAME_DESCRIPTOR(HTTP_erronous_msg_descr_, "@HTTPmsg_Types.HTTP_erronous_msg");
TYPEKIT_FIELD_DESCRIPTOR(HTTP_erronous_msg_client_id_descr_, "@HTTPmsg_Types.HTTP_erronous_msg.client_id",
                         INTEGER_descr_, "client_id");
TYPEKIT_FIELD_DESCRIPTOR(HTTP_erronous_msg_msg_descr_, "@HTTPmsg_Types.HTTP_erronous_msg.msg",
                         CHARSTRING_descr_, "msg");
TYPEKIT_NAME_DESCRIPTOR(HTTPMessage_descr_, "@HTTPmsg_Types.HTTPMessage");
TYPEKIT_NAME_DESCRIPTOR(Connect_descr_, "@HTTPmsg_Types.Connect");
TYPEKIT_FIELD_DESCRIPTOR(Connect_hostname_descr_, "@HTTPmsg_Types.Connect.hostname", CHARSTRING_descr_, "hostname");
TYPEKIT_FIELD_DESCRIPTOR(Connect_portnumber_descr_, "@HTTPmsg_Types.Connect.portnumber", INTEGER_descr_, "portnumber");
// In XER a BOOLEAN is not text: TRUE becomes an empty element named true inside the use_ssl
// element.
TYPEKIT_FIELD_DESCRIPTOR(Connect_use_ssl_descr_, "@HTTPmsg_Types.Connect.use_ssl", BOOLEAN_descr_, "use_ssl");
TYPEKIT_NAME_DESCRIPTOR(Connect_result_descr_, "@HTTPmsg_Types.Connect_result");
// Mandatory here, unlike the client_id of the messages: a failed connect is reported as a negative
// number, so the field needs a value in either case.
TYPEKIT_FIELD_DESCRIPTOR(Connect_result_client_id_descr_, "@HTTPmsg_Types.Connect_result.client_id",
                         INTEGER_descr_, "client_id");
TYPEKIT_NAME_DESCRIPTOR(Close_descr_, "@HTTPmsg_Types.Close");
// Omitting the field is what selects all connections, so no integer is reserved for that meaning.
TYPEKIT_FIELD_DESCRIPTOR(Close_client_id_descr_, "@HTTPmsg_Types.Close.client_id", INTEGER_descr_, "client_id");
TYPEKIT_NAME_DESCRIPTOR(Half_close_descr_, "@HTTPmsg_Types.Half_close");
TYPEKIT_FIELD_DESCRIPTOR(Half_close_client_id_descr_, "@HTTPmsg_Types.Half_close.client_id",
                         INTEGER_descr_, "client_id");
TYPEKIT_NAME_DESCRIPTOR(Listen_descr_, "@HTTPmsg_Types.Listen");
// Optional in the record, unlike Connect.hostname: a listener can do without a host name, a client
// connection can't.
TYPEKIT_FIELD_DESCRIPTOR(Listen_local_hostname_descr_, "@HTTPmsg_Types.Listen.local_hostname",
                         CHARSTRING_descr_, "local_hostname");
TYPEKIT_FIELD_DESCRIPTOR(Listen_portnumber_descr_, "@HTTPmsg_Types.Listen.portnumber", INTEGER_descr_, "portnumber");
TYPEKIT_FIELD_DESCRIPTOR(Listen_use_ssl_descr_, "@HTTPmsg_Types.Listen.use_ssl", BOOLEAN_descr_, "use_ssl");
TYPEKIT_NAME_DESCRIPTOR(Listen_result_descr_, "@HTTPmsg_Types.Listen_result");
TYPEKIT_FIELD_DESCRIPTOR(Listen_result_portnumber_descr_, "@HTTPmsg_Types.Listen_result.portnumber",
                         INTEGER_descr_, "portnumber");
TYPEKIT_NAME_DESCRIPTOR(Client_connected_descr_, "@HTTPmsg_Types.Client_connected");
TYPEKIT_FIELD_DESCRIPTOR(Client_connected_hostname_descr_, "@HTTPmsg_Types.Client_connected.hostname",
                         CHARSTRING_descr_, "hostname");
TYPEKIT_FIELD_DESCRIPTOR(Client_connected_portnumber_descr_, "@HTTPmsg_Types.Client_connected.portnumber",
                         INTEGER_descr_, "portnumber");
TYPEKIT_FIELD_DESCRIPTOR(Client_connected_client_id_descr_, "@HTTPmsg_Types.Client_connected.client_id",
                         INTEGER_descr_, "client_id");
// An empty record has no fields to describe, so this is its only descriptor.
// Shutdown_desc::descr() returns a reference to it, which is why the header declares it ahead of
// the class.
TYPEKIT_NAME_DESCRIPTOR(Shutdown_descr_, "@HTTPmsg_Types.Shutdown");
// Of the two fields only the second gets a descriptor below. The test therefore strikes
// Send_failed.msg from the expected fields by name.
TYPEKIT_NAME_DESCRIPTOR(Send_failed_descr_, "@HTTPmsg_Types.Send_failed");
TYPEKIT_FIELD_DESCRIPTOR(Send_failed_already_half_closed_descr_, "@HTTPmsg_Types.Send_failed.already_half_closed",
                         BOOLEAN_descr_, "already_half_closed");

}  // namespace HTTPmsg_Types
