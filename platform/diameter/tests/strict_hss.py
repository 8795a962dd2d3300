#!/usr/bin/env python3
"""An HSS whose Diameter side keeps RFC 6733 section 5.4 to the letter: after it has sent a DPA it
never closes first, but waits (at most 10 s) for the DPR's sender to close, and reports how long
that took. It answers the suite's ULRs as the stand-in does (the stand-in's captured ULAs, with
the request's identifiers and Session-Id) and serves their counters as a metrics page.

  127.0.14.75  strict   as above
  127.0.14.76  dpr      the same, but the first ULR after its start gets a DPR
                        (Disconnect-Cause DO_NOT_WANT_TO_TALK_TO_YOU) in place of the ULA; once
                        its DPA has come, the connection is again held open until our side closes

Diameter on port 3868, metrics at http://ADDR:9090/metrics. Every end of a connection after a
disconnect is a line of DIR/report.jsonl:
  {"addr": ..., "client": "ip:port", "sent": "DPA" | "DPR", "dpa_after": s (DPR only),
   "closed_after": s after the DPA (null: not within 10 s), "how": "reset" | "close" | null,
   "dpr_ids": [hop-by-hop, end-to-end] of the client's DPR (DPA only)}

  strict_hss.py start DIR   starts it in the background (DIR/pids, DIR/strict_hss.log)
  strict_hss.py stop DIR    stops it
  strict_hss.py serve DIR   runs it in the foreground
  strict_hss.py check DIR ADDR:SENT:MAX ...
                            the report holds, in this order for each address, one end of a
                            connection per argument: after our SENT (DPA or DPR; for DPR its DPA
                            came) the client reset the connection within MAX seconds; and
                            the client's DPRs carried end-to-end identifiers that all differ
"""

import http.server
import json
import os
import socket
import sys
import threading
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "testing"))
sys.path.insert(0, os.path.join(ROOT, "standin_hss", "tests"))
import diameter  # noqa: E402
import peers  # noqa: E402
from diameter import avp  # noqa: E402

MODES = {"127.0.14.75": "strict", "127.0.14.76": "dpr"}
PORT, METRICS_PORT = 3868, 9090
ORIGIN_HOST, ORIGIN_REALM = "hss.localdomain", "localdomain"
PATIENCE = 10.0
DO_NOT_WANT_TO_TALK_TO_YOU = 2


def captured(name):
    """A ULA captured from the stand-in (hexadecimal octets after '#' comments)."""
    with open(os.path.join(HERE, "captured", name)) as f:
        return bytes.fromhex("".join(line.strip() for line in f if not line.startswith("#")))


ULAS = {"001010000000000": captured("ula_service_granted.hex"), "001010000000001": captured("ula_barring_7.hex")}


class Hss:
    """One listening address: its mode, its counters, the report file."""

    def __init__(self, addr, mode, report):
        self.addr, self.mode, self.report = addr, mode, report
        self.lock = threading.Lock()
        self.rx_ulr = self.tx_ula = 0
        self.dpr_left = 1 if mode == "dpr" else 0

    def page(self):
        with self.lock:
            return (f"# HELP s6a_rx_ulr Update-Location-Requests received.\n# TYPE s6a_rx_ulr counter\n"
                    f"s6a_rx_ulr {self.rx_ulr}\n"
                    f"# HELP s6a_tx_ula Update-Location-Answers sent.\n# TYPE s6a_tx_ula counter\n"
                    f"s6a_tx_ula {self.tx_ula}\n")

    def write_report(self, entry):
        with self.lock, open(self.report, "a") as f:
            f.write(json.dumps(dict(addr=self.addr, **entry)) + "\n")

    def ula(self, ulr):
        imsi = ulr.value("User-Name")
        if imsi in ULAS:
            m = diameter.Message.decode(ULAS[imsi])
            m.hbh, m.e2e = ulr.hbh, ulr.e2e
            m.find("Session-Id").value = ulr.value("Session-Id")
            return m
        return ulr.answer([avp("Session-Id", ulr.value("Session-Id")), avp("Auth-Session-State", 1),
                           avp("Origin-Host", ORIGIN_HOST), avp("Origin-Realm", ORIGIN_REALM),
                           avp("Experimental-Result", [avp("Vendor-Id", diameter.VENDOR_3GPP),
                                                       avp("Experimental-Result-Code", 5001)])])

    def take_dpr_turn(self):
        with self.lock:
            if self.dpr_left:
                self.dpr_left -= 1
                return True
            return False


def identities():
    return [avp("Result-Code", 2001), avp("Origin-Host", ORIGIN_HOST), avp("Origin-Realm", ORIGIN_REALM)]


def await_close(p, since):
    """Seconds from `since` until the client closed, and how; (None, None) after PATIENCE."""
    deadline = since + PATIENCE
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return None, None
        p.sock.settimeout(left)
        try:
            chunk = p.sock.recv(65536)
        except socket.timeout:
            return None, None
        except ConnectionResetError:
            return time.monotonic() - since, "reset"
        if not chunk:
            return time.monotonic() - since, "close"


