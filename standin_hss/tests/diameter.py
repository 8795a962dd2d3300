"""Diameter over TCP for the stand-in's tests: the codec, the AVPs of S6a, and a scripted peer.

A `Peer` speaks one connection (as a client, or on an accepted socket when it plays the HSS): it
sends and receives whole messages, answers DWR by itself while it waits, and can record what went
over the wire as a pcap file that tshark reads.
"""

import socket
import struct
import time

VENDOR_3GPP = 10415
S6A = 16777251

FLAG_REQUEST, FLAG_PROXIABLE, FLAG_ERROR = 0x80, 0x40, 0x20
AVP_VENDOR, AVP_MANDATORY = 0x80, 0x40

CER, DWR, DPR, ULR, CLR = 257, 280, 282, 316, 317

# (code, vendor) -> (name, type, mandatory), from Wireshark's dictionary.
AVPS = {
    (1, 0): ("User-Name", "utf8", True),
    (257, 0): ("Host-IP-Address", "address", True),
    (258, 0): ("Auth-Application-Id", "u32", True),
    (259, 0): ("Acct-Application-Id", "u32", True),
    (260, 0): ("Vendor-Specific-Application-Id", "grouped", True),
    (263, 0): ("Session-Id", "utf8", True),
    (264, 0): ("Origin-Host", "utf8", True),
    (265, 0): ("Supported-Vendor-Id", "u32", True),
    (266, 0): ("Vendor-Id", "u32", True),
    (267, 0): ("Firmware-Revision", "u32", False),
    (268, 0): ("Result-Code", "u32", True),
    (269, 0): ("Product-Name", "utf8", False),
    (273, 0): ("Disconnect-Cause", "u32", True),
    (277, 0): ("Auth-Session-State", "u32", True),
    (278, 0): ("Origin-State-Id", "u32", True),
    (279, 0): ("Failed-AVP", "grouped", True),
    (281, 0): ("Error-Message", "utf8", False),
    (283, 0): ("Destination-Realm", "utf8", True),
    (293, 0): ("Destination-Host", "utf8", True),
    (296, 0): ("Origin-Realm", "utf8", True),
    (297, 0): ("Experimental-Result", "grouped", True),
    (298, 0): ("Experimental-Result-Code", "u32", True),
    (299, 0): ("Inband-Security-Id", "u32", True),
    (493, 0): ("Service-Selection", "utf8", True),
    (515, VENDOR_3GPP): ("Max-Requested-Bandwidth-DL", "u32", True),
    (516, VENDOR_3GPP): ("Max-Requested-Bandwidth-UL", "u32", True),
    (701, VENDOR_3GPP): ("MSISDN", "octets", True),
    (1028, VENDOR_3GPP): ("QoS-Class-Identifier", "u32", True),
    (1032, VENDOR_3GPP): ("RAT-Type", "u32", False),
    (1034, VENDOR_3GPP): ("Allocation-Retention-Priority", "grouped", True),
    (1046, VENDOR_3GPP): ("Priority-Level", "u32", True),
    (1047, VENDOR_3GPP): ("Pre-emption-Capability", "u32", True),
    (1048, VENDOR_3GPP): ("Pre-emption-Vulnerability", "u32", True),
    (1400, VENDOR_3GPP): ("Subscription-Data", "grouped", True),
    (1405, VENDOR_3GPP): ("ULR-Flags", "u32", True),
    (1406, VENDOR_3GPP): ("ULA-Flags", "u32", True),
    (1407, VENDOR_3GPP): ("Visited-PLMN-Id", "octets", True),
    (1417, VENDOR_3GPP): ("Network-Access-Mode", "u32", True),
    (1420, VENDOR_3GPP): ("Cancellation-Type", "u32", True),
    (1423, VENDOR_3GPP): ("Context-Identifier", "u32", True),
    (1424, VENDOR_3GPP): ("Subscriber-Status", "u32", True),
    (1425, VENDOR_3GPP): ("Operator-Determined-Barring", "u32", True),
    (1428, VENDOR_3GPP): ("All-APN-Configurations-Included-Indicator", "u32", True),
    (1429, VENDOR_3GPP): ("APN-Configuration-Profile", "grouped", True),
    (1430, VENDOR_3GPP): ("APN-Configuration", "grouped", True),
    (1431, VENDOR_3GPP): ("EPS-Subscribed-QoS-Profile", "grouped", True),
    (1435, VENDOR_3GPP): ("AMBR", "grouped", True),
    (1456, VENDOR_3GPP): ("PDN-Type", "u32", True),
    (1619, VENDOR_3GPP): ("Subscribed-Periodic-RAU-TAU-Timer", "u32", False),
}
BY_NAME = {name: (code, vendor, typ, m) for (code, vendor), (name, typ, m) in AVPS.items()}


