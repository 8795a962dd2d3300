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
using Misc_Helpers::f_str_startswith;
using Misc_Helpers::ro_charstring;
using typekit::FunctionLocation;
using typekit::log2str;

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

PrometheusMetrics f_prometheus_parse_http_response(const CHARSTRING& body) {
  FunctionLocation here(kModule, "f_prometheus_parse_http_response", line::f_prometheus_parse_http_response);
  here.update_lineno(line::f_prometheus_parse_http_response + 1);
  PrometheusMetrics metrics(NULL_VALUE);
  here.update_lineno(line::parse_split);
  const ro_charstring lines = f_str_split(body, cs_newline);
  int n = 0;
  // One or two lines left at the end are never looked at.
  for (int i = 0; here.update_lineno(line::parse_loop), i + 2 < lines.lengthof(); i += 3) {
    const CHARSTRING &help_line = lines[i], &type_line = lines[i + 1], &sample_line = lines[i + 2];
    here.update_lineno(line::parse_help);
    if (!f_str_startswith(help_line, cs_help))
      shutdown(here, line::parse_help + 1, log2str("Failed parsing Prometheus HTTP response line: ", help_line));
    here.update_lineno(line::parse_type);
    if (!f_str_startswith(type_line, cs_type))
      shutdown(here, line::parse_type + 1, log2str("Failed parsing Prometheus HTTP response line: ", type_line));
    here.update_lineno(line::parse_tokens);
    const ro_charstring tokens = f_str_split(type_line, cs_blank);
    here.update_lineno(line::parse_tokens + 1);
    if (tokens.lengthof() < 4)
      shutdown(here, line::parse_tokens + 2, log2str("Failed parsing Prometheus HTTP response line: ", tokens));
    here.update_lineno(line::parse_name);
    const CHARSTRING& name = tokens[2];
    here.update_lineno(line::parse_mtype);
    const PrometheusMetricType mtype = f_prometheus_metric_mtype_from_string(tokens[3]);
    // A plain prefix test: a suffix or a label set after the name passes.
    here.update_lineno(line::parse_sample);
    if (!f_str_startswith(sample_line, name))
      shutdown(here, line::parse_sample + 1, log2str("Failed parsing Prometheus HTTP response line: ", sample_line));
    here.update_lineno(line::parse_value);
    const ro_charstring sample_tokens = f_str_split(sample_line, cs_blank);
    here.update_lineno(line::parse_value + 1);
    const INTEGER val = str2int(sample_tokens[1]);  // a timestamp after it is ignored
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
