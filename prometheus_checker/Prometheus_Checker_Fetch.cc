// Module Prometheus_Checker: storing the metrics endpoint, fetching the page through the HTTP
// client adapter, and the parser of the accepted page: groups of a help line, a type line
// (counter or gauge) and one sample line with an integer value.
#include "Misc_Helpers.hh"
#include "Prometheus_Checker_Module.hh"
#include "typekit/Log.hh"
#include "typekit/Testcase.hh"

namespace Prometheus_Checker {

using HTTP_Adapter::HTTP_Adapter_Params;
using HTTP_Adapter::HTTP_Adapter_Params_template;
using HTTPmsg_Types::HTTPMessage;
using Misc_Helpers::f_str_split;
using Misc_Helpers::Piece;
using Misc_Helpers::Pieces;
using Misc_Helpers::ro_charstring;
using Misc_Helpers::starts_with;
using typekit::FunctionLocation;
using typekit::log2str;

static const char* const line_text = "Failed parsing Prometheus HTTP response line: ";

void f_prometheus_init(const CHARSTRING& host, const INTEGER& http_port) {
  FunctionLocation here(kModule, "f_prometheus_init", line::f_prometheus_init);
  here.update_lineno(line::init_pars);
  const HTTP_Adapter_Params http_adapter_pars(host, http_port, FALSE);  // never TLS
  here.update_lineno(line::init_http);
  HTTP_Adapter::f_http_init(HTTP_Adapter_Params_template(http_adapter_pars));
}

PrometheusMetricType f_prometheus_metric_mtype_from_string(const CHARSTRING& mtype_str) {
  FunctionLocation here(kModule, "f_prometheus_metric_mtype_from_string", line::f_prometheus_metric_mtype_from_string);
  here.update_lineno(line::mtype_compare);
  if (mtype_str == cs_counter) return PrometheusMetricType::COUNTER;
  here.update_lineno(line::mtype_compare + 2);
  if (mtype_str == cs_gauge) return PrometheusMetricType::GAUGE;
  shutdown(here, line::mtype_unknown, log2str("Unknown Prometheus metric type: ", mtype_str));
}

// The type of a type word: f_prometheus_metric_mtype_from_string, without a copy of the two
// words it knows.
static PrometheusMetricType mtype_of(const Piece& word) {
  if (word.length == cs_counter.lengthof() && starts_with(word, cs_counter)) return PrometheusMetricType::COUNTER;
  if (word.length == cs_gauge.lengthof() && starts_with(word, cs_gauge)) return PrometheusMetricType::GAUGE;
  return f_prometheus_metric_mtype_from_string(word.copy());
}

// str2int of a value token; a plain decimal that fits an int is read here, the runtime reads
// (or refuses, with its text) everything else.
static INTEGER value_of(const Piece& token) {
  const char* p = token.data;
  const char* const end = p + token.length;
  const bool negative = p < end && *p == '-';
  if (negative) p++;
  const int digits = (int)(end - p);
  bool plain = digits >= 1 && digits <= 9 && (*p != '0' || (digits == 1 && !negative));
  int v = 0;
  for (; plain && p < end; p++) {
    plain = *p >= '0' && *p <= '9';
    if (plain) v = v * 10 + (*p - '0');
  }
  return plain ? INTEGER(negative ? -v : v) : str2int(token.copy());
}

// The lines and tokens are the pieces of Misc_Helpers.f_str_split, read in place; a failure
// makes the texts and the lists it shows, so a page costs no copy of its lines.
PrometheusMetrics f_prometheus_parse_http_response(const CHARSTRING& body) {
  FunctionLocation here(kModule, "f_prometheus_parse_http_response", line::f_prometheus_parse_http_response);
  here.update_lineno(line::f_prometheus_parse_http_response + 1);
  PrometheusMetrics metrics(NULL_VALUE);
  here.update_lineno(line::parse_split);
  Pieces lines(body, cs_newline);
  const int n_lines = lines.count();
  metrics.set_size(n_lines / 3);  // a metric per group, or the test ends
  int n = 0;
  // One or two lines left at the end are never looked at.
  for (int i = 0; here.update_lineno(line::parse_loop), i + 2 < n_lines; i += 3) {
    Piece help_line, type_line, sample_line;
    lines.next(help_line);
    lines.next(type_line);
    lines.next(sample_line);
    here.update_lineno(line::parse_help);
    if (!starts_with(help_line, cs_help))
      shutdown(here, line::parse_help + 1, log2str(line_text, help_line.copy()));
    here.update_lineno(line::parse_type);
    if (!starts_with(type_line, cs_type))
      shutdown(here, line::parse_type + 1, log2str(line_text, type_line.copy()));
    here.update_lineno(line::parse_tokens);
    Pieces tokens(type_line, cs_blank);
    Piece token[4];
    int n_tokens = 0;
    while (n_tokens < 4 && tokens.next(token[n_tokens])) n_tokens++;  // tokens after the fourth are ignored
    here.update_lineno(line::parse_tokens + 1);
    if (n_tokens < 4)
      shutdown(here, line::parse_tokens + 2, log2str(line_text, f_str_split(type_line.copy(), cs_blank)));
    here.update_lineno(line::parse_name);
    const CHARSTRING name = token[2].copy();
    here.update_lineno(line::parse_mtype);
    const PrometheusMetricType mtype = mtype_of(token[3]);
    // A plain prefix test: a suffix or a label set after the name passes.
    here.update_lineno(line::parse_sample);
    if (!starts_with(sample_line, name))
      shutdown(here, line::parse_sample + 1, log2str(line_text, sample_line.copy()));
    here.update_lineno(line::parse_value);
    Pieces sample_tokens(sample_line, cs_blank);
    Piece value;
    sample_tokens.next(value);
    here.update_lineno(line::parse_value + 1);
    // No second token: the split's index error. A timestamp after the value is ignored.
    if (!sample_tokens.next(value)) {
      const ro_charstring split = f_str_split(sample_line.copy(), cs_blank);
      (void)split[1];
    }
    const INTEGER val = value_of(value);
    here.update_lineno(line::parse_append);
    metrics[n++] = PrometheusMetric(PrometheusMetricKey(name, mtype), val);
  }
  here.update_lineno(line::parse_return);
  return metrics;
}

CHARSTRING f_prometheus_get_http_metrics() {
  FunctionLocation here(kModule, "f_prometheus_get_http_metrics", line::f_prometheus_get_http_metrics);
  here.update_lineno(line::get_request);
  HTTP_Adapter::f_http_tx_request(cs_metrics_url, cs_GET, HTTP_Adapter::f_http_tx_request_body_defval,
                                  HTTP_Adapter::f_http_tx_request_binary_body_defval,
                                  HTTP_Adapter::f_http_tx_request_content_type_defval,
                                  HTTP_Adapter::f_http_tx_request_custom_hdr_defval, g_tout_http);
  here.update_lineno(line::get_response);
  const HTTPMessage msg = HTTP_Adapter::f_http_rx_response(HTTP_Adapter::tr_HTTP_Resp(200), g_tout_http);
  // Any status is used; a binary body is a dynamic error here.
  here.update_lineno(line::get_body);
  return msg.response().body();
}

PrometheusMetrics f_prometheus_get_metrics() {
  FunctionLocation here(kModule, "f_prometheus_get_metrics", line::f_prometheus_get_metrics);
  here.update_lineno(line::f_prometheus_get_metrics + 1);
  const CHARSTRING body = f_prometheus_get_http_metrics();
  here.update_lineno(line::f_prometheus_get_metrics + 2);
  return f_prometheus_parse_http_response(body);
}

}  // namespace Prometheus_Checker
