// The HTTP/1.x codec: byte-exact encoding, the stream decoder on a table of wire inputs fed
// whole, in two pieces and byte by byte, its log lines, and the codec and length functions.
#include <gtest/gtest.h>

#include <algorithm>

#include "HTTPmsg_MessageLen.hh"
#include "HTTPmsg_PT_codec.hh"
#include "testkit/Runtime.hh"
#include "wire.hh"

using namespace HTTPmsg_Types;
using namespace std::string_literals;
using HTTPmsg_PortType::f_HTTP_decodeCommon;
using HTTPmsg_PortType::f_HTTP_encodeCommon;

namespace {

// Takes the whole buffer, read bytes included: get_len does not shrink as the read position moves
// on. The length is passed explicitly, so NUL bytes and bytes from 0x80 up come through.
std::string bytes(const TTCN_Buffer& b) { return std::string((const char*)b.get_data(), b.get_len()); }
std::string bytes(const OCTETSTRING& o) { return std::string((const char*)(const unsigned char*)o, o.lengthof()); }
// The length comes from the std::string, not from a search for a NUL, so inputs may hold NUL bytes
// in their line ends or bodies.
OCTETSTRING octets(const std::string& s) { return OCTETSTRING((int)s.size(), (const unsigned char*)s.data()); }
// A CHARSTRING built from a plain C string would end at the first NUL. The three-byte body with a
// NUL in the middle therefore has to go through this length-based constructor.
CHARSTRING text(const std::string& s) { return CHARSTRING((int)s.size(), s.data()); }

// Appends by writing to the index one past the end, which makes the list grow by one element.
// Starting from NULL_VALUE gives a bound, empty list, so the result can be encoded even when no
// pair is passed.
HeaderLines header_lines(std::initializer_list<std::pair<const char*, const char*>> lines) {
  HeaderLines h(NULL_VALUE);
  for (auto& l : lines) h[h.size_of()] = HeaderLine(CHARSTRING(l.first), CHARSTRING(l.second));
  return h;
}

// The buffer starts with three stale bytes. No expected wire text holds them, so each comparison
// also checks that f_HTTP_encodeCommon replaces the buffer's old content instead of appending to
// it.
std::string encode(const HTTPMessage& m) {
  TTCN_Buffer buf;
  buf.put_s(3, (const unsigned char*)"old");
  f_HTTP_encodeCommon(m, buf);
  return bytes(buf);
}

// Each message goes through f_HTTP_encodeCommon and enc_HTTPMessage, and both must give the same
// bytes. The encoder derives nothing from the body: no Content-Length is added to a message
// without one, and a header value with a line break inside is written unchanged.
TEST(Encode, EveryAlternativeByteExact) {
  // The 128 bytes 0x80 to 0xff in order, for a body that is not ASCII text. The counter is an int
  // because a char could not go past 0xff to end the loop.
  const std::string all_high = [] {
    std::string s;
    for (int c = 0x80; c <= 0xff; c++) s += (char)c;
    return s;
  }();
  struct Case {
    const char* name;
    HTTPMessage msg;
    // A std::string rather than a C string, since the expected bytes of one case contain a NUL.
    std::string wire;
  } cases[] = {
      {"response with empty status text, no header, no body", [] {
         HTTPMessage m;
         m.response() = HTTPResponse(OMIT_VALUE, 1, 1, 200, "", HeaderLines(NULL_VALUE), "");
         return m;
       }(),
       "HTTP/1.1 200 \r\n\r\n"},
      {"response: headers in order, values as they stand, client_id not written", [] {
         HTTPMessage m;
         m.response() = HTTPResponse(7, 1, 0, 404, "Not Found",
                                     header_lines({{"Content-Length", "3"}, {"X", "a\r\n b"}}), "abc");
         return m;
       }(),
       "HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\nX: a\r\n b\r\n\r\nabc"},
      {"request", [] {
         HTTPMessage m;
         m.request() = HTTPRequest(OMIT_VALUE, "GET", "/metrics", 1, 1, header_lines({{"Host", "h:9090"}}), "");
         return m;
       }(),
       "GET /metrics HTTP/1.1\r\nHost: h:9090\r\n\r\n"},
      {"request: numbers as int2str writes them", [] {
         HTTPMessage m;
         m.request() = HTTPRequest(-1, "POST", "/", -1, 12, HeaderLines(NULL_VALUE), text("a\0b"s));
         return m;
       }(),
       "POST / HTTP/-1.12\r\n\r\na\0b"s},
      {"request_binary", [&] {
         HTTPMessage m;
         m.request_binary() =
             HTTPRequest_binary_body(OMIT_VALUE, "PUT", "/b", 1, 1, header_lines({{"A", "1"}}), octets(all_high));
         return m;
       }(),
       "PUT /b HTTP/1.1\r\nA: 1\r\n\r\n" + all_high},
      {"response_binary with empty body", [] {
         HTTPMessage m;
         m.response_binary() = HTTPResponse_binary_body(OMIT_VALUE, 2, 0, 200, "OK", HeaderLines(NULL_VALUE),
                                                        OCTETSTRING(0, NULL));
         return m;
       }(),
       "HTTP/2.0 200 OK\r\n\r\n"},
      {"erronous_msg: its text and nothing else", [] {
         HTTPMessage m;
         m.erronous_msg() = HTTP_erronous_msg(OMIT_VALUE, "abc\r\n");
         return m;
       }(),
       "abc\r\n"},
  };
  for (auto& c : cases) {
    // Both sides are escaped, so that a failure prints line ends and high bytes in readable form.
    EXPECT_EQ(wire::esc(encode(c.msg)), wire::esc(c.wire)) << c.name;
    EXPECT_EQ(wire::esc(bytes(enc_HTTPMessage(c.msg))), wire::esc(c.wire)) << c.name;
  }
}

// An unbound value must stop the encoder with an error instead of giving a partial message. With
// no alternative chosen the exact error text is checked, since it names the union type.
TEST(Encode, UnboundMessageOrFieldIsADynamicError) {
  EXPECT_EQ(testkit::dynamic_error([] { encode(HTTPMessage()); }),
            "Encoding an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  HTTPMessage m;
  // Writing to one field selects the request alternative and leaves the URI, the version, the
  // headers and the body unbound.
  m.request().method() = "GET";
  // Which unbound field is reported depends on the order of encoding, so this only asks for some
  // error. "<no error>" is the answer of dynamic_error when none was raised.
  EXPECT_NE(testkit::dynamic_error([&] { encode(m); }), "<no error>");
}

// One wire input and everything the decoder makes of it: the messages, the bytes left in the
// buffer at the end, and the warnings.
struct DecodeCase {
  const char* name;
  std::string wire;
  // Written as wire::render gives them, in the order of decoding. The list stays empty when the
  // input never completes a message, as with a body shorter than its Content-Length.
  std::vector<std::string> messages;
  // What is still undecoded after the stream has ended, for example "GET /b" when a second request
  // was cut off in its start line.
  std::string left;
  // The warnings run together in one string, each with its own line end, so a repeated warning
  // makes this text longer and fails the comparison.
  std::string warnings;
  // Comes last and has a default, so a row names a mode only when it needs another one, as the
  // ACCEPT and ERROR rows do.
  const char* crlf_mode = "WARNING_ONCE";
};

// 47 bytes: 17 for the status line, 28 for the header line and 2 for the empty line.
// ReadPositionWhenNotComplete counts its chunk offsets from this length.
const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// The doubled backslashes are meant: the warning spells out \r\n as visible characters. Only the
// final \n is a real line end.
const char* const kTrailingWarning = "Trailing \\r\\n after the closing chunk is not present, instead it is <%s>!\n";
// Fills in the line shown in place of the missing empty line. With a trailer that is "X-T: 1";
// when the stream ends right after the last chunk, it is the size line "0" itself. The 256-byte
// buffer is ample for these short lines.
std::string trailing_warning(const char* line) {
  char buf[256];
  snprintf(buf, sizeof buf, kTrailingWarning, line);
  return buf;
}
// The text of an erroneous message when no bytes are left to put into it. "abc\r\n" is read as a
// start line, found bad and dropped, which leaves nothing; "abc\r\nmore" would give "more"
// instead.
const char* const kPrevious = "erronous_msg \"The previous message is erronous.\"";

// What an erroneous message holds depends on where reading stopped. A line that was read whole but
// makes no sense is already consumed: "GET /\r\nHost: a\r\n\r\n" gives "Host: a\r\n\r\n". A line
// with a broken end stays unread, so it is included: the text starts at "B\rC". Either way the
// message takes every remaining byte. A Content-Length of "x" after one of "2" does not undo the
// 2, so "abc" gives body "ab" and leaves "c". The strings used here are defined above the table
// because objects of one file are initialized in order.
const DecodeCase kDecodeCases[] = {
    {"request with one header", "GET / HTTP/1.1\r\nHost: a\r\n\r\n",
     {"request \"GET\" \"/\" 1.1 {\"Host\": \"a\"} \"\""}, "", ""},
    {"two messages in one stream", "GET /a HTTP/1.1\r\n\r\nPOST /b HTTP/1.0\r\nContent-Length: 2\r\n\r\nok",
     {"request \"GET\" \"/a\" 1.1 {} \"\"", "request \"POST\" \"/b\" 1.0 {\"Content-Length\": \"2\"} \"ok\""}, "", ""},
    {"request followed by the first bytes of another", "GET / HTTP/1.1\r\nHost: a\r\n\r\nGET /b",
     {"request \"GET\" \"/\" 1.1 {\"Host\": \"a\"} \"\""}, "GET /b", ""},
    {"body shorter than its Content-Length, also at close", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", {},
     "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", ""},
    {"Content-Length body and the bytes behind it",
     "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcdefghijHTTP",
     {"response 1.1 200 \"OK\" {\"Content-Length\": \"10\"} \"abcdefghij\""}, "HTTP", ""},
    {"204 without length ends at the empty line", "HTTP/1.1 204 No Content\r\n\r\n",
     {"response 1.1 204 \"No Content\" {} \"\""}, "", ""},
    {"100, 304: no body either", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 304 Not Modified\r\n\r\n",
     {"response 1.1 100 \"Continue\" {} \"\"", "response 1.1 304 \"Not Modified\" {} \"\""}, "", ""},
    {"200 without length runs until the close", "HTTP/1.1 200 OK\r\n\r\nabc",
     {"response 1.1 200 \"OK\" {} \"abc\""}, "", ""},
    {"negative Content-Length counts as none", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc",
     {"response 1.1 200 \"OK\" {\"Content-Length\": \"-1\"} \"abc\""}, "", ""},
    {"Content-Length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: x\r\n\r\nabc",
     {"response 1.1 200 \"OK\" {\"Content-Length\": \"2\", \"Content-Length\": \"x\"} \"ab\""}, "c", ""},
    {"status line without status text", "HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n",
     {"response 1.1 200 \"\" {\"Content-Length\": \"0\"} \"\""}, "", ""},
    {"status text with blanks", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n",
     {"response 1.0 404 \"Not Found\" {\"Content-Length\": \"0\"} \"\""}, "", ""},
    {"lower-case version: erroneous, holding the bytes after the start line",
     "http/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", {"erronous_msg \"Content-Length: 0\\r\\n\\r\\n\""}, "", ""},
    {"request line without version", "GET /\r\nHost: a\r\n\r\n", {"erronous_msg \"Host: a\\r\\n\\r\\n\""}, "", ""},
    {"start line without a space", "abc\r\n", {kPrevious}, "", ""},
    {"three letters without a line end", "abc", {}, "abc", ""},
    {"lone CR LF", "\r\n", {kPrevious}, "", ""},
    {"CR not followed by LF in the start line: all bytes", "GET / HTTP/1.1\rX\r\n\r\n",
     {"erronous_msg \"GET / HTTP/1.1\\rX\\r\\n\\r\\n\""}, "", ""},
    {"malformed line end in the header block: from that line on", "HTTP/1.1 200 OK\r\nA: 1\r\nB\rC\r\n\r\n",
     {"erronous_msg \"B\\rC\\r\\n\\r\\n\""}, "", ""},
    {"NUL LF ends a line", "GET / HTTP/1.1\0\n\r\n"s, {"request \"GET\" \"/\" 1.1 {} \"\""}, "", ""},
    {"binary body", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\na\x80z",
     {"response_binary 1.1 200 \"OK\" {\"Content-Length\": \"3\"} \"a\\x80z\""}, "", ""},
    {"NUL in a text body", "POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\na\0b"s,
     {"request \"POST\" \"/x\" 1.1 {\"Content-Length\": \"3\"} \"a\\x00b\""}, "", ""},
    {"binary request body", "PUT / HTTP/1.1\r\nContent-Length: 1\r\n\r\n\xff",
     {"request_binary \"PUT\" \"/\" 1.1 {\"Content-Length\": \"1\"} \"\\xFF\""}, "", ""},
    {"request without Content-Length has no body", "POST / HTTP/1.1\r\n\r\nxyz\r\n",
     {"request \"POST\" \"/\" 1.1 {} \"\"", kPrevious}, "", ""},
    {"header line without a colon is skipped", "GET / HTTP/1.1\r\nA: 1\r\nno colon\r\nB:  2 \t\r\n\r\n",
     {"request \"GET\" \"/\" 1.1 {\"A\": \"1\", \"B\": \"2\"} \"\""}, "", ""},
    {"blank before the colon: another header", "HTTP/1.1 200 OK\r\nContent-Length : 1\r\n\r\nabc",
     {"response 1.1 200 \"OK\" {\"Content-Length \": \"1\"} \"abc\""}, "", ""},
    {"folded header line", "GET / HTTP/1.1\r\nX: a\r\n b\r\n\tc\r\nY: d\r\n\r\n",
     {"request \"GET\" \"/\" 1.1 {\"X\": \"a\\r\\n b\\r\\n\\tc\", \"Y\": \"d\"} \"\""}, "", ""},
    {"chunked body with a chunk extension", kChunkedHead + "5;name=value\r\nhello\r\n0\r\n\r\n",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"chunked\"} \"hello\""}, "", ""},
    {"chunked body in three chunks, hexadecimal sizes", kChunkedHead + "3\r\nabc\r\n0x0A\r\n0123456789\r\n1\r\nz\r\n0\r\n\r\n",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"chunked\"} \"abc0123456789z\""}, "", ""},
    {"a list of codings is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"gzip, chunked\"} \"3\\r\\nabc\""}, "", ""},
    {"chunked takes precedence over Content-Length",
     "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
     {"response 1.1 200 \"OK\" {\"Content-Length\": \"100\", \"Transfer-Encoding\": \"chunked\"} \"abc\""}, "", ""},
    {"chunked: bare LF after the data is skipped, without a warning", kChunkedHead + "5\r\nhello\n0\r\n\r\n",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"chunked\"} \"hello\""}, "", ""},
    {"chunked: a trailer line, and the empty line behind it", kChunkedHead + "5\r\nhello\r\n0\r\nX-T: 1\r\n\r\n",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"chunked\"} \"hello\"", kPrevious}, "",
     trailing_warning("X-T: 1")},
    {"chunked: the connection closes right after the last chunk", kChunkedHead + "5\r\nhello\r\n0\r\n",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"chunked\"} \"hello\""}, "", trailing_warning("0")},
    {"chunked: chunk data not all there", kChunkedHead + "5\r\nhel", {}, kChunkedHead + "5\r\nhel", ""},
    {"chunked: size line without a number", kChunkedHead + "zz\r\nhello\r\n0\r\n\r\n",
     {"erronous_msg \"hello\\r\\n0\\r\\n\\r\\n\""}, "", ""},
    {"chunked: CR not followed by LF in a size line", kChunkedHead + "5\rX",
     {"erronous_msg \"5\\rX\""}, "", ""},
    {"chunked with bare LFs", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\nabc\n2\nde\n0\n\n",
     {"response 1.1 200 \"OK\" {\"Transfer-Encoding\": \"chunked\"} \"abcde\""}, "", "Missing '\\r'.\n"},
    {"bare LFs: one warning in mode WARNING_ONCE", "GET / HTTP/1.1\nHost: a\n\n",
     {"request \"GET\" \"/\" 1.1 {\"Host\": \"a\"} \"\""}, "", "Missing '\\r'.\n"},
    {"bare LF in mode ACCEPT", "GET / HTTP/1.1\n\n", {"request \"GET\" \"/\" 1.1 {} \"\""}, "", "", "ACCEPT"},
    {"bare LF in mode ERROR: all buffered bytes", "GET / HTTP/1.1\nHost: a\r\n\r\n",
     {"erronous_msg \"GET / HTTP/1.1\\nHost: a\\r\\n\\r\\n\""}, "", "", "ERROR"},
    // Numbers that do not fit their type make the message erroneous; they never wrap.
    {"status code beyond int", "HTTP/1.1 4294967496 OK\r\nContent-Length: 0\r\n\r\n",
     {"erronous_msg \"Content-Length: 0\\r\\n\\r\\n\""}, "", ""},
    {"minor version beyond int", "GET / HTTP/1.4294967297\r\nHost: a\r\n\r\n",
     {"erronous_msg \"Host: a\\r\\n\\r\\n\""}, "", ""},
    {"largest numbers that fit", "HTTP/2147483647.-2147483648 200 OK\r\nContent-Length: 0000000000000000000002\r\n\r\nab",
     {"response 2147483647.-2147483648 200 \"OK\" {\"Content-Length\": \"0000000000000000000002\"} \"ab\""}, "", ""},
    {"Content-Length beyond int: erroneous from the next line on",
     "HTTP/1.1 200 OK\r\nContent-Length: 4294967299\r\nX: y\r\n\r\nabc", {"erronous_msg \"X: y\\r\\n\\r\\nabc\""}, "",
     ""},
    {"chunk size beyond 32 bits", kChunkedHead + "100000003\r\nabc\r\n0\r\n\r\n",
     {"erronous_msg \"abc\\r\\n0\\r\\n\\r\\n\""}, "", ""},
    {"negative chunk size", kChunkedHead + "-1\r\nabc\r\n0\r\n\r\n", {"erronous_msg \"abc\\r\\n0\\r\\n\\r\\n\""}, "",
     ""},
};

