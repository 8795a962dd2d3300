// Complete sample values of the message types, shared by the unit tests and the test module.
#ifndef HTTPMSG_TYPES_TESTS_SAMPLES_HH
#define HTTPMSG_TYPES_TESTS_SAMPLES_HH

#include <string>

#include "HTTPmsg_Types.hh"

namespace samples {

using namespace HTTPmsg_Types;

// Starts from the bound, empty list, so that indexing one past its end adds the single element.
inline HeaderLines headers(const char* name, const char* value) {
  HeaderLines h(NULL_VALUE);
  h[0] = HeaderLine(CHARSTRING(name), CHARSTRING(value));
  return h;
}

// Every byte value once, 0x00 and 0x80 to 0xFF included.
inline OCTETSTRING all_bytes() {
  unsigned char b[256];
  for (int i = 0; i < 256; i++) b[i] = (unsigned char)i;
  // The length is passed explicitly, because the first byte is 0x00 and would end a C string.
  return OCTETSTRING(256, b);
}

// status is the only thing a caller can vary, so response() and response(404) differ in exactly
// one field. client_id is omitted here and present in request(), which gives the tests both forms.
inline HTTPResponse response(int status = 200) {
  return HTTPResponse(OMIT_VALUE, INTEGER(1), INTEGER(1), INTEGER(status), CHARSTRING("OK"),
                      headers("Content-Type", "text/plain"), CHARSTRING("hello"));
}
inline HTTPRequest request(const char* uri = "/metrics") {
  return HTTPRequest(INTEGER(3), CHARSTRING("GET"), CHARSTRING(uri), INTEGER(1), INTEGER(1),
                     headers("Host", "127.0.0.1:9090"), CHARSTRING(""));
}
inline HTTPResponse_binary_body response_binary() {
  // The header list is empty but bound, so the record still is a complete value.
  return HTTPResponse_binary_body(INTEGER(4), INTEGER(1), INTEGER(0), INTEGER(200), CHARSTRING("OK"),
                                  HeaderLines(NULL_VALUE), all_bytes());
}
inline HTTPRequest_binary_body request_binary() {
  // The "256" is the length of all_bytes(); change the two together.
  return HTTPRequest_binary_body(OMIT_VALUE, CHARSTRING("POST"), CHARSTRING("/up"), INTEGER(1), INTEGER(1),
                                 headers("Content-Length", "256"), all_bytes());
}
inline HTTP_erronous_msg erronous(const char* text = "GARBAGE\r\n") {
  return HTTP_erronous_msg(OMIT_VALUE, CHARSTRING(text));
}

inline HTTPMessage message_response(int status = 200) {
  HTTPMessage m;
  // Assigning through the modifiable accessor both chooses the alternative and fills it. Each call
  // returns a fresh union that a test may change freely.
  m.response() = response(status);
  return m;
}
inline HTTPMessage message_request() {
  HTTPMessage m;
  m.request() = request();
  return m;
}

inline Connect connect() { return Connect(CHARSTRING("localhost"), INTEGER(8080), BOOLEAN(FALSE)); }
inline Connect_result connect_result() { return Connect_result(INTEGER(5)); }
inline Close close() { return Close(OMIT_VALUE); }
inline Half_close half_close() { return Half_close(INTEGER(7)); }
inline Listen listen() { return Listen(OMIT_VALUE, INTEGER(8080), BOOLEAN(TRUE)); }
inline Listen_result listen_result() { return Listen_result(INTEGER(-1)); }
inline Client_connected client_connected() {
  return Client_connected(CHARSTRING("127.0.0.1"), INTEGER(40000), INTEGER(2));
}
inline Shutdown shutdown() { return Shutdown(NULL_VALUE); }
// Nests a complete union value, so this sample depends on request() as well.
inline Send_failed send_failed() { return Send_failed(message_request(), BOOLEAN(TRUE)); }

}  // namespace samples

#endif
