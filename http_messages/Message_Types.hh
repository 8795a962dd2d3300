// HTTPmsg_Types: the HTTP requests and responses, the message union of the HTTP test port and the
// connection-control messages.
#ifndef HTTPMSG_TYPES_MESSAGE_TYPES_HH
#define HTTPMSG_TYPES_MESSAGE_TYPES_HH

#include <TTCN3.hh>

#include "Header_Types.hh"
#include "typekit/EmptyRecord.hh"
#include "typekit/Record.hh"
#include "typekit/Union.hh"

namespace HTTPmsg_Types {

using typekit::Optional;

class Shutdown_template;
extern const TTCN_Typedescriptor_t Shutdown_descr_;

// HTTPResponse, HTTPRequest and their twins with a binary body: the start line split into fields,
// the header lines and the body.
// After each record, the descriptors of its fields of built-in type: the runtime's codings of the
// type, the field name as XML element name; no operation uses them.
#define HTTPResponse_FIELDS(F) \
  F(0, client_id) F(1, version_major) F(2, version_minor) F(3, statuscode) F(4, statustext) F(5, header) F(6, body)
TYPEKIT_RECORD(HTTPResponse, "@HTTPmsg_Types.HTTPResponse", HTTPResponse_FIELDS,
               Optional<INTEGER>, INTEGER, INTEGER, INTEGER, CHARSTRING, HeaderLines, CHARSTRING)
extern const TTCN_Typedescriptor_t HTTPResponse_client_id_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_version_major_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_version_minor_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_statuscode_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_statustext_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_body_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_header_descr_;  // of a list type of the module: its name alone

#define HTTPRequest_FIELDS(F) \
  F(0, client_id) F(1, method) F(2, uri) F(3, version_major) F(4, version_minor) F(5, header) F(6, body)
TYPEKIT_RECORD(HTTPRequest, "@HTTPmsg_Types.HTTPRequest", HTTPRequest_FIELDS,
               Optional<INTEGER>, CHARSTRING, CHARSTRING, INTEGER, INTEGER, HeaderLines, CHARSTRING)
extern const TTCN_Typedescriptor_t HTTPRequest_client_id_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_method_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_uri_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_version_major_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_version_minor_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_body_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_header_descr_;  // of a list type of the module: its name alone

TYPEKIT_RECORD(HTTPResponse_binary_body, "@HTTPmsg_Types.HTTPResponse_binary_body", HTTPResponse_FIELDS,
               Optional<INTEGER>, INTEGER, INTEGER, INTEGER, CHARSTRING, HeaderLines, OCTETSTRING)
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_client_id_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_version_major_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_version_minor_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_statuscode_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_statustext_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_body_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_header_descr_;  // of a list type of the module: its name alone

TYPEKIT_RECORD(HTTPRequest_binary_body, "@HTTPmsg_Types.HTTPRequest_binary_body", HTTPRequest_FIELDS,
               Optional<INTEGER>, CHARSTRING, CHARSTRING, INTEGER, INTEGER, HeaderLines, OCTETSTRING)
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_client_id_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_method_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_uri_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_version_major_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_version_minor_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_body_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_header_descr_;  // of a list type of the module: its name alone

// Input that could not be decoded, as one text.
#define HTTP_erronous_msg_FIELDS(F) F(0, client_id) F(1, msg)
TYPEKIT_RECORD(HTTP_erronous_msg, "@HTTPmsg_Types.HTTP_erronous_msg", HTTP_erronous_msg_FIELDS,
               Optional<INTEGER>, CHARSTRING)
extern const TTCN_Typedescriptor_t HTTP_erronous_msg_client_id_descr_;
extern const TTCN_Typedescriptor_t HTTP_erronous_msg_msg_descr_;

// The message of the HTTP test port: one of the five message forms.
#define HTTPMessage_ALTERNATIVES(F) \
  F(1, response) F(2, request) F(3, response_binary) F(4, request_binary) F(5, erronous_msg)
TYPEKIT_UNION(HTTPMessage, "@HTTPmsg_Types.HTTPMessage", HTTPMessage_ALTERNATIVES,
              HTTPResponse, HTTPRequest, HTTPResponse_binary_body, HTTPRequest_binary_body, HTTP_erronous_msg)

// Opening a client connection, and its outcome (a negative client id: it failed).
#define Connect_FIELDS(F) F(0, hostname) F(1, portnumber) F(2, use_ssl)
TYPEKIT_RECORD(Connect, "@HTTPmsg_Types.Connect", Connect_FIELDS, CHARSTRING, INTEGER, BOOLEAN)
extern const TTCN_Typedescriptor_t Connect_hostname_descr_;
extern const TTCN_Typedescriptor_t Connect_portnumber_descr_;
extern const TTCN_Typedescriptor_t Connect_use_ssl_descr_;

#define Connect_result_FIELDS(F) F(0, client_id)
TYPEKIT_RECORD(Connect_result, "@HTTPmsg_Types.Connect_result", Connect_result_FIELDS, INTEGER)
extern const TTCN_Typedescriptor_t Connect_result_client_id_descr_;

// Closing or half-closing one connection, or, without a client id, all of them.
#define Close_FIELDS(F) F(0, client_id)
TYPEKIT_RECORD(Close, "@HTTPmsg_Types.Close", Close_FIELDS, Optional<INTEGER>)
extern const TTCN_Typedescriptor_t Close_client_id_descr_;

#define Half_close_FIELDS(F) F(0, client_id)
TYPEKIT_RECORD(Half_close, "@HTTPmsg_Types.Half_close", Half_close_FIELDS, Optional<INTEGER>)
extern const TTCN_Typedescriptor_t Half_close_client_id_descr_;

// The server side: listening (any local address without a host name), its outcome, an accepted peer.
#define Listen_FIELDS(F) F(0, local_hostname) F(1, portnumber) F(2, use_ssl)
TYPEKIT_RECORD(Listen, "@HTTPmsg_Types.Listen", Listen_FIELDS, Optional<CHARSTRING>, INTEGER, BOOLEAN)
extern const TTCN_Typedescriptor_t Listen_local_hostname_descr_;
extern const TTCN_Typedescriptor_t Listen_portnumber_descr_;
extern const TTCN_Typedescriptor_t Listen_use_ssl_descr_;

#define Listen_result_FIELDS(F) F(0, portnumber)
TYPEKIT_RECORD(Listen_result, "@HTTPmsg_Types.Listen_result", Listen_result_FIELDS, INTEGER)
extern const TTCN_Typedescriptor_t Listen_result_portnumber_descr_;

#define Client_connected_FIELDS(F) F(0, hostname) F(1, portnumber) F(2, client_id)
TYPEKIT_RECORD(Client_connected, "@HTTPmsg_Types.Client_connected", Client_connected_FIELDS,
               CHARSTRING, INTEGER, INTEGER)
extern const TTCN_Typedescriptor_t Client_connected_hostname_descr_;
extern const TTCN_Typedescriptor_t Client_connected_portnumber_descr_;
extern const TTCN_Typedescriptor_t Client_connected_client_id_descr_;

// Closing the listening socket: the empty record.
struct Shutdown_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Shutdown";
  static const TTCN_Typedescriptor_t& descr() { return Shutdown_descr_; }
};
class Shutdown : public typekit::EmptyRecordValue<Shutdown, Shutdown_desc> {
 public:
  using EmptyRecordValue::EmptyRecordValue;
  using EmptyRecordValue::operator=;
  using template_type = Shutdown_template;
};
class Shutdown_template : public typekit::EmptyRecordTemplate<Shutdown_template, Shutdown> {
 public:
  using EmptyRecordTemplate::EmptyRecordTemplate;
  using EmptyRecordTemplate::operator=;
};

// A message that the port could not send; msg has no field descriptor, the union's stands for it.
#define Send_failed_FIELDS(F) F(0, msg) F(1, already_half_closed)
TYPEKIT_RECORD(Send_failed, "@HTTPmsg_Types.Send_failed", Send_failed_FIELDS, HTTPMessage, BOOLEAN)
extern const TTCN_Typedescriptor_t Send_failed_already_half_closed_descr_;

}  // namespace HTTPmsg_Types

#endif