// Every input gives the same whole, in any two pieces and byte by byte. Data that cannot be
// decoded is reported at once with what has arrived of it, so there the pieces decide how much
// of it the erroneous message holds and what follows; the messages before it and the decision
// itself do not depend on them.
bool same_up_to_the_error(const wire::Outcome& got, const wire::Outcome& expected) {
  // k becomes the index of the first erroneous message expected. For the row with the trailer
  // line, which expects a response and then an erroneous message, k is 1.
  size_t k = 0;
  while (k < expected.messages.size() && expected.messages[k].rfind("erronous_msg", 0) != 0) k++;
  // Without an expected error nothing may depend on the pieces, so the messages, the bytes left
  // and the warnings all have to match.
  if (k == expected.messages.size()) return got == expected;
  // The size test comes first because it guards both the range for std::equal and the access to
  // messages[k]. The text of the erroneous message, the messages after it, the bytes left and the
  // warnings are not compared.
  return got.messages.size() > k && std::equal(expected.messages.begin(), expected.messages.begin() + k,
                                               got.messages.begin()) &&
         got.messages[k].rfind("erronous_msg", 0) == 0;
}

// The expected outcome is checked strictly for the undivided input, and then through
// same_up_to_the_error for each way of dividing it. A row with an erroneous message is thus pinned
// down exactly only by the undivided run.
TEST(Decode, TableWholeSplitAndByteByByte) {
  for (const DecodeCase& c : kDecodeCases) {
    wire::set_crlf_mode(c.crlf_mode);
    wire::Outcome expected{c.messages, c.left, c.warnings};
    const auto all = wire::splits(c.wire);
    // The first entry of splits is the undivided input. It comes round again in the loop below,
    // there under the looser comparison.
    wire::Outcome whole = wire::feed(all[0]);
    EXPECT_TRUE(whole == expected) << c.name << ", whole:\n got\n"
                                   << wire::describe(whole) << " expected\n" << wire::describe(expected);
    for (const auto& pieces : all) {
      wire::Outcome got = wire::feed(pieces);
      if (!same_up_to_the_error(got, expected)) {
        ADD_FAILURE() << c.name << ", in " << pieces.size() << " pieces (first \"" << wire::esc(pieces[0])
                      << "\"):\n got\n" << wire::describe(got) << " expected\n" << wire::describe(expected);
        // One bad division is enough to report a row; the others would often fail for the same
        // reason and bury the first.
        break;
      }
    }
  }
  // The mode is shared by the whole process, so it is put back for the tests that run later.
  wire::set_crlf_mode("WARNING_ONCE");
}