class Avp:
    """One AVP: a value (int, str, bytes) or, when grouped, a list of member AVPs."""

    def __init__(self, code, vendor=0, flags=None, value=None, raw=None):
        self.code, self.vendor = code, vendor
        name, typ, mandatory = AVPS.get((code, vendor), (f"AVP-{code}/{vendor}", "octets", False))
        self.name, self.type = name, typ
        self.flags = flags if flags is not None else \
            (AVP_VENDOR if vendor else 0) | (AVP_MANDATORY if mandatory else 0)
        self.value = value if raw is None else self._interpret(raw)

    def _interpret(self, raw):
        if self.type == "grouped":
            return decode_avps(raw)
        if self.type == "u32" and len(raw) == 4:
            return struct.unpack("!I", raw)[0]
        if self.type == "utf8":
            return raw.decode("utf-8", "replace")
        if self.type == "address" and len(raw) == 6 and raw[:2] == b"\x00\x01":
            return socket.inet_ntoa(raw[2:])
        return raw

    def payload(self):
        v = self.value
        if self.type == "grouped":
            return b"".join(a.encode() for a in v)
        if isinstance(v, int):
            return struct.pack("!I", v)
        if isinstance(v, str):
            if self.type == "address":
                return b"\x00\x01" + socket.inet_aton(v)
            return v.encode()
        return bytes(v)

    def encode(self):
        data = self.payload()
        head = 12 if self.flags & AVP_VENDOR else 8
        out = struct.pack("!II", self.code, (self.flags << 24) | (head + len(data)))
        if self.flags & AVP_VENDOR:
            out += struct.pack("!I", self.vendor)
        return out + data + b"\x00" * (-len(data) % 4)

    def find(self, name):
        return find(self.value, name)

    def tree(self):
        """(name, value) with grouped values as lists of trees: the AVP as a test compares it."""
        return (self.name, [a.tree() for a in self.value] if self.type == "grouped" else self.value)

    def __repr__(self):
        return f"{self.name}={self.value!r}"


def avp(name, value):
    """An AVP by its name, with the vendor and flags of the dictionary."""
    code, vendor, _, _ = BY_NAME[name]
    return Avp(code, vendor, value=value)


def find(avps, name):
    """The first AVP of that name in a list, or None."""
    return next((a for a in avps if a.name == name), None)


def decode_avps(data):
    avps, pos = [], 0
    while pos < len(data):
        if len(data) - pos < 8:
            raise ValueError(f"AVP header cut at offset {pos}")
        code, word = struct.unpack_from("!II", data, pos)
        flags, length = word >> 24, word & 0xFFFFFF
        head = 12 if flags & AVP_VENDOR else 8
        if length < head or pos + length > len(data):
            raise ValueError(f"AVP {code} of length {length} at offset {pos} does not fit")
        vendor = struct.unpack_from("!I", data, pos + 8)[0] if flags & AVP_VENDOR else 0
        avps.append(Avp(code, vendor, flags, raw=data[pos + head:pos + length]))
        pos += length + (-length % 4)
    return avps


