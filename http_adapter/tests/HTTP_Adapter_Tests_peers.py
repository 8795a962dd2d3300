#!/usr/bin/env python3
"""Real servers for the HTTP adapter tests on 127.0.9.1, started and stopped by process id.

  HTTP_Adapter_Tests_peers.py start DIR   nginx and the small servers below on free ports;
                                          DIR/peers.cfg names the ports
  HTTP_Adapter_Tests_peers.py stop DIR    stops what start left running (DIR/pids)
  HTTP_Adapter_Tests_peers.py serve DIR   the small servers, in one process:
    http10    answers every request HTTP/1.0 without a length and closes
    close     answers HTTP/1.1 with a length and "Connection: close", then closes
    recorder  keeps the exact bytes of each request in DIR/rec/NAME before it answers:
              /rec/NAME 200 "recorded"; /status/CODE/NAME that status; /silent/NAME no answer
"""

import os
import re
import shutil
import socketserver
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
import peers  # noqa: E402

HOST = "127.0.9.1"
REASONS = {200: "OK", 404: "Not Found", 503: "Service Unavailable"}
BODIES = {200: "recorded", 404: "missing", 503: "unavailable"}


def nginx_conf(d, port):
    return peers.nginx_conf(d, "text/plain txt; application/octet-stream bin;", f"""    listen {HOST}:{port};
    root {d}/www;
    # What nginx understood of the request.
    location = /echo {{
      default_type text/plain;
      return 200 "$request_method|$content_type|$content_length|$http_x_test|$http_host\\n";
    }}""")


def start(d):
    peers.stop(d)
    shutil.rmtree(d, ignore_errors=True)
    for sub in ("www", "tmp", "rec"):
        os.makedirs(f"{d}/{sub}")
    with open(f"{d}/www/hello.txt", "w") as f:
        f.write("hello world\n")
    with open(f"{d}/www/binary.bin", "wb") as f:
        f.write(bytes(range(256)))
    nginx_port = peers.free_port(HOST)
    with open(f"{d}/nginx.conf", "w") as f:
        f.write(nginx_conf(d, nginx_port))
    log = open(f"{d}/peers.log", "w")
    nginx = peers.spawn([peers.NGINX, "-p", d, "-c", f"{d}/nginx.conf", "-e", f"{d}/error.log"], d, log)
    servers = peers.spawn([sys.executable, os.path.abspath(__file__), "serve", d], d, log)
    peers.write_pids(d, [nginx, servers])
    peers.wait_ready(nginx_port, nginx, "nginx", HOST)
    ports = peers.wait_ports(d, servers, "the small servers")
    with open(f"{d}/peers.cfg", "w") as f:
        f.write("[MODULE_PARAMETERS]\n"
                f"HTTP_Adapter_Tests.mp_nginx_port := {nginx_port}\n"
                + "".join(f"HTTP_Adapter_Tests.mp_{name}_port := {port}\n" for name, port in sorted(ports.items())))


class Request(socketserver.BaseRequestHandler):
    """Reads one request (its head, then a body of Content-Length octets) as the bytes that came."""

    def read_request(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(65536)
            if not chunk:
                return data, None
            data += chunk
        head = data.split(b"\r\n\r\n", 1)[0].decode("latin-1")
        m = re.search(r"\r\ncontent-length:\s*(\d+)", head, re.IGNORECASE)
        total = len(head) + 4 + (int(m.group(1)) if m else 0)
        while len(data) < total:
            chunk = self.request.recv(65536)
            if not chunk:
                break
            data += chunk
        parts = head.split(" ")
        return data, parts[1] if len(parts) > 2 else "?"

    def answer(self, head, body):
        self.request.sendall(head.encode() + body.encode())


class Http10(Request):
    def handle(self):
        _, uri = self.read_request()
        if uri is not None:
            self.answer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", f"body of {uri} until the close")


class Close(Request):
    def handle(self):
        _, uri = self.read_request()
        if uri is not None:
            body = f"closing after {uri}"
            self.answer(f"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: {len(body)}\r\n\r\n", body)


class Recorder(Request):
    def handle(self):
        data, uri = self.read_request()
        m = re.fullmatch(r"/(rec|silent|status/(\d{3}))/([A-Za-z0-9_-]+)", uri or "")
        if not m:
            if uri is not None:
                self.answer("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", "")
            return
        path = os.path.join(self.server.rec_dir, m.group(3))
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        if m.group(1) == "silent":
            while self.request.recv(65536):  # until the client closes
                pass
            return
        status = int(m.group(2) or 200)
        body = BODIES.get(status, "status")
        self.answer(f"HTTP/1.1 {status} {REASONS.get(status, 'Status')}\r\nContent-Length: {len(body)}\r\n\r\n", body)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(d):
    servers = {"http10": Server((HOST, 0), Http10), "close": Server((HOST, 0), Close),
               "recorder": Server((HOST, 0), Recorder)}
    servers["recorder"].rec_dir = f"{d}/rec"
    peers.serve_until_stopped(d, servers)


def main(argv):
    if len(argv) == 3 and argv[1] in ("start", "stop", "serve"):
        {"start": start, "stop": peers.stop, "serve": serve}[argv[1]](os.path.abspath(argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
