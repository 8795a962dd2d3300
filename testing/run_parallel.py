#!/usr/bin/env python3
"""Runs a Titan executor in parallel mode (main controller in batch mode, one host controller)
and judges the run from its logs, not from exit codes.

  run_parallel.py --executor EXE --config CFG --workdir DIR [options] [Module.TC | Module.control ...]

Every test case named must run and end with its expected verdict: pass, unless --expect
TC=VERDICT[:REASON] says otherwise (REASON must equal the verdict reason; TC=VERDICT~REGEX: the
reason must match REGEX as a whole). --log-has and --log-lacks take regular expressions that must
(not) match a line of the logs; the --log-order expressions must match lines of the logs merged in
time order, one after the other. Without test names the configuration's own [EXECUTE] runs.
--report prints every verdict and succeeds only when all pass and every control part ran to its
end; --junit FILE writes the main component's JUnit report (the runtime's plug-in) to FILE.

A report line shows the verdict and its reason. An error (or a fail or inconc without a reason)
shows the dynamic test case error that one of the test case's components logged, with its
location; failing that, the component whose verdict it was and its log. A reason longer than
SHOWN_LIMIT characters is cut there and names the log that holds all of it.
"""

import argparse
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time

VERDICT_LINE = re.compile(r"Test case (\S+) finished\. Verdict: (\w+)(?: reason: (.*))?$")
TESTCASE_BEGIN = re.compile(r"Test case (\S+) started\.$")
LOCAL_VERDICT = re.compile(r"Local verdict of (MTC|PTC (?:\S+\((\d+)\)|with component reference (\d+))): (\w+)")
# "Module:line Dynamic test case error: ..." after the time stamp and the event type (not inside a logged value)
DYNAMIC_ERROR = re.compile(r'^[^"{]*? (?:(\S+:\d+) )?(Dynamic test case error: .*)$')
SHOWN_LIMIT = 300  # characters of a reason on a report line
CONTROL_BEGIN = re.compile(r"Executing control part of module (\S+)\.$")
CONTROL_END = re.compile(r"Execution of control part in module (\S+) finished\.$")
EXPECT_FORM = re.compile(r"(\w+)(?:([:~])(.*))?$", re.S)
JUNIT_PLUGIN = "/usr/lib/titan/libjunitlogger2-parallel.so"
SHOWN = ""  # a problem that the report's verdict lines show
LISTEN_LINE = re.compile(r"Listening on IP address \S+ and TCP port (\d+)\.")


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--executor", required=True)
    p.add_argument("--config", required=True, help="configuration file of the run (without [EXECUTE])")
    p.add_argument("--workdir", required=True, help="folder for the generated configuration and the logs")
    p.add_argument("--timeout", type=float, default=120.0)
    p.add_argument("--expect", action="append", default=[], metavar="TC=VERDICT[:REASON]")
    p.add_argument("--log-has", action="append", default=[], metavar="REGEX")
    p.add_argument("--log-lacks", action="append", default=[], metavar="REGEX")
    p.add_argument("--log-order", action="append", default=[], metavar="REGEX")
    p.add_argument("--file-mask", default="LOG_ALL | DEBUG | MATCHING")
    p.add_argument("--report", action="store_true", help="print every verdict and succeed only when all pass")
    p.add_argument("--junit", metavar="FILE", help="write the JUnit report of the verdicts to FILE")
    p.add_argument("--junit-suite", metavar="NAME", default="Titan", help="the test suite's name in the report")
    p.add_argument("--setup", metavar="COMMAND",
                   help="a command (split as a shell splits words) that runs while the main controller starts; "
                        "the host controller starts once it has succeeded")
    p.add_argument("tests", nargs="*", help="Module.TC, or Module.control for a control part")
    args = p.parse_args(argv)
    if not args.tests and not args.report:
        p.error("name the test cases, or --report to run the configuration's [EXECUTE]")
    return args


