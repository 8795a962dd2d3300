// Cost of the metrics page parser: pages of 10 000 and 100 000 three-line families (help, type,
// sample; counters and gauges in turn, values that fit 32 bits). Prints the median and the fastest
// time per parse, the cost ratio of the larger page to the smaller (linear growth: about 10), the
// larger page's parse against the one-second pause between polls, and for comparison 100 000
// families whose values need more than 64 bits (the runtime holds those as big numbers).
//   parse_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Prometheus_Checker.hh"
#include "testkit/Runtime.hh"

namespace {

std::string make_page(int families, const std::string& value_prefix) {
  std::string page;
  for (int i = 0; i < families; i++) {
    const std::string name = "hss_metric_" + std::to_string(i);
    const char* type = i % 2 ? "gauge" : "counter";
    page += "# HELP " + name + " Metric number " + std::to_string(i) + " of the page.\n";
    page += "# TYPE " + name + " " + type + "\n";
    page += name + " " + value_prefix + std::to_string(7 * i) + "\n";
  }
  return page;
}

struct Figures {
  double median, fastest;
};

// One parse; exits unless it gives a metric per family.
double seconds_of_parse(const CHARSTRING& body, int families) {
  auto t0 = std::chrono::steady_clock::now();
  const Prometheus_Checker::PrometheusMetrics m = Prometheus_Checker::f_prometheus_parse_http_response(body);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (m.lengthof() != families) {
    fprintf(stderr, "parsed %d metrics of %d\n", m.lengthof(), families);
    exit(1);
  }
  return s;
}

struct Page {
  const char* what;
  int families;
  std::string text;
  std::vector<double> times;
};

// The pages parsed in turn, `runs` times after one warm-up, so that the machine's drift falls on
// each alike.
void run_all(std::vector<Page>& pages, int runs) {
  std::vector<CHARSTRING> bodies;
  for (const Page& p : pages) bodies.emplace_back((int)p.text.size(), p.text.data());
  for (int r = -1; r < runs; r++)
    for (size_t i = 0; i < pages.size(); i++) {
      const double s = seconds_of_parse(bodies[i], pages[i].families);
      if (r >= 0) pages[i].times.push_back(s);
    }
}

Figures figures(Page& p) {
  std::sort(p.times.begin(), p.times.end());
  const Figures f{p.times[p.times.size() / 2], p.times[0]};
  printf("%-22s %9zuK %10.1f %10.1f %10.0f\n", p.what, p.text.size() >> 10, f.median * 1e3, f.fastest * 1e3,
         p.text.size() / f.median / 1e6);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? atoi(argv[1]) : 9;
  testkit::start_runtime(argv[0], "LOG_ALL");  // as an executor whose log takes no debug events
  printf("%-22s %10s %10s %10s %10s\n", "families", "page", "median ms", "fastest ms", "MB/s");
  std::vector<Page> pages = {{"10 000", 10000, make_page(10000, ""), {}},
                             {"100 000", 100000, make_page(100000, ""), {}},
                             {"100 000, values > 2^64", 100000, make_page(100000, "123456789012345678901"), {}}};
  run_all(pages, runs);
  const Figures small = figures(pages[0]);
  const Figures large = figures(pages[1]);
  figures(pages[2]);
  const double ratio = large.median / small.median;
  printf("cost 100 000 / 10 000 families (medians): %.1f\n", ratio);
  printf("100 000 families against the 1 s pause between polls: %.3f\n", large.median / 1.0);
  const bool ok = ratio <= 12.0 && large.median < 0.1;
  printf("targets (ratio at most 12, 100 000 families under 0.1 s): %s\n", ok ? "met" : "MISSED");
  testkit::finish_runtime(true);
  return ok ? 0 : 1;
}
