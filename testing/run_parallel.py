#!/usr/bin/env python3
"""Runs a Titan executor in parallel mode (main controller in batch mode, one host controller)
and judges the run from its logs, not from exit codes.

  run_parallel.py --executor EXE --config CFG --workdir DIR [options] Module.TC ...

Every test case named must run and end with its expected verdict: pass, unless --expect
TC=VERDICT[:REASON] says otherwise (REASON must equal the verdict reason). --log-has and
--log-lacks take regular expressions that must (not) match a line of the logs.
"""

import argparse
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

VERDICT_LINE = re.compile(r"Test case (\S+) finished\. Verdict: (\w+)(?: reason: (.*))?$")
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
    p.add_argument("--file-mask", default="LOG_ALL | DEBUG | MATCHING")
    p.add_argument("--report", action="store_true", help="print every verdict and succeed only when all pass")
    p.add_argument("tests", nargs="+", help="Module.TC, or Module.control for a control part")
    return p.parse_args(argv)


def expectations(args):
    exp = {}
    for t in args.tests:
        if not t.endswith(".control"):
            exp[t.split(".", 1)[1]] = ("pass", None)
    for e in args.expect:
        name, _, rest = e.partition("=")
        verdict, sep, reason = rest.partition(":")
        exp[name] = (verdict, reason if sep else None)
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
        f.write("[MAIN_CONTROLLER]\nLocalAddress := 127.0.0.1\nTCPPort := 0\nNumHCs := 1\nKillTimer := 5.0\n")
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
    """Starts the main controller, then the host controller on its port; returns the console text."""
    mc = subprocess.Popen(["mctr_cli", cfg], cwd=workdir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, start_new_session=True)
    console = []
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
        hc_out = open(os.path.join(workdir, "hc.out"), "w")
        hc = subprocess.Popen([os.path.abspath(args.executor), "127.0.0.1", port[0]], cwd=workdir,
                              stdin=subprocess.DEVNULL, stdout=hc_out, stderr=subprocess.STDOUT,
                              start_new_session=True)
        while mc.poll() is None:
            if time.monotonic() > deadline:
                raise RuntimeError(f"run did not finish within {args.timeout:.0f} s")
            time.sleep(0.05)
        hc.wait(timeout=15)
    except (RuntimeError, subprocess.TimeoutExpired) as exc:
        console.append(f"run_parallel: {exc}\n")
        return "".join(console), False
    finally:
        kill_group(mc)
        kill_group(hc)
        reader.join(timeout=5)
    return "".join(console), True


def read_logs(logdir):
    logs = {}
    for path in sorted(glob.glob(os.path.join(logdir, "*.log"))):
        with open(path, errors="replace") as f:
            logs[path] = f.read().splitlines()
    return logs


def judge(args, exp, logs, finished):
    problems = []
    mtc = [lines for path, lines in logs.items() if re.search(r"-mtc\.log$", path)]
    if not mtc:
        problems.append("no MTC log was written")
    seen = {}
    for lines in mtc:
        for line in lines:
            m = VERDICT_LINE.search(line)
            if m:
                seen[m.group(1)] = (m.group(2), m.group(3))
    if args.report:
        for name, (verdict, reason) in seen.items():
            print(f"{name}: {verdict}" + (f" ({reason})" if reason else ""))
    for name, (verdict, reason) in exp.items():
        if name not in seen:
            problems.append(f"{name}: did not run")
            continue
        got_verdict, got_reason = seen[name]
        if got_verdict != verdict:
            problems.append(f"{name}: verdict {got_verdict}, expected {verdict}"
                            + (f" (reason: {got_reason})" if got_reason else ""))
        elif reason is not None and (got_reason or "") != reason:
            problems.append(f"{name}: reason {got_reason!r}, expected {reason!r}")
    if args.report:
        for name, (verdict, _) in seen.items():
            if verdict != "pass" and name not in exp:
                problems.append(f"{name}: verdict {verdict}")
    all_lines = [line for lines in logs.values() for line in lines]
    for rx in args.log_has:
        if not any(re.search(rx, line) for line in all_lines):
            problems.append(f"no log line matches {rx!r}")
    for rx in args.log_lacks:
        hits = [line for line in all_lines if re.search(rx, line)]
        if hits:
            problems.append(f"a log line matches {rx!r}: {hits[0]}")
    if not finished:
        problems.append("the run did not finish")
    return problems


def main(argv):
    args = parse_args(argv)
    workdir = os.path.abspath(args.workdir)
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    cfg, logdir = write_config(args, workdir)
    console, finished = run(args, cfg, workdir)
    with open(os.path.join(workdir, "mc.out"), "w") as f:
        f.write(console)
    problems = judge(args, expectations(args), read_logs(logdir), finished)
    if problems:
        sys.stdout.write(console)
        for p in problems:
            print("FAIL: " + p)
        print(f"logs: {logdir}")
        return 1
    print(f"OK: {len(expectations(args))} test case(s) as expected; logs: {logdir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
