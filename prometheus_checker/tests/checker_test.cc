// The checker in process: the parser on pages it accepts, the functions that run on any component
// (keys, snapshot updates, key and expectation comparisons, the deciding expectation), the send
// templates, and what the module registers and sets up (functions, defaults, component type,
// parameter log).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Misc_Helpers.hh"
#include "metric_values.hh"
#include "testkit/Runtime.hh"

using namespace metric_values;
using testkit::log_text;

namespace {

// The metrics in page order, logged.
std::string in_order(const PrometheusMetrics& m) {
  // The list type matches its elements in any order, so the tests compare this text instead, where
  // a swapped, missing or repeated metric makes a difference. An empty list gives no text at all.
  std::string s;
  for (int i = 0; i < m.lengthof(); i++) s += log_text(m[i]) + "\n";
  return s;
}

TEST(Parser, AcceptedPages) {
  const std::string ulr = "# HELP s6a_rx_ulr Received.\n# TYPE s6a_rx_ulr counter\ns6a_rx_ulr 3\n";
  const std::string fds = "# HELP process_open_fds Open.\n# TYPE process_open_fds gauge\nprocess_open_fds 12\n";
  // Values go in as text because one case below holds a number wider than 64 bits. A metric built
  // without a type is a COUNTER.
  const PrometheusMetric m_ulr = metric("s6a_rx_ulr", "3"), m_fds = metric("process_open_fds", "12", GAUGE);
  // The rows cover, in turn, an empty page, a plain one, one without its final line feed and one
  // with blank lines around its groups. A last group that lacks its sample line adds no metric and
  // does not spoil the ones before it. In the `w` row the sample is called w_total but the metric
  // keeps the name w from the TYPE line, and its value is 2^64 + 1. The last row shows that a
  // repeated group gives two entries, not one merged entry.
  const std::vector<std::pair<std::string, PrometheusMetrics>> cases = {
      {"", metrics({})},
      {ulr + fds, metrics({m_ulr, m_fds})},
      {(ulr + fds).substr(0, (ulr + fds).size() - 1), metrics({m_ulr, m_fds})},
      {"\n\n" + ulr + "\n\n\n" + fds + "\n", metrics({m_ulr, m_fds})},
      {ulr + "# HELP s6a_tx_ula Sent.\n# TYPE s6a_tx_ula counter", metrics({m_ulr})},
      {ulr + "# HELP s6a_tx_ula Sent.", metrics({m_ulr})},
      {"# HELP p Peers.\n# TYPE p gauge extra words\np{realm=\"a\"} -7 1700000000000\n",
       metrics({metric("p", "-7", GAUGE)})},
      {"# HELP w Wide.\n# TYPE w counter\nw_total 18446744073709551617\n",
       metrics({metric("w", "18446744073709551617")})},
      {ulr + ulr, metrics({m_ulr, m_ulr})},
  };
  for (const auto& c : cases) {
    const PrometheusMetrics got = f_prometheus_parse_http_response(CHARSTRING((int)c.first.size(), c.first.data()));
    EXPECT_EQ(in_order(got), in_order(c.second)) << c.first;
    // A page without metrics has to give an empty list that is set, so that callers can take its
    // length.
    EXPECT_TRUE(got.is_bound());
  }
}

// The parser as its steps read, on f_str_split's lists, for pages that it accepts.
PrometheusMetrics parse_by_the_steps(const CHARSTRING& body) {
  using Misc_Helpers::f_str_split;
  using Misc_Helpers::f_str_startswith;
  // The stride of three lines and the fixed token numbers below work only if f_str_split gives no
  // entries for blank lines or for repeated blanks, and random_page puts in both.
  const Misc_Helpers::ro_charstring lines = f_str_split(body, "\n");
  PrometheusMetrics m(NULL_VALUE);
  // The bound drops an incomplete last group: with five lines the group at 0 is read, and the one
  // at 3 is not, since 3 + 2 is not below 5.
  for (int i = 0; i + 2 < lines.lengthof(); i += 3) {
    EXPECT_TRUE(f_str_startswith(lines[i], "# HELP ") && f_str_startswith(lines[i + 1], "# TYPE "));
    const Misc_Helpers::ro_charstring tokens = f_str_split(lines[i + 1], " ");
    // The sample line only has to begin with the name from the TYPE line, so that "m1_total" and
    // "m1{a="b"}" both pass for m1.
    EXPECT_TRUE(f_str_startswith(lines[i + 2], tokens[2]));
    const Misc_Helpers::ro_charstring sample = f_str_split(lines[i + 2], " ");
    // Writing at the current length appends. The key takes its name from the TYPE line, so
    // suffixes and labels are lost: "# TYPE m1 counter" with "m1_total 5" gives the counter m1
    // with 5. A timestamp would be the third token and is not read.
    m[m.lengthof()] =
        PrometheusMetric(PrometheusMetricKey(tokens[2], f_prometheus_metric_mtype_from_string(tokens[3])),
                         str2int(sample[1]));
  }
  return m;
}

// Accepted pages of every shape, from a fixed seed: blank lines anywhere, runs of blanks between
// tokens, extra type tokens, suffixes and label sets, timestamps, values of every form that
// str2int reads, with or without a final line feed and an incomplete last group.
std::string random_page(std::mt19937& rng) {
  // Gives 0 to n - 1, so n must be above zero.
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  auto blanks = [&] { return std::string(1 + pick(3), ' '); };
  // No blank line three times out of four, otherwise one or two.
  auto newlines = [&] { return std::string(pick(4) == 0 ? 1 + pick(2) : 0, '\n'); };
  // Signs, leading zeros, the limits of a 32-bit integer and the first value past them, the step
  // from nine to ten digits, and a number no machine integer holds. The draw below uses the count
  // 12, which must follow this table.
  static const char* const values[] = {"0", "-0", "+5", "007", "-007", "2147483647", "-2147483648", "2147483648",
                                       "999999999", "1000000000", "-999999999", "123456789012345678901234567890"};
  std::string page = newlines();
  const int groups = pick(7);
  for (int g = 0; g < groups; g++) {
    // With up to six groups and just three names, repeated names are common, so the pages also
    // test that duplicates stay separate and in page order.
    const std::string name = "m" + std::to_string(pick(3));
    page += "# HELP " + name + (pick(2) ? " Some help." : "") + "\n" + newlines();
    page += "# TYPE " + name + blanks() + (pick(2) ? "counter" : "gauge") + (pick(4) ? "" : blanks() + "extra") +
            (pick(4) ? "" : blanks()) + "\n" + newlines();
    // The cast applies before the %, so this branch gives -99999 to 99999, negative numbers
    // included.
    const std::string value = pick(2) ? std::to_string((int)rng() % 100000) : values[pick(12)];
    static const char* const suffixes[] = {"", "", "_total", "{a=\"b\"}"};
    // The empty suffix stands twice in its table, which leaves about half of the samples with the
    // plain name. The label set holds no blank; one inside it would shift the value away from the
    // second token.
    page += name + suffixes[pick(4)] + blanks() + value + (pick(4) ? "" : blanks() + "1700000000000") + "\n" +
            newlines();
  }
  // One page in three ends in a group without a sample, either the HELP line alone or HELP and
  // TYPE. Both readers have to leave it out.
  if (pick(3) == 0) page += "# HELP tail Help.\n" + std::string(pick(2) ? "# TYPE tail gauge\n" : "");
  // back() is undefined on an empty string, and a page with no groups and no leading blank lines
  // is empty, hence the check before it.
  if (pick(2) && !page.empty() && page.back() == '\n') page.pop_back();
  return page;
}

TEST(Parser, AsItsStepsRead) {
  // One generator serves all 500 pages, so a draw added to or removed from random_page changes
  // every page after it. The assertion stops at the first page on which the two readers differ and
  // prints it.
  std::mt19937 rng(20260);
  for (int i = 0; i < 500; i++) {
    const std::string page = random_page(rng);
    const CHARSTRING body((int)page.size(), page.data());
    ASSERT_EQ(in_order(f_prometheus_parse_http_response(body)), in_order(parse_by_the_steps(body))) << page;
  }
}

TEST(Parser, TypeWords) {
  EXPECT_EQ(f_prometheus_metric_mtype_from_string("counter"), COUNTER);
  EXPECT_EQ(f_prometheus_metric_mtype_from_string("gauge"), GAUGE);
}

TEST(Templates, BuildWhatTheyName) {
  EXPECT_EQ(log_text(ts_PrometheusMetricKey(CHARSTRING("a"), PrometheusMetricType(GAUGE))),
            "{ name := \"a\", mtype := GAUGE (1) }");
  // Without a value argument, val takes the template's default, 0.
  EXPECT_EQ(log_text(ts_PrometheusMetric(CHARSTRING("a"), PrometheusMetricType(COUNTER))),
            "{ key := { name := \"a\", mtype := COUNTER (0) }, val := 0 }");
  // The upper bound stays a matching "?" instead of a number, which is why these helpers return
  // templates rather than values.
  EXPECT_EQ(log_text(ts_PrometheusExpect(CHARSTRING("a"), PrometheusMetricType(COUNTER), INTEGER(1), ANY_VALUE)),
            "{ key := { name := \"a\", mtype := COUNTER (0) }, min := 1, max := ? }");
}

TEST(Keys, FromExpectationsInOrderWithDuplicates) {
  const PrometheusMetricKeys keys =
      f_prometheus_keys_from_expect(expects({expect("b", 1, 1), expect("a", 0, 9, GAUGE), expect("b", 2, 2)}));
  EXPECT_EQ(log_text(keys), "{ { name := \"b\", mtype := COUNTER (0) }, { name := \"a\", mtype := GAUGE (1) }, "
                            "{ name := \"b\", mtype := COUNTER (0) } }");
  EXPECT_EQ(f_prometheus_keys_from_expect(expects({})).lengthof(), 0);
}

TEST(Snapshot, UpdateValue) {
  PrometheusMetrics snap = metrics({metric("a", "0"), metric("b", "0"), metric("a", "0")});
  BooleanList seen(NULL_VALUE);
  // The flags run parallel to the snapshot, one for each entry at the same index. A new list has
  // no elements, so each flag is written here before the update can read it.
  for (int i = 0; i < 3; i++) seen[i] = FALSE;
  // First sight of a key: the first entry of it is overwritten and counted.
  EXPECT_TRUE(f_prometheus_metrics_update_value(snap, seen, metric("a", "5")));
  // Again: overwritten, not counted; the second entry of the same key is never reached.
  EXPECT_FALSE(f_prometheus_metrics_update_value(snap, seen, metric("a", "6")));
  // Other type, unknown name: nothing changes.
  EXPECT_FALSE(f_prometheus_metrics_update_value(snap, seen, metric("b", "7", GAUGE)));
  EXPECT_FALSE(f_prometheus_metrics_update_value(snap, seen, metric("c", "8")));
  // The unknown "c" was not appended, and the later "a" still holds 0 although its key was seen
  // twice.
  EXPECT_EQ(in_order(snap), in_order(metrics({metric("a", "6"), metric("b", "0"), metric("a", "0")})));
  EXPECT_EQ(log_text(seen), "{ true, false, false }");
}

TEST(Compare, Keys) {
  EXPECT_TRUE(f_compare_PrometheusMetricKey(key("a"), key("a")));
  EXPECT_FALSE(f_compare_PrometheusMetricKey(key("a"), key("a", GAUGE)));
  EXPECT_FALSE(f_compare_PrometheusMetricKey(key("a"), key("b")));
}

TEST(Compare, ValueFromSnapshot) {
  // A gauge named "a" comes first, so a lookup by name alone would return 4 instead of 5.
  const PrometheusMetrics snap = metrics({metric("a", "4", GAUGE), metric("a", "5"), metric("a", "6")});
  // The metric passed in serves for its key alone: its own value 9 shows up in neither result. The
  // start value -1 occurs nowhere in the snapshot, which makes an untouched result visible.
  INTEGER val(-1);
  EXPECT_TRUE(get_val_from_snapshot(val, metric("a", "9"), snap));
  EXPECT_EQ((int)val, 5);  // the first entry of that name and type
  val = -1;
  EXPECT_FALSE(get_val_from_snapshot(val, metric("b", "9"), snap));
  EXPECT_EQ((int)val, -1);  // left as it was
}

TEST(Compare, ExpectationBoundsAndGrowth) {
  const PrometheusExpect e = expect("a", 1, 2);
  EXPECT_FALSE(f_compare_expect(metric("a", "0"), e));
  EXPECT_TRUE(f_compare_expect(metric("a", "1"), e));  // bounds included
  EXPECT_TRUE(f_compare_expect(metric("a", "2"), e));
  EXPECT_FALSE(f_compare_expect(metric("a", "3"), e));
  EXPECT_FALSE(f_compare_expect(metric("a", "1", GAUGE), e));
  // With the snapshot in use the bounds apply to the growth, not to the value: 12 - 10 = 2 lies
  // within 1 to 2, while 13 - 10 = 3 does not. Compared directly, 12 would be refused.
  const PrometheusMetrics snap = metrics({metric("a", "10")});
  EXPECT_TRUE(f_compare_expect(metric("a", "12"), e, TRUE, snap));
  EXPECT_FALSE(f_compare_expect(metric("a", "13"), e, TRUE, snap));
  // A counter that went down: a negative growth, compared like any other value.
  EXPECT_TRUE(f_compare_expect(metric("a", "7"), expect("a", -3, -3), TRUE, snap));
  // Growth beyond 64 bits, exactly.
  EXPECT_TRUE(f_compare_expect(metric("a", "18446744073709551626"), expect("a", 1, 1), TRUE,
                               metrics({metric("a", "18446744073709551625")})));
}

TEST(Expects, DecidingExpectation) {
  // The gauge "a" stands behind the counter "a", with bounds that a value of 7 would meet, so the
  // result shows which of the two was consulted.
  const PrometheusExpects exp = expects({expect("b", 5, 5), expect("a", 1, 1), expect("a", 7, 7, GAUGE)});
  PrometheusExpectResult r;
  std::string logged = testkit::logged([&] { r = f_prometheus_metric_expects(exp, metric("c", "1")); });
  EXPECT_EQ(log_text(r), "{ kind := e_NotFound (2), idx := -1 }");
  EXPECT_EQ(logged, "");  // a metric of no expectation's name is not logged
  logged = testkit::logged([&] { r = f_prometheus_metric_expects(exp, metric("a", "1")); });
  EXPECT_EQ(log_text(r), "{ kind := e_Matched (0), idx := 1 }");
  EXPECT_EQ(logged, "EXP match: { key := { name := \"a\", mtype := COUNTER (0) }, val := 1 } vs exp { key := { name := "
                    "\"a\", mtype := COUNTER (0) }, min := 1, max := 1 }\n");
  // The first expectation of the name decides, whatever its type: the gauge's is never consulted.
  const PrometheusMetrics snap = metrics({metric("x", "0")});
  // The snapshot is passed but switched off. The mismatch text still prints it, next to
  // use_snapshot=false.
  logged = testkit::logged([&] { r = f_prometheus_metric_expects(exp, metric("a", "7", GAUGE), FALSE, snap); });
  EXPECT_EQ(log_text(r), "{ kind := e_Mismatched (1), idx := 1 }");
  EXPECT_EQ(logged, "EXP mismatch: { key := { name := \"a\", mtype := GAUGE (1) }, val := 7 } vs exp { key := { name "
                    ":= \"a\", mtype := COUNTER (0) }, min := 1, max := 1 } | use_snapshot=false, snapshot={ { key := "
                    "{ name := \"x\", mtype := COUNTER (0) }, val := 0 } }\n");
}

TEST(Expects, NothingExpectedWithoutFetch) {
  // No expectation is met at once: no fetch (this process has no server and no mapped port).
  EXPECT_TRUE(f_prometheus_expect(expects({})));
  EXPECT_TRUE(f_prometheus_expect_from_snapshot(expects({}), TRUE));
}

TEST(Module, FunctionsRegisteredByName) {
  TTCN_Module* m = Module_List::lookup_module("Prometheus_Checker");
  ASSERT_NE(m, nullptr);
  // The fifteen functions, and whether each can be started on a component.
  const std::vector<std::pair<const char*, bool>> functions = {
      {"f_prometheus_init", true},
      {"f_prometheus_metric_mtype_from_string", false},
      {"f_prometheus_parse_http_response", false},
      {"f_prometheus_get_http_metrics", true},
      {"f_prometheus_get_metrics", true},
      {"f_prometheus_metrics_update_value", false},
      {"f_prometheus_keys_from_expect", false},
      {"f_prometheus_snapshot", true},
      {"f_compare_PrometheusMetricKey", false},
      {"get_val_from_snapshot", false},
      {"f_compare_expect", false},
      {"f_prometheus_metric_expects", false},
      {"f_prometheus_expect_ext", true},
      {"f_prometheus_expect", true},
      {"f_prometheus_expect_from_snapshot", true},
  };
  for (const auto& f : functions) {
    // The name and the address must lead to each other. The assertion ends the test on a null
    // address, as the lookups below need a real one.
    const genericfunc_t address = m->get_function_address_by_name(f.first);
    ASSERT_NE(address, nullptr) << f.first;
    EXPECT_STREQ(m->get_function_name_by_address(address), f.first);
    genericfunc_t start = nullptr;
    // For a function that cannot be started the lookup raises an error before `start` is assigned,
    // so that branch checks the error text alone.
    const std::string error = testkit::dynamic_error([&] { start = m->get_function_start_by_address(address); });
    if (f.second) {
      EXPECT_EQ(error, "<no error>") << f.first;
      EXPECT_NE(start, nullptr) << f.first;
    } else {
      EXPECT_EQ(error, std::string("Function Prometheus_Checker.") + f.first +
                           " cannot be started on a parallel test component.");
    }
  }
}

TEST(Module, ConstantParameterAndDefaults) {
  EXPECT_EQ((int)c_prometheus_default_http_port, 9090);
  EXPECT_TRUE((boolean)mp_enable_stats);
  EXPECT_EQ(log_text(ts_PrometheusMetric_val_defval), "0");
  EXPECT_EQ((int)f_prometheus_init_http_port_defval, 9090);
  for (const FLOAT* t : {&f_prometheus_snapshot_time_out_defval, &f_prometheus_expect_ext_time_out_defval,
                         &f_prometheus_expect_time_out_defval, &f_prometheus_expect_from_snapshot_time_out_defval})
    EXPECT_EQ((double)*t, 10.0);
  for (const BOOLEAN* b : {&f_compare_expect_use_snapshot_defval, &f_prometheus_metric_expects_use_snapshot_defval,
                           &f_prometheus_expect_ext_wait_converge_defval, &f_prometheus_expect_ext_use_snapshot_defval,
                           &f_prometheus_expect_wait_converge_defval,
                           &f_prometheus_expect_from_snapshot_wait_converge_defval})
    EXPECT_FALSE((boolean)*b);
  // These defaults are lists that are set and empty; an unset list would log as <unbound>.
  for (const PrometheusMetrics* l :
       {&f_compare_expect_snapshot_defval, &f_prometheus_metric_expects_snapshot_defval,
        &f_prometheus_expect_ext_snapshot_defval, &f_prometheus_expect_from_snapshot_snapshot_defval})
    EXPECT_EQ(log_text(*l), "{ }");
}

TEST(Module, ParameterLog) {
  // The call logs the parameters of every module in the program, so the line is searched for
  // instead of compared with the whole output.
  EXPECT_NE(testkit::logged([] { Module_List::log_param(); })
                .find("Module Prometheus_Checker has the following parameters: { mp_enable_stats := true }\n"),
            std::string::npos);
}

TEST(Module, ComponentType) {
  const HTTP_Adapter::HTTP_Adapter_Params_template endpoint(HTTP_Adapter::HTTP_Adapter_Params("h", 1, FALSE));
  // Without the bases only g_tout_http is set; with them http_CT's g_http_pars is cleared first.
  g_tout_http = 1.0;
  HTTP_Adapter::g_http_pars = endpoint;
  Module_List::initialize_component("Prometheus_Checker", "Prometheus_Checker_CT", FALSE);
  EXPECT_EQ((double)g_tout_http, 5.0);
  EXPECT_TRUE(HTTP_Adapter::g_http_pars.is_bound());
  g_tout_http = 1.0;
  Module_List::initialize_component("Prometheus_Checker", "Prometheus_Checker_CT", TRUE);
  EXPECT_EQ((double)g_tout_http, 5.0);
  EXPECT_FALSE(HTTP_Adapter::g_http_pars.is_bound());
  // http_CT is a base of this module's component type but belongs to HTTP_Adapter, and a module
  // initializes only component types of its own by name.
  EXPECT_EQ(testkit::dynamic_error([] { Module_List::initialize_component("Prometheus_Checker", "http_CT", FALSE); }),
            "Internal error: Component type http_CT does not exist in module Prometheus_Checker.");
}

}  // namespace
