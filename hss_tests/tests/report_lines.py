"""The main job's report line for each kind of verdict, against a stand-in HSS that leads to it.

Each case runs scripts/run-suite --config against a stand-in on 127.0.15.N (the suite on N+1) and
checks every report line: its text, its length, and that the whole reason is still in the logs
(and in junit.xml) where the line cuts it. Environment: HSS_BUILD (the build folder), STANDIN_HSS
(the stand-in's script), RUNS (where the runs go).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ET

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(TOP, "standin_hss", "tests"))
sys.path.insert(0, os.path.join(TOP, "testing"))
import peers  # noqa: E402
from standin import run_script  # noqa: E402

BUILD = os.environ.get("HSS_BUILD", os.path.join(TOP, "build"))
RUNS = os.environ.get("RUNS", os.path.join(BUILD, "runs", "hss_report_lines"))
TC1, TC2 = "TC_ulr_ula", "TC_ulr_ula_subscr_op_det_barring_7"
LIMIT = 300
REPORT_LINE = re.compile(r"  (\w+) +(\w+)(?:: (.*))?$")
CUT = re.compile(r"(.*) \u2026 \((\d+) characters; the whole reason is in (/\S+)\)$", re.S)

CHECKER_ERROR = ("error: Prometheus_Checker:155 Dynamic test case error: Using non-selected field response in a "
                 "value of union type @HTTPmsg_Types.HTTPMessage.")
INDEX_ERROR = ("error: HSS_Tests:296 Dynamic test case error: Index overflow in a value of type "
               "@HSS_Tests.SubscriberConfigs: The index is 1, but the value has only 1 elements.")
KILLED = (r"error: no dynamic test case error was logged; set by PTC TC_ulr_ula\(4\), whose log "
          r"/\S+/run/logs/executor\.\S+-4\.log has the rest")


def execute(tc):
    return ["[EXECUTE]", f"HSS_Tests.{tc}"]


# name, N, stand-in options (None: none runs), configuration lines, {test case: its line past the verdict's
# column, a regular expression}, whether the client session is killed once the ULR is out
CASES = [
    ("pass", 180, [], [], {TC1: "pass", TC2: "pass"}, False),
    # A metrics page with "µ" in a help text: binary to the codec, a dynamic error in the checker.
    ("metrics_utf8_help", 182, ["--metrics-mode", "utf8-help"], [],
     {TC1: re.escape(CHECKER_ERROR), TC2: re.escape(CHECKER_ERROR)}, False),
    # The main component's own dynamic error, before any other component exists.
    ("mtc_dynamic_error", 184, None, ["HSS_Tests.subscribers := { '001010000000000'H }", *execute(TC2)],
     {TC2: re.escape(INDEX_ERROR)}, False),
    # A Cancel-Location-Request in place of the ULA: the whole message in the reason.
    ("long_fail_reason", 186, ["--ulr-reply", "clr"], execute(TC1),
     {TC1: r"fail: Received unexpected DIAMETER \{ version := 1, flags := \{ r := true, .* \u2026 "
           r"\(\d+ characters; the whole reason is in /\S+/run/logs/executor\.\S+-mtc\.log\)"}, False),
    # A component that dies logs no dynamic error: the line names it and its log.
    ("killed_component", 188, ["--ulr-reply", "none"], execute(TC1), {TC1: KILLED}, True),
]


def read(path):
    with open(path, encoding="utf-8", errors="replace", newline="") as f:
        return f.read()


def kill_client_session(logs, suite):
    """SIGKILL to the client session's process once it has sent the ULR (its pid from the host controller's log)."""
    created = re.compile(r"PTC was created\. Component reference: (\d+), component type: HSS_Tests\.Cli_Session_CT,"
                         r".* process id: (\d+)\.$", re.M)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and suite.poll() is None:
        hc = [f for f in os.listdir(logs) if f.endswith("-hc.log")] if os.path.isdir(logs) else []
        m = created.search(read(os.path.join(logs, hc[0]))) if hc else None
        if m:
            ptc = os.path.join(logs, hc[0][:-len("hc.log")] + m.group(1) + ".log")
            if os.path.exists(ptc) and "Sent on S6a" in read(ptc):
                with open(f"/proc/{m.group(2)}/cmdline", "rb") as f:
                    assert f.read().split(b"\0")[0].endswith(b"/executor"), "not the executor's process"
                os.kill(int(m.group(2)), signal.SIGKILL)
                return
        time.sleep(0.05)
    raise AssertionError("the client session never sent its ULR")


class ReportLines(unittest.TestCase):
    def run_case(self, name, n, standin, lines, expected, kill):
        work = os.path.join(RUNS, name, "suite")
        shutil.rmtree(work, ignore_errors=True)  # no logs of an earlier run to be read as this one's
        os.makedirs(work)
        cfg = os.path.join(RUNS, name, "suite.cfg")
        with open(cfg, "w") as f:
            f.write(peers.suite_config(f"127.0.15.{n}", f"127.0.15.{n + 1}", lines))
        wd = os.path.join(RUNS, name, "standin")
        if standin is not None:
            rc, out, err = run_script("start", "--workdir", wd, "--diameter", f"127.0.15.{n}",
                                      "--metrics", f"127.0.15.{n}:9090", *standin)
            self.assertEqual(rc, 0, out + err)
        try:
            out, code = self.run_suite(work, cfg, kill)
        finally:
            if standin is not None:
                run_script("stop", "--workdir", wd)
        self.check_lines(work, out, code, expected)

    @staticmethod
    def run_suite(work, cfg, kill):
        with subprocess.Popen([os.path.join(TOP, "scripts", "run-suite"), "--config", cfg, "--workdir", work],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              env=dict(os.environ, HSS_BUILD=BUILD)) as suite:
            try:
                if kill:
                    kill_client_session(os.path.join(work, "run", "logs"), suite)
                return suite.communicate(timeout=90)[0], suite.returncode
            finally:
                if suite.poll() is None:  # run-suite stops the driver and the controllers on a termination
                    suite.terminate()
                    try:
                        suite.wait(timeout=30)
                    except subprocess.TimeoutExpired:
                        suite.kill()

    def check_lines(self, work, out, code, expected):
        all_pass = all(e == "pass" for e in expected.values())
        self.assertEqual(code, 0 if all_pass else 1, out)
        shown = {}
        for line in out.splitlines():
            m = REPORT_LINE.match(line)
            if m:
                shown[m.group(1)] = (line, m.group(2) + (f": {m.group(3)}" if m.group(3) is not None else ""))
        self.assertEqual(list(shown), list(expected), out)
        logs = os.path.join(work, "run", "logs")
        for tc, rx in expected.items():
            line, text = shown[tc]
            self.assertRegex(text, f"^(?:{rx})$")
            self.assertLess(len(line), 600, "a line of a few hundred characters at the most")
            reason = text.partition(": ")[2]
            cut = CUT.match(reason)
            if cut:
                self.check_cut(tc, work, *cut.groups())
                continue
            self.assertLessEqual(len(reason), LIMIT)
            every_line = [at for f in os.listdir(logs) for at in read(os.path.join(logs, f)).split("\n")]
            if "Dynamic test case error: " in reason:
                self.assertTrue(any(at.endswith(" " + reason) for at in every_line), f"{reason!r} is no log line's end")
            named = re.search(r"whose log (\S+) has the rest", reason)
            if named:
                self.assertTrue(os.path.isfile(named.group(1)))
                self.assertFalse([at for at in every_line if "Dynamic test case error" in at])

    def check_cut(self, tc, work, start, count, path):
        """The line's start is the reason's first 300 characters; the log it names holds all of it, as does
        junit.xml."""
        self.assertEqual(len(start), LIMIT)
        verdicts = re.findall(rf"Test case {tc} finished\. Verdict: \w+ reason: (.*)", read(path))
        self.assertEqual(len(verdicts), 1)
        whole = verdicts[0]
        self.assertEqual((start, int(count)), (whole[:LIMIT], len(whole)))
        case = ET.parse(os.path.join(work, "junit.xml")).find(f"testcase[@name='{tc}']")
        self.assertTrue(case.find("failure").text.startswith(whole + "\n"))

    def test_each_kind_of_line(self):
        for name, *case in CASES:
            with self.subTest(name):
                self.run_case(name, *case)


if __name__ == "__main__":
    unittest.main()
