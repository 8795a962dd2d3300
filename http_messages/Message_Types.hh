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

class HTTPResponse_template;
class HTTPRequest_template;
class HTTPResponse_binary_body_template;
class HTTPRequest_binary_body_template;
class HTTP_erronous_msg_template;
class HTTPMessage_template;
class Connect_template;
class Connect_result_template;
class Close_template;
class Half_close_template;
class Listen_template;
class Listen_result_template;
class Client_connected_template;
class Shutdown_template;
class Send_failed_template;

extern const TTCN_Typedescriptor_t HTTPResponse_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_descr_;
extern const TTCN_Typedescriptor_t HTTPResponse_binary_body_descr_;
extern const TTCN_Typedescriptor_t HTTPRequest_binary_body_descr_;
extern const TTCN_Typedescriptor_t HTTP_erronous_msg_descr_;
extern const TTCN_Typedescriptor_t HTTPMessage_descr_;
extern const TTCN_Typedescriptor_t Connect_descr_;
extern const TTCN_Typedescriptor_t Connect_result_descr_;
extern const TTCN_Typedescriptor_t Close_descr_;
extern const TTCN_Typedescriptor_t Half_close_descr_;
extern const TTCN_Typedescriptor_t Listen_descr_;
extern const TTCN_Typedescriptor_t Listen_result_descr_;
extern const TTCN_Typedescriptor_t Client_connected_descr_;
extern const TTCN_Typedescriptor_t Shutdown_descr_;
extern const TTCN_Typedescriptor_t Send_failed_descr_;

// HTTPResponse, HTTPRequest and their twins with a binary body: the start line split into fields,
// the header lines and the body.
struct HTTPResponse_desc {
  static constexpr const char* name = "@HTTPmsg_Types.HTTPResponse";
  static constexpr const char* const field_names[] = {"client_id",  "version_major", "version_minor", "statuscode",
                                                      "statustext", "header",        "body"};
  using fields = std::tuple<Optional<INTEGER>, INTEGER, INTEGER, INTEGER, CHARSTRING, HeaderLines, CHARSTRING>;
  static const TTCN_Typedescriptor_t& descr() { return HTTPResponse_descr_; }
};
class HTTPResponse : public typekit::RecordValue<HTTPResponse, HTTPResponse_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = HTTPResponse_template;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, version_major)
  TYPEKIT_FIELD(2, version_minor)
  TYPEKIT_FIELD(3, statuscode)
  TYPEKIT_FIELD(4, statustext)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};
class HTTPResponse_template : public typekit::RecordTemplate<HTTPResponse_template, HTTPResponse> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, version_major)
  TYPEKIT_FIELD(2, version_minor)
  TYPEKIT_FIELD(3, statuscode)
  TYPEKIT_FIELD(4, statustext)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};

struct HTTPRequest_desc {
  static constexpr const char* name = "@HTTPmsg_Types.HTTPRequest";
  static constexpr const char* const field_names[] = {"client_id",     "method", "uri", "version_major",
                                                      "version_minor", "header", "body"};
  using fields = std::tuple<Optional<INTEGER>, CHARSTRING, CHARSTRING, INTEGER, INTEGER, HeaderLines, CHARSTRING>;
  static const TTCN_Typedescriptor_t& descr() { return HTTPRequest_descr_; }
};
class HTTPRequest : public typekit::RecordValue<HTTPRequest, HTTPRequest_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = HTTPRequest_template;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, method)
  TYPEKIT_FIELD(2, uri)
  TYPEKIT_FIELD(3, version_major)
  TYPEKIT_FIELD(4, version_minor)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};
class HTTPRequest_template : public typekit::RecordTemplate<HTTPRequest_template, HTTPRequest> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, method)
  TYPEKIT_FIELD(2, uri)
  TYPEKIT_FIELD(3, version_major)
  TYPEKIT_FIELD(4, version_minor)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};

struct HTTPResponse_binary_body_desc {
  static constexpr const char* name = "@HTTPmsg_Types.HTTPResponse_binary_body";
  static constexpr const char* const field_names[] = {"client_id",  "version_major", "version_minor", "statuscode",
                                                      "statustext", "header",        "body"};
  using fields = std::tuple<Optional<INTEGER>, INTEGER, INTEGER, INTEGER, CHARSTRING, HeaderLines, OCTETSTRING>;
  static const TTCN_Typedescriptor_t& descr() { return HTTPResponse_binary_body_descr_; }
};
class HTTPResponse_binary_body : public typekit::RecordValue<HTTPResponse_binary_body, HTTPResponse_binary_body_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = HTTPResponse_binary_body_template;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, version_major)
  TYPEKIT_FIELD(2, version_minor)
  TYPEKIT_FIELD(3, statuscode)
  TYPEKIT_FIELD(4, statustext)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};