def expectations(args):
    exp = {}
    for t in args.tests:
        if not t.endswith(".control"):
            exp[t.split(".", 1)[1]] = ("pass", None)
    for e in args.expect:
        name, _, rest = e.partition("=")
        m = EXPECT_FORM.match(rest)
        if not m:
            sys.exit(f"run_parallel: --expect {e!r}: TC=VERDICT[:REASON] or TC=VERDICT~REGEX")
        verdict, form, reason = m.groups()
        exp[name] = (verdict, None if form is None else (reason if form == ":" else re.compile(reason, re.S)))
    return exp


def write_config(args, workdir):
    logdir = os.path.join(workdir, "logs")
    logfile = os.path.join(logdir, "%e.%h-%r.%s")
    cfg = os.path.join(workdir, "run.cfg")
    with open(cfg, "w") as f:
        f.write("[LOGGING]\n")
        f.write(f'LogFile := "{logfile}"\n')
        f.write(f"FileMask := {args.file_mask}\n")
        f.write("ConsoleMask := ERROR | WARNING | TESTCASE | STATISTICS\n")
        f.write("LogEventTypes := Yes\nSourceInfoFormat := Single\n")
        f.write(f'[INCLUDE]\n"{os.path.abspath(args.config)}"\n')
        f.write(f'[LOGGING]\nLogFile := "{logfile}"\n')
        if args.junit:
            f.write(f'mtc.LoggerPlugins := {{ LegacyLogger, JUnitLogger := "{JUNIT_PLUGIN}" }}\n')
            f.write(f'mtc.JUnitLogger.filename_stem := "{os.path.join(workdir, "junit")}"\n')
            f.write(f'mtc.JUnitLogger.testsuite_name := "{args.junit_suite}"\n')
        f.write("[MAIN_CONTROLLER]\nLocalAddress := 127.0.0.1\nTCPPort := 0\nNumHCs := 1\nKillTimer := 5.0\n")
        if args.tests:
            f.write("[EXECUTE]\n")
            for t in args.tests:
                f.write(t + "\n")
    return cfg, logdir


def kill_group(proc):
    if proc and proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def run(args, cfg, workdir):
    """Starts the main controller (and the set-up command beside it), then the host controller on its port;
    returns the console text, whether the run finished, and what went wrong (the driver's own lines)."""
    setup = None
    if args.setup:
        setup_out = open(os.path.join(workdir, "setup.out"), "w")
        setup = subprocess.Popen(shlex.split(args.setup), stdin=subprocess.DEVNULL, stdout=setup_out,
                                 stderr=subprocess.STDOUT)
    mc = subprocess.Popen(["mctr_cli", cfg], cwd=workdir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, start_new_session=True)
    console = []
    notes = []
    port = []
    got_port = threading.Event()

    def pump():
        for line in mc.stdout:
            console.append(line)
            m = LISTEN_LINE.search(line)
            if m and not port:
                port.append(m.group(1))
                got_port.set()
        got_port.set()

    reader = threading.Thread(target=pump, daemon=True)
    reader.start()
    hc = None
    deadline = time.monotonic() + args.timeout
    try:
        if not got_port.wait(timeout=30) or not port:
            raise RuntimeError("main controller did not start listening")
        if setup is not None and setup.wait() != 0:
            with open(os.path.join(workdir, "setup.out"), errors="replace") as f:
                notes.append(f.read())
            raise RuntimeError(f"the set-up command failed (exit status {setup.returncode})")
        hc_out = open(os.path.join(workdir, "hc.out"), "w")
        hc = subprocess.Popen([os.path.abspath(args.executor), "127.0.0.1", port[0]], cwd=workdir,
                              stdin=subprocess.DEVNULL, stdout=hc_out, stderr=subprocess.STDOUT,
                              start_new_session=True)
        try:
            mc.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"run did not finish within {args.timeout:.0f} s")
        hc.wait(timeout=15)
    except (RuntimeError, subprocess.TimeoutExpired) as exc:
        notes.append(f"run_parallel: {exc}\n")
        return "".join(console + notes), False, "".join(notes)
    finally:
        kill_group(mc)
        kill_group(hc)
        reader.join(timeout=5)
    return "".join(console), True, ""


