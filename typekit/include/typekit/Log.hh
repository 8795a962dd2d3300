// Reason texts and user log lines built by logging their parts one after another, without
// separators: a C string as it stands, any other part in the value notation (its log()).
//
//   TTCN_Runtime::setverdict(FAIL, typekit::log2str("Metric failed expectation ", metric, " vs ", expect));
//   typekit::log_user("EXP match: ", metric, " vs exp ", expect);
#ifndef TYPEKIT_LOG_HH
#define TYPEKIT_LOG_HH

#include <type_traits>

#include <TTCN3.hh>

namespace typekit {

namespace log_detail {
template <class T>
void put(const T& part) {
  if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>)
    TTCN_Logger::log_event_str(part);
  else
    part.log();
}
}  // namespace log_detail

// The parts as one text (the runtime's log2str).
template <class... Parts>
CHARSTRING log2str(const Parts&... parts) {
  TTCN_Logger::begin_event_log2str();
  (log_detail::put(parts), ...);
  return TTCN_Logger::end_event_log2str();
}

// The parts as one event of the logger's user severity (the log statement).
template <class... Parts>
void log_user(const Parts&... parts) {
  TTCN_Logger::begin_event(TTCN_Logger::USER_UNQUALIFIED);
  (log_detail::put(parts), ...);
  TTCN_Logger::end_event();
}

}  // namespace typekit

#endif