class HTTPResponse_binary_body_template
    : public typekit::RecordTemplate<HTTPResponse_binary_body_template, HTTPResponse_binary_body> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, version_major)
  TYPEKIT_FIELD(2, version_minor)
  TYPEKIT_FIELD(3, statuscode)
  TYPEKIT_FIELD(4, statustext)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};

struct HTTPRequest_binary_body_desc {
  static constexpr const char* name = "@HTTPmsg_Types.HTTPRequest_binary_body";
  static constexpr const char* const field_names[] = {"client_id",     "method", "uri", "version_major",
                                                      "version_minor", "header", "body"};
  using fields = std::tuple<Optional<INTEGER>, CHARSTRING, CHARSTRING, INTEGER, INTEGER, HeaderLines, OCTETSTRING>;
  static const TTCN_Typedescriptor_t& descr() { return HTTPRequest_binary_body_descr_; }
};
class HTTPRequest_binary_body : public typekit::RecordValue<HTTPRequest_binary_body, HTTPRequest_binary_body_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = HTTPRequest_binary_body_template;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, method)
  TYPEKIT_FIELD(2, uri)
  TYPEKIT_FIELD(3, version_major)
  TYPEKIT_FIELD(4, version_minor)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};
class HTTPRequest_binary_body_template
    : public typekit::RecordTemplate<HTTPRequest_binary_body_template, HTTPRequest_binary_body> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, method)
  TYPEKIT_FIELD(2, uri)
  TYPEKIT_FIELD(3, version_major)
  TYPEKIT_FIELD(4, version_minor)
  TYPEKIT_FIELD(5, header)
  TYPEKIT_FIELD(6, body)
};

// Input that could not be decoded, as one text.
struct HTTP_erronous_msg_desc {
  static constexpr const char* name = "@HTTPmsg_Types.HTTP_erronous_msg";
  static constexpr const char* const field_names[] = {"client_id", "msg"};
  using fields = std::tuple<Optional<INTEGER>, CHARSTRING>;
  static const TTCN_Typedescriptor_t& descr() { return HTTP_erronous_msg_descr_; }
};
class HTTP_erronous_msg : public typekit::RecordValue<HTTP_erronous_msg, HTTP_erronous_msg_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = HTTP_erronous_msg_template;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, msg)
};
class HTTP_erronous_msg_template : public typekit::RecordTemplate<HTTP_erronous_msg_template, HTTP_erronous_msg> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, msg)
};

// The message of the HTTP test port: one of the five message forms.
struct HTTPMessage_desc {
  enum union_selection_type {
    UNBOUND_VALUE = 0,
    ALT_response = 1,
    ALT_request = 2,
    ALT_response_binary = 3,
    ALT_request_binary = 4,
    ALT_erronous_msg = 5
  };
  static constexpr const char* name = "@HTTPmsg_Types.HTTPMessage";
  static constexpr const char* const alt_names[] = {"response", "request", "response_binary", "request_binary",
                                                    "erronous_msg"};
  using alternatives =
      std::tuple<HTTPResponse, HTTPRequest, HTTPResponse_binary_body, HTTPRequest_binary_body, HTTP_erronous_msg>;
  static const TTCN_Typedescriptor_t& descr() { return HTTPMessage_descr_; }
};
class HTTPMessage : public typekit::UnionValue<HTTPMessage, HTTPMessage_desc> {
 public:
  using UnionValue::UnionValue;
  using template_type = HTTPMessage_template;
  TYPEKIT_ALTERNATIVE(response)
  TYPEKIT_ALTERNATIVE(request)
  TYPEKIT_ALTERNATIVE(response_binary)
  TYPEKIT_ALTERNATIVE(request_binary)
  TYPEKIT_ALTERNATIVE(erronous_msg)
};
class HTTPMessage_template : public typekit::UnionTemplate<HTTPMessage_template, HTTPMessage> {
 public:
  using UnionTemplate::UnionTemplate;
  using UnionTemplate::operator=;
  TYPEKIT_ALTERNATIVE(response)
  TYPEKIT_ALTERNATIVE(request)
  TYPEKIT_ALTERNATIVE(response_binary)
  TYPEKIT_ALTERNATIVE(request_binary)
  TYPEKIT_ALTERNATIVE(erronous_msg)
};

// Opening a client connection, and its outcome (a negative client id: it failed).
struct Connect_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Connect";
  static constexpr const char* const field_names[] = {"hostname", "portnumber", "use_ssl"};
  using fields = std::tuple<CHARSTRING, INTEGER, BOOLEAN>;
  static const TTCN_Typedescriptor_t& descr() { return Connect_descr_; }
};
class Connect : public typekit::RecordValue<Connect, Connect_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Connect_template;
  TYPEKIT_FIELD(0, hostname)
  TYPEKIT_FIELD(1, portnumber)
  TYPEKIT_FIELD(2, use_ssl)
};
class Connect_template : public typekit::RecordTemplate<Connect_template, Connect> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, hostname)
  TYPEKIT_FIELD(1, portnumber)
  TYPEKIT_FIELD(2, use_ssl)
};

