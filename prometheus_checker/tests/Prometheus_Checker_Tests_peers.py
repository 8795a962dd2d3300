#!/usr/bin/env python3
"""Metrics servers for the checker's tests on 127.0.11.1: one HTTP/1.1 server (Content-Length,
kept-alive connections) per page of PAGES, each on a free port of its own, so that test cases
that run at the same time share no counters.

  Prometheus_Checker_Tests_peers.py start DIR     the servers; DIR/ports names each page's port; the
                                                 Python named by $CHECKER_EXPORTER_PYTHON (one with
                                                 prometheus_client) first writes the real exporter's
                                                 page to DIR/exporter.txt
  Prometheus_Checker_Tests_peers.py stop DIR      stops what start left running (DIR/pids)
  Prometheus_Checker_Tests_peers.py serve DIR     the servers, in one process
  Prometheus_Checker_Tests_peers.py promtool DIR  checks the pages with Prometheus's promtool

Each server answers GET /metrics with its page as it stands after N earlier fetches of /metrics
(moving counters), GET /fetches with N, GET /expected with the metrics the checker must read off
the page ("name type value" lines), and anything else with 404.
"""

import http.server
import os
import subprocess
import sys
import threading

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
import peers  # noqa: E402
import promtool  # noqa: E402

HOST = "127.0.11.1"
CONTENT_TYPE = "text/plain; version=0.0.4; charset=utf-8"


def family(name, mtype, value, help_text=None):
    """One group of the accepted format: help line, type line, sample line."""
    return f"# HELP {name} {help_text or 'The ' + name + ' metric.'}\n# TYPE {name} {mtype}\n{name} {value}\n"


ULR = family("s6a_rx_ulr", "counter", 3, "Update-Location-Requests received.")
ULA = family("s6a_tx_ula", "counter", 3, "Update-Location-Answers sent.")
FDS = family("process_open_fds", "gauge", 12, "Open file descriptors.")


class Page:
    """A page: its text after n fetches; what the checker reads off it (name, type, value), or
    refused when the checker ends the test on it; its HTTP status; for a page that the checker
    reads though it lies outside the exposition format, what promtool objects to. Every other
    page served with status 200 and not refused is one that a real exporter could serve."""

    def __init__(self, text, parsed=None, refused=False, status=200, outside=None):
        self.render = text if callable(text) else (lambda n: text)
        self.parsed = parsed
        self.refused = refused
        self.status = status
        self.outside = outside
        self.moving = callable(text)


def moving(**counters):
    """A page of counters (and gauges: a name ending in _gauge is one) whose value after n
    fetches is f(n)."""
    def render(n):
        return "".join(family(name.removesuffix("_gauge"), "gauge" if name.endswith("_gauge") else "counter", f(n))
                       for name, f in counters.items())
    return render


