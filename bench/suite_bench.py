#!/usr/bin/python3 -IS
"""Wall time of the main job, scripts/run-suite, over several runs against two HSSs: the stand-in
(freeDiameter, which closes by itself after its DPA) and the strict scripted HSS of the Diameter
tests (which, as RFC 6733 section 5.4 has it, never closes after its DPA). For each: the control
part as the main component's log times it, from its start to its end, and its ratio to the
floor; against the stand-in also the whole command until its verdicts are out (stand-in and
executor start included) and until it ends (the stand-in stopped); each run's test cases as the
JUnit report times them.

  bench/suite_bench.py [runs]      (5 by default; the build in build/, or HSS_BUILD)

The two test cases pause one second each after the capability exchange: 2.0 s is the floor.
"""

import datetime
import glob
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "testing"))
import peers  # noqa: E402

STRICT = os.path.join(ROOT, "platform", "diameter", "tests", "strict_hss.py")
FLOOR = 2.0
TESTCASE = re.compile(r"<testcase classname='HSS_Tests' name='(\w+)' time='([0-9.]+)'")
CONTROL = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) .*(Executing control part of module HSS_Tests\.|"
                     r"Execution of control part in module HSS_Tests finished\.)$", re.M)
def control_part(workdir):
    """Seconds from the control part's start to its end, from the main component's log."""
    (log,) = glob.glob(os.path.join(workdir, "run", "logs", "*-mtc.log"))
    with open(log, errors="replace") as f:
        stamps = [datetime.datetime.strptime(t, "%H:%M:%S.%f") for t, _ in CONTROL.findall(f.read())]
    if len(stamps) != 2:
        sys.exit(f"suite_bench: no start and end of the control part in {log}")
    return (stamps[1] - stamps[0]).total_seconds() % 86400


def one_run(workdir, config):
    """Seconds until the verdicts are out, seconds until the end, the test cases' own seconds,
    the control part's seconds."""
    start = time.monotonic()
    argv = [os.path.join(ROOT, "scripts", "run-suite"), "--workdir", workdir]
    job = subprocess.Popen(argv + (["--config", config] if config else []),
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    out = []
    verdicts = None
    for line in job.stdout:
        out.append(line)
        if line.startswith("Every verdict is pass."):
            verdicts = time.monotonic() - start
    job.wait()
    wall = time.monotonic() - start
    if job.returncode != 0 or verdicts is None:
        sys.exit("suite_bench: the main job failed:\n" + "".join(out))
    with open(os.path.join(workdir, "junit.xml")) as f:
        cases = [float(t) for _, t in TESTCASE.findall(f.read())]
    return verdicts, wall, cases, control_part(workdir)


def figures(what, values):
    print(f"{what}: median {statistics.median(values):.3f} s, min {min(values):.3f} s, "
          f"max {max(values):.3f} s, spread {max(values) - min(values):.3f} s")


def bench(name, workdir, runs, config=None):
    """The runs against one HSS (a warm-up first, not counted); the control part's median."""
    one_run(workdir, config)
    to_verdicts, walls, in_cases, controls = [], [], [], []
    for i in range(runs):
        verdicts, wall, cases, control = one_run(workdir, config)
        to_verdicts.append(verdicts)
        walls.append(wall)
        in_cases.append(sum(cases))
        controls.append(control)
        print(f"{name} run {i + 1}: control part {control:.3f} s, verdicts after {verdicts:.3f} s, ended after "
              f"{wall:.3f} s (test cases {' + '.join(f'{c:.3f}' for c in cases)} s)")
    print(f"{name}, {runs} runs:")
    figures("  control part", controls)
    if config is None:
        figures("  control part with stand-in and executor start", to_verdicts)
        figures("  whole main job, stand-in stopped", walls)
    figures(f"  test cases alone (floor {FLOOR} s)", in_cases)
    return statistics.median(controls)


def main(argv):
    runs = int(argv[0]) if argv else 5
    base = os.path.join(os.environ.get("HSS_BUILD", os.path.join(ROOT, "build")), "bench_suite")
    medians = {"the stand-in": bench("stand-in", os.path.join(base, "standin"), runs)}
    strict = os.path.join(base, "strict")
    os.makedirs(strict, exist_ok=True)
    config = os.path.join(strict, "strict_hss.cfg")
    with open(config, "w") as f:  # the strict HSS on its first address, the suite from an address of its own
        f.write(peers.suite_config("127.0.14.75", "127.0.14.95"))
    subprocess.run([sys.executable, STRICT, "start", os.path.join(strict, "hss")], check=True)
    try:
        medians["the strict HSS"] = bench("strict HSS", os.path.join(strict, "job"), runs, config)
    finally:
        subprocess.run([sys.executable, STRICT, "stop", os.path.join(strict, "hss")])
    for name, median in medians.items():
        print(f"control part against {name}: median {median:.3f} s = {median / FLOOR:.3f} x the {FLOOR} s floor "
              f"(target at most 1.1 x)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