struct Connect_result_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Connect_result";
  static constexpr const char* const field_names[] = {"client_id"};
  using fields = std::tuple<INTEGER>;
  static const TTCN_Typedescriptor_t& descr() { return Connect_result_descr_; }
};
class Connect_result : public typekit::RecordValue<Connect_result, Connect_result_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Connect_result_template;
  TYPEKIT_FIELD(0, client_id)
};
class Connect_result_template : public typekit::RecordTemplate<Connect_result_template, Connect_result> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
};

// Closing or half-closing one connection, or, without a client id, all of them.
struct Close_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Close";
  static constexpr const char* const field_names[] = {"client_id"};
  using fields = std::tuple<Optional<INTEGER>>;
  static const TTCN_Typedescriptor_t& descr() { return Close_descr_; }
};
class Close : public typekit::RecordValue<Close, Close_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Close_template;
  TYPEKIT_FIELD(0, client_id)
};
class Close_template : public typekit::RecordTemplate<Close_template, Close> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
};

struct Half_close_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Half_close";
  static constexpr const char* const field_names[] = {"client_id"};
  using fields = std::tuple<Optional<INTEGER>>;
  static const TTCN_Typedescriptor_t& descr() { return Half_close_descr_; }
};
class Half_close : public typekit::RecordValue<Half_close, Half_close_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Half_close_template;
  TYPEKIT_FIELD(0, client_id)
};
class Half_close_template : public typekit::RecordTemplate<Half_close_template, Half_close> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
};

// The server side: listening (any local address without a host name), its outcome, an accepted peer.
struct Listen_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Listen";
  static constexpr const char* const field_names[] = {"local_hostname", "portnumber", "use_ssl"};
  using fields = std::tuple<Optional<CHARSTRING>, INTEGER, BOOLEAN>;
  static const TTCN_Typedescriptor_t& descr() { return Listen_descr_; }
};
class Listen : public typekit::RecordValue<Listen, Listen_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Listen_template;
  TYPEKIT_FIELD(0, local_hostname)
  TYPEKIT_FIELD(1, portnumber)
  TYPEKIT_FIELD(2, use_ssl)
};
class Listen_template : public typekit::RecordTemplate<Listen_template, Listen> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, local_hostname)
  TYPEKIT_FIELD(1, portnumber)
  TYPEKIT_FIELD(2, use_ssl)
};

struct Listen_result_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Listen_result";
  static constexpr const char* const field_names[] = {"portnumber"};
  using fields = std::tuple<INTEGER>;
  static const TTCN_Typedescriptor_t& descr() { return Listen_result_descr_; }
};
class Listen_result : public typekit::RecordValue<Listen_result, Listen_result_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Listen_result_template;
  TYPEKIT_FIELD(0, portnumber)
};
class Listen_result_template : public typekit::RecordTemplate<Listen_result_template, Listen_result> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, portnumber)
};

struct Client_connected_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Client_connected";
  static constexpr const char* const field_names[] = {"hostname", "portnumber", "client_id"};
  using fields = std::tuple<CHARSTRING, INTEGER, INTEGER>;
  static const TTCN_Typedescriptor_t& descr() { return Client_connected_descr_; }
};
class Client_connected : public typekit::RecordValue<Client_connected, Client_connected_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Client_connected_template;
  TYPEKIT_FIELD(0, hostname)
  TYPEKIT_FIELD(1, portnumber)
  TYPEKIT_FIELD(2, client_id)
};
class Client_connected_template : public typekit::RecordTemplate<Client_connected_template, Client_connected> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, hostname)
  TYPEKIT_FIELD(1, portnumber)
  TYPEKIT_FIELD(2, client_id)
};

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

// A message that the port could not send.
struct Send_failed_desc {
  static constexpr const char* name = "@HTTPmsg_Types.Send_failed";
  static constexpr const char* const field_names[] = {"msg", "already_half_closed"};
  using fields = std::tuple<HTTPMessage, BOOLEAN>;
  static const TTCN_Typedescriptor_t& descr() { return Send_failed_descr_; }
};
class Send_failed : public typekit::RecordValue<Send_failed, Send_failed_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Send_failed_template;
  TYPEKIT_FIELD(0, msg)
  TYPEKIT_FIELD(1, already_half_closed)
};
class Send_failed_template : public typekit::RecordTemplate<Send_failed_template, Send_failed> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, msg)
  TYPEKIT_FIELD(1, already_half_closed)
};

}  // namespace HTTPmsg_Types

#endif
