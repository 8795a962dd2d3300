"""Helpers of the stand-in's tests: start and stop it through its script, read its metrics page."""

import http.client
import os
import subprocess
import tempfile
import unittest

import diameter

SCRIPT = os.environ.get("STANDIN_HSS", "standin-hss")
RUNS = os.environ.get("STANDIN_RUNS", tempfile.gettempdir())


def run_script(*args, timeout=30):
    """The script's exit status, standard output and standard error."""
    p = subprocess.run([SCRIPT, *args], capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def workdir(name):
    return os.path.join(RUNS, name)


class Metrics:
    """The metrics page over one HTTP/1.1 connection kept alive between polls."""

    def __init__(self, addr, port):
        self.conn = http.client.HTTPConnection(addr, port, timeout=5)
        self.sockets = set()

    def get(self, path="/metrics"):
        """Status, headers and body of one GET; the connection stays open."""
        self.conn.request("GET", path)
        r = self.conn.getresponse()
        body = r.read().decode()
        self.sockets.add(id(self.conn.sock))
        return r.status, r.headers, body

    def counters(self):
        status, headers, body = self.get()
        assert status == 200, f"metrics page: HTTP {status}"
        assert headers["Content-Length"] == str(len(body.encode())), headers
        assert not r_chunked(headers), headers
        return parse_page(body)

    def close(self):
        self.conn.close()


def r_chunked(headers):
    return "chunked" in (headers.get("Transfer-Encoding") or "")


def parse_page(body):
    """{name: value} of a page in the three-line form (help, type, sample) that the suite's checker accepts."""
    lines = body.split("\n")
    assert lines[-1] == "", "the page ends with a line feed"
    lines = lines[:-1]
    assert len(lines) % 3 == 0, lines
    values = {}
    for i in range(0, len(lines), 3):
        help_, type_, sample = lines[i:i + 3]
        assert help_.startswith("# HELP "), help_
        words = type_.split(" ")
        assert type_.startswith("# TYPE ") and len(words) == 4 and words[3] == "counter", type_
        name, value = sample.split(" ")
        assert name == words[2], (name, words)
        values[name] = int(value)
    return values


class StandinCase(unittest.TestCase):
    """A test class with one stand-in of its own, started with ARGS on ADDR (Diameter port PORT)."""

    ADDR = None
    PORT = 3868
    METRICS_PORT = 9090
    ARGS = ()

    @classmethod
    def setUpClass(cls):
        cls.workdir = workdir(cls.__name__)
        rc, out, err = run_script("start", "--workdir", cls.workdir, "--diameter", f"{cls.ADDR}:{cls.PORT}",
                                  "--metrics", f"{cls.ADDR}:{cls.METRICS_PORT}", *cls.ARGS)
        if rc != 0:
            raise RuntimeError(f"standin-hss start failed ({rc}): {out}{err}")
        cls.addClassCleanup(run_script, "stop", "--workdir", cls.workdir)
        cls.ready_line = out

    def peer(self, local_port=0, origin_host="mme.localdomain", **kw):
        """A connection from this class's address (so the access list and the CEA see it)."""
        p = diameter.Peer.connect((self.ADDR, self.PORT), local=(self.ADDR, local_port), origin_host=origin_host,
                                  **kw)
        # A clean end: after a lost connection freeDiameter would take the peer's next one through REOPEN.
        self.addCleanup(p.bye)
        return p

    def open_peer(self, **kw):
        """A peer past a successful capability exchange."""
        p = self.peer(**kw)
        cea = p.cer()
        self.assertEqual(cea.result_code(), 2001, cea)
        return p

    def metrics(self):
        m = Metrics(self.ADDR, self.METRICS_PORT)
        self.addCleanup(m.close)
        return m

    def log(self):
        with open(os.path.join(self.workdir, "freeDiameterd.log"), errors="replace") as f:
            return f.read()