def serve_connection(hss, sock):
    p = diameter.Peer(sock, origin_host=ORIGIN_HOST, origin_realm=ORIGIN_REALM)
    client = "%s:%d" % sock.getpeername()
    while True:
        m = p.recv(timeout=3600)
        if m is None:
            return
        if m.code == diameter.CER and m.is_request:
            p.send(m.answer(identities() + [
                avp("Host-IP-Address", hss.addr), avp("Vendor-Id", 0), avp("Product-Name", "strict HSS"),
                avp("Vendor-Specific-Application-Id", [avp("Vendor-Id", diameter.VENDOR_3GPP),
                                                       avp("Auth-Application-Id", diameter.S6A)])]))
        elif m.code == diameter.DWR and m.is_request:
            p.answer_dwr(m)
        elif m.code == diameter.ULR and m.is_request:
            with hss.lock:
                hss.rx_ulr += 1
            if hss.take_dpr_turn():
                return disconnect(hss, p, client)
            with hss.lock:
                hss.tx_ula += 1
            p.send(hss.ula(m))
        elif m.code == diameter.DPR and m.is_request:
            p.send(m.answer(identities()))
            closed_after, how = await_close(p, time.monotonic())
            return hss.write_report(dict(client=client, sent="DPA", closed_after=closed_after, how=how,
                                         dpr_ids=[m.hbh, m.e2e]))


def disconnect(hss, p, client):
    """Our DPR; the client's DPA (DWRs answered meanwhile); then the client's close, awaited."""
    sent = time.monotonic()
    p.send(diameter.Message(diameter.DPR, diameter.FLAG_REQUEST, 0, 0x7000, 0x7000, [
        avp("Origin-Host", ORIGIN_HOST), avp("Origin-Realm", ORIGIN_REALM),
        avp("Disconnect-Cause", DO_NOT_WANT_TO_TALK_TO_YOU)]))
    dpa_after = None
    try:
        m = p.expect(timeout=PATIENCE)
        if m is not None and m.code == diameter.DPR and not m.is_request:
            dpa_after = time.monotonic() - sent
    except TimeoutError:
        pass
    closed_after, how = await_close(p, time.monotonic()) if dpa_after is not None else (None, None)
    hss.write_report(dict(client=client, sent="DPR", dpa_after=dpa_after, closed_after=closed_after, how=how))


def handle(hss, sock):
    with sock:
        try:
            serve_connection(hss, sock)
        except (OSError, ValueError) as e:
            print(f"{hss.addr}: connection ended: {e}", file=sys.stderr)


def listen(hss):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((hss.addr, PORT))
    s.listen(8)
    while True:
        conn, _ = s.accept()
        threading.Thread(target=handle, args=(hss, conn), daemon=True).start()


class Metrics(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        found = self.path == "/metrics"
        body = (self.server.hss.page() if found else "not found\n").encode()
        self.send_response_only(200 if found else 404)
        self.send_header("Content-Type", "text/plain; version=0.0.4" if found else "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        pass


def serve(d):
    servers = {}
    for addr, mode in MODES.items():
        hss = Hss(addr, mode, os.path.join(d, "report.jsonl"))
        threading.Thread(target=listen, args=(hss,), daemon=True).start()
        s = peers.HTTPServer((addr, METRICS_PORT), Metrics)
        s.hss = hss
        servers[addr] = s
    peers.serve_until_stopped(d, servers)


def start(d):
    peers.stop(d)
    os.makedirs(d, exist_ok=True)
    for leftover in ("report.jsonl", "ports"):
        if os.path.exists(os.path.join(d, leftover)):
            os.remove(os.path.join(d, leftover))
    log = open(f"{d}/strict_hss.log", "w")
    proc = peers.spawn([sys.executable, os.path.abspath(__file__), "serve", d], d, log)
    peers.write_pids(d, [proc])
    peers.wait_ports(d, proc, "the strict HSS")
    for addr in MODES:
        peers.wait_ready(PORT, proc, f"the strict HSS on {addr}", host=addr)


def check(d, expected):
    """`expected`: ADDR:SENT:MAX words, in the order of the ends of connections at each address."""
    with open(os.path.join(d, "report.jsonl")) as f:
        entries = [json.loads(line) for line in f]
    ends = [word.split(":") for word in expected]
    problems = []
    for addr in sorted({a for a, _, _ in ends}):
        want = [(sent, most) for a, sent, most in ends if a == addr]
        got = [e for e in entries if e["addr"] == addr]
        if len(got) != len(want):
            problems.append(f"{addr}: {len(got)} ends of connections reported, {len(want)} expected: {got}")
            continue
        for (sent, most), e in zip(want, got):
            ok = e["sent"] == sent and e["how"] == "reset" and e["closed_after"] is not None \
                and e["closed_after"] <= float(most) and (sent != "DPR" or e["dpa_after"] is not None)
            print(f"{addr}: after our {e['sent']} the client {e['how'] or 'did not close'}"
                  + (f" after {e['closed_after']:.4f} s" if e["closed_after"] is not None else "")
                  + ("" if ok else f"; expected a reset within {most} s of our {sent}"))
            if not ok:
                problems.append(f"{addr}: {e}")
    ete = [e["dpr_ids"][1] for e in entries if e["sent"] == "DPA"]
    print("end-to-end identifiers of the client's DPRs: " + ", ".join(f"{v:08X}" for v in ete))
    if len(set(ete)) != len(ete):
        problems.append("two DPRs carried the same end-to-end identifier")
    if problems:
        sys.exit("\n".join(problems))


def main(argv):
    if len(argv) == 3 and argv[1] in ("start", "stop", "serve"):
        {"start": start, "stop": peers.stop, "serve": serve}[argv[1]](os.path.abspath(argv[2]))
    elif len(argv) > 3 and argv[1] == "check":
        check(os.path.abspath(argv[2]), argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
