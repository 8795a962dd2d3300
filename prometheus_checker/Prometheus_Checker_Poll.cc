// Module Prometheus_Checker: snapshots of chosen metrics, and polls of the page until every
// expectation holds (an absolute value, or the growth since a snapshot), a value is out of its
// bounds or the timer has expired. One fetch per cycle, 1.0 s between cycles.
#include "Prometheus_Checker_Module.hh"
#include "Vantrel_Types.hh"
#include "typekit/Log.hh"
#include "typekit/Testcase.hh"

namespace Prometheus_Checker {

using typekit::FunctionLocation;
using typekit::log2str;
using typekit::log_user;

// Builds one key per expectation, at the same position, so the snapshot taken from these keys has
// the order of the expectations. Nothing is merged: two expectations with the same key give two
// keys. NULL_VALUE makes the list bound and empty, so no expectations give an empty list rather
// than an unbound one.
PrometheusMetricKeys f_prometheus_keys_from_expect(const PrometheusExpects& expects) {
  FunctionLocation here(kModule, "f_prometheus_keys_from_expect", line::f_prometheus_keys_from_expect);
  here.update_lineno(line::f_prometheus_keys_from_expect + 1);
  PrometheusMetricKeys keys(NULL_VALUE);
  here.update_lineno(line::f_prometheus_keys_from_expect + 2);
  for (int i = 0; i < expects.lengthof(); i++) keys[i] = expects[i].key();
  here.update_lineno(line::f_prometheus_keys_from_expect + 5);
  return keys;
}

// Stores a metric from the page in the entry of `metrics` that has the same name and type. TRUE
// means that this entry was filled for the first time, and the caller counts its pending entries
// down by exactly that. FALSE covers both a metric that nobody asked for and a repeated one.
// `seen` must be as long as `metrics`, since both are indexed by the same position.
BOOLEAN f_prometheus_metrics_update_value(PrometheusMetrics& metrics, BooleanList& seen,
                                          const PrometheusMetric& metric) {
  FunctionLocation here(kModule, "f_prometheus_metrics_update_value", line::f_prometheus_metrics_update_value);
  // The comma expression sets the source line before each test of the condition, the last one
  // included; only the right operand decides whether the loop goes on.
  for (int i = 0; here.update_lineno(line::f_prometheus_metrics_update_value + 1), i < metrics.lengthof(); i++) {
    here.update_lineno(line::f_prometheus_metrics_update_value + 2);
    // The cast selects the const operator[], so looking for the key only reads the list.
    const PrometheusMetricKey& key = static_cast<const PrometheusMetrics&>(metrics)[i].key();
    if (key.name() != metric.key().name() || key.mtype() != metric.key().mtype()) continue;
    here.update_lineno(line::f_prometheus_metrics_update_value + 5);
    metrics[i] = metric;  // the value of every occurrence, seen before or not
    here.update_lineno(line::f_prometheus_metrics_update_value + 6);
    // If the page holds the same key with 5 and then 7, the first call returns TRUE and the second
    // ends here with FALSE; the entry keeps 7 and is counted once.
    if (static_cast<const BooleanList&>(seen)[i]) return FALSE;
    here.update_lineno(line::f_prometheus_metrics_update_value + 9);
    seen[i] = TRUE;
    return TRUE;
  }
  here.update_lineno(line::f_prometheus_metrics_update_value + 12);
  return FALSE;
}

// Fetches the page until each key has been found once, then returns the metrics in the order of
// the keys, not of the page. Keys found early are refreshed by later fetches while others are
// still pending. Keys have to differ from each other, because an update stops at the first entry
// with an equal key. On a timeout the test ends here, so a caller never gets a partly filled
// snapshot.
PrometheusMetrics f_prometheus_snapshot(const PrometheusMetricKeys& keys, const FLOAT& time_out) {
  FunctionLocation here(kModule, "f_prometheus_snapshot", line::f_prometheus_snapshot);
  here.update_lineno(line::f_prometheus_snapshot + 1);
  PrometheusMetrics result(NULL_VALUE);
  BooleanList seen(NULL_VALUE);
  // Equals the number of FALSE entries in `seen`; the loop below ends when it reaches 0.
  int pending = 0;
  TIMER T_snapshot("T_snapshot", time_out);
  here.update_lineno(line::snapshot_disabled);
  // With statistics disabled the result is empty and no fetch is made. The timer has not been
  // started yet, so there is nothing to stop.
  if (!mp_enable_stats) return result;
  for (int i = 0; here.update_lineno(line::snapshot_keys), i < keys.lengthof(); i++) {
    here.update_lineno(line::snapshot_keys + 1);
    result[i] = ts_PrometheusMetric(keys[i].name(), keys[i].mtype()).valueof();
    here.update_lineno(line::snapshot_keys + 2);
    seen[i] = FALSE;
    pending++;
  }
  here.update_lineno(line::snapshot_start);
  T_snapshot.start();
  while (here.update_lineno(line::snapshot_cycle), pending > 0) {
    here.update_lineno(line::snapshot_cycle + 1);
    // The timer is looked at only between cycles, so a running fetch or sleep is not cut short.
    // With a time-out of 1.5 s and quick fetches, polls happen at 0 s and 1 s, and the expiry is
    // noticed at 2 s.
    if (!T_snapshot.running()) {
      for (int i = 0; i < result.lengthof(); i++) {
        here.update_lineno(line::snapshot_timeout_log - 1);
        if (!seen[i]) {
          here.update_lineno(line::snapshot_timeout_log);
          log_user("Timeout waiting for ", result[i].key().name());
        }
      }
      shutdown(here, line::snapshot_timeout, log2str("Timeout waiting for metrics: ", keys, seen));
    }
    here.update_lineno(line::snapshot_fetch);
    const PrometheusMetrics metrics = f_prometheus_get_metrics();
    for (int i = 0; i < metrics.lengthof(); i++) {
      here.update_lineno(line::snapshot_update);
      if (f_prometheus_metrics_update_value(result, seen, metrics[i])) pending--;
    }
    here.update_lineno(line::snapshot_sleep - 1);
    if (pending > 0) {
      here.update_lineno(line::snapshot_sleep);
      Vantrel_Types::f_sleep(1.0);
    }
  }
  here.update_lineno(line::snapshot_stop);
  T_snapshot.stop();
  return result;
}

// Name and type must both agree; the type is compared only when the names are equal.
BOOLEAN f_compare_PrometheusMetricKey(const PrometheusMetricKey& first, const PrometheusMetricKey& second) {
  FunctionLocation here(kModule, "f_compare_PrometheusMetricKey", line::f_compare_PrometheusMetricKey);
  here.update_lineno(line::f_compare_PrometheusMetricKey + 1);
  if (first.name() != second.name()) return FALSE;
  here.update_lineno(line::f_compare_PrometheusMetricKey + 4);
  return first.mtype() == second.mtype();
}

// Takes the first snapshot entry with the metric's key. `val` is written only when the result is
// TRUE; otherwise it keeps what the caller put there.
BOOLEAN get_val_from_snapshot(INTEGER& val, const PrometheusMetric& metric, const PrometheusMetrics& snapshot) {
  FunctionLocation here(kModule, "get_val_from_snapshot", line::get_val_from_snapshot);
  for (int i = 0; here.update_lineno(line::get_val_from_snapshot + 1), i < snapshot.lengthof(); i++) {
    here.update_lineno(line::get_val_from_snapshot + 2);
    if (f_compare_PrometheusMetricKey(metric.key(), snapshot[i].key())) {
      here.update_lineno(line::get_val_from_snapshot + 3);
      val = snapshot[i].val();
      return TRUE;
    }
  }
  here.update_lineno(line::get_val_from_snapshot + 7);
  return FALSE;
}

// Tells whether a metric has the expectation's key and a value within its bounds. A different type
// under the same name gives FALSE, which the caller treats like a value out of bounds.
BOOLEAN f_compare_expect(const PrometheusMetric& metric, const PrometheusExpect& expect, const BOOLEAN& use_snapshot,
                         const PrometheusMetrics& snapshot) {
  FunctionLocation here(kModule, "f_compare_expect", line::f_compare_expect);
  here.update_lineno(line::f_compare_expect + 1);
  if (!f_compare_PrometheusMetricKey(metric.key(), expect.key())) return FALSE;
  here.update_lineno(line::f_compare_expect + 4);
  INTEGER val = metric.val();
  here.update_lineno(line::f_compare_expect + 5);
  if (use_snapshot) {
    INTEGER prev_val(0);
    here.update_lineno(line::compare_lookup);
    // The key was compared first, so only metrics that are expected with this very type have to be
    // in the snapshot. A missing one ends the test instead of counting as a mismatch, as happens
    // when the snapshot was taken with statistics disabled and is therefore empty.
    if (!get_val_from_snapshot(prev_val, metric, snapshot))
      shutdown(here, line::compare_not_found,
               log2str("Metric ", metric.key(), " not found in snapshot ", snapshot));
    here.update_lineno(line::compare_not_found + 2);
    val = val - prev_val;  // the growth since the snapshot, negative when it went down
  }
  here.update_lineno(line::compare_bounds);
  // With 100 in the snapshot and 103 on the page, the growth is 3 and bounds of 3..3 hold; at 102
  // the growth is 2 and they do not.
  return !(val < expect.min() || val > expect.max());  // both bounds included
}

// Picks the expectation that applies to one metric and reports how it went, with the expectation's
// position so that the caller can mark it. A metric that no expectation names keeps the initial
// result, e_NotFound with -1.
PrometheusExpectResult f_prometheus_metric_expects(const PrometheusExpects& expects, const PrometheusMetric& metric,
                                                   const BOOLEAN& use_snapshot, const PrometheusMetrics& snapshot) {
  FunctionLocation here(kModule, "f_prometheus_metric_expects", line::f_prometheus_metric_expects);
  here.update_lineno(line::f_prometheus_metric_expects + 1);
  PrometheusExpectResult res(PrometheusResultType::e_NotFound, -1);
  // The first expectation of the metric's name decides, whatever its type.
  for (int i = 0; here.update_lineno(line::f_prometheus_metric_expects + 2), i < expects.lengthof(); i++) {
    here.update_lineno(line::f_prometheus_metric_expects + 3);
    if (expects[i].key().name() != metric.key().name()) continue;
    here.update_lineno(line::expects_mismatch - 1);
    if (!f_compare_expect(metric, expects[i], use_snapshot, snapshot)) {
      here.update_lineno(line::expects_mismatch);
      log_user("EXP mismatch: ", metric, " vs exp ", expects[i], " | use_snapshot=", use_snapshot,
               ", snapshot=", snapshot);
      here.update_lineno(line::expects_mismatch + 1);
      res = PrometheusExpectResult(PrometheusResultType::e_Mismatched, i);
    } else {
      here.update_lineno(line::expects_match);
      log_user("EXP match: ", metric, " vs exp ", expects[i]);
      here.update_lineno(line::expects_match + 1);
      res = PrometheusExpectResult(PrometheusResultType::e_Matched, i);
    }
    // Stops at the first expectation with this name, matched or not; a later one with the same
    // name is not consulted.
    break;
  }
  here.update_lineno(line::expects_match + 5);
  return res;
}

// Returns TRUE once each expectation has been met in some poll, not necessarily the same one. A
// timeout or a failed expectation sets the verdict to fail and returns FALSE, so the caller goes
// on running; only a metric missing from the snapshot ends the test.
BOOLEAN f_prometheus_expect_ext(const PrometheusExpects& expects, const BOOLEAN& wait_converge,
                                const BOOLEAN& use_snapshot, const PrometheusMetrics& snapshot,
                                const FLOAT& time_out) {
  FunctionLocation here(kModule, "f_prometheus_expect_ext", line::f_prometheus_expect_ext);
  here.update_lineno(line::f_prometheus_expect_ext + 1);
  BooleanList seen(NULL_VALUE);
  int pending = 0;
  TIMER T_expect("T_expect", time_out);
  for (int i = 0; here.update_lineno(line::f_prometheus_expect_ext + 5), i < expects.lengthof(); i++) {
    here.update_lineno(line::f_prometheus_expect_ext + 6);
    seen[i] = FALSE;
    pending++;
  }
  here.update_lineno(line::expect_start);
  T_expect.start();
  for (;;) {
    here.update_lineno(line::expect_done);
    // Comes before the timer test, so expectations completed by the last poll count even if the
    // timer expired during it. An empty list returns TRUE here without a fetch.
    if (pending == 0) {
      here.update_lineno(line::expect_done + 1);
      T_expect.stop();
      return TRUE;
    }
    here.update_lineno(line::expect_timer);
    if (!T_expect.running()) {
      for (int i = 0; i < expects.lengthof(); i++) {
        here.update_lineno(line::expect_timeout_log - 1);
        if (!seen[i]) {
          here.update_lineno(line::expect_timeout_log);
          log_user("Timeout waiting for ", expects[i].key(), " (min: ", expects[i].min(), ", max: ", expects[i].max(),
                   ")");
        }
      }
      here.update_lineno(line::expect_timeout);
      TTCN_Runtime::setverdict(FAIL, log2str("Timeout waiting for metrics ", expects, seen));
      return FALSE;
    }
    here.update_lineno(line::expect_fetch);
    const PrometheusMetrics metrics = f_prometheus_get_metrics();
    // Every metric of the page, also after the last pending expectation was met on it.
    for (int i = 0; i < metrics.lengthof(); i++) {
      here.update_lineno(line::expect_evaluate);
      const PrometheusExpectResult res = f_prometheus_metric_expects(expects, metrics[i], use_snapshot, snapshot);
      // Must come before the position is used as an index, since it is -1 in this case.
      if (res.kind() == PrometheusResultType::e_NotFound) continue;
      const PrometheusExpect& expect = expects[res.idx()];
      if (res.kind() == PrometheusResultType::e_Mismatched) {
        here.update_lineno(line::expect_converge - 1);
        // Once met, an expectation has to stay met while others are pending. With bounds 1..1,
        // growths of 1 and then 2 fail the check even when converging. Without wait_converge the
        // first mismatch fails it.
        if (wait_converge && !seen[res.idx()]) {  // not met yet: it may still move into its bounds
          here.update_lineno(line::expect_converge);
          log_user("Waiting convergence: Ignoring metric mismatch metric=", metrics[i], " expect=", expect);
          continue;
        }
        here.update_lineno(line::expect_metric_log);
        log_user("Metric: ", metrics[i]);
        here.update_lineno(line::expect_metric_log + 1);
        log_user("Expect: ", expect);
        here.update_lineno(line::expect_failed);
        TTCN_Runtime::setverdict(FAIL, log2str("Metric failed expectation ", metrics[i], " vs ", expect));
        return FALSE;
      }
      here.update_lineno(line::expect_matched);
      // Counts an expectation once, although it may match again in later polls; otherwise
      // `pending` could reach 0 with others still unmet.
      if (!seen[res.idx()]) {
        seen[res.idx()] = TRUE;
        pending--;
      }
    }
    here.update_lineno(line::expect_sleep - 1);
    if (pending > 0) {
      here.update_lineno(line::expect_sleep);
      Vantrel_Types::f_sleep(1.0);
    }
  }
}

BOOLEAN f_prometheus_expect(const PrometheusExpects& expects, const BOOLEAN& wait_converge, const FLOAT& time_out) {
  FunctionLocation here(kModule, "f_prometheus_expect", line::f_prometheus_expect);
  here.update_lineno(line::f_prometheus_expect + 1);
  // The empty snapshot is not searched, because use_snapshot is FALSE; it only appears in the
  // mismatch log.
  return f_prometheus_expect_ext(expects, wait_converge, FALSE, PrometheusMetrics(NULL_VALUE), time_out);
}

BOOLEAN f_prometheus_expect_from_snapshot(const PrometheusExpects& expects, const BOOLEAN& wait_converge,
                                          const PrometheusMetrics& snapshot, const FLOAT& time_out) {
  FunctionLocation here(kModule, "f_prometheus_expect_from_snapshot", line::f_prometheus_expect_from_snapshot);
  here.update_lineno(line::f_prometheus_expect_from_snapshot + 1);
  // The bounds apply to the growth, so `snapshot` needs an entry for each expected metric that the
  // page shows.
  return f_prometheus_expect_ext(expects, wait_converge, TRUE, snapshot, time_out);
}

}  // namespace Prometheus_Checker