// A body arriving in pieces is not read again from its start on every call; what the decoder
// gives must be what reading again gives, with every crlf_mode (WARNING warns at every reading).
TEST(Decode, GoingOnGivesWhatReadingAgainGives) {
  for (const char* mode : {"WARNING", "WARNING_ONCE", "ERROR", "ACCEPT"}) {
    wire::set_crlf_mode(mode);
    for (const DecodeCase& c : kDecodeCases) {
      std::vector<std::string> bytes;
      // The pair (1, b) means one copy of the character b, which gives a string of length one even
      // when b is NUL.
      for (char b : c.wire) bytes.emplace_back(1, b);
      // Two ways of dividing: single bytes, which gives the most calls of the decoder, and one
      // entry of splits taken from the middle of its list. For an input of 40 bytes that is entry
      // 20.
      for (const auto& pieces : {bytes, wire::splits(c.wire)[c.wire.size() / 2]}) {
        // Only the last argument differs: true makes the second run read from the start on every
        // call. No expected values are needed, because the two runs are measured against each
        // other, warnings included.
        wire::Outcome kept = wire::feed(pieces), fresh = wire::feed(pieces, false, true);
        EXPECT_TRUE(kept == fresh) << c.name << ", mode " << mode << ", in " << pieces.size() << " pieces:\n kept\n"
                                   << wire::describe(kept) << " reading again\n" << wire::describe(fresh);
      }
    }
  }
  wire::set_crlf_mode("WARNING_ONCE");
}

