"""What the fixture scripts of parallel-mode tests share: free ports, starting peers in their
folder and waiting until they accept connections, an HTTP server class, the suite's
configuration for a run against a peer, serving small servers of our own until stopped,
stopping them by process id.

  sys.path.insert(0, <repository>/testing); import peers
"""

import http.server
import os
import shutil
import signal
import socket
import socketserver
import subprocess
import sys
import threading
import time

NGINX = shutil.which("nginx", path=os.environ.get("PATH", "") + ":/usr/sbin") or "/usr/sbin/nginx"


def nginx_conf(d, types, server):
    """nginx in the foreground from folder d, logging errors only; `types` and `server` are the
    bodies of its types and server blocks."""
    return f"""daemon off;
master_process off;
error_log {d}/error.log;
pid {d}/nginx.pid;
events {{ worker_connections 64; }}
http {{
  access_log off;
  client_body_temp_path tmp; proxy_temp_path tmp; fastcgi_temp_path tmp; uwsgi_temp_path tmp; scgi_temp_path tmp;
  types {{ {types} }}
  server {{
{server}
  }}
}}
"""


def free_port(host="127.0.0.1"):
    with socket.socket() as s:
        s.bind((host, 0))
        return s.getsockname()[1]


def spawn(argv, d, log):
    """A peer process in folder d, its output to the open file log, in a session of its own."""
    return subprocess.Popen(argv, cwd=d, stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)


def write_pids(d, procs):
    """Records the peers that stop(d) ends."""
    with open(f"{d}/pids", "w") as f:
        f.write("".join(f"{p.pid}\n" for p in procs))


# How long a peer may take to start: generous, since CI runs many tests side by side.
START_TIMEOUT = 30.0


def wait_ready(port, proc, what, host="127.0.0.1"):
    deadline = time.monotonic() + START_TIMEOUT
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            sys.exit(f"{what} ended at start (exit {proc.returncode})")
        try:
            socket.create_connection((host, port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.02)
    sys.exit(f"{what} does not accept connections on port {port}")


class HTTPServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    """A threading HTTP server that binds without looking its address's name up."""

    daemon_threads = True
    allow_reuse_address = True

    def server_bind(self):
        # HTTPServer's own looks the address's name up in DNS: seconds when a query is lost.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]


SUITE_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hss_tests", "tests", "HSS_Tests.cfg.in")


def suite_config(hss_ip, local_ip, lines=(), impl="HSS_IMPL_OPEN5GS"):
    """The text of the suite's configuration file for a run against the HSS on hss_ip (both its
    Diameter peer and its metrics page) from local_ip, with more lines after the module parameters."""
    with open(SUITE_CONFIG) as f:
        text = f.read()
    for name, value in (("HSS_IP", hss_ip), ("LOCAL_IP", local_ip), ("IMPL", impl), ("EXTRA", "\n".join(lines))):
        text = text.replace(f"@{name}@", value)
    return text


def serve_until_stopped(d, servers):
    """Serves each server of {name: socketserver} on a thread of its own, writes d/ports ("name
    port" lines) once all of them listen, and waits for SIGTERM."""
    for s in servers.values():
        threading.Thread(target=s.serve_forever, daemon=True).start()
    with open(f"{d}/ports.tmp", "w") as f:
        for name, s in servers.items():
            f.write(f"{name} {s.server_address[1]}\n")
    os.replace(f"{d}/ports.tmp", f"{d}/ports")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        signal.pause()


def wait_ports(d, proc, what):
    """{name: port} of the servers that proc serves with serve_until_stopped, once they listen."""
    deadline = time.monotonic() + START_TIMEOUT
    while time.monotonic() < deadline:
        if os.path.exists(f"{d}/ports") or proc.poll() is not None:
            break
        time.sleep(0.02)
    try:
        with open(f"{d}/ports") as f:
            return dict(line.split() for line in f)
    except FileNotFoundError:
        if proc.poll() is not None:
            sys.exit(f"{what} ended at start (exit {proc.returncode}); see {d}")
        sys.exit(f"{what} did not start within {START_TIMEOUT:.0f} s; see {d}")


def running(pid, d):
    """True while the process started in folder d runs (a zombie left to be reaped has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            alive = f.read().rsplit(")", 1)[1].split()[0] != "Z"
        return alive and os.readlink(f"/proc/{pid}/cwd") == d
    except (OSError, IndexError):
        return False


def stop(d):
    """Ends the peers that d/pids names and that still run in d: SIGTERM, then SIGKILL after 2 s."""
    try:
        with open(f"{d}/pids") as f:
            pids = [int(line) for line in f if line.strip()]
    except FileNotFoundError:
        return
    for pid in pids:
        if running(pid, d):
            os.kill(pid, signal.SIGTERM)
    for pid in pids:
        for _ in range(100):
            if not running(pid, d):
                break
            time.sleep(0.02)
        else:
            os.kill(pid, signal.SIGKILL)
    os.remove(f"{d}/pids")
