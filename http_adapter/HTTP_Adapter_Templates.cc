// Module HTTP_Adapter: the connection, request and response templates, and the header lines of a
// request (computed lines, then the caller's overrides).
#include "HTTP_Adapter_Module.hh"
#include "Native_Functions.hh"
#include "typekit/Testcase.hh"

namespace HTTP_Adapter {

using HTTPmsg_Types::HeaderLine;
using HTTPmsg_Types::HTTPRequest_binary_body_template;
using HTTPmsg_Types::HTTPRequest_template;
using HTTPmsg_Types::HTTPResponse_binary_body_template;
using HTTPmsg_Types::HTTPResponse_template;
using typekit::FunctionLocation;
using typekit::TemplateLocation;

// Builds the templates that are sent to open or close a connection and to make a request, and
// those that a response is matched against. A request is put together from its request line, a
// header list and a body: the header functions compute the lines from the host, content type and
// body, then lay the caller's lines over them. Text and binary messages are separate alternatives
// of one message union, so each has its own builder, with shared helpers for the common fields.
// The client id of a response can be read back and given to the next request.
Connect_template ts_HTTP_Connect(const CHARSTRING_template& http_host, const INTEGER_template& http_port,
                                 const BOOLEAN_template& use_ssl) {
  TemplateLocation here(kModule, "ts_HTTP_Connect", line::ts_HTTP_Connect);
  Connect_template t;
  t.hostname() = http_host;
  t.portnumber() = http_port;
  t.use_ssl() = use_ssl;
  return t;
}

Close_template ts_HTTP_Close(const INTEGER_template& client_id) {
  TemplateLocation here(kModule, "ts_HTTP_Close", line::ts_HTTP_Close);
  Close_template t;
  t.client_id() = client_id;
  return t;
}

HeaderLine_template ts_HeaderLine(const CHARSTRING& header_name, const CHARSTRING& header_value) {
  TemplateLocation here(kModule, "ts_HeaderLine", line::ts_HeaderLine);
  HeaderLine_template t;
  t.header_name() = header_name;
  t.header_value() = header_value;
  return t;
}

// Header names are compared in lower case, but the caller's spelling is what ends up in the list.
// A replaced line keeps its position: Host, Content-Type overlaid with content-type, Accept gives
// Host, content-type, Accept.
HeaderLines_template f_overlay_HTTP_Header(const HeaderLines& hdr, const HeaderLines& additional_hdr) {
  FunctionLocation here(kModule, "f_overlay_HTTP_Header", line::f_overlay_HTTP_Header);
  HeaderLines result(hdr);
  for (int i = 0; i < additional_hdr.lengthof(); i++) {
    const HeaderLine& add = additional_hdr[i];
    const CHARSTRING name = Native_Functions::f_str_tolower(add.header_name());
    bool found = false;
    for (int j = 0; j < result.lengthof(); j++) {  // every line of that name is replaced
      // The cast picks the const operator[], so the comparison only reads the element.
      if (Native_Functions::f_str_tolower(static_cast<const HeaderLines&>(result)[j].header_name()) == name) {
        result[j] = add;
        found = true;
      }
    }
    // Writing at index lengthof() extends the list by one. The new line is seen by the later
    // rounds, so x-test: 1 followed by X-TEST: 2 leaves the single line X-TEST: 2.
    if (!found) result[result.lengthof()] = add;
  }
  return HeaderLines_template(result);
}

// Appends the line `name`: `value` to the header list.
static void append(HeaderLines& hdr, const CHARSTRING& name, const CHARSTRING& value) {
  hdr[hdr.lengthof()] = ts_HeaderLine(name, value).valueof();
}

// Computes Host, Content-Type and Content-Length in that order, leaving out the line of an omitted
// argument. The content type does not depend on a body: a caller that wants no such line has to
// pass omit.
HeaderLines_template f_ts_HTTP_Header(const CHARSTRING_template& body, const OCTETSTRING_template& binary_body,
                                      const CHARSTRING_template& content_type, const CHARSTRING_template& host,
                                      const HeaderLines& custom_hdr) {
  FunctionLocation here(kModule, "f_ts_HTTP_Header", line::f_ts_HTTP_Header);
  HeaderLines hdr(NULL_VALUE);
  // The offset counts from the function's own source line, here 88 + 3 = 91, and is set ahead of
  // the statement so that a message from it quotes the right line.
  here.update_lineno(line::f_ts_HTTP_Header + 3);
  // The fail verdict does not end the function: the list is still built, and the text body then
  // decides the length.
  if (!is_omit(body) && !is_omit(binary_body))
    TTCN_Runtime::setverdict(FAIL, "use wither (ascii) body or binary_body");
  here.update_lineno(line::f_ts_HTTP_Header + 7);
  if (!is_omit(host)) append(hdr, cs_Host, host.valueof());
  here.update_lineno(line::f_ts_HTTP_Header + 11);
  if (!is_omit(content_type)) append(hdr, cs_Content_Type, content_type.valueof());
  here.update_lineno(line::f_ts_HTTP_Header + 15);
  // A present but empty body gives Content-Length: 0, while an omitted one gives no line. The text
  // {"a":1} gives 7; a binary body counts its octets.
  if (!is_omit(body))
    append(hdr, cs_Content_Length, int2str(body.lengthof()));
  else if (!is_omit(binary_body))
    append(hdr, cs_Content_Length, int2str(binary_body.lengthof()));
  here.update_lineno(line::f_ts_HTTP_Header + 21);
  // The caller's lines go last so that they can replace the computed ones, Host and Content-Length
  // included.
  return f_overlay_HTTP_Header(hdr, custom_hdr);
}

// Turns omit into an empty string, so the body field of a request always holds a value. Anything
// else must be a specific value: a wildcard fails the restriction check with a dynamic error.
CHARSTRING_template f_ts_body_or_empty(const CHARSTRING_template& body) {
  FunctionLocation here(kModule, "f_ts_body_or_empty", line::f_ts_body_or_empty);
  if (is_omit(body)) return CHARSTRING_template(cs_empty);
  body.check_restriction(TR_VALUE);
  return body;
}

OCTETSTRING_template f_ts_body_or_empty_bin(const OCTETSTRING_template& body) {
  FunctionLocation here(kModule, "f_ts_body_or_empty_bin", line::f_ts_body_or_empty_bin);
  if (is_omit(body)) return OCTETSTRING_template(os_empty);
  body.check_restriction(TR_VALUE);
  return body;
}

// The fields of a request ahead of its header and body, in the order client_id, method, uri, version.
template <class RequestTemplate>
static void set_request_line(RequestTemplate& r, const CHARSTRING& url, const CHARSTRING& method,
                             const INTEGER& v_maj, const INTEGER& v_min, const INTEGER_template& client_id) {
  r.client_id() = client_id;
  r.method() = method;
  r.uri() = url;
  r.version_major() = v_maj;
  r.version_minor() = v_min;
}

HTTPMessage_template ts_HTTP_Req(const CHARSTRING& url, const CHARSTRING& method, const CHARSTRING_template& body,
                                 const CHARSTRING_template& content_type, const INTEGER& v_maj, const INTEGER& v_min,
                                 const CHARSTRING& host, const HeaderLines& custom_hdr,
                                 const INTEGER_template& client_id) {
  TemplateLocation here(kModule, "ts_HTTP_Req", line::ts_HTTP_Req);
  // Omit or a specific number is accepted; a matching template such as ? is a dynamic error before
  // anything is built.
  client_id.check_restriction(TR_OMIT);
  HTTPMessage_template t;
  // Selects the text request in the union and refers to it inside t, so the assignments below fill
  // the message that is returned.
  HTTPRequest_template& r = t.request();
  set_request_line(r, url, method, v_maj, v_min, client_id);
  // The header gets the body as the caller gave it, not the result of f_ts_body_or_empty: that one
  // would turn omit into an empty string and add Content-Length: 0.
  r.header() = f_ts_HTTP_Header(body, OCTETSTRING_template(OMIT_VALUE), content_type, host, custom_hdr);
  r.body() = f_ts_body_or_empty(body);
  return t;
}

HTTPMessage_template ts_HTTP_Req_Bin(const CHARSTRING& url, const CHARSTRING& method,
                                     const OCTETSTRING_template& body, const CHARSTRING_template& content_type,
                                     const INTEGER& v_maj, const INTEGER& v_min, const CHARSTRING& host,
                                     const HeaderLines& custom_hdr, const INTEGER_template& client_id) {
  TemplateLocation here(kModule, "ts_HTTP_Req_Bin", line::ts_HTTP_Req_Bin);
  client_id.check_restriction(TR_OMIT);
  HTTPMessage_template t;
  HTTPRequest_binary_body_template& r = t.request_binary();
  set_request_line(r, url, method, v_maj, v_min, client_id);
  // The text body is omitted here, so the length comes from the octets.
  r.header() = f_ts_HTTP_Header(CHARSTRING_template(OMIT_VALUE), body, content_type, host, custom_hdr);
  r.body() = f_ts_body_or_empty_bin(body);
  return t;
}

// Every field of a response matches anything present, but the status code.
template <class ResponseTemplate>
static void set_response(ResponseTemplate& r, const INTEGER_template& sts) {
  // ANY_VALUE requires the field to be there: a response without a client id does not match.
  r.client_id() = ANY_VALUE;
  r.version_major() = ANY_VALUE;
  r.version_minor() = ANY_VALUE;
  r.statuscode() = sts;
  r.statustext() = ANY_VALUE;
  r.header() = ANY_VALUE;
  r.body() = ANY_VALUE;
}

HTTPMessage_template tr_HTTP_Resp(const INTEGER_template& sts) {
  TemplateLocation here(kModule, "tr_HTTP_Resp", line::tr_HTTP_Resp);
  HTTPMessage_template t;
  // Only the text alternative is set, so a binary response does not match whatever its status;
  // tr_HTTP_Resp_Bin is the counterpart.
  set_response(t.response(), sts);
  return t;
}

HTTPMessage_template tr_HTTP_Resp_Bin(const INTEGER_template& sts) {
  TemplateLocation here(kModule, "tr_HTTP_Resp_Bin", line::tr_HTTP_Resp_Bin);
  HTTPMessage_template t;
  set_response(t.response_binary(), sts);
  return t;
}

INTEGER_template f_http_client_id_from_http_response(const HTTPMessage_template& template_http_response) {
  FunctionLocation here(kModule, "f_http_client_id_from_http_response", line::f_http_client_id_from_http_response);
  const HTTPMessage_template& t = template_http_response;
  // The alternative is looked at only in a bound template with a specific value; a wildcard or a
  // value list ends at the omit below.
  const bool specific = t.is_bound() && t.get_selection() == SPECIFIC_VALUE;
  // The field is returned as it stands: a number from a received response, but ? from a template
  // made by tr_HTTP_Resp_Bin, which the request templates would reject as client id.
  if (specific && t.ischosen(HTTPMessage::ALT_response_binary) && t.response_binary().is_present())
    return t.response_binary().client_id();
  if (specific && t.ischosen(HTTPMessage::ALT_response) && t.response().is_present()) return t.response().client_id();
  return INTEGER_template(OMIT_VALUE);
}

}  // namespace HTTP_Adapter