// Both messages come in one piece, so the end of the long URI must also be found correctly for the
// second message to start in the right place. The 500 response has no length; its body runs to the
// close and is empty.
TEST(Decode, LongUriAndStatusText) {
  const std::string uri = "/" + std::string(20000, 'u'), reason(20000, 'r');
  wire::Outcome got = wire::feed({"GET " + uri + " HTTP/1.1\r\n\r\nHTTP/1.1 500 " + reason + "\r\n\r\n"});
  // An ASSERT, because the next lines index into the list and must not run with fewer than two
  // messages.
  ASSERT_EQ(got.messages.size(), 2u);
  EXPECT_EQ(got.messages[0], "request \"GET\" \"" + uri + "\" 1.1 {} \"\"");
  EXPECT_EQ(got.messages[1], "response 1.1 500 \"" + reason + "\" {} \"\"");
}

// The read position after a false result, as the port relies on it.
TEST(Decode, ReadPositionWhenNotComplete) {
  struct Case {
    const char* name;
    std::string wire;
    // Counted from the start of the buffer. The start line "GET / HTTP/1.1\r\n" takes 16 bytes and
    // "A: 1\r\n" another 6, so an unfinished third line leaves the position at 22. If the input
    // ends after those 22 bytes, the position is 16: a blank could still follow and continue the
    // header line.
    size_t pos;
  } cases[] = {
      {"start line not complete", "GET / HT", 0},
      {"header block not complete: after the last complete header line", "GET / HTTP/1.1\r\nA: 1\r\nB: 2", 22},
      {"a header line whose continuation is not known yet", "GET / HTTP/1.1\r\nA: 1\r\n", 16},
      {"body shorter than Content-Length: at the end", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab", 40},
      {"no length, connection open: at the end", "HTTP/1.1 200 OK\r\n\r\nab", 21},
      {"chunk data not all there: after its size line", kChunkedHead + "3\r\nabc\r\n5\r\nhe", kChunkedHead.size() + 11},
      {"no complete size line: after the last chunk", kChunkedHead + "3\r\nabc\r\n5", kChunkedHead.size() + 8},
      {"last chunk without the empty line: after its size line", kChunkedHead + "0\r\n", kChunkedHead.size() + 3},
  };
  for (auto& c : cases) {
    TTCN_Buffer buf;
    buf.put_s(c.wire.size(), (const unsigned char*)c.wire.data());
    HTTPMessage m;
    // The third argument says that the connection is still open. With true, the response without a
    // length would be complete and the call would return true.
    EXPECT_FALSE(f_HTTP_decodeCommon(buf, m, false, false, NULL, NULL)) << c.name;
    EXPECT_EQ(buf.get_pos(), c.pos) << c.name;
    // No byte is cut from the buffer on a false result, even when the position has moved to the
    // end. A caller can therefore add data and still decode the message from its beginning.
    EXPECT_EQ(buf.get_len(), c.wire.size()) << c.name;
    EXPECT_FALSE(m.is_bound()) << c.name;
  }
}

// Data that cannot be decoded is reported at once, also while the connection is open.
TEST(Decode, UndecodableOnAnOpenConnection) {
  TTCN_Buffer buf;
  const std::string w = "abc\r\nmore";
  buf.put_s(w.size(), (const unsigned char*)w.data());
  HTTPMessage m;
  // The start line "abc" has no space and is dropped, and the four bytes behind it become the text
  // of the message. The decoder does not wait for more, since no later byte could repair the line.
  ASSERT_TRUE(f_HTTP_decodeCommon(buf, m, false, false, NULL, NULL));
  EXPECT_EQ(wire::render(m), "erronous_msg \"more\"");
  // The erroneous message takes everything that was buffered, so nothing is left from which a next
  // message could start.
  EXPECT_EQ(buf.get_len(), 0u);
}

TEST(Decode, NoUnreadBytesGivesFalseWithoutRewind) {
  TTCN_Buffer buf;
  HTTPMessage m;
  // With nothing to read the decoder writes its opening log line and returns, although the
  // connection counts as closed here. It makes no erroneous message out of empty input.
  EXPECT_EQ(wire::events([&] { EXPECT_FALSE(f_HTTP_decodeCommon(buf, m, true, true, "HTTP", "p")); }),
            std::vector<std::string>{"DEBUG starting f_HTTP_decodeCommon "});
  buf.put_s(5, (const unsigned char*)"abc\r\n");
  // The buffer holds five bytes, all marked as read. What counts is the unread part, so the line
  // "abc" is not looked at again and the position stays at 5 rather than going back to 0.
  buf.set_pos(5);
  EXPECT_FALSE(f_HTTP_decodeCommon(buf, m, true, false, NULL, NULL));
  EXPECT_EQ(buf.get_pos(), 5u);
  EXPECT_FALSE(m.is_bound());
}

// A line end that is the last buffered byte: folding is decided once the next byte is there.
TEST(Decode, FoldingWaitsForTheNextByte) {
  TTCN_Buffer buf;
  // report_lf is shared by the whole process and a WARNING_ONCE run leaves it false, so the test
  // sets its own starting value.
  HTTPmsg_PortType::report_lf = true;
  const std::string first = "X: a\r\n b\r\nY:", second = "\r\n\r";
  buf.put_s(first.size(), (const unsigned char*)first.data());
  CHARSTRING line;
  // The first line end is followed by a blank, so the line goes on; the second is followed by "Y",
  // so it ends there. The line end inside the folded line is kept, the final one is not.
  EXPECT_EQ(HTTPmsg_PortType::get_line(buf, line, true), HTTPmsg_PortType::LINE_OK);
  EXPECT_EQ(wire::esc((const char*)line), "X: a\\r\\n b");
  // "Y:" has no line end yet. The output string is emptied, so nothing of the previous line
  // remains in it, and the bytes stay in the buffer for the next call.
  EXPECT_EQ(HTTPmsg_PortType::get_line(buf, line, true), HTTPmsg_PortType::LINE_INCOMPLETE);
  EXPECT_EQ(wire::esc((const char*)line), "");
  buf.put_s(second.size(), (const unsigned char*)second.data());
  // After "Y:\r\n" comes a CR, which is no blank, so the line is now known to be finished.
  EXPECT_EQ(HTTPmsg_PortType::get_line(buf, line, true), HTTPmsg_PortType::LINE_OK);
  EXPECT_EQ(wire::esc((const char*)line), "Y:");
  // Only a lone CR is left. It may be the first half of a line end, so the answer is incomplete
  // rather than malformed.
  EXPECT_EQ(HTTPmsg_PortType::get_line(buf, line, false), HTTPmsg_PortType::LINE_INCOMPLETE);
}

TEST(Decode, CrlfModes) {
  // Two requests with two bare LFs each. Mode WARNING reports all four, WARNING_ONCE only the
  // first.
  const std::string wire = "GET / HTTP/1.1\n\nGET / HTTP/1.1\n\n";
  const std::string missing = "Missing '\\r'.\n";
  wire::set_crlf_mode("WARNING");
  EXPECT_EQ(wire::feed({wire}).warnings, missing + missing + missing + missing);
  wire::set_crlf_mode("WARNING_ONCE");
  EXPECT_EQ(wire::feed({wire}).warnings, missing);
  // Once cleared, report_lf stays clear: later bare LFs pass unnoticed whatever the mode.
  EXPECT_FALSE(HTTPmsg_PortType::report_lf);
  // This step depends on report_lf still being clear from the run before; changing the mode does
  // not set it again.
  wire::set_crlf_mode("ERROR");
  HTTPMessage m;
  TTCN_Buffer buf;
  buf.put_s(wire.size(), (const unsigned char*)wire.data());
  EXPECT_EQ(testkit::warnings([&] { EXPECT_TRUE(f_HTTP_decodeCommon(buf, m, true, false, NULL, NULL)); }), "");
  // With report_lf set, mode ERROR would give an erroneous message here, as the table's ERROR row
  // shows. With it clear, the request is decoded as usual.
  EXPECT_EQ(m.get_selection(), HTTPMessage::ALT_request);
  wire::set_crlf_mode("WARNING_ONCE");
}

// Runs one decoding call with the debug switch on and returns what it logged. The result of the
// call is dropped, so incomplete input can be used as well as complete messages.
std::vector<std::string> decode_events(const std::string& wire, bool closed, const char* type, const char* name) {
  return wire::events([&] {
    TTCN_Buffer buf;
    buf.put_s(wire.size(), (const unsigned char*)wire.data());
    HTTPMessage m;
    // Set afresh for each run, so that the log does not depend on bare LFs met by earlier tests.
    HTTPmsg_PortType::report_lf = true;
    f_HTTP_decodeCommon(buf, m, closed, true, type, name);
  });
}

TEST(DecodeLog, ChunkedBodyWithTheSwitchOn) {
  // The body part has 11 bytes. The size line "2\r\n" takes 3, which leaves 8; the data "ab" takes
  // 2 and the bare LF 1, which leaves the 5 bytes of "0\r\n\r\n". These are the numbers in the
  // expected lines. The bare LF behind the data is used on purpose, to reach the line about the
  // adjusted position.
  const std::string wire = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\n0\r\n\r\n";
  const std::string p = "DEBUG HTTP test port (HTTP_PORT): ";
  std::vector<std::string> expected = {
      "DEBUG starting f_HTTP_decodeCommon ",
      "DEBUG HTTP_PORT DECODER: <" + wire + ">\n",
      "DEBUG method_name: <HTTP/1.0>",
      "DEBUG Decoding the headers",
      p + "+Header line: <Transfer-Encoding: chunked>",
      "DEBUG Headers decoded. Valid headers.",
      p + "Decoding body, buffer length: 11",
      p + "line: <2>",
      p + "processing next chunk, size: 2",
      p + "pull 2 bytes from 8",
      p + "hack: adjusted buffer position after the '\\n'",
      p + "remaining data: <0\r\n\r\n>, len: 5",
      p + "line: <0>",
      p + "chunk_size 0 -> closing chunk",
      p + "Trailing \\r\\n ok!",
      p + "pull 0 bytes from 0",
      p + "remaining data: <>, len: 0",
      p + "--------- After chunked body decoding:",
      p + "--------- non_persistent_connection: yes",
      p + "--------- chunked_body: yes",
      p + "--------- content_length: -1",
      p + "--------- error: no",
      p + "--------- isMessage: yes",
      "DEBUG Message successfully decoded",
  };
  // The whole list is compared, so the order of the lines counts too. The call completes although
  // the connection is open, because the last chunk ends the message.
  EXPECT_EQ(decode_events(wire, false, "HTTP", "HTTP_PORT"), expected);
}

TEST(DecodeLog, LinesWhileWaitingAndOnErrors) {
  // Looks for one exact line anywhere in the log, so these checks do not depend on the lines
  // around it.
  auto has = [](const std::vector<std::string>& ev, const std::string& line) {
    return std::find(ev.begin(), ev.end(), line) != ev.end();
  };
  const std::string d = "DEBUG ";
  // Three of the ten announced body bytes are there, and both numbers must show up in the log.
  auto ev = decode_events("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "DECODER: <HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc>\n"));
  EXPECT_TRUE(has(ev, d + "lengthof body: 3, content_length given: 10"));
  EXPECT_TRUE(has(ev, d + "The decoder's body length 3 is less than the Content_length in the message header 10; "
                          "The HTTP port is waiting for additional data."));
  EXPECT_TRUE(has(ev, d + "Headers decoded. Valid headers."));
  // Without names, or with an empty one, the switch's lines carry no prefix.
  ev = decode_events("HTTP/1.1 200 OK\r\n\r\nab", false, "HTTP", "");
  EXPECT_TRUE(has(ev, d + "The HTTP port is waiting for additional data."));
  ev = decode_events(kChunkedHead + "zz\r\n", true, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "No chunksize found"));
  // The size line asks for 4 bytes and only 2 follow. The case after the next has a CRLF before
  // its size line: it is removed first, and then "4" is found to lack its own line end.
  ev = decode_events(kChunkedHead + "4\r\nab", true, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "chunk size is greater than the buffer length, more data is needed"));
  ev = decode_events(kChunkedHead + "\r\n4", true, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "beginning CRLF removed"));
  EXPECT_TRUE(has(ev, d + "buffer does not contain a whole line, more data is needed"));
  ev = decode_events(kChunkedHead + "4\rx", true, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "BUFFER_FAIL"));
  // Connection steers only what the chunked body's dump shows.
  ev = decode_events("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", true,
                     NULL, NULL);
  EXPECT_TRUE(has(ev, d + "--------- non_persistent_connection: no"));
  ev = decode_events("HTTP/1.1 200 OK\r\nConnection: CLOSE\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", true, NULL,
                     NULL);
  EXPECT_TRUE(has(ev, d + "--------- non_persistent_connection: yes"));
  ev = decode_events("no-space\r\n", true, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "could not find space in the first line of response: <no-space>"));
  // A single byte with the high bit set is enough to make the body binary.
  ev = decode_events("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n\x80", true, NULL, NULL);
  EXPECT_TRUE(has(ev, d + "Binary data found"));
  ev = decode_events("HTTP/1.1 200 OK\r\nX\rY", true, NULL, NULL);
  // Compares the three lines before the last one. The text dump shows the whole buffer, while the
  // hex dump covers just the unread part: 58 0D 59 is "X", CR, "Y", since the status line has been
  // read.
  EXPECT_EQ(std::vector<std::string>(ev.end() - 4, ev.end() - 1),
            (std::vector<std::string>{d + "BUFFER_FAIL in HTTP_decode_header!",
                                      d + "whole bufer now: <HTTP/1.1 200 OK\r\nX\rY>", d + " 58 0D 59"}));
  // The text of a log line ends at its first NUL byte.
  ev = decode_events("GET / HTTP/1.1\r\nA: x\0\n y\r\n\r\n"s, true, NULL, NULL);
  // NUL LF ends a line, and the blank behind it folds " y" onto the same header line. The line
  // thus goes on after the NUL, but its log entry stops at "x".
  EXPECT_TRUE(has(ev, d + "+Header line: <A: x>"));
}

