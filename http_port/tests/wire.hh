// Support of the codec tests: feeding bytes to the stream decoder piece by piece, a compact
// rendering of decoded messages, and the log events of a call.
#ifndef HTTP_PORT_TESTS_WIRE_HH
#define HTTP_PORT_TESTS_WIRE_HH

#include <functional>
#include <string>
#include <vector>

#include "HTTPmsg_PT_codec.hh"

namespace wire {

// C-style escapes for CR, LF, NUL, backslash, double quote and bytes outside printable ASCII.
std::string esc(const std::string& bytes);

// One line per message: `response 1.1 200 "OK" {"Host": "a"} "body"`, `request "GET" "/" 1.1 {} ""`,
// the _binary twins alike, `erronous_msg "text"`; a present client_id is appended as ` client_id=N`.
std::string render(const HTTPmsg_Types::HTTPMessage& msg);

// What the decoder delivered from a byte stream.
struct Outcome {
  std::vector<std::string> messages;  // rendered
  std::string left;                   // bytes still in the buffer at the end
  std::string warnings;               // one per line
  bool operator==(const Outcome& o) const { return messages == o.messages && left == o.left && warnings == o.warnings; }
};
std::string describe(const Outcome& o);

// Appends the pieces to one buffer one after the other and calls `take` for every message the
// decoder gives after each piece with the connection open; then, as on a peer's close, rewinds and
// does the same with the connection closed. Returns the bytes still in the buffer.
// With `fresh`, every call gets a new buffer holding the same bytes at the same read position,
// so that nothing an earlier call on the buffer kept can play a part.
std::string decode_stream(const std::vector<std::string>& pieces, bool debugging,
                          const std::function<void(const HTTPmsg_Types::HTTPMessage&)>& take, bool fresh = false);

// decode_stream with the messages rendered and the warnings captured; report_lf is set again first.
Outcome feed(const std::vector<std::string>& pieces, bool debugging = false, bool fresh = false);

// `wire` whole, in every split into two pieces, and byte by byte.
std::vector<std::vector<std::string>> splits(const std::string& wire);

// Sets the module parameter crlf_mode as the configuration file does.
void set_crlf_mode(const char* mode);

// The log events that `fn` wrote, as "TYPE text" (the main event type; inner line ends kept).
std::vector<std::string> events(const std::function<void()>& fn);

}  // namespace wire

#endif
