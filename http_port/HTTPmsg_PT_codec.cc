// The HTTP/1.x wire codec: encoder, line reader, start line, header block, body framing.
#include "HTTPmsg_PT_codec.hh"

#include <strings.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace HTTPmsg_Types;

namespace HTTPmsg_PortType {

bool report_lf = true;

namespace {

// A run of bytes inside the buffer being decoded.
struct Span {
  const unsigned char* ptr = nullptr;
  size_t len = 0;
};

// Texts printed with %s end at their first NUL byte; the length for "%.*s".
int text_len(const unsigned char* p, size_t n) {
  if (n == 0) return 0;
  const void* nul = memchr(p, 0, n);
  size_t len = nul ? (size_t)((const unsigned char*)nul - p) : n;
  return len > (size_t)INT_MAX ? INT_MAX : (int)len;
}

#define SPAN_TEXT(s) text_len((s).ptr, (s).len), (const char*)(s).ptr

// log_debug with the caller's switch and names; the arguments are only evaluated when it is on.
#define DEBUG_LINE(...)                                                                 \
  do {                                                                                  \
    if (socket_debugging) log_debug(true, test_port_type, test_port_name, __VA_ARGS__); \
  } while (0)

// A CHARSTRING of the given bytes, one character per byte.
CHARSTRING make_text(const unsigned char* p, size_t n) {
  if (n > (size_t)INT_MAX) TTCN_error("An HTTP message of %zu bytes does not fit a charstring.", n);
  return CHARSTRING((int)n, (const char*)p);
}
CHARSTRING make_text(const Span& s) { return make_text(s.ptr, s.len); }

bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void skip_space(const unsigned char*& p, const unsigned char* end) {
  while (p < end && is_space(*p)) p++;
}

bool equal_nocase(const Span& s, const char* text) {
  size_t n = strlen(text);
  return s.len == n && strncasecmp((const char*)s.ptr, text, n) == 0;
}

// Numbers from the wire: a number that does not fit its type is NUM_OVERFLOW, never wrapped.
enum NumResult { NUM_NONE, NUM_OK, NUM_OVERFLOW };

// As scanf's %d: white space, a sign, decimal digits; the value must fit an int.
NumResult scan_int(const unsigned char*& p, const unsigned char* end, int& out) {
  skip_space(p, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !is_digit(*p)) return NUM_NONE;
  uint64_t v = 0;
  bool overflow = false;
  for (; p < end && is_digit(*p); p++) {
    if (!overflow) {
      v = v * 10 + (uint64_t)(*p - '0');
      overflow = v > (uint64_t)INT_MAX + 1;
    }
  }
  if (overflow || (!negative && v > (uint64_t)INT_MAX)) return NUM_OVERFLOW;
  out = negative ? (int)(-(int64_t)v) : (int)v;
  return NUM_OK;
}

// As scanf's %x into an unsigned 32-bit number: white space, a sign, a 0x prefix, hexadecimal digits.
NumResult scan_hex(const unsigned char* p, const unsigned char* end, uint32_t& out) {
  skip_space(p, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_value(p[2]) >= 0) p += 2;
  if (p == end || hex_value(*p) < 0) return NUM_NONE;
  uint64_t v = 0;
  bool overflow = false;
  for (; p < end && hex_value(*p) >= 0; p++) {
    if (!overflow) {
      v = v * 16 + (uint64_t)hex_value(*p);
      overflow = v > UINT32_MAX;
    }
  }
  if (overflow || (negative && v != 0)) return NUM_OVERFLOW;
  out = (uint32_t)v;
  return NUM_OK;
}

// One line read at the read position; `written` tells whether get_line's line argument changes.
struct Line {
  LineResult result;
  Span text;
  bool written;
  bool bare_lf = false;  // a bare LF was met
};

// The first CR, LF or NUL in [p, end), or end.
const unsigned char* find_line_end(const unsigned char* p, const unsigned char* end) {
  for (; p < end; p++) {
    unsigned char c = *p;
    if (c <= '\r' && (c == '\r' || c == '\n' || c == 0)) return p;
  }
  return end;
}

// A bare LF while report_lf is set: crlf_mode decides. False: the line end is malformed.
bool accept_bare_lf() {
  if (!report_lf) return true;
  switch ((strict_crlf_mode::enum_type)crlf_mode) {
    case strict_crlf_mode::ERROR:
      return false;
    case strict_crlf_mode::WARNING:
      TTCN_warning("Missing '\\r'.");
      break;
    case strict_crlf_mode::WARNING_ONCE:
      report_lf = false;
      TTCN_warning("Missing '\\r'.");
      break;
    default:
      break;
  }
  return true;
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// The line reader. With folding, a line end that is the last buffered byte does not end the line
// yet: whether a continuation follows is not known, so the line counts as incomplete.
Line read_line(TTCN_Buffer& buf, bool fold) {
  const size_t len = buf.get_len();
  const size_t start = buf.get_pos();
  if (start >= len) return {LINE_INCOMPLETE, {}, false};
  const unsigned char* data = buf.get_data();
  const unsigned char* const end = data + len;
  const unsigned char* const first = data + start;
  const unsigned char* p = first;
  bool bare_lf = false;
  for (;;) {
    p = find_line_end(p, end);
    if (p == end) return {LINE_INCOMPLETE, {}, true, bare_lf};
    size_t eol_len;
    if (*p == '\n') {
      bare_lf = true;
      if (!accept_bare_lf()) return {BUFFER_FAIL, {}, false, bare_lf};
      eol_len = 1;
    } else {
      if (p + 1 == end) return {LINE_INCOMPLETE, {}, true, bare_lf};
      if (p[1] != '\n') return {BUFFER_FAIL, {}, false, bare_lf};
      eol_len = 2;
    }
    if (fold && p > first) {
      if (p + eol_len == end) return {LINE_INCOMPLETE, {}, true, bare_lf};
      if (is_blank(p[eol_len])) {
        p += eol_len;
        continue;
      }
    }
    buf.set_pos((size_t)(p + eol_len - data));
    Span text{first, (size_t)(p - first)};
    return {text.len ? LINE_OK : LINE_EMPTY, text, true, bare_lf};
  }
}

Span unread(const TTCN_Buffer& buf) { return {buf.get_read_data(), buf.get_read_len()}; }

const char* yes_no(bool b) { return b ? "yes" : "no"; }

// Whether a byte of 0x80 or above is among the n bytes at p.
bool has_high_byte(const unsigned char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  for (; i < n; i++)
    if (p[i] & 0x80) return true;
  return false;
}

// A message body: runs of the buffer, as offsets that stay valid while the buffer grows.
class Body {
 public:
  size_t total() const { return total_; }
  size_t run_count() const { return runs_.size(); }

  void add(size_t offset, size_t len) {
    if (len == 0) return;
    runs_.emplace_back(offset, len);
    total_ += len;
  }
  // The body, or what has arrived of it, is the one run of `len` bytes at `offset`.
  void arrived(size_t offset, size_t len) {
    runs_.assign(1, {offset, len});
    total_ = len;
  }
  // Keeps the first `n` runs.
  void keep_runs(size_t n) {
    for (size_t i = n; i < runs_.size(); i++) total_ -= runs_[i].second;
    runs_.resize(n);
  }
  // Whether a byte of 0x80 or above is in the body; bytes looked at before are not looked at again.
  bool binary(const unsigned char* data) {
    for (; !high_ && checked_run_ < runs_.size(); checked_run_++, checked_len_ = 0) {
      const auto& r = runs_[checked_run_];
      if (r.second > checked_len_) high_ = has_high_byte(data + r.first + checked_len_, r.second - checked_len_);
      checked_len_ = r.second;
      if (checked_run_ + 1 == runs_.size()) break;  // the last run may still grow
    }
    return high_;
  }
  // The body as one CHARSTRING or OCTETSTRING, one character per byte.
  template <class S>
  S make(const unsigned char* data) const {
    if (total_ > (size_t)INT_MAX) TTCN_error("An HTTP message body of %zu bytes does not fit a string.", total_);
    if (runs_.empty()) return piece<S>(data, 0);
    if (runs_.size() == 1) return piece<S>(data + runs_[0].first, runs_[0].second);
    // Made from the `total_` bytes from the first run on (the later runs lie behind it, so they
    // are there), then the later runs are moved into place: the string is the only copy.
    S s = piece<S>(data + runs_[0].first, total_);
    unsigned char* out = (unsigned char*)(const void*)storage(s);
    size_t at = runs_[0].second;
    for (size_t i = 1; i < runs_.size(); i++) {
      memcpy(out + at, data + runs_[i].first, runs_[i].second);
      at += runs_[i].second;
    }
    return s;
  }

 private:
  template <class S>
  static S piece(const unsigned char* p, size_t n) {
    if constexpr (std::is_same_v<S, CHARSTRING>)
      return CHARSTRING((int)n, (const char*)p);
    else
      return OCTETSTRING((int)n, p);
  }

  // The characters of a string that was just made and is shared with no other.
  static const char* storage(const CHARSTRING& s) { return (const char*)s; }
  static const unsigned char* storage(const OCTETSTRING& s) { return (const unsigned char*)s; }

  std::vector<std::pair<size_t, size_t>> runs_;
  size_t total_ = 0;
  size_t checked_run_ = 0, checked_len_ = 0;  // binary(): where looking goes on
  bool high_ = false;
};

// How far reading a body got: the part that a later call on the same buffer need not read again.
struct BodyProgress {
  size_t body_start = 0;
  size_t resume_at = 0;  // chunked: start of the size line where the walk goes on (0: the first)
  Body body;             // chunked: the chunks before resume_at; otherwise what has arrived
};

// The bodies of buffers that are still filling up, so that a body arriving in many pieces is not
// read again from its first byte on every call. Progress is kept for a buffer only where going on
// from it gives what reading from the start gives: the debugging switch is off (no line to
// repeat) and no bare LF lies before it (no warning to repeat). It is taken back while the buffer
// holds those bytes: its read position is where that call left it, and the bytes before the read
// position cannot change without moving it.
class ProgressMemo {
 public:
  BodyProgress take(const TTCN_Buffer& buf) {
    for (Entry& e : entries_) {
      if (e.buf != &buf) continue;
      Entry found = std::move(e);
      e = Entry();
      if (buf.get_pos() == found.left_at && buf.get_len() >= found.len && found.tail == tail(buf))
        return std::move(found.progress);
      break;
    }
    return BodyProgress();
  }
  void keep(const TTCN_Buffer& buf, BodyProgress&& progress) {
    Entry& e = entries_[next_++ % kEntries];
    e.buf = &buf;
    e.len = buf.get_len();
    e.left_at = buf.get_pos();
    e.tail = tail(buf);
    e.progress = std::move(progress);
  }

 private:
  static const size_t kEntries = 8;
  struct Entry {
    const TTCN_Buffer* buf = nullptr;
    size_t len = 0, left_at = 0;
    std::string tail;  // the bytes before the read position: a check against a reused address
    BodyProgress progress;
  };
  static std::string tail(const TTCN_Buffer& buf) {
    const size_t n = std::min<size_t>(buf.get_pos(), 32);
    return std::string((const char*)buf.get_data() + buf.get_pos() - n, n);
  }
  Entry entries_[kEntries];
  size_t next_ = 0;
};

// The start line.
struct StartLine {
  bool response = false;
  Span method, uri, statustext;
  int version_major = 0, version_minor = 0, statuscode = 0;
};

// "HTTP/%d.%d %d %[^\r]": false unless the three numbers are read and fit.
bool parse_status_line(const Span& line, StartLine& sl) {
  const unsigned char* p = line.ptr;
  const unsigned char* const end = line.ptr + line.len;
  if (line.len < 5 || memcmp(p, "HTTP/", 5) != 0) return false;
  p += 5;
  if (scan_int(p, end, sl.version_major) != NUM_OK) return false;
  if (p == end || *p++ != '.') return false;
  if (scan_int(p, end, sl.version_minor) != NUM_OK) return false;
  if (scan_int(p, end, sl.statuscode) != NUM_OK) return false;
  skip_space(p, end);
  sl.statustext = {p, (size_t)(end - p)};
  return true;
}

// "%s HTTP/%d.%d" on the text after the first space: the URI and the version.
bool parse_request_line(const Span& rest, StartLine& sl) {
  const unsigned char* p = rest.ptr;
  const unsigned char* const end = rest.ptr + rest.len;
  skip_space(p, end);
  const unsigned char* uri = p;
  while (p < end && !is_space(*p)) p++;
  if (p == uri) return false;
  sl.uri = {uri, (size_t)(p - uri)};
  skip_space(p, end);
  if (end - p < 5 || memcmp(p, "HTTP/", 5) != 0) return false;
  p += 5;
  if (scan_int(p, end, sl.version_major) != NUM_OK) return false;
  if (p == end || *p++ != '.') return false;
  return scan_int(p, end, sl.version_minor) == NUM_OK;
}

template <class Msg>
void set_response(Msg& r, const StartLine& sl, const HeaderLines& headers) {
  r.client_id() = OMIT_VALUE;
  r.version_major() = sl.version_major;
  r.version_minor() = sl.version_minor;
  r.statuscode() = sl.statuscode;
  r.statustext() = make_text(sl.statustext);
  r.header() = headers;
}

template <class Msg>
void set_request(Msg& r, const StartLine& sl, const HeaderLines& headers) {
  r.client_id() = OMIT_VALUE;
  r.method() = make_text(sl.method);
  r.uri() = make_text(sl.uri);
  r.version_major() = sl.version_major;
  r.version_minor() = sl.version_minor;
  r.header() = headers;
}

void put_text(TTCN_Buffer& buf, const char* s) { buf.put_s(strlen(s), (const unsigned char*)s); }

template <class Msg>
void encode_header_and_body(const Msg& m, TTCN_Buffer& buf) {
  const HeaderLines& headers = m.header();
  for (int i = 0, n = headers.size_of(); i < n; i++) {
    buf.put_cs(headers[i].header_name());
    put_text(buf, ": ");
    buf.put_cs(headers[i].header_value());
    put_text(buf, "\r\n");
  }
  put_text(buf, "\r\n");
  if (m.body().lengthof() > 0) buf.put_string(m.body());
}

template <class Msg>
void encode_request(const Msg& m, TTCN_Buffer& buf) {
  buf.put_cs(m.method());
  buf.put_c(' ');
  buf.put_cs(m.uri());
  put_text(buf, " HTTP/");
  buf.put_cs(int2str(m.version_major()));
  buf.put_c('.');
  buf.put_cs(int2str(m.version_minor()));
  put_text(buf, "\r\n");
  encode_header_and_body(m, buf);
}

template <class Msg>
void encode_response(const Msg& m, TTCN_Buffer& buf) {
  put_text(buf, "HTTP/");
  buf.put_cs(int2str(m.version_major()));
  buf.put_c('.');
  buf.put_cs(int2str(m.version_minor()));
  buf.put_c(' ');
  buf.put_cs(int2str(m.statuscode()));
  buf.put_c(' ');
  buf.put_cs(m.statustext());
  put_text(buf, "\r\n");
  encode_header_and_body(m, buf);
}

}  // namespace

void f_HTTP_encodeCommon(const HTTPMessage& msg, TTCN_Buffer& buf) {
  buf.clear();
  switch (msg.get_selection()) {
    case HTTPMessage::ALT_erronous_msg:
      buf.put_cs(msg.erronous_msg().msg());
      break;
    case HTTPMessage::ALT_request:
      encode_request(msg.request(), buf);
      break;
    case HTTPMessage::ALT_request_binary:
      encode_request(msg.request_binary(), buf);
      break;
    case HTTPMessage::ALT_response:
      encode_response(msg.response(), buf);
      break;
    case HTTPMessage::ALT_response_binary:
      encode_response(msg.response_binary(), buf);
      break;
    default:
      TTCN_error("Encoding an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  }
}

LineResult get_line(TTCN_Buffer& buf, CHARSTRING& line, bool fold) {
  Line l = read_line(buf, fold);
  if (l.written) line = make_text(l.text);
  return l.result;
}

void log_to_hexa(TTCN_Buffer& buf) {
  if (!TTCN_Logger::log_this_event(TTCN_Logger::DEBUG_UNQUALIFIED)) return;
  const unsigned char* p = buf.get_read_data();
  const size_t n = buf.get_read_len();
  TTCN_Logger::begin_event(TTCN_Logger::DEBUG_UNQUALIFIED);
  for (size_t i = 0; i < n; i++) TTCN_Logger::log_event(" %02X", p[i]);
  TTCN_Logger::end_event();
}

void HTTP_decode_header(TTCN_Buffer& buf, HeaderLines& headers, Decoding_Params& params, bool socket_debugging,
                        bool resp, const char* test_port_type, const char* test_port_name) {
  std::vector<std::pair<Span, Span>> lines;
  bool complete = false, content_length_seen = false;
  while (!complete && params.isMessage) {
    Line l = read_line(buf, true);
    switch (l.result) {
      case LINE_EMPTY:
        complete = true;
        break;
      case LINE_INCOMPLETE:
        params.isMessage = false;
        break;
      case BUFFER_FAIL:
        DEBUG_LINE("BUFFER_FAIL in HTTP_decode_header!");
        DEBUG_LINE("whole bufer now: <%.*s>", SPAN_TEXT((Span{buf.get_data(), buf.get_len()})));
        log_to_hexa(buf);
        params.error = true;
        params.isMessage = false;
        break;
      case LINE_OK: {
        const unsigned char* colon = (const unsigned char*)memchr(l.text.ptr, ':', l.text.len);
        if (!colon) break;
        const unsigned char* v = colon + 1;
        const unsigned char* end = l.text.ptr + l.text.len;
        skip_space(v, end);
        while (end > v && is_space(end[-1])) end--;
        Span name{l.text.ptr, (size_t)(colon - l.text.ptr)}, value{v, (size_t)(end - v)};
        lines.emplace_back(name, value);
        DEBUG_LINE("+Header line: <%.*s: %.*s>", SPAN_TEXT(name), SPAN_TEXT(value));
        if (equal_nocase(name, "Content-Length")) {
          content_length_seen = true;
          const unsigned char* p = value.ptr;
          int n;
          switch (scan_int(p, value.ptr + value.len, n)) {
            case NUM_OK:
              params.content_length = n;
              break;
            case NUM_OVERFLOW:
              params.error = true;
              params.isMessage = false;
              break;
            case NUM_NONE:
              break;
          }
        } else if (equal_nocase(name, "Connection")) {
          if (equal_nocase(value, "close"))
            params.non_persistent_connection = true;
          else if (equal_nocase(value, "keep-alive"))
            params.non_persistent_connection = false;
        } else if (equal_nocase(name, "Transfer-Encoding")) {
          if (equal_nocase(value, "chunked")) params.chunked_body = true;
        }
        break;
      }
    }
  }
  headers = NULL_VALUE;
  headers.set_size((int)lines.size());
  for (size_t i = 0; i < lines.size(); i++)
    headers[(int)i] = HeaderLine(make_text(lines[i].first), make_text(lines[i].second));
  if (complete && !resp && !content_length_seen && !params.chunked_body) params.content_length = 0;
}

namespace {

// Reads a chunked body; goes on after the chunks that `progress` already holds.
void read_chunked_body(TTCN_Buffer& buf, Decoding_Params& params, bool connection_closed, bool socket_debugging,
                       const char* test_port_type, const char* test_port_name, BodyProgress& progress) {
  const unsigned char* const data = buf.get_data();
  Body& body = progress.body;
  Span line;  // get_line's line argument
  uint32_t chunk_size = 1;
  if (progress.resume_at > buf.get_pos()) buf.set_pos(progress.resume_at);
  size_t resume_runs = body.run_count();
  bool bare_lf = false;
  while (chunk_size != 0) {
    // Every decision so far was taken on bytes that are all there (the byte after the last
    // chunk included): a later call on this buffer may go on from here.
    if (!bare_lf && buf.get_read_len() > 0 && buf.get_pos() > progress.resume_at) {
      progress.resume_at = buf.get_pos();
      resume_runs = body.run_count();
    }
    Line l = read_line(buf, false);
    bare_lf = bare_lf || l.bare_lf;
    if (l.written) line = l.text;
    switch (l.result) {
      case LINE_EMPTY:
        DEBUG_LINE("beginning CRLF removed");
        continue;
      case LINE_INCOMPLETE:
        DEBUG_LINE("buffer does not contain a whole line, more data is needed");
        params.isMessage = false;
        chunk_size = 0;
        break;
      case BUFFER_FAIL:
        DEBUG_LINE("BUFFER_FAIL");
        params.error = true;
        params.isMessage = false;
        chunk_size = 0;
        break;
      case LINE_OK: {
        DEBUG_LINE("line: <%.*s>", SPAN_TEXT(line));
        uint32_t size = 0;
        NumResult r = scan_hex(line.ptr, line.ptr + line.len, size);
        if (r == NUM_OK && body.total() + size > (size_t)INT_MAX) r = NUM_OVERFLOW;  // would not fit a string
        if (r != NUM_OK) {
          DEBUG_LINE("No chunksize found");
          params.error = true;
          chunk_size = 0;
        } else if (size > 0) {
          DEBUG_LINE("processing next chunk, size: %u", size);
          chunk_size = size;
          if (buf.get_read_len() < size) {
            DEBUG_LINE("chunk size is greater than the buffer length, more data is needed");
            params.isMessage = false;
            chunk_size = 0;
          }
        } else {
          DEBUG_LINE("chunk_size 0 -> closing chunk");
          chunk_size = 0;
          Line t = read_line(buf, false);
          if (t.written) line = t.text;
          if (t.result == LINE_EMPTY) {
            DEBUG_LINE("Trailing \\r\\n ok!");
          } else if (t.result == LINE_INCOMPLETE && !connection_closed) {
            // The final line end may still be on its way.
            DEBUG_LINE("buffer does not contain a whole line, more data is needed");
            params.isMessage = false;
          } else {
            TTCN_warning("Trailing \\r\\n after the closing chunk is not present, instead it is <%.*s>!",
                         SPAN_TEXT(line));
          }
        }
        break;
      }
    }
    DEBUG_LINE("pull %u bytes from %zu", chunk_size, buf.get_read_len());
    body.add((size_t)(buf.get_read_data() - data), chunk_size);
    buf.increase_pos(chunk_size);
    if (buf.get_read_len() > 0 && *buf.get_read_data() == '\n') {
      DEBUG_LINE("hack: adjusted buffer position after the '\\n'");
      buf.increase_pos(1);
    }
    DEBUG_LINE("remaining data: <%.*s>, len: %zu", SPAN_TEXT(unread(buf)), buf.get_read_len());
  }
  if (!params.isMessage) {
    body.keep_runs(resume_runs);
    body.binary(data);  // while the chunks of this call are still in the cache
  }
}

// Reads the body as its framing says.
void read_body(TTCN_Buffer& buf, Decoding_Params& params, bool connection_closed, bool socket_debugging,
               const char* test_port_type, const char* test_port_name, BodyProgress& progress) {
  const size_t available = buf.get_read_len();
  const size_t at = buf.get_pos();
  Body& body = progress.body;
  if (available > 0) DEBUG_LINE("Decoding body, buffer length: %zu", available);
  if (params.chunked_body) {
    read_chunked_body(buf, params, connection_closed, socket_debugging, test_port_type, test_port_name, progress);
    DEBUG_LINE("--------- After chunked body decoding:");
    DEBUG_LINE("--------- non_persistent_connection: %s", yes_no(params.non_persistent_connection));
    DEBUG_LINE("--------- chunked_body: %s", yes_no(params.chunked_body));
    DEBUG_LINE("--------- content_length: %d", params.content_length);
    DEBUG_LINE("--------- error: %s", yes_no(params.error));
    DEBUG_LINE("--------- isMessage: %s", yes_no(params.isMessage));
    return;
  }
  if (params.content_length >= 0) {
    const size_t wanted = (size_t)params.content_length;
    DEBUG_LINE("lengthof body: %zu, content_length given: %d", available, params.content_length);
    if (available >= wanted) {
      body.arrived(at, wanted);
      buf.increase_pos(wanted);
      return;
    }
    params.isMessage = false;
    DEBUG_LINE(
        "The decoder's body length %zu is less than the Content_length in the message header %d; The HTTP "
        "port is waiting for additional data.",
        available, params.content_length);
  } else if (connection_closed) {
    body.arrived(at, available);
    buf.set_pos(buf.get_len());
    return;
  } else {
    params.isMessage = false;
    DEBUG_LINE("The HTTP port is waiting for additional data.");
  }
  buf.set_pos(buf.get_len());
  body.arrived(at, available);
  body.binary(buf.get_data());  // while the bytes that just arrived are still in the cache
}

ProgressMemo progress_memo;

}  // namespace

void HTTP_decode_chunked_body(TTCN_Buffer& buf, OCTETSTRING& body, Decoding_Params& params, bool connection_closed,
                              bool socket_debugging, const char* test_port_type, const char* test_port_name) {
  BodyProgress progress;
  read_chunked_body(buf, params, connection_closed, socket_debugging, test_port_type, test_port_name, progress);
  if (params.isMessage) body += progress.body.make<OCTETSTRING>(buf.get_data());
}

void HTTP_decode_body(TTCN_Buffer& buf, OCTETSTRING& body, Decoding_Params& params, bool connection_closed,
                      bool socket_debugging, const char* test_port_type, const char* test_port_name) {
  BodyProgress progress;
  read_body(buf, params, connection_closed, socket_debugging, test_port_type, test_port_name, progress);
  if (params.isMessage) body = progress.body.make<OCTETSTRING>(buf.get_data());
}

bool f_HTTP_decodeCommon(TTCN_Buffer& buf, HTTPMessage& msg, bool connection_closed, bool socket_debugging,
                         const char* test_port_type, const char* test_port_name) {
  TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "starting f_HTTP_decodeCommon ");
  if (buf.get_read_len() == 0) return false;
  BodyProgress progress = progress_memo.take(buf);
  if (socket_debugging) progress = BodyProgress();  // every line is written again
  buf.rewind();
  Decoding_Params params;
  if (TTCN_Logger::log_this_event(TTCN_Logger::DEBUG_UNQUALIFIED)) {
    Span all = unread(buf);
    if (test_port_name)
      TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "%s DECODER: <%.*s>\n", test_port_name, SPAN_TEXT(all));
    else
      TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "DECODER: <%.*s>\n", SPAN_TEXT(all));
  }

