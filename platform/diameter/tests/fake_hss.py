#!/usr/bin/env python3
"""A scripted Diameter peer for what the stand-in HSS never does, one behaviour per address:

  127.0.14.70  fragments    the CEA and a DWR sent a few octets at a time; after our DWA a CLR
                            for an IMSI nobody expects, in pieces too
  127.0.14.71  undecodable  after the CEA a message whose Result-Code holds 3 octets
  127.0.14.72  disconnect   after the CEA a DPR (Disconnect-Cause DO_NOT_WANT_TO_TALK_TO_YOU)
  127.0.14.73  silent       never answers the CER
  127.0.14.74  echo         reads slowly (a small receive buffer, a pause after the CEA) and
                            answers a ULR with Result-Code 2001 and the ULR's own AVPs

Each answers a DPR with a DPA and then closes; port 3868 everywhere.

  fake_hss.py start DIR   starts the peer in the background (DIR/pids, DIR/fake_hss.log)
  fake_hss.py stop DIR    stops it
  fake_hss.py serve       runs it in the foreground
"""

import os
import socket
import struct
import sys
import threading
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testing"))
import peers  # noqa: E402

MODES = {"127.0.14.70": "fragments", "127.0.14.71": "undecodable", "127.0.14.72": "disconnect",
         "127.0.14.73": "silent", "127.0.14.74": "echo"}
PORT = 3868
REQUEST = 0x80
CER, DWR, DPR, ULR, CLR = 257, 280, 282, 316, 317
S6A, VENDOR_3GPP = 16777251, 10415


def avp(code, data, vendor=0):
    """One AVP with the M flag (and V with a vendor), padded to 4 octets."""
    flags = 0x40 | (0x80 if vendor else 0)
    head = struct.pack("!IB", code, flags) + (8 + len(data) + (4 if vendor else 0)).to_bytes(3, "big")
    body = head + (struct.pack("!I", vendor) if vendor else b"") + data
    return body + b"\0" * (-len(body) % 4)


def u32(code, value, vendor=0):
    return avp(code, struct.pack("!I", value), vendor)


def text(code, value):
    return avp(code, value.encode())


def message(code, flags, hbh, ete, avps, app=0):
    body = b"".join(avps)
    return (struct.pack("!B", 1) + (20 + len(body)).to_bytes(3, "big") + struct.pack("!B", flags)
            + code.to_bytes(3, "big") + struct.pack("!III", app, hbh, ete) + body)


def origin():
    return [text(264, "fake.localdomain"), text(296, "localdomain")]


def read_message(sock, buf):
    """The next whole message (code, flags, hbh, ete, AVP octets) and the rest of the buffer; None at the end."""
    while len(buf) < 4 or len(buf) < int.from_bytes(buf[1:4], "big"):
        chunk = sock.recv(65536)
        if not chunk:
            return None, buf
        buf += chunk
    length = int.from_bytes(buf[1:4], "big")
    m, buf = buf[:length], buf[length:]
    return (int.from_bytes(m[5:8], "big"), m[4], *struct.unpack("!II", m[12:20]), m[20:]), buf


def send_in_pieces(sock, data, size=3):
    for i in range(0, len(data), size):
        sock.sendall(data[i:i + size])
        time.sleep(0.002)


def serve_connection(sock, mode):
    buf = b""
    next_id = 0x7000
    while True:
        m, buf = read_message(sock, buf)
        if m is None:
            return
        code, flags, hbh, ete, avps = m
        if code == CER and flags & REQUEST and mode == "silent":
            continue
        if code == CER and flags & REQUEST:
            cea = message(CER, 0, hbh, ete, [u32(268, 2001)] + origin()
                          + [avp(257, b"\0\1" + socket.inet_aton(sock.getsockname()[0])), u32(266, 0),
                             text(269, "fake HSS"), avp(260, u32(266, VENDOR_3GPP) + u32(258, S6A))])
            if mode == "fragments":
                send_in_pieces(sock, cea + message(DWR, REQUEST, next_id, next_id, origin()))
            elif mode == "undecodable":
                sock.sendall(cea + message(DWR, REQUEST, next_id, next_id, origin() + [avp(268, b"\0\7\321")]))
            elif mode == "disconnect":
                sock.sendall(cea + message(DPR, REQUEST, next_id, next_id, origin() + [u32(273, 2)]))
            else:
                sock.sendall(cea)
                time.sleep(1.0)  # what the emulation sends meanwhile waits in its buffers
            next_id += 1
        elif code == ULR and flags & REQUEST and mode == "echo":
            sock.sendall(message(ULR, 0x40, hbh, ete, [u32(268, 2001), avps], app=S6A))
        elif code == DWR and not flags & REQUEST and mode == "fragments":
            clr = message(CLR, REQUEST | 0x40, next_id, next_id,
                          [text(263, "fake.localdomain;1"), u32(277, 1)] + origin()
                          + [text(293, "mme.localdomain"), text(283, "localdomain"), text(1, "001010000000099"),
                             u32(1420, 2, VENDOR_3GPP)], app=S6A)
            send_in_pieces(sock, clr, size=5)
            next_id += 1
        elif code == DWR and flags & REQUEST:
            sock.sendall(message(DWR, 0, hbh, ete, [u32(268, 2001)] + origin()))
        elif code == DPR and flags & REQUEST:
            sock.sendall(message(DPR, 0, hbh, ete, [u32(268, 2001)] + origin()))
            return
        elif code == DPR:  # the DPA to our DPR
            return


def handle(sock, mode):
    with sock:
        try:
            serve_connection(sock, mode)
        except OSError:
            pass


def listen(addr, mode):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if mode == "echo":
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.bind((addr, PORT))
    s.listen(8)
    while True:
        conn, _ = s.accept()
        threading.Thread(target=handle, args=(conn, mode), daemon=True).start()


def serve():
    for addr, mode in MODES.items():
        threading.Thread(target=listen, args=(addr, mode), daemon=True).start()
    while True:
        time.sleep(3600)


def start(d):
    peers.stop(d)
    os.makedirs(d, exist_ok=True)
    log = open(f"{d}/fake_hss.log", "w")
    proc = peers.spawn([sys.executable, os.path.abspath(__file__), "serve"], d, log)
    peers.write_pids(d, [proc])
    for addr in MODES:
        peers.wait_ready(PORT, proc, f"the fake HSS on {addr}", host=addr)


def main(argv):
    if len(argv) == 3 and argv[1] in ("start", "stop"):
        (start if argv[1] == "start" else peers.stop)(os.path.abspath(argv[2]))
    elif len(argv) == 2 and argv[1] == "serve":
        serve()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