def read_logs(logdir):
    """The lines of each log, split at line feeds only: a reason stays whole whatever it holds."""
    logs = {}
    for path in sorted(glob.glob(os.path.join(logdir, "*.log"))):
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            lines = f.read().split("\n")
        if lines and not lines[-1]:
            lines.pop()
        logs[path] = lines
    return logs


def merged_log(logdir, logs):
    """The lines of every log in time order (the runtime's ttcn3_logmerge)."""
    out = subprocess.run(["ttcn3_logmerge", *logs], cwd=logdir, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, errors="replace")
    return out.stdout.splitlines()


def check_order(regexes, lines):
    """The first expression that matches no line after the previous one's match, or None."""
    at = 0
    for rx in regexes:
        while at < len(lines) and not re.search(rx, lines[at]):
            at += 1
        if at == len(lines):
            return rx
        at += 1
    return None


def reason_ok(expected, got):
    if expected is None:
        return True
    if isinstance(expected, str):
        return (got or "") == expected
    return expected.fullmatch(got or "") is not None


def printable(text):
    """Control characters as escapes: a report line never drives the terminal."""
    return re.sub(r"[\x00-\x08\x0a-\x1f\x7f-\x9f]", lambda m: f"\\x{ord(m.group()):02x}", text)


def shown(text, path):
    """The reason as a report line shows it: cut at SHOWN_LIMIT characters, naming the log that holds it."""
    if len(text) <= SHOWN_LIMIT:
        return printable(text)
    return printable(text[:SHOWN_LIMIT]) + f" \u2026 ({len(text)} characters; the whole reason is in {path})"


def components(mtc_path, lines):
    """Who gave a test case its verdict, from the MTC's "Local verdict of" lines: (who, log, verdict) of the
    MTC and each PTC, the MTC's log as the lines of this test case only."""
    found = []
    for line in lines:
        m = LOCAL_VERDICT.search(line)
        if not m:
            continue
        ref = m.group(2) or m.group(3)
        if ref is None:
            found.append(("the MTC", mtc_path, m.group(4)))
        else:
            found.append((f"PTC {m.group(1)[4:]}", mtc_path[:-len("-mtc.log")] + f"-{ref}.log", m.group(4)))
    return found


def cause(verdict, mtc_path, lines, logs):
    """What a report line shows for an error (or a fail or inconc without a reason): the first dynamic test
    case error in the logs of the test case's components, those of the verdict's own first; else the
    component whose verdict it was."""
    comps = components(mtc_path, lines) or [("the MTC", mtc_path, verdict)]
    comps.sort(key=lambda c: c[2] != verdict)  # stable: the merge's order otherwise
    for who, path, _ in comps:
        for line in lines if path == mtc_path else logs.get(path, []):
            m = "Dynamic test case error: " in line and DYNAMIC_ERROR.match(line)
            if m:
                return shown(" ".join(filter(None, m.groups())), path)
    who, path, _ = comps[0]
    what = "no dynamic test case error was logged" if verdict == "error" else "no reason was given"
    return f"{what}; set by {who}, whose log {path} has the rest"


def report_line(verdict, reason, mtc_path, lines, logs):
    if reason:
        return f"{verdict}: {shown(reason, mtc_path)}"
    if verdict in ("error", "fail", "inconc"):
        return f"{verdict}: {cause(verdict, mtc_path, lines, logs)}"
    return verdict