class Message:
    def __init__(self, code, flags, app=0, hbh=0, e2e=0, avps=()):
        self.code, self.flags, self.app, self.hbh, self.e2e = code, flags, app, hbh, e2e
        self.avps = list(avps)

    @property
    def is_request(self):
        return bool(self.flags & FLAG_REQUEST)

    def encode(self):
        body = b"".join(a.encode() for a in self.avps)
        return struct.pack("!I", (1 << 24) | (20 + len(body))) + \
            struct.pack("!IIII", (self.flags << 24) | self.code, self.app, self.hbh, self.e2e) + body

    @classmethod
    def decode(cls, data):
        word0, word1, app, hbh, e2e = struct.unpack_from("!IIIII", data)
        if word0 >> 24 != 1 or (word0 & 0xFFFFFF) != len(data):
            raise ValueError(f"bad Diameter header {data[:20].hex()}")
        return cls(word1 & 0xFFFFFF, word1 >> 24, app, hbh, e2e, decode_avps(data[20:]))

    def find(self, name):
        return find(self.avps, name)

    def value(self, name):
        a = self.find(name)
        return a.value if a else None

    def result_code(self):
        """Result-Code, or the code of Experimental-Result."""
        if self.find("Result-Code"):
            return self.value("Result-Code")
        er = self.find("Experimental-Result")
        return er.find("Experimental-Result-Code").value if er else None

    def answer(self, avps, flags=0):
        """The answer to this request: same command, application and identifiers."""
        return Message(self.code, (self.flags & FLAG_PROXIABLE) | flags, self.app, self.hbh, self.e2e, avps)

    def tree(self):
        return [a.tree() for a in self.avps]

    def __repr__(self):
        kind = "request" if self.is_request else "answer"
        return f"<Diameter {self.code} {kind} app={self.app} hbh={self.hbh} e2e={self.e2e} {self.avps}>"


def ulr(imsi, origin_host, origin_realm, dest_realm="localdomain", hbh=1000, e2e=22220, session="foobar"):
    """The ULR as the suite sends it."""
    return Message(ULR, FLAG_REQUEST | FLAG_PROXIABLE, S6A, hbh, e2e, [
        avp("Session-Id", session),
        avp("Vendor-Specific-Application-Id", [avp("Vendor-Id", VENDOR_3GPP), avp("Auth-Application-Id", S6A)]),
        avp("Auth-Session-State", 1),  # NO_STATE_MAINTAINED
        avp("Origin-Host", origin_host),
        avp("Origin-Realm", origin_realm),
        avp("Destination-Realm", dest_realm),
        avp("User-Name", imsi),
        avp("RAT-Type", 1004),  # EUTRAN
        avp("ULR-Flags", 0x02),  # S6a/S6d-Indicator
        avp("Visited-PLMN-Id", bytes.fromhex("111F11")),
    ])


class PcapWriter:
    """The bytes of one TCP connection as a pcap file (raw IPv4), for tshark to read back."""

    def __init__(self, client, server):
        self.client, self.server = client, server
        self.seq = {client: 1000, server: 5000}
        self.frames = []
        self._segment(client, server, 0x02, b"")   # SYN
        self._segment(server, client, 0x12, b"")   # SYN, ACK
        self._segment(client, server, 0x10, b"")   # ACK

    def _segment(self, src, dst, flags, data):
        syn = flags & 0x02
        seq, ack = self.seq[src], 0 if flags == 0x02 else self.seq[dst]
        tcp = struct.pack("!HHIIBBHHH", src[1], dst[1], seq, ack, 5 << 4, flags, 65535, 0, 0)
        ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(tcp) + len(data), 0, 0x4000, 64, 6, 0,
                         socket.inet_aton(src[0]), socket.inet_aton(dst[0]))
        self.frames.append((time.time(), ip + tcp + data))
        self.seq[src] += len(data) + (1 if syn else 0)

    def record(self, sent_by_client, data):
        src, dst = (self.client, self.server) if sent_by_client else (self.server, self.client)
        self._segment(src, dst, 0x18, data)  # PSH, ACK

    def write(self, path):
        with open(path, "wb") as f:
            f.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, 101))  # LINKTYPE_RAW
            for t, frame in self.frames:
                f.write(struct.pack("<IIII", int(t), int((t % 1) * 1e6), len(frame), len(frame)))
                f.write(frame)