PAGES = {
    # The parser's table: accepted pages with the metrics read off them, then refused ones.
    "empty": Page("", []),
    "plain": Page(ULR + FDS, [("s6a_rx_ulr", "counter", "3"), ("process_open_fds", "gauge", "12")]),
    "no_final_line_feed": Page((ULR + FDS)[:-1], [("s6a_rx_ulr", "counter", "3"), ("process_open_fds", "gauge", "12")],
                               outside="unexpected end of input stream"),
    "no_final_line_feed_incomplete": Page(ULR + "# HELP s6a_tx_ula Sent.\n# TYPE s6a_tx_ula counter",
                                          [("s6a_rx_ulr", "counter", "3")], outside="unexpected end of input stream"),
    "no_final_line_feed_help_alone": Page(ULR + "# HELP s6a_tx_ula Sent.", [("s6a_rx_ulr", "counter", "3")],
                                          outside="unexpected end of input stream"),
    "incomplete_last": Page(ULR + "# HELP s6a_tx_ula Sent.\n# TYPE s6a_tx_ula counter\n",
                            [("s6a_rx_ulr", "counter", "3")]),
    "blank_lines": Page("\n" + ULR + "\n\n" + FDS + "\n" + ULA,
                        [("s6a_rx_ulr", "counter", "3"), ("process_open_fds", "gauge", "12"),
                         ("s6a_tx_ula", "counter", "3")]),
    "label_set": Page('# HELP hss_peers Peers.\n# TYPE hss_peers gauge\nhss_peers{realm="localdomain"} 2\n',
                      [("hss_peers", "gauge", "2")]),
    "name_suffix": Page("# HELP hss_peers Peers.\n# TYPE hss_peers gauge\nhss_peers_open 2\n",
                        [("hss_peers", "gauge", "2")], outside="hss_peers_open no help text"),
    "fifth_type_token": Page("# HELP hss_peers Peers.\n# TYPE hss_peers gauge extra\nhss_peers 2\n",
                             [("hss_peers", "gauge", "2")], outside='unknown metric type "gauge extra"'),
    "timestamp": Page("# HELP hss_peers Peers.\n# TYPE hss_peers gauge\nhss_peers 2 1700000000000\n",
                      [("hss_peers", "gauge", "2")]),
    "negative": Page(family("hss_balance", "gauge", -5), [("hss_balance", "gauge", "-5")]),
    "wide": Page(family("s6a_rx_ulr", "counter", "123456789012345678901234567890"),
                 [("s6a_rx_ulr", "counter", "123456789012345678901234567890")]),
    "twice": Page(ULR + family("s6a_rx_ulr", "counter", 4),
                  [("s6a_rx_ulr", "counter", "3"), ("s6a_rx_ulr", "counter", "4")],
                  outside='second HELP line for metric name "s6a_rx_ulr"'),
    "status_404": Page("", [], status=404),
    "two_samples": Page('# HELP hss_peers Peers.\n# TYPE hss_peers gauge\nhss_peers{realm="a"} 1\n'
                        'hss_peers{realm="b"} 2\n' + ULR, refused=True),
    "no_help": Page("# TYPE hss_peers gauge\nhss_peers 2\n" + ULR, refused=True),
    "no_type": Page("# HELP hss_peers Peers.\nhss_peers 2\n" + ULR, refused=True),
    "three_tokens": Page("# HELP hss_peers Peers.\n# TYPE hss_peers\nhss_peers 2\n", refused=True),
    "histogram": Page('# HELP rtt Round trips.\n# TYPE rtt histogram\nrtt_bucket{le="+Inf"} 1\nrtt_sum 0.5\n'
                      "rtt_count 1\n", refused=True),
    "summary": Page("# HELP rtt Round trips.\n# TYPE rtt summary\nrtt_sum 0.5\nrtt_count 1\n", refused=True),
    "untyped": Page("# HELP hss_peers Peers.\n# TYPE hss_peers untyped\nhss_peers 2\n", refused=True),
    "capital_counter": Page("# HELP s6a_rx_ulr Received.\n# TYPE s6a_rx_ulr Counter\ns6a_rx_ulr 3\n", refused=True),
    "crlf": Page(ULR.replace("\n", "\r\n"), refused=True),
    "other_sample": Page("# HELP s6a_rx_ulr Received.\n# TYPE s6a_rx_ulr counter\ns6a_tx_ula 3\n", refused=True),
    "type_before_sample": Page("# HELP s6a_rx_ulr Received.\n# TYPE s6a_rx_ulr gauges\ns6a_tx_ula 3\n", refused=True),
    "no_value": Page("# HELP s6a_rx_ulr Received.\n# TYPE s6a_rx_ulr counter\ns6a_rx_ulr\n", refused=True),
    "fraction": Page(family("hss_load", "gauge", "0.5"), refused=True),
    "nan": Page(family("hss_load", "gauge", "NaN"), refused=True),
    "label_blank": Page('# HELP hss_peers Peers.\n# TYPE hss_peers gauge\nhss_peers{realm="local domain"} 2\n',
                        refused=True),
    "utf8_help": Page(family("hss_temperature", "gauge", 40, "Température du serveur."), refused=True),
    # The page of a real exporter (DIR/exporter.txt): its first value is a fraction.
    "exporter": Page(None, refused=True),
    # Counters that move as the page is fetched.
    "rising": Page(moving(s6a_rx_ulr=lambda n: 100 + n, s6a_tx_ula=lambda n: 200 + n,
                          process_open_fds_gauge=lambda n: 12)),
    "frozen": Page(moving(s6a_rx_ulr=lambda n: 7)),
    "jump": Page(moving(s6a_tx_ula=lambda n: 0 if n == 0 else 2)),
    "jump_converge": Page(moving(s6a_tx_ula=lambda n: 0 if n == 0 else 2)),
    "climb": Page(moving(s6a_rx_ulr=lambda n: n, s6a_tx_ula=lambda n: 5)),
    "gauge_named": Page(moving(s6a_rx_ulr_gauge=lambda n: 1, s6a_tx_ula=lambda n: 1)),
    "gauge_named_snapshot": Page(moving(s6a_rx_ulr_gauge=lambda n: 1, s6a_tx_ula=lambda n: 1)),
    "not_in_snapshot": Page(moving(s6a_rx_ulr=lambda n: 100, s6a_tx_ula=lambda n: 200)),
    "stats_off": Page(moving(s6a_rx_ulr=lambda n: 100, s6a_tx_ula=lambda n: 200)),
    "quiet": Page(moving(s6a_rx_ulr=lambda n: 100)),
    "started": Page(moving(s6a_rx_ulr=lambda n: 100, s6a_tx_ula=lambda n: 200)),
}