def judge(args, exp, logs, finished, logdir):
    problems = []
    mtc = [(path, lines) for path, lines in logs.items() if re.search(r"-mtc\.log$", path)]
    if not mtc:
        problems.append("no MTC log was written")
    seen = {}
    where = {}  # test case: its MTC log and the lines of its run there
    controls = {}
    for path, lines in mtc:
        begin = 0
        for at, line in enumerate(lines):
            m = VERDICT_LINE.search(line)
            if m:
                seen[m.group(1)] = (m.group(2), m.group(3))
                where[m.group(1)] = (path, lines[begin:at + 1])
                continue
            m = TESTCASE_BEGIN.search(line)
            if m:
                begin = at
            m = CONTROL_BEGIN.search(line) or CONTROL_END.search(line)
            if m:
                controls[m.group(1)] = m.re is CONTROL_END
    if args.report:
        width = max((len(n) for n in seen), default=0)
        for name, (verdict, reason) in seen.items():
            print(f"  {name:<{width}}  " + report_line(verdict, reason, *where[name], logs))
        if not seen:
            problems.append("no test case ran")
        for module, ended in controls.items():
            if not ended:
                problems.append(f"the control part of {module} did not run to its end")
    for name, (verdict, reason) in exp.items():
        if name not in seen:
            problems.append(f"{name}: did not run")
            continue
        got_verdict, got_reason = seen[name]
        if got_verdict != verdict:
            problems.append(f"{name}: verdict {got_verdict}, expected {verdict}"
                            + (f" (reason: {got_reason})" if got_reason else ""))
        elif not reason_ok(reason, got_reason):
            shown = reason if isinstance(reason, str) else reason.pattern
            problems.append(f"{name}: reason {got_reason!r}, expected {shown!r}")
    if args.report:  # a verdict that is not pass: shown above already, it fails the run silently
        for name, (verdict, _) in seen.items():
            if verdict != "pass" and name not in exp:
                problems.append(SHOWN)
    all_lines = [line for lines in logs.values() for line in lines]
    for rx in args.log_has:
        if not any(re.search(rx, line) for line in all_lines):
            problems.append(f"no log line matches {rx!r}")
    for rx in args.log_lacks:
        hits = [line for line in all_lines if re.search(rx, line)]
        if hits:
            problems.append(f"a log line matches {rx!r}: {hits[0]}")
    if args.log_order:
        missing = check_order(args.log_order, merged_log(logdir, list(logs)))
        if missing:
            problems.append(f"no log line matches {missing!r} after the lines before it in --log-order")
    if not finished:
        problems.append("the run did not finish")
    return problems


def collect_junit(args, workdir):
    """Moves the main component's report to the named file; a problem text, or None."""
    reports = sorted(glob.glob(os.path.join(workdir, "junit-*.log")), key=os.path.getmtime)
    if not reports:
        return "no JUnit report was written"
    os.makedirs(os.path.dirname(os.path.abspath(args.junit)), exist_ok=True)
    shutil.move(reports[-1], args.junit)
    return None


def main(argv):
    # A termination ends the run as an interrupt does: the controllers are killed on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    args = parse_args(argv)
    workdir = os.path.abspath(args.workdir)
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    cfg, logdir = write_config(args, workdir)
    console, finished, notes = run(args, cfg, workdir)
    with open(os.path.join(workdir, "mc.out"), "w") as f:
        f.write(console)
    if finished or not args.report:
        problems = judge(args, expectations(args), read_logs(logdir), finished, logdir)
    else:
        problems = ["the run did not finish"]
    if args.junit and finished:
        problem = collect_junit(args, workdir)
        if problem:
            problems.append(problem)
    if problems:
        if not args.report:
            sys.stdout.write(console)
        else:  # what went wrong, without the controllers' console
            sys.stdout.write(notes)
        for p in problems:
            if p is not SHOWN:
                print("FAIL: " + p)
        print(f"logs: {logdir}")
        return 1
    if args.report:
        print(f"logs: {logdir}")
    else:
        print(f"OK: {len(expectations(args))} test case(s) as expected; logs: {logdir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