class Peer:
    """One Diameter connection, driven by the test: send, receive, and the base procedures."""

    def __init__(self, sock, origin_host="mme.localdomain", origin_realm="localdomain", capture=False):
        self.sock = sock
        self.origin_host, self.origin_realm = origin_host, origin_realm
        self.buffer = b""
        self.dwr_answered = 0
        self.next_hbh = 1
        local, remote = sock.getsockname(), sock.getpeername()
        self.pcap = PcapWriter(local, remote) if capture else None

    @classmethod
    def connect(cls, server, local=None, timeout=5.0, **kw):
        """A client connection to server (addr, port), from local (addr, port) when given."""
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.settimeout(timeout)
        if local:
            s.bind(local)
        s.connect(server)
        return cls(s, **kw)

    def send(self, msg):
        data = msg.encode()
        if self.pcap:
            self.pcap.record(True, data)
        self.sock.sendall(data)

    def recv(self, timeout=5.0):
        """The next message; None when the peer closed the connection; TimeoutError when none came."""
        deadline = time.monotonic() + timeout
        while True:
            if len(self.buffer) >= 4:
                length = struct.unpack("!I", self.buffer[:4])[0] & 0xFFFFFF
                if length < 20:
                    raise ValueError(f"Diameter length {length} below the header's size")
                if len(self.buffer) >= length:
                    data, self.buffer = self.buffer[:length], self.buffer[length:]
                    if self.pcap:
                        self.pcap.record(False, data)
                    return Message.decode(data)
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no Diameter message in time")
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                raise TimeoutError("no Diameter message in time") from None
            except ConnectionResetError:
                return None
            if not chunk:
                return None
            self.buffer += chunk

    def expect(self, timeout=5.0):
        """The next message that is not a DWR; DWRs that come first are answered."""
        deadline = time.monotonic() + timeout
        while True:
            m = self.recv(max(0.0, deadline - time.monotonic()))
            if m is None or not (m.is_request and m.code == DWR):
                return m
            self.answer_dwr(m)

    def answer_dwr(self, dwr):
        self.send(dwr.answer([avp("Result-Code", 2001), avp("Origin-Host", self.origin_host),
                              avp("Origin-Realm", self.origin_realm)]))
        self.dwr_answered += 1

    def request(self, code, app, avps, flags=FLAG_REQUEST):
        hbh = self.next_hbh
        self.next_hbh += 1
        self.send(Message(code, flags, app, hbh, 0x5000 + hbh, avps))
        return self.expect()

    def cer(self, apps=((VENDOR_3GPP, S6A),)):
        """Capabilities exchange; returns the CEA (or None when the peer closed)."""
        host_ip = self.sock.getsockname()[0]
        avps = [avp("Origin-Host", self.origin_host), avp("Origin-Realm", self.origin_realm),
                avp("Host-IP-Address", host_ip), avp("Vendor-Id", 0), avp("Product-Name", "standin-tests"),
                avp("Supported-Vendor-Id", VENDOR_3GPP)]
        for vendor, app in apps:
            avps.append(avp("Vendor-Specific-Application-Id",
                            [avp("Vendor-Id", vendor), avp("Auth-Application-Id", app)]))
        return self.request(CER, 0, avps)

    def dwr(self):
        return self.request(DWR, 0, [avp("Origin-Host", self.origin_host), avp("Origin-Realm", self.origin_realm)])

    def ulr(self, imsi, **kw):
        self.send(ulr(imsi, self.origin_host, self.origin_realm, **kw))
        return self.expect()

    def dpr(self):
        """Disconnect-Peer-Request (REBOOTING); returns the DPA."""
        return self.request(DPR, 0, [avp("Origin-Host", self.origin_host), avp("Origin-Realm", self.origin_realm),
                                     avp("Disconnect-Cause", 0)])

    def wait_closed(self, timeout=5.0):
        """True once the other side closed the connection (messages before that are dropped)."""
        deadline = time.monotonic() + timeout
        try:
            while self.recv(max(0.0, deadline - time.monotonic())) is not None:
                pass
        except TimeoutError:
            return False
        return True

    def answer_watchdogs(self, quiet=0.3):
        """Answers DWRs until none comes for `quiet` seconds; returns how many. Anything else is an error."""
        count = 0
        while True:
            try:
                m = self.recv(quiet)
            except TimeoutError:
                return count
            if m is None or not (m.is_request and m.code == DWR):
                raise AssertionError(f"expected a DWR or nothing, got {m}")
            self.answer_dwr(m)
            count += 1

    def bye(self):
        """DPR/DPA and the other side's close, where the connection still stands; then closes."""
        try:
            if self.dpr() is not None:
                self.wait_closed(timeout=2.0)
        except (OSError, TimeoutError, ValueError):
            pass
        self.close()

    def close(self, abort=False):
        if abort:  # RST: leaves no TIME_WAIT behind
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.sock.close()
