"""The metrics page of a real exporter: Python's prometheus_client, with a registry of its own
holding only a counter and a gauge (no process or platform collectors). Written to stdout.

Runs on the system's Python, which has the Debian package python3-prometheus-client.
"""

import sys

from prometheus_client import CollectorRegistry, Counter, Gauge, generate_latest

registry = CollectorRegistry()
ulr = Counter("s6a_rx_ulr", "Update-Location-Requests received.", registry=registry)
ulr.inc()
sessions = Gauge("hss_sessions", "Open Diameter sessions.", registry=registry)
sessions.set(3)
sys.stdout.write(generate_latest(registry).decode())
