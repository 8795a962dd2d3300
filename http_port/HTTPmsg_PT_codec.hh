// The HTTP/1.x wire codec of the HTTP test port: encoding of an HTTPMessage, and cutting one
// message at a time out of a byte buffer that fills up over time.
#ifndef HTTPMSG_PT_CODEC_HH
#define HTTPMSG_PT_CODEC_HH

#include <TTCN3.hh>

#include "HTTPmsg_Types.hh"

namespace HTTPmsg_PortType {

// The state of one decode call.
struct Decoding_Params {
  bool non_persistent_connection = false;
  bool chunked_body = false;
  int content_length = -1;  // negative: no length given
  bool error = false;       // the call yields an erroneous message
  bool isMessage = true;    // false: more data is needed
};

// Results of get_line.
enum LineResult { LINE_INCOMPLETE = 0, LINE_OK = 1, BUFFER_FAIL = 2, LINE_EMPTY = 3 };

// Set at load; the first bare LF met in mode WARNING_ONCE clears it for the rest of the process.
extern bool report_lf;

// Writes the wire form of `msg` into `buf`, which is cleared first.
void f_HTTP_encodeCommon(const HTTPmsg_Types::HTTPMessage& msg, TTCN_Buffer& buf);

// Takes one message off the front of `buf` into `msg` (client_id omitted) and returns true; data
// that cannot be decoded gives an erroneous message at once and empties the buffer. Returns false,
// without writing `msg` or removing a byte, while the message is not complete; the read position
// then stays where reading stopped.
// No unread bytes at the read position on entry: false at once, and the buffer is NOT rewound;
// a caller that wants the same bytes read again (for example after the connection has closed)
// rewinds the buffer first. `test_port_type` and `test_port_name` may be NULL.
bool f_HTTP_decodeCommon(TTCN_Buffer& buf, HTTPmsg_Types::HTTPMessage& msg, bool connection_closed,
                         bool socket_debugging, const char* test_port_type, const char* test_port_name);

// Reads the header lines up to the empty line into `headers`; `resp`: the start line was a response's.
void HTTP_decode_header(TTCN_Buffer& buf, HTTPmsg_Types::HeaderLines& headers, Decoding_Params& params,
                        bool socket_debugging, bool resp, const char* test_port_type, const char* test_port_name);

// Reads the body as its framing says (chunked, Content-Length, or up to the connection's close).
void HTTP_decode_body(TTCN_Buffer& buf, OCTETSTRING& body, Decoding_Params& params, bool connection_closed,
                      bool socket_debugging, const char* test_port_type, const char* test_port_name);

// Reads a chunked body and appends its data to `body`.
void HTTP_decode_chunked_body(TTCN_Buffer& buf, OCTETSTRING& body, Decoding_Params& params, bool connection_closed,
                              bool socket_debugging, const char* test_port_type, const char* test_port_name);

// Reads one line at the read position; `fold`: continuation lines (beginning with a blank or a
// tab) belong to the line, inner line ends included.
LineResult get_line(TTCN_Buffer& buf, CHARSTRING& line, bool fold);

// Writes the unread bytes in hexadecimal to the log (debug severity).
void log_to_hexa(TTCN_Buffer& buf);

}  // namespace HTTPmsg_PortType

namespace HTTPmsg_Types {

// A debug line when `socket_debugging` is on, prefixed with the test port's type and name when
// both are given and not empty.
void log_debug(bool socket_debugging, const char* test_port_type, const char* test_port_name, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

// A warning line, prefixed with the test port's type and name when both are given.
void log_warning(const char* test_port_type, const char* test_port_name, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace HTTPmsg_Types

#endif
