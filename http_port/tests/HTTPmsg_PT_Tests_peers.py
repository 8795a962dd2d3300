#!/usr/bin/env python3
"""Real peers of the HTTP port tests on loopback, started and stopped by process id.

  HTTPmsg_PT_Tests_peers.py start DIR   certificates (openssl), nginx (plain and TLS) and an
                                        HTTP/1.0 server on free ports; DIR/peers.cfg names the ports
  HTTPmsg_PT_Tests_peers.py stop DIR    stops what start left running (DIR/pids)
  HTTPmsg_PT_Tests_peers.py http10 PORT the HTTP/1.0 server: answers every request with a body that
                                        runs until it closes the connection
"""

import os
import shutil
import signal
import socketserver
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
import peers  # noqa: E402
from peers import free_port, stop, wait_ready  # noqa: E402

PASSWORD = "key-pass-HTTPmsg"  # the TLS server key's password; must never show in a log


def run(*argv):
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certs(d):
    """Two CAs; a server certificate for the name localhost only (no IP address), signed by the first."""
    os.makedirs(d, exist_ok=True)

    def key(path):
        run("openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", path)

    for ca, cn in (("ca", "HTTP Port Test CA"), ("other_ca", "Other Test CA")):
        key(f"{d}/{ca}.key")
        run("openssl", "req", "-x509", "-new", "-key", f"{d}/{ca}.key", "-subj", f"/CN={cn}", "-days", "2",
            "-out", f"{d}/{ca}.pem")
    key(f"{d}/server.key")
    run("openssl", "req", "-new", "-key", f"{d}/server.key", "-subj", "/CN=localhost", "-out", f"{d}/server.csr")
    with open(f"{d}/server.ext", "w") as f:
        f.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n")
    run("openssl", "x509", "-req", "-in", f"{d}/server.csr", "-CA", f"{d}/ca.pem", "-CAkey", f"{d}/ca.key",
        "-CAcreateserial", "-days", "2", "-extfile", f"{d}/server.ext", "-out", f"{d}/server.pem")
    run("openssl", "pkey", "-in", f"{d}/server.key", "-aes256", "-passout", f"pass:{PASSWORD}",
        "-out", f"{d}/server_enc.key")


def page():
    return "".join(f"line {i} of the page\n" for i in range(3000))


def nginx_conf(d, port, tls_port):
    return peers.nginx_conf(d, "text/plain txt;", f"""    listen 127.0.0.1:{port};
    listen 127.0.0.1:{tls_port} ssl;
    ssl_certificate {d}/certs/server.pem;
    ssl_certificate_key {d}/certs/server.key;
    root {d}/www;
    # Server-side includes drop the file's length: the page goes chunked.
    location /ssi/ {{ ssi on; ssi_types *; }}""")


def start(d):
    stop(d)
    shutil.rmtree(d, ignore_errors=True)
    for sub in ("www/ssi", "tmp", "certs"):
        os.makedirs(f"{d}/{sub}")
    make_certs(f"{d}/certs")
    with open(f"{d}/www/hello.txt", "w") as f:
        f.write("hello world\n")
    with open(f"{d}/www/ssi/page.txt", "w") as f:
        f.write(page())
    port, tls_port, http10_port = free_port(), free_port(), free_port()
    with open(f"{d}/nginx.conf", "w") as f:
        f.write(nginx_conf(d, port, tls_port))
    log = open(f"{d}/peers.log", "w")
    nginx = peers.spawn([peers.NGINX, "-p", d, "-c", f"{d}/nginx.conf", "-e", f"{d}/error.log"], d, log)
    http10 = peers.spawn([sys.executable, os.path.abspath(__file__), "http10", str(http10_port)], d, log)
    peers.write_pids(d, [nginx, http10])
    wait_ready(port, nginx, "nginx")
    wait_ready(tls_port, nginx, "nginx (TLS)")
    wait_ready(http10_port, http10, "the HTTP/1.0 server")
    with open(f"{d}/peers.cfg", "w") as f:
        f.write("[MODULE_PARAMETERS]\n"
                f"HTTPmsg_PT_Tests.mp_nginx_port := {port}\n"
                f"HTTPmsg_PT_Tests.mp_nginx_tls_port := {tls_port}\n"
                f"HTTPmsg_PT_Tests.mp_http10_port := {http10_port}\n")


class Http10(socketserver.StreamRequestHandler):
    """Reads one request head, answers HTTP/1.0 without a length and closes."""

    def handle(self):
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.request.recv(4096)
            if not chunk:
                break
            head += chunk
        uri = head.split(b" ")[1].decode() if head.count(b" ") >= 2 else "?"
        self.request.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n")
        self.request.sendall(f"body of {uri} until the close".encode())


def http10(port):
    socketserver.ThreadingTCPServer.allow_reuse_address = True
    socketserver.ThreadingTCPServer.daemon_threads = True
    with socketserver.ThreadingTCPServer(("127.0.0.1", port), Http10) as server:
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
        server.serve_forever()


def main(argv):
    if len(argv) == 3 and argv[1] in ("start", "stop"):
        (start if argv[1] == "start" else stop)(os.path.abspath(argv[2]))
    elif len(argv) == 3 and argv[1] == "http10":
        http10(int(argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
