// GoogleTest before the runtime's headers: a debug build of those defines a macro Read.
#include <gtest/gtest.h>

#include "wire.hh"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;

namespace wire {

// Drives the HTTP decoder with chosen byte streams and turns what comes out into text that a test
// can compare. feed runs decode_stream with render as its consumer and gathers the rendered
// messages, the leftover bytes and the warnings in an Outcome, which describe lays out for
// reading. splits cuts one stream at different points, so that the same bytes can be fed with
// different arrival boundaries. set_crlf_mode changes a module parameter that outlasts the call,
// and events reads back what a function added to the runtime's log file.
std::string esc(const std::string& bytes) {
  std::string out;
  // Unsigned, because a signed char holding 0xE9 would be widened to a negative int and print as
  // FFFFFFE9 under %02X below.
  for (unsigned char c : bytes) {
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (c >= 0x20 && c < 0x7f) {
          out += (char)c;
        } else {
          char hex[8];
          snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        }
    }
  }
  return out;
}

namespace {

// The length is passed along with the pointer, so a NUL inside the string is rendered as \x00
// instead of ending the text.
std::string quoted(const CHARSTRING& s) { return "\"" + esc(std::string((const char*)s, s.lengthof())) + "\""; }
std::string quoted(const OCTETSTRING& s) {
  return "\"" + esc(std::string((const char*)(const unsigned char*)s, s.lengthof())) + "\"";
}

std::string headers(const HeaderLines& h) {
  std::string out = "{";
  for (int i = 0; i < h.size_of(); i++)
    out += (i ? ", " : "") + quoted(h[i].header_name()) + ": " + quoted(h[i].header_value());
  return out + "}";
}

std::string version(const INTEGER& major, const INTEGER& minor) {
  return std::to_string((int)major) + "." + std::to_string((int)minor);
}

template <class R>
std::string client_id(const R& r) {
  // The first call yields the optional field, the second its value; the value is read only after
  // ispresent, as an omitted field has none.
  return r.client_id().ispresent() ? " client_id=" + std::to_string((int)r.client_id()()) : "";
}

template <class R>
std::string response(const char* alt, const R& r) {
  // The text and binary variants share this template: the type of the body picks the overload of
  // quoted.
  return std::string(alt) + " " + version(r.version_major(), r.version_minor()) + " " +
         std::to_string((int)r.statuscode()) + " " + quoted(r.statustext()) + " " + headers(r.header()) + " " +
         quoted(r.body()) + client_id(r);
}

template <class R>
std::string request(const char* alt, const R& r) {
  return std::string(alt) + " " + quoted(r.method()) + " " + quoted(r.uri()) + " " +
         version(r.version_major(), r.version_minor()) + " " + headers(r.header()) + " " + quoted(r.body()) +
         client_id(r);
}

}  // namespace

std::string render(const HTTPMessage& m) {
  switch (m.get_selection()) {
    case HTTPMessage::ALT_response:
      return response("response", m.response());
    case HTTPMessage::ALT_response_binary:
      return response("response_binary", m.response_binary());
    case HTTPMessage::ALT_request:
      return request("request", m.request());
    case HTTPMessage::ALT_request_binary:
      return request("request_binary", m.request_binary());
    case HTTPMessage::ALT_erronous_msg:
      return "erronous_msg " + quoted(m.erronous_msg().msg()) + client_id(m.erronous_msg());
    default:
      return "<unbound>";
  }
}

std::string describe(const Outcome& o) {
  std::string out;
  // Messages are inserted as they are because render has already escaped them; the two raw strings
  // below still need esc.
  for (const std::string& m : o.messages) out += "  " + m + "\n";
  return out + "  left \"" + esc(o.left) + "\"\n  warnings \"" + esc(o.warnings) + "\"\n";
}

