// Three distinct elements of each unordered list of the checker, in value and configuration
// notation, and texts written with placeholders for them: %A, %B, %C stand for the elements in
// configuration notation, %a, %b, %c for their logs, %T for the list's type name and %E for
// the element type's.
#ifndef PROMETHEUS_CHECKER_TESTS_SET_CASES_HH
#define PROMETHEUS_CHECKER_TESTS_SET_CASES_HH

#include <string>

#include <gtest/gtest.h>

#include "metric_values.hh"
#include "testkit/Runtime.hh"

namespace set_cases {

using namespace Prometheus_Checker;

// The lists, for typed tests.
using Lists = testing::Types<PrometheusMetricKeys, PrometheusMetrics, PrometheusExpects>;

// What testkit's error captures give when nothing was raised.
inline const char* const NO_ERROR = "<no error>";

inline PrometheusMetricKey key(int i) { return metric_values::key(("m" + std::to_string(i)).c_str()); }

template <class L>
struct Elements;
template <>
struct Elements<PrometheusMetricKeys> {
  static PrometheusMetricKey elem(int i) { return key(i); }
  static std::string config(int i) { return "{ \"m" + std::to_string(i) + "\", COUNTER }"; }
};
template <>
struct Elements<PrometheusMetrics> {
  static PrometheusMetric elem(int i) { return PrometheusMetric(key(i), INTEGER(i)); }
  static std::string config(int i) { return "{ { \"m" + std::to_string(i) + "\", COUNTER }, " + std::to_string(i) + " }"; }
};
template <>
struct Elements<PrometheusExpects> {
  static PrometheusExpect elem(int i) { return PrometheusExpect(key(i), INTEGER(i), INTEGER(i + 1)); }
  static std::string config(int i) {
    return "{ { \"m" + std::to_string(i) + "\", COUNTER }, " + std::to_string(i) + ", " + std::to_string(i + 1) + " }";
  }
};

// The text with its placeholders replaced.
template <class L>
std::string expand(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char p = text[++i];
    if (p >= 'A' && p <= 'C')
      out += Elements<L>::config(p - 'A');
    else if (p >= 'a' && p <= 'c')
      out += testkit::log_text(Elements<L>::elem(p - 'a'));
    else if (p == 'T')
      out += L::type_name();
    else if (p == 'E')
      out += L::element_type::type_name();
    else
      out += std::string("%") + p;
  }
  return out;
}

// A list value (X = L) or a template (X = L's template) from a configuration text with placeholders.
template <class L, class X = L>
X from_config(const std::string& text) {
  X x;
  const std::string t = expand<L>(text);
  const std::string err = testkit::set_from_config(x, t.c_str());
  if (err != NO_ERROR) ADD_FAILURE() << t << ": " << err;
  return x;
}

}  // namespace set_cases

#endif