TEST(DecodeLog, LogWarningPrefix) {
  // A warning with a type but an empty name keeps the prefix, with nothing between the brackets;
  // the decoder's debug lines drop it in that case. A null type drops it for warnings too.
  EXPECT_EQ(wire::events([] { log_warning("HTTP", "", "w %d", 1); }),
            std::vector<std::string>{"WARNING HTTP test port (): w 1"});
  EXPECT_EQ(wire::events([] { log_warning(NULL, "p", "w"); }), std::vector<std::string>{"WARNING w"});
  // With the switch off, log_debug writes no event at all, whatever the other arguments are.
  EXPECT_EQ(wire::events([] { log_debug(false, "HTTP", "p", "never"); }), std::vector<std::string>{});
}

// The result is -1 when no message is complete, and otherwise the number of bytes behind the first
// message. The 21 bytes of the request case hold a request of 18, so the result is 3. The input
// counts as the whole stream: a response without a length takes the rest as its body and gives 0.
TEST(CodecFunctions, DecHTTPMessage) {
  struct Case {
    std::string wire;
    int result;
    std::string message;
  } cases[] = {
      {"", -1, "<unbound>"},
      {"abc", -1, "<unbound>"},
      {"abc\r\n", 0, kPrevious},
      {"GET / HTTP/1.1\r\n\r\nabc", 3, "request \"GET\" \"/\" 1.1 {} \"\""},
      {"HTTP/1.1 200 OK\r\n\r\nabc", 0, "response 1.1 200 \"OK\" {} \"abc\""},
  };
  for (auto& c : cases) {
    HTTPMessage m;
    EXPECT_EQ((int)dec_HTTPMessage(octets(c.wire), m, false), c.result) << c.wire;
    EXPECT_EQ(wire::render(m), c.message) << c.wire;
  }
  std::vector<std::string> ev = wire::events([] {
    HTTPMessage m;
    dec_HTTPMessage(octets("GET / HTTP/1.1\r\n\r\nabc"), m, true);
  });
  EXPECT_EQ(ev.front(), "DEBUG starting HTTPmsg__Types::dec__HTTPMessage");
  // buf_len is the size of the input, 16 + 2 + 3 = 21. The other two are taken after decoding,
  // when only the 3 bytes behind the request remain.
  EXPECT_EQ(ev.back(), "DEBUG dec__HTTPMessage, after decoding:\nbuf_len: 21\nget_len: 3\nget_read_len:3");
}

