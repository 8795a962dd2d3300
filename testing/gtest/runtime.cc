/*
 * Starts the TTCN-3 runtime inside a unit test process and turns what it logs or raises into
 * strings a test can compare. start_runtime must come first: it creates the log file whose path
 * the capture functions share. They note the file's size, run the callback, then read and filter
 * only what was added. Errors are caught as exceptions instead, and finish_runtime closes the log
 * at the end.
 */
#include "testkit/Runtime.hh"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <Parameters.h>

namespace testkit {

namespace {

std::string log_dir, log_path;

std::string read_from(std::streamoff offset) {
  std::ifstream in(log_path);
  in.seekg(offset);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Opening at the end makes the read position equal the size; a file that cannot be opened counts
// as empty.
std::streamoff log_size() {
  std::ifstream in(log_path, std::ios::ate);
  return in ? (std::streamoff)in.tellg() : 0;
}

// Log events are "<seconds> <EVENTTYPE> <text>", an event's further lines following as they are:
// keeps the text of the events of one type (or all), one event per line, inner line ends kept.
std::string lines_of(const std::string& text, const char* type, const char* strip) {
  std::istringstream in(text);
  std::string line, out;
  bool keep = false;
  while (std::getline(in, line)) {
    size_t sp1 = line.find(' ');
    // An event starts with digits and dots up to a space. In "12.5 WARNING Warning: two" the first
    // space is at index 4 and the type is WARNING; a following "lines" has no such start and
    // continues the event.
    const bool starts_event = sp1 != std::string::npos && sp1 > 0 &&
                              line.find_first_not_of("0123456789.") == sp1;
    if (!starts_event) {
      // `keep` still holds the choice made for the last event. When it is true that event's text
      // is already in `out`, so back() has a character to work on.
      if (keep) {
        out.back() = '\n';
        out += line + "\n";
      }
      continue;
    }
    size_t sp2 = line.find(' ', sp1 + 1);
    std::string kind = line.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
    std::string body = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
    keep = !type || kind == type;
    if (!keep) continue;
    if (strip && body.compare(0, strlen(strip), strip) == 0) body.erase(0, strlen(strip));
    out += body + "\n";
  }
  return out;
}

}  // namespace

void start_runtime(const char* argv0, const char* file_mask) {
  char dir_template[] = "/tmp/unit-log-XXXXXX";
  // mkdtemp writes the final name into the array, which is why it is not a constant string.
  const char* dir = mkdtemp(dir_template);
  if (!dir) {
    perror("mkdtemp");
    exit(2);
  }
  log_dir = dir;
  log_path = log_dir + "/unit.log";
  self = MTC_COMPREF;
  TTCN_Runtime::set_state(TTCN_Runtime::SINGLE_CONTROLPART);
  TTCN_Logger::initialize_logger();
  TTCN_Logger::set_executable_name(argv0);
  TTCN_Logger::set_start_time();
  Module_List::pre_init_modules();
  // lines_of depends on these settings: seconds as the time stamp, the event type after it and no
  // source position between type and text.
  std::string cfg = "[LOGGING]\nLogFile := \"" + log_path + "\"\nFileMask := " + file_mask +
                    "\nConsoleMask := LOG_NOTHING\n"
                    "LogEventTypes := Yes\nTimeStampFormat := Seconds\nSourceInfoFormat := None\n";
  if (!process_config_string(cfg.c_str(), (int)cfg.size())) {
    fprintf(stderr, "cannot configure the logger\n");
    exit(2);
  }
  TTCN_Logger::load_plugins(MTC_COMPREF, "mtc");
  TTCN_Logger::set_plugin_parameters(MTC_COMPREF, "mtc");
  TTCN_Logger::open_file();
  Module_List::post_init_modules();
}

void finish_runtime(bool passed) {
  TTCN_Logger::close_file();
  if (!passed) {
    fprintf(stderr, "runtime log: %s\n", log_path.c_str());
    return;
  }
  // The file goes first, as rmdir removes only an empty folder.
  unlink(log_path.c_str());
  rmdir(log_dir.c_str());
}

std::string dynamic_error(const std::function<void()>& fn) {
  static const char prefix[] = "Dynamic test case error: ";
  try {
    // While this object lives, a runtime error is thrown as a TTCN_Error that can be caught here.
    TTCN_TryBlock try_block;
    fn();
  } catch (const TTCN_Error& e) {
    std::string msg = e.get_message();
    if (msg.compare(0, sizeof prefix - 1, prefix) == 0) msg.erase(0, sizeof prefix - 1);
    return msg;
  }
  return "<no error>";
}

std::string logged(const std::function<void()>& fn) {
  std::streamoff before = log_size();
  fn();
  return lines_of(read_from(before), NULL, NULL);
}

std::string warnings(const std::function<void()>& fn) {
  std::streamoff before = log_size();
  fn();
  return lines_of(read_from(before), "WARNING", "Warning: ");
}

Module_Param* parse_param(const char* text) { return process_config_string2ttcn(text, FALSE); }

std::string param_error_text(const std::string& err) {
  static const char frame[] = "Error while setting parameter field '";
  if (err.compare(0, sizeof frame - 1, frame) != 0) return err;
  // Skips the three characters "': " that close the frame. Text without the frame, such as "<no
  // error>", comes back unchanged.
  size_t end = err.find("': ");
  return end == std::string::npos ? err : err.substr(end + 3);
}

}  // namespace testkit
