// Fuzz target of the HTTP stream decoder: arbitrary bytes, appended to one buffer in arbitrary
// pieces and decoded after each piece as from an open connection, then as from a closed one; the
// same bytes through dec_HTTPMessage and f_HTTPMessage_len. Every call is also made on a fresh
// buffer holding the same bytes at the same read position: what the decoder kept from earlier
// calls on a buffer must not change what it gives (a difference aborts).
//
// Input: the payload, then a seed byte for the piece sizes, then a byte of switches (crlf_mode,
// debugging, largest piece).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "HTTPmsg_MessageLen.hh"
#include "HTTPmsg_PT_codec.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;

namespace {

// crlf_mode := ERROR, WARNING, WARNING_ONCE, ACCEPT; kept for the whole run.
Module_Param* crlf_modes[4];

// crlf_mode := mode, through the module's parameter hook, as from the configuration file.
Module_Param* crlf_mode_param(const char* mode) {
  Module_Param* mp = testkit::parse_param(mode);
  Vector<char*> names;
  names.push_back(mcopystr("crlf_mode"));
  mp->set_id(new Module_Param_Name(names));
  return mp;
}

struct Call {
  bool result;
  std::string message, bytes;
  size_t pos;
};

std::string text_of(const HTTPMessage& m) { return m.is_bound() ? testkit::log_text(m) : "<unbound>"; }

Call decode(TTCN_Buffer& buf, bool closed, bool debugging) {
  HTTPMessage m;
  bool r = HTTPmsg_PortType::f_HTTP_decodeCommon(buf, m, closed, debugging, debugging ? "HTTP" : NULL, "fuzz");
  return {r, text_of(m), std::string((const char*)buf.get_data(), buf.get_len()), buf.get_pos()};
}

// One decoding attempt on `buf`, compared with the same attempt on a fresh copy of it.
bool decode_both(TTCN_Buffer& buf, bool closed, bool debugging) {
  TTCN_Buffer* copy = new TTCN_Buffer;
  copy->put_s(buf.get_len(), buf.get_data());
  copy->set_pos(buf.get_pos());
  const bool report_lf = HTTPmsg_PortType::report_lf;
  Call a = decode(buf, closed, debugging);
  HTTPmsg_PortType::report_lf = report_lf;
  Call b = decode(*copy, closed, debugging);
  delete copy;
  if (a.result != b.result || a.message != b.message || a.bytes != b.bytes || a.pos != b.pos) {
    fprintf(stderr, "kept progress changed the result: %d %s pos %zu / fresh %d %s pos %zu\n", a.result,
            a.message.c_str(), a.pos, b.result, b.message.c_str(), b.pos);
    abort();
  }
  return a.result;
}

void run(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint8_t switches = data[size - 1], seed = data[size - 2];
  const std::string payload((const char*)data, size - 2);
  const bool debugging = switches & 4;
  static const size_t kLargest[] = {1, 3, 16, 100, 1000, 4096, 65536, 1u << 30};
  const size_t largest = kLargest[(switches >> 3) & 7];
  Module_List::set_param(*crlf_modes[switches & 3]);
  HTTPmsg_PortType::report_lf = true;

  TTCN_Buffer buf;
  std::minstd_rand pieces(seed);
  for (size_t at = 0; at < payload.size();) {
    const size_t n = std::min<size_t>(payload.size() - at, 1 + pieces() % largest);
    buf.put_s(n, (const unsigned char*)payload.data() + at);
    at += n;
    while (buf.get_read_len() > 0 && decode_both(buf, false, debugging)) {
    }
  }
  buf.rewind();
  while (buf.get_read_len() > 0 && decode_both(buf, true, debugging)) {
  }

  const OCTETSTRING os((int)payload.size(), (const unsigned char*)payload.data());
  HTTPMessage m;
  const int left = (int)dec_HTTPMessage(os, m, debugging);
  const int len = (int)HTTPmsg_MessageLen::f_HTTPMessage_len(os);
  if ((left < 0) != (len < 0) || (left >= 0 && left + len != (int)payload.size())) {
    fprintf(stderr, "dec_HTTPMessage left %d bytes, f_HTTPMessage_len gave %d, of %zu\n", left, len, payload.size());
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  testkit::start_runtime((*argv)[0]);
  // The decoder's debug lines are still formatted, but not written: a run would fill the disk.
  TTCN_Logger::close_file();
  const char* const modes[] = {"ERROR", "WARNING", "WARNING_ONCE", "ACCEPT"};
  for (int i = 0; i < 4; i++) crlf_modes[i] = crlf_mode_param(modes[i]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TTCN_TryBlock try_block;
    run(data, size);
  } catch (const TTCN_Error&) {
    // A dynamic error is the runtime's verdict on the input, not a finding.
  }
  return 0;
}