TEST(CodecFunctions, EncodeThenDecode) {
  HTTPMessage m, back;
  // The encoder writes the header as it stands, so the 5 has to fit "hello". A larger number would
  // leave the decoder waiting and a smaller one would cut the body.
  m.response() = HTTPResponse(OMIT_VALUE, 1, 1, 200, "OK", header_lines({{"Content-Length", "5"}}), "hello");
  EXPECT_EQ((int)dec_HTTPMessage(enc_HTTPMessage(m), back, false), 0);
  EXPECT_TRUE(back == m);
}

// The length is that of the first message alone: head 39 plus body 10 gives 49, and "1234" is not
// counted. An erroneous message takes all bytes, so the lower-case start line gives 37, the valid
// request behind it included. Incomplete input gives -1.
TEST(LengthFunction, FirstCompleteMessage) {
  struct Case {
    std::string wire;
    int length;
  } cases[] = {
      {"", -1},
      {"abc", -1},
      {"abc\r\n", 5},
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\nGET /b HT", 27},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", -1},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcdefghij1234", 49},
      {"HTTP/1.1 200 OK\r\n\r\nabc", 22},
      {"http/1.1 200 OK\r\n\r\nGET / HTTP/1.1\r\n\r\n", 37},
  };
  for (auto& c : cases) EXPECT_EQ((int)HTTPmsg_MessageLen::f_HTTPMessage_len(octets(c.wire)), c.length) << c.wire;
}

TEST(LengthFunction, RegisteredByName) {
  // Looking the function up by name must give the address of the function itself, which shows that
  // the module registered it.
  EXPECT_EQ(HTTPmsg_MessageLen::module_object.get_function_address_by_name("f_HTTPMessage_len"),
            (genericfunc_t)&HTTPmsg_MessageLen::f_HTTPMessage_len);
  // The function is known to the module but may not be run as the behaviour of a parallel
  // component. The error must name it, so the address was recognized before being refused.
  EXPECT_EQ(testkit::dynamic_error([] {
              HTTPmsg_MessageLen::module_object.get_function_start_by_address(
                  (genericfunc_t)&HTTPmsg_MessageLen::f_HTTPMessage_len);
            }),
            "Function HTTPmsg_MessageLen.f_HTTPMessage_len cannot be started on a parallel test component.");
}

}  // namespace
