// Test module Prometheus_Checker_Tests: the checker on test components against the metrics
// servers of Prometheus_Checker_Tests_peers.py on 127.0.11.1, one server per page. A case runs on
// a parallel component of type Checker_CT, which extends Prometheus_Checker_CT as the suite's
// client session does; the case TC_page_NAME parses page NAME and compares the metrics with what
// the server says the page holds; the polling cases move counters by fetching. A check that does
// not hold is a dynamic error, so that it also shows in cases that expect a fail.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <TTCN3.hh>

#include "metric_values.hh"
#include "testkit/Testcase.hh"
#include "typekit/ComponentType.hh"
#include "typekit/Log.hh"
#include "typekit/Start.hh"

namespace Prometheus_Checker_Tests {

using namespace metric_values;
using HTTP_Adapter::HTTP_Adapter_Params;
using HTTP_Adapter::HTTP_Adapter_Params_template;
using HTTPmsg_Types::HTTPMessage;

static const char* const kModule = "Prometheus_Checker_Tests";
static const unsigned char module_checksum[16] = {'P', 'r', 'o', 'm', 'C', 'h', 'k', 'T', 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object(kModule, __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, post_init_module, set_module_param, NULL, NULL,
                          init_comp_type, NULL, start_ptc_function, NULL);

static CHARSTRING mp_peers("");  // the fixture's folder: DIR/ports names each page's port
static const testkit::Modulepar moduleparams[] = {{"mp_peers", mp_peers}};

static const char* const kHost = "127.0.11.1";
static const char* const went_on = "went on after the end of the test";

// ---- checks

using testkit::text;

static void check(bool ok, const std::string& what) {
  if (!ok) TTCN_error("Check failed: %s", what.c_str());
}

// ---- the servers

static INTEGER port_of(const std::string& page) {
  std::ifstream in(text(mp_peers) + "/ports");
  std::string name;
  int port;
  while (in >> name >> port)
    if (name == page) return port;
  TTCN_error("No metrics server for page %s", page.c_str());
}

// The body of GET `path` on the server of `page` (a transaction of the adapter: pass on 200).
static std::string get(const std::string& page, const char* path) {
  const HTTPMessage r = HTTP_Adapter::f_http_transact(
      path, "GET", CHARSTRING_template(OMIT_VALUE), OCTETSTRING_template(OMIT_VALUE), "application/json",
      HTTP_Adapter::tr_HTTP_Resp(200), 2.0, HTTPmsg_Types::HeaderLines(NULL_VALUE), INTEGER_template(OMIT_VALUE),
      FALSE, HTTP_Adapter_Params_template(HTTP_Adapter_Params(kHost, port_of(page), FALSE)));
  check(r.get_selection() == HTTPMessage::ALT_response && (int)r.response().statuscode() == 200,
        std::string("GET ") + path + " of page " + page);
  return text(r.response().body());
}

// How often the page has been fetched so far.
static int fetches(const std::string& page) { return std::stoi(get(page, "/fetches")); }

static void check_fetches(const std::string& page, int want) {
  const int got = fetches(page);
  check(got == want, page + " fetched " + std::to_string(got) + " times, not " + std::to_string(want));
}

// ---- metrics

static MetricType mtype(const std::string& word) { return word == "gauge" ? GAUGE : COUNTER; }

// What the server says the checker must read off the page, in page order.
static PrometheusMetrics expected(const std::string& page) {
  std::istringstream in(get(page, "/expected"));
  PrometheusMetrics want(NULL_VALUE);
  std::string name, word, val;
  while (in >> name >> word >> val)
    want[want.lengthof()] = metric(name.c_str(), val.c_str(), mtype(word));
  return want;
}

// Equal element by element, in order (the list's own equality ignores the order).
static void check_metrics(const PrometheusMetrics& got, const PrometheusMetrics& want, const std::string& what) {
  bool same = got.lengthof() == want.lengthof();
  for (int i = 0; same && i < got.lengthof(); i++) same = got[i] == want[i];
  if (!same) {
    TTCN_error("Check failed: %s: got %s, want %s", what.c_str(), (const char*)typekit::log2str(got),
               (const char*)typekit::log2str(want));
  }
}

// ---- the parser's pages: parsed, then compared with the server's account

static void parse_page(const std::string& page) {
  f_prometheus_init(kHost, port_of(page));
  const PrometheusMetrics got = f_prometheus_get_metrics();
  typekit::log_user("Parsed page ", CHARSTRING(page.c_str()), ": ", got);
  check_metrics(got, expected(page), "the metrics of page " + page);
}

// The page names of the cases TC_page_NAME (Prometheus_Checker_Tests_peers.py serves them).
static const char* const parser_pages[] = {
    "empty", "plain", "no_final_line_feed", "no_final_line_feed_incomplete", "no_final_line_feed_help_alone",
    "incomplete_last", "blank_lines", "label_set", "name_suffix", "fifth_type_token", "timestamp", "negative",
    "wide", "twice", "status_404", "two_samples", "no_help", "no_type", "three_tokens", "histogram", "summary",
    "untyped", "capital_counter", "crlf", "other_sample", "type_before_sample", "no_value", "fraction", "nan",
    "label_blank", "utf8_help", "exporter"};

// ---- snapshots and expectations against moving counters

static const PrometheusExpects suite_growth(int by) {
  return expects({expect("s6a_rx_ulr", by, by), expect("s6a_tx_ula", by, by)});
}

// Both counters grow by one per fetch: the growth reaches 3 on the third poll after the
// snapshot; the mismatches before are ignored while converging.
static void rising() {
  f_prometheus_init(kHost, port_of("rising"));
  const PrometheusExpects exp = suite_growth(3);
  const PrometheusMetrics snapshot = f_prometheus_snapshot(f_prometheus_keys_from_expect(exp));
  check_metrics(snapshot, metrics({metric("s6a_rx_ulr", "100"), metric("s6a_tx_ula", "200")}),
                "the snapshot, in the order of the keys");
  check(f_prometheus_expect_from_snapshot(exp, TRUE, snapshot), "the growth of 3 is met");
  check_fetches("rising", 4);
}

// A counter that never moves: the check gives up once the timer has expired.
static void frozen() {
  f_prometheus_init(kHost, port_of("frozen"));
  const PrometheusExpects exp = expects({expect("s6a_rx_ulr", 1, 1)});
  const PrometheusMetrics snapshot = f_prometheus_snapshot(f_prometheus_keys_from_expect(exp));
  check(!f_prometheus_expect_from_snapshot(exp, TRUE, snapshot, 1.5), "no growth: false");
  check_fetches("frozen", 3);  // the snapshot, then polls at 0 s and 1 s; at 2 s the timer has expired
}

// A counter that grows by two at once: out of bounds on the first poll.
static void overshoot(const char* page, bool wait_converge) {
  f_prometheus_init(kHost, port_of(page));
  const PrometheusExpects exp = expects({expect("s6a_tx_ula", 1, 1)});
  const PrometheusMetrics snapshot = f_prometheus_snapshot(f_prometheus_keys_from_expect(exp));
  check(!f_prometheus_expect_from_snapshot(exp, wait_converge, snapshot, 1.5), "a growth of 2: false");
  check_fetches(page, wait_converge ? 3 : 2);
}
static void jump() { overshoot("jump", false); }
static void jump_converge() { overshoot("jump_converge", true); }

// Converging: s6a_rx_ulr is met on the first poll, then out of bounds on the second while
// s6a_tx_ula is still pending: that fails the check.
static void climb() {
  f_prometheus_init(kHost, port_of("climb"));
  const PrometheusExpects exp = suite_growth(1);
  const PrometheusMetrics snapshot = f_prometheus_snapshot(f_prometheus_keys_from_expect(exp));
  check(!f_prometheus_expect_from_snapshot(exp, TRUE, snapshot), "met, then out of bounds: false");
  check_fetches("climb", 3);
}

// s6a_rx_ulr is a gauge on the page: the counter's expectation of that name decides it, a mismatch.
static void gauge_named() {
  f_prometheus_init(kHost, port_of("gauge_named"));
  check(!f_prometheus_expect(expects({expect("s6a_rx_ulr", 1, 1)})), "the other type: false");
  check_fetches("gauge_named", 1);
}

// ... and a snapshot of the counter never sees it.
static void gauge_named_snapshot() {
  f_prometheus_init(kHost, port_of("gauge_named_snapshot"));
  f_prometheus_snapshot(list_of<PrometheusMetricKeys>({key("s6a_rx_ulr")}), 1.5);
  typekit::log_user(went_on);
}

// s6a_tx_ula expected as growth since a snapshot that lacks it.
static void not_in_snapshot() {
  f_prometheus_init(kHost, port_of("not_in_snapshot"));
  const PrometheusMetrics snapshot = f_prometheus_snapshot(list_of<PrometheusMetricKeys>({key("s6a_rx_ulr")}));
  f_prometheus_expect_from_snapshot(expects({expect("s6a_tx_ula", 1, 1)}), TRUE, snapshot);
  typekit::log_user(went_on);
}

// With mp_enable_stats false: an empty snapshot without a fetch, whose use ends the test.
static void stats_off() {
  f_prometheus_init(kHost, port_of("stats_off"));
  const PrometheusExpects exp = suite_growth(1);
  const PrometheusMetrics snapshot = f_prometheus_snapshot(f_prometheus_keys_from_expect(exp));
  check(snapshot.is_bound() && snapshot.lengthof() == 0, "the empty snapshot");
  check_fetches("stats_off", 0);
  f_prometheus_expect_from_snapshot(exp, TRUE, snapshot);
  typekit::log_user(went_on);
}

// Nothing to wait for: no fetch, no verdict.
static void nothing_expected() {
  f_prometheus_init(kHost, port_of("quiet"));
  check(f_prometheus_expect(expects({})), "no expectation: true");
  check(f_prometheus_snapshot(PrometheusMetricKeys(NULL_VALUE)).lengthof() == 0, "no key: the empty snapshot");
  check(TTCN_Runtime::getverdict() == NONE, "no verdict");
  check_fetches("quiet", 0);
}

// ---- the cases

struct Case {
  const char* name;
  void (*body)();
};

static const Case polling_cases[] = {
    {"TC_rising", rising},
    {"TC_frozen", frozen},
    {"TC_jump", jump},
    {"TC_jump_converge", jump_converge},
    {"TC_climb", climb},
    {"TC_gauge_named", gauge_named},
    {"TC_gauge_named_snapshot", gauge_named_snapshot},
    {"TC_not_in_snapshot", not_in_snapshot},
    {"TC_stats_off", stats_off},
    {"TC_nothing_expected", nothing_expected},
};

// Runs on the parallel component: the case of that name. g_tout_http came from the component
// type's hook, which initialised the bases without theirs.
static void f_case(const CHARSTRING& name) {
  check(g_tout_http.is_bound() && (double)g_tout_http == 5.0, "g_tout_http is 5.0");
  const std::string n = text(name);
  for (const char* page : parser_pages)
    if (n == std::string("TC_page_") + page) return parse_page(page);
  for (const Case& c : polling_cases)
    if (n == c.name) return c.body();
  TTCN_error("No case %s", n.c_str());
}

static std::vector<std::string>& case_names() {
  static std::vector<std::string> names;
  return names;
}

template <size_t I>
static verdicttype testcase(boolean has_timer, double timer_value) {
  const char* const name = case_names()[I].c_str();
  return testkit::run_testcase(kModule, name, "MTC_CT", has_timer, timer_value, [name] {
    COMPONENT vc = TTCN_Runtime::create_component(kModule, "Checker_CT", "checker", NULL, FALSE);
    typekit::start_function(vc, kModule, "f_case", CHARSTRING(name));
    testkit::done(vc, 30.0);
  });
}

// The seven startable functions started by name, one after the other, on an alive component of
// the checker's own type (its hook initialises http_CT first): each verdict as it stands after the
// function.
static verdicttype testcase_TC_start_by_name(boolean has_timer, double timer_value) {
  return testkit::run_testcase(kModule, "TC_start_by_name", "MTC_CT", has_timer, timer_value, [] {
    COMPONENT vc = TTCN_Runtime::create_component("Prometheus_Checker", "Prometheus_Checker_CT", "checker", NULL, TRUE);
    VERDICTTYPE v;
    auto done = [&](verdicttype want, const char* what) {
      typekit::done(vc, typekit::standalone_error_text("done", kModule, 1).c_str(), &v);
      check(v == want, what);
    };
    const PrometheusExpects absolute = expects({expect("s6a_rx_ulr", 100, 100)});
    start_f_prometheus_init(vc, kHost, port_of("started"));
    done(NONE, "no verdict after f_prometheus_init");
    start_f_prometheus_get_http_metrics(vc);
    done(PASS, "pass after f_prometheus_get_http_metrics");
    start_f_prometheus_get_metrics(vc);
    done(PASS, "pass after f_prometheus_get_metrics");
    start_f_prometheus_snapshot(vc, f_prometheus_keys_from_expect(absolute));
    done(PASS, "pass after f_prometheus_snapshot");
    start_f_prometheus_expect_ext(vc, absolute, FALSE, FALSE, PrometheusMetrics(NULL_VALUE), 10.0);
    done(PASS, "pass after f_prometheus_expect_ext");
    start_f_prometheus_expect(vc, absolute);
    done(PASS, "pass after f_prometheus_expect");
    start_f_prometheus_expect_from_snapshot(vc, expects({expect("s6a_tx_ula", 1, 1)}), TRUE,
                                            metrics({metric("s6a_tx_ula", "199")}),
                                            f_prometheus_expect_from_snapshot_time_out_defval);
    done(PASS, "pass after f_prometheus_expect_from_snapshot");
  });
}

template <size_t... I>
static void add_testcases(std::index_sequence<I...>) {
  (module_object.add_testcase_nonpard(case_names()[I].c_str(), testcase<I>), ...);
}

static constexpr size_t n_cases = sizeof parser_pages / sizeof parser_pages[0] +
                                  sizeof polling_cases / sizeof polling_cases[0];

static void pre_init_module() {
  Prometheus_Checker::module_object.pre_init_module();
  for (const char* page : parser_pages) case_names().push_back(std::string("TC_page_") + page);
  for (const Case& c : polling_cases) case_names().push_back(c.name);
  add_testcases(std::make_index_sequence<n_cases>());
  module_object.add_testcase_nonpard("TC_start_by_name", testcase_TC_start_by_name);
  module_object.add_function("f_case", (genericfunc_t)&f_case, NULL);
  testkit::add_moduleparams(module_object, moduleparams);
}

static void post_init_module() { Prometheus_Checker::module_object.post_init_module(); }

static boolean set_module_param(Module_Param& param) { return testkit::set_moduleparam(param, moduleparams); }

// Checker_CT extends Prometheus_Checker_CT: its hook initialises the chain root first, each base
// without its bases, as the suite's Cli_Session_CT does.
static boolean init_comp_type(const char* component_type, boolean init_base_comps) {
  static const std::vector<typekit::ComponentType> types = {
      {"MTC_CT", {}, {}},
      {"Checker_CT", {{"HTTP_Adapter", "http_CT"}, {"Prometheus_Checker", "Prometheus_Checker_CT"}}, {}},
  };
  return typekit::init_comp_type(types, component_type, init_base_comps);
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started(function_name, "f_case", function_arguments, &f_case);
}

}  // namespace Prometheus_Checker_Tests
