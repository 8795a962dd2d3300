// In-process unit tests against the single-mode runtime: start-up, and capture of the exact texts
// of dynamic errors, warnings and log renderings.
#ifndef TESTKIT_RUNTIME_HH
#define TESTKIT_RUNTIME_HH

#include <functional>
#include <string>

#include <TTCN3.hh>

namespace testkit {

// Brings the process to the state of a running single-mode executor (done by the test main),
// its log file in a new temporary folder taking the events of `file_mask`.
void start_runtime(const char* argv0, const char* file_mask = "LOG_ALL | DEBUG | MATCHING");

// Closes the log; removes its folder when `passed`, else names it on stderr.
void finish_runtime(bool passed);

// Runs `fn` in a TTCN-3 try block; returns the text of the dynamic error it raised, without the
// "Dynamic test case error: " prefix, or "<no error>" when it raised none.
std::string dynamic_error(const std::function<void()>& fn);

// Runs `fn`; returns the texts of the warnings it logged, one per line, without "Warning: ".
std::string warnings(const std::function<void()>& fn);

// Everything `fn` logged to the log file, one event per line.
std::string logged(const std::function<void()>& fn);

// The characters or octets of a value, as a string.
inline std::string text(const CHARSTRING& s) { return std::string((const char*)s, (size_t)s.lengthof()); }
inline std::string text(const OCTETSTRING& o) {
  return std::string((const char*)(const unsigned char*)o, (size_t)o.lengthof());
}

// The text that `x.log()` writes.
template <class T>
std::string log_text(const T& x) {
  TTCN_Logger::begin_event_log2str();
  x.log();
  return std::string((const char*)TTCN_Logger::end_event_log2str());
}

// The text that `t.log_match(v)` writes, in compact or full matching verbosity.
template <class Tmpl, class Val>
std::string log_match_text(const Tmpl& t, const Val& v, bool full, bool legacy = false) {
  TTCN_Logger::matching_verbosity_t old = TTCN_Logger::get_matching_verbosity();
  TTCN_Logger::set_matching_verbosity(full ? TTCN_Logger::VERBOSITY_FULL : TTCN_Logger::VERBOSITY_COMPACT);
  TTCN_Logger::begin_event_log2str();
  t.log_match(v, legacy);
  std::string s((const char*)TTCN_Logger::end_event_log2str());
  TTCN_Logger::set_matching_verbosity(old);
  return s;
}

// Parses a value or template in configuration-file notation; the caller owns the result.
Module_Param* parse_param(const char* text);

// Drops the runtime's "Error while setting parameter field '...': " frame of a configuration error.
std::string param_error_text(const std::string& err);

// Applies a configuration-file value to `x` (x.set_param), returning the text of the error it
// raised (without the runtime's frame) or "<no error>".
template <class T>
std::string set_from_config(T& x, const char* text) {
  Module_Param* mp = parse_param(text);
  std::string err = dynamic_error([&] {
    Ttcn_String_Parsing string_parsing;
    x.set_param(*mp);
  });
  delete mp;
  return param_error_text(err);
}

// Text transfer round trip: encodes `from` and decodes into `to`.
template <class A, class B>
void transfer(const A& from, B& to) {
  Text_Buf buf;
  from.encode_text(buf);
  to.decode_text(buf);
}

}  // namespace testkit

#endif
