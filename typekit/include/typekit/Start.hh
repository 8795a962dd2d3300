// Both sides of starting a function on another test component: the start wrapper that logs and
// sends the request with the arguments' text encodings, and the hook side that decodes, logs and runs.
#ifndef TYPEKIT_START_HH
#define TYPEKIT_START_HH

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include <TTCN3.hh>

namespace typekit {

namespace start_detail {
inline void log_args() {}
template <class A, class... Rest>
void log_args(const A& first, const Rest&... rest) {
  first.log();
  ((TTCN_Logger::log_event_str(", "), rest.log()), ...);
}
}  // namespace start_detail

// Start wrapper: logs "Starting function NAME(args) on component C." and sends the request.
template <class... Args>
void start_function(const COMPONENT& component_reference, const char* module_name, const char* function_name,
                    const Args&... args) {
  TTCN_Logger::begin_event(TTCN_Logger::PARALLEL_PTC);
  TTCN_Logger::log_event("Starting function %s(", function_name);
  start_detail::log_args(args...);
  TTCN_Logger::log_event_str(") on component ");
  component_reference.log();
  TTCN_Logger::log_char('.');
  TTCN_Logger::end_event();
  Text_Buf text_buf;
  TTCN_Runtime::prepare_start_component(component_reference, module_name, function_name, text_buf);
  (args.encode_text(text_buf), ...);
  TTCN_Runtime::send_start_component(text_buf);
}

// Hook side: when `name` is `function_name`, decodes one fresh object per parameter type,
// logs "Starting function NAME(args).", runs `fn` and reports the start and the finish.
template <class... Params, class Fn>
bool run_started(const char* name, const char* function_name, Text_Buf& function_arguments, Fn&& fn) {
  if (strcmp(name, function_name) != 0) return false;
  std::tuple<Params...> params;
  std::apply([&](auto&... p) { (p.decode_text(function_arguments), ...); }, params);
  TTCN_Logger::begin_event(TTCN_Logger::PARALLEL_PTC);
  TTCN_Logger::log_event("Starting function %s(", function_name);
  std::apply([](const auto&... p) { start_detail::log_args(p...); }, params);
  TTCN_Logger::log_event_str(").");
  TTCN_Logger::end_event();
  TTCN_Runtime::function_started(function_arguments);
  std::apply(std::forward<Fn>(fn), params);
  TTCN_Runtime::function_finished(function_name);
  return true;
}

// The same, with the parameter types read off the function (parameters by const reference).
template <class R, class... Params>
bool run_started(const char* name, const char* function_name, Text_Buf& function_arguments,
                 R (*fn)(const Params&...)) {
  return run_started<std::decay_t<Params>...>(name, function_name, function_arguments,
                                              [fn](const auto&... p) { fn(p...); });
}

}  // namespace typekit

#endif