std::string decode_stream(const std::vector<std::string>& pieces, bool debugging,
                          const std::function<void(const HTTPMessage&)>& take, bool fresh) {
  TTCN_Buffer buf;
  auto decode_one = [&](HTTPMessage& m, bool closed) {
    // Without fresh the decoder works on the one shared buffer, so state it keeps there carries
    // over from call to call.
    if (!fresh) return HTTPmsg_PortType::f_HTTP_decodeCommon(buf, m, closed, debugging, NULL, NULL);
    std::unique_ptr<TTCN_Buffer> copy(new TTCN_Buffer);
    // The bytes go in before the position is set, since a read position has to lie within the
    // data.
    copy->put_s(buf.get_len(), buf.get_data());
    copy->set_pos(buf.get_pos());
    bool ok = HTTPmsg_PortType::f_HTTP_decodeCommon(*copy, m, closed, debugging, NULL, NULL);
    // The copy is written back even when decoding failed, so bytes cut off or a moved read
    // position count in both modes.
    buf.clear();
    buf.put_s(copy->get_len(), copy->get_data());
    buf.set_pos(copy->get_pos());
    return ok;
  };
  auto decode = [&](bool closed) {
    // Ends when nothing is unread or the decoder gives no message. The loop relies on the decoder
    // consuming input whenever it succeeds.
    while (buf.get_read_len() > 0) {
      HTTPMessage m;
      if (!decode_one(m, closed)) break;
      take(m);
    }
  };
  for (const std::string& p : pieces) {
    buf.put_s(p.size(), (const unsigned char*)p.data());
    decode(false);
  }
  // An earlier attempt may have moved the read position past bytes that gave no message. Without
  // the rewind they would count as read, and the closed-connection pass could find nothing to do.
  buf.rewind();
  decode(true);
  return std::string((const char*)buf.get_data(), buf.get_len());
}

Outcome feed(const std::vector<std::string>& pieces, bool debugging, bool fresh) {
  Outcome out;
  // A static flag that outlives the call; setting it here lets repeated runs start alike.
  HTTPmsg_PortType::report_lf = true;
  out.warnings = testkit::warnings([&] {
    out.left = decode_stream(
        pieces, debugging, [&](const HTTPMessage& m) { out.messages.push_back(render(m)); }, fresh);
  });
  return out;
}

// For "abc" the result is {abc}, {a, bc}, {ab, c} and {a, b, c}. An empty input gives one list
// with one empty piece.
std::vector<std::vector<std::string>> splits(const std::string& wire) {
  std::vector<std::vector<std::string>> all{{wire}};
  for (size_t i = 1; i < wire.size(); i++) all.push_back({wire.substr(0, i), wire.substr(i)});
  std::vector<std::string> bytes;
  for (char c : wire) bytes.emplace_back(1, c);
  // With two bytes the single split is already byte by byte, so adding it again would only repeat
  // a case.
  if (wire.size() > 2) all.push_back(bytes);
  return all;
}

void set_crlf_mode(const char* mode) {
  Module_Param* mp = testkit::parse_param(mode);
  Vector<char*> names;
  names.push_back(mcopystr("crlf_mode"));
  mp->set_id(new Module_Param_Name(names));
  // dynamic_error hands the runtime's error back as text, so the delete below is reached even when
  // the parameter is refused.
  std::string err = testkit::dynamic_error([&] { Module_List::set_param(*mp); });
  delete mp;
  if (err != "<no error>") ADD_FAILURE() << "crlf_mode := " << mode << ": " << err;
}

namespace {

// The log file that the test runtime writes, found among the open files.
std::string log_file() {
  static std::string path;
  // Only a path that was found is kept; after a failed search the next call looks again.
  if (!path.empty()) return path;
  DIR* d = opendir("/proc/self/fd");
  while (dirent* e = d ? readdir(d) : nullptr) {
    char link[4096];
    // readlink writes no terminator, so one byte of the array is held back for it. Entries that
    // are not links, such as "." and "..", fail and are skipped.
    ssize_t n = readlink((std::string("/proc/self/fd/") + e->d_name).c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    link[n] = 0;
    if (strstr(link, "/unit-log-") && strstr(link, "/unit.log")) path = link;
  }
  if (d) closedir(d);
  return path;
}

}  // namespace

std::vector<std::string> events(const std::function<void()>& fn) {
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, "-- mark --");
  std::ifstream before(log_file(), std::ios::ate);
  // Opened at its end, the file's position is its size. If it cannot be opened, reading starts
  // from the beginning.
  std::streamoff start = before ? (std::streamoff)before.tellg() : 0;
  fn();
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, "-- mark --");
  std::ifstream in(log_file());
  in.seekg(start);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    // An event begins with its time stamp ("<seconds>.<micro> TYPE text"); other lines continue it.
    size_t sp = line.find(' ');
    // In "12.000345 USER hello" the first character that is neither digit nor point is the space
    // at 9, so the line starts an event. A line with a leading space or a letter before its first
    // space does not.
    bool stamp = sp != std::string::npos && sp > 0 && line.find_first_not_of("0123456789.") == sp;
    if (stamp) {
      std::string rest = line.substr(sp + 1);
      // The marks written around fn are not its events and are dropped when they lie past the
      // start offset.
      if (rest == "USER -- mark --") continue;
      out.push_back(rest);
    } else if (!out.empty()) {
      // Continuation lines ahead of the first kept event have nothing to join and are left out.
      out.back() += "\n" + line;
    }
  }
  return out;
}

}  // namespace wire
