"""Prometheus's own check of a metrics page: `promtool check metrics`, with the one lint finding
that the suite's counter names bring (no "_total" suffix) taken as no finding.

  sys.path.insert(0, <repository>/testing); import promtool
  findings = promtool.findings(page)    # [] when promtool accepts the page
"""

import re
import shutil
import subprocess

PROMTOOL = shutil.which("promtool") or "/usr/bin/promtool"
SUFFIX = re.compile(r'^\S+ counter metrics should have "_total" suffix$')


def findings(page):
    """What promtool objects to in `page` (a str): [] when it exits 0, or exits 3 (lint problems)
    with nothing but missing "_total" suffixes; else its sorted output lines, parse errors included."""
    p = subprocess.run([PROMTOOL, "check", "metrics"], input=page, capture_output=True, text=True)
    lines = sorted(line for line in (p.stdout + p.stderr).splitlines() if line.strip())
    if p.returncode == 0 or (p.returncode == 3 and all(SUFFIX.match(line) for line in lines)):
        return []
    return lines or [f"promtool exited {p.returncode}"]