def start(d):
    peers.stop(d)
    os.makedirs(d, exist_ok=True)
    for name in ("ports", "exporter.txt"):
        if os.path.exists(f"{d}/{name}"):
            os.remove(f"{d}/{name}")
    writer = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exporter_page.py")
    page = subprocess.run([os.environ.get("CHECKER_EXPORTER_PYTHON", "/usr/bin/python3"), writer],
                          capture_output=True, text=True)
    if page.returncode != 0:
        sys.exit(f"the exporter's Python did not write the exporter's page: {page.stderr.strip()}")
    with open(f"{d}/exporter.txt", "w") as f:
        f.write(page.stdout)
    log = open(f"{d}/peers.log", "w")
    servers = peers.spawn([sys.executable, os.path.abspath(__file__), "serve", d], d, log)
    peers.write_pids(d, [servers])
    peers.wait_ports(d, servers, "the metrics servers")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        page = self.server.page
        if self.path == "/metrics":
            with self.server.lock:
                n = self.server.fetches
                self.server.fetches += 1
            self.answer(page.status, page.render(n))
        elif self.path == "/fetches":
            with self.server.lock:
                self.answer(200, str(self.server.fetches))
        elif self.path == "/expected" and page.parsed is not None:
            self.answer(200, "".join(f"{name} {mtype} {value}\n" for name, mtype, value in page.parsed))
        else:
            self.answer(404, "")

    def answer(self, status, text):
        # No Date or Server line: a response that the tests quote stays the same from run to run.
        body = text.encode()
        self.send_response_only(status)
        self.send_header("Content-Type", CONTENT_TYPE if status == 200 else "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        sys.stderr.write(f"{self.server.name}: {fmt % args}\n")


def serve(d):
    load_exporter(d)
    servers = {}
    for name, page in PAGES.items():
        s = peers.HTTPServer((HOST, 0), Handler)
        s.name, s.page, s.fetches, s.lock = name, page, 0, threading.Lock()
        servers[name] = s
    peers.serve_until_stopped(d, servers)


def load_exporter(d):
    with open(f"{d}/exporter.txt") as f:
        exporter = f.read()
    PAGES["exporter"].render = lambda n: exporter


def check_pages(d):
    """Every page that the tests serve as valid (status 200, not refused by the checker; moving
    ones after 0 to 3 fetches) and the real exporter's page are accepted by promtool; every page
    that the checker reads though it lies outside the exposition format is refused by promtool
    with the noted objection."""
    load_exporter(d)
    problems = []
    for name, page in PAGES.items():
        if (page.refused and name != "exporter") or page.status != 200:
            continue
        for n in range(4 if page.moving else 1):
            found = promtool.findings(page.render(n))
            if page.outside is None and found:
                problems.append(f"{name} (after {n} fetches): promtool objects: {found}")
            if page.outside is not None and not any(page.outside in line for line in found):
                problems.append(f"{name}: promtool does not object with '{page.outside}': {found}")
        print(f"{name}: " + (f"outside the format ({page.outside})" if page.outside else "accepted by promtool"))
    if problems:
        sys.exit("\n".join(problems))


def main(argv):
    if len(argv) == 3 and argv[1] in ("start", "stop", "serve", "promtool"):
        {"start": start, "stop": peers.stop, "serve": serve, "promtool": check_pages}[argv[1]](os.path.abspath(argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
