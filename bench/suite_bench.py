#!/usr/bin/python3 -IS
"""Wall time of the main job: scripts/run-suite, the suite's control part against the stand-in
HSS, over several runs: from the command's start until it has printed its verdicts (stand-in
start, executor start, both test cases), and until it ends (the stand-in stopped); each run's
test cases as the JUnit report times them.

  bench/suite_bench.py [runs]      (5 by default; the build in build/, or HSS_BUILD)

The two test cases pause one second each after the capability exchange: 2.0 s is the floor.
"""

import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESTCASE = re.compile(r"<testcase classname='HSS_Tests' name='(\w+)' time='([0-9.]+)'")


def one_run(workdir):
    """Seconds until the verdicts are out, seconds until the end, the test cases' own seconds."""
    start = time.monotonic()
    job = subprocess.Popen([os.path.join(ROOT, "scripts", "run-suite"), "--workdir", workdir],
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
    return verdicts, wall, cases


def figures(what, values):
    print(f"{what}: median {statistics.median(values):.3f} s, min {min(values):.3f} s, "
          f"max {max(values):.3f} s, spread {max(values) - min(values):.3f} s")


def main(argv):
    runs = int(argv[0]) if argv else 5
    workdir = os.path.join(os.environ.get("HSS_BUILD", os.path.join(ROOT, "build")), "bench_suite")
    one_run(workdir)  # warm-up, not counted
    to_verdicts, walls, in_cases = [], [], []
    for i in range(runs):
        verdicts, wall, cases = one_run(workdir)
        to_verdicts.append(verdicts)
        walls.append(wall)
        in_cases.append(sum(cases))
        print(f"run {i + 1}: verdicts after {verdicts:.3f} s, ended after {wall:.3f} s "
              f"(test cases {' + '.join(f'{c:.3f}' for c in cases)} s)")
    print(f"{runs} runs:")
    figures("  control part with stand-in and executor start", to_verdicts)
    figures("  whole main job, stand-in stopped", walls)
    figures("  test cases alone (floor 2.0 s)", in_cases)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