  StartLine sl;
  HeaderLines headers;
  Line start = read_line(buf, false);
  switch (start.result) {
    case LINE_INCOMPLETE:
      params.isMessage = false;
      break;
    case BUFFER_FAIL:
    case LINE_EMPTY:
      params.error = true;
      params.isMessage = false;
      break;
    case LINE_OK: {
      const unsigned char* space = (const unsigned char*)memchr(start.text.ptr, ' ', start.text.len);
      if (!space) {
        TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "could not find space in the first line of response: <%.*s>",
                         SPAN_TEXT(start.text));
        params.error = true;
        break;
      }
      sl.method = {start.text.ptr, (size_t)(space - start.text.ptr)};
      TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "method_name: <%.*s>", SPAN_TEXT(sl.method));
      sl.response = sl.method.len >= 5 && strncasecmp((const char*)sl.method.ptr, "HTTP/", 5) == 0;
      if (sl.response) {
        if (!parse_status_line(start.text, sl)) {
          params.error = true;
          break;
        }
        if (sl.version_minor == 0) params.non_persistent_connection = true;
      } else {
        Span rest{space + 1, (size_t)(start.text.ptr + start.text.len - (space + 1))};
        if (!parse_request_line(rest, sl)) {
          params.error = true;
          break;
        }
      }
      TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "Decoding the headers");
      HTTP_decode_header(buf, headers, params, socket_debugging, sl.response, test_port_type, test_port_name);
      TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "Headers decoded. %s headers.",
                       params.isMessage ? "Valid" : "Invalid");
      if (sl.response && params.content_length == -1 &&
          ((sl.statuscode >= 100 && sl.statuscode <= 199) || sl.statuscode == 204 || sl.statuscode == 304))
        params.content_length = 0;
      if (!params.isMessage) break;
      if (progress.body_start != buf.get_pos()) {
        progress = BodyProgress();
        progress.body_start = buf.get_pos();
      }
      read_body(buf, params, connection_closed, socket_debugging, test_port_type, test_port_name, progress);
      if (!params.isMessage) {
        if (!params.error && !socket_debugging) progress_memo.keep(buf, std::move(progress));
        break;
      }
      TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "Message successfully decoded");
      const unsigned char* const data = buf.get_data();
      Body& body = progress.body;
      const bool binary = body.binary(data);
      if (binary) TTCN_Logger::log(TTCN_Logger::DEBUG_UNQUALIFIED, "Binary data found");
      if (params.error) {
        // replaced by the erroneous message below
      } else if (sl.response && binary) {
        set_response(msg.response_binary(), sl, headers);
        msg.response_binary().body() = body.make<OCTETSTRING>(data);
      } else if (sl.response) {
        set_response(msg.response(), sl, headers);
        msg.response().body() = body.make<CHARSTRING>(data);
      } else if (binary) {
        set_request(msg.request_binary(), sl, headers);
        msg.request_binary().body() = body.make<OCTETSTRING>(data);
      } else {
        set_request(msg.request(), sl, headers);
        msg.request().body() = body.make<CHARSTRING>(data);
      }
      break;
    }
  }

  if (params.error) {
    Span rest = unread(buf);
    HTTP_erronous_msg& e = msg.erronous_msg();
    e.client_id() = OMIT_VALUE;
    e.msg() = rest.len ? make_text(rest) : CHARSTRING("The previous message is erronous.");
    buf.clear();
    params.isMessage = true;
  }
  if (!params.isMessage) return false;
  buf.cut();
  return true;
}

}  // namespace HTTPmsg_PortType

namespace HTTPmsg_Types {

namespace {

void log_with_prefix(TTCN_Logger::Severity severity, bool prefix, const char* test_port_type,
                     const char* test_port_name, const char* fmt, va_list args) {
  TTCN_Logger::begin_event(severity);
  if (prefix) TTCN_Logger::log_event("%s test port (%s): ", test_port_type, test_port_name);
  TTCN_Logger::log_event_va_list(fmt, args);
  TTCN_Logger::end_event();
}

}  // namespace

void log_debug(bool socket_debugging, const char* test_port_type, const char* test_port_name, const char* fmt, ...) {
  if (!socket_debugging) return;
  va_list args;
  va_start(args, fmt);
  log_with_prefix(TTCN_Logger::DEBUG_UNQUALIFIED,
                  test_port_type && test_port_name && *test_port_type && *test_port_name, test_port_type,
                  test_port_name, fmt, args);
  va_end(args);
}

void log_warning(const char* test_port_type, const char* test_port_name, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  log_with_prefix(TTCN_Logger::WARNING_UNQUALIFIED, test_port_type && test_port_name, test_port_type, test_port_name,
                  fmt, args);
  va_end(args);
}

}  // namespace HTTPmsg_Types
