"""The stand-in HSS against a scripted MME: subscribers, counters, access list, watchdog, switches, script."""

import os
import socket
import subprocess
import sys
import time
import unittest

import diameter
from diameter import FLAG_PROXIABLE, FLAG_REQUEST, S6A, VENDOR_3GPP
from standin import Metrics, StandinCase, parse_page, run_script, workdir

GRANTED, BARRED, UNKNOWN = "001010000000000", "001010000000001", "001019999999999"


def subscription_data(status, msisdn, odb=None):
    ambr = ("AMBR", [("Max-Requested-Bandwidth-UL", 500000000), ("Max-Requested-Bandwidth-DL", 1000000000)])
    apn = ("APN-Configuration", [
        ("Context-Identifier", 1), ("PDN-Type", 0), ("Service-Selection", "internet"),
        ("EPS-Subscribed-QoS-Profile", [
            ("QoS-Class-Identifier", 9),
            ("Allocation-Retention-Priority", [("Priority-Level", 8), ("Pre-emption-Capability", 1),
                                               ("Pre-emption-Vulnerability", 0)])]),
        ambr])
    return ("Subscription-Data", [("Subscriber-Status", status), ("MSISDN", bytes.fromhex(msisdn)),
                                  ("Network-Access-Mode", 2)]
            + ([("Operator-Determined-Barring", odb)] if odb is not None else [])
            + [ambr, ("APN-Configuration-Profile", [("Context-Identifier", 1),
                                                    ("All-APN-Configurations-Included-Indicator", 0), apn]),
               ("Subscribed-Periodic-RAU-TAU-Timer", 3240)])


HEAD = [("Session-Id", "foobar"),
        ("Vendor-Specific-Application-Id", [("Vendor-Id", VENDOR_3GPP), ("Auth-Application-Id", S6A)])]
ORIGIN = [("Auth-Session-State", 1), ("Origin-Host", "hss.localdomain"), ("Origin-Realm", "localdomain")]
# The exact AVPs of each answer, in order.
ULA = {
    GRANTED: HEAD + [("Result-Code", 2001)] + ORIGIN + [("ULA-Flags", 1), subscription_data(0, "0100000000f0")],
    BARRED: HEAD + [("Result-Code", 2001)] + ORIGIN + [("ULA-Flags", 1), subscription_data(1, "0100000000f1", 7)],
    UNKNOWN: HEAD + [("Experimental-Result", [("Vendor-Id", VENDOR_3GPP), ("Experimental-Result-Code", 5001)])]
    + ORIGIN,
}


class Subscribers(StandinCase):
    """The two default subscribers and an unknown one, the counters after each exchange, the page's format."""

    ADDR = "127.0.13.1"

    def test_capability_exchange_names_s6a_and_the_listen_address(self):
        cea = self.peer().cer()
        self.assertEqual(cea.code, 257)
        self.assertEqual(cea.result_code(), 2001)
        self.assertEqual(cea.value("Origin-Host"), "hss.localdomain")
        self.assertEqual(cea.value("Origin-Realm"), "localdomain")
        self.assertEqual([a.value for a in cea.avps if a.name == "Host-IP-Address"], [self.ADDR])
        apps = [a.tree() for a in cea.avps if a.name == "Vendor-Specific-Application-Id"]
        self.assertEqual(apps, [("Vendor-Specific-Application-Id",
                                 [("Auth-Application-Id", S6A), ("Vendor-Id", VENDOR_3GPP)])])

    def test_each_answer_and_the_counters_after_it(self):
        p = self.open_peer(capture=True)
        m = self.metrics()
        before = m.counters()
        self.assertEqual(set(before), {"s6a_rx_ulr", "s6a_tx_ula"})
        for n, imsi in enumerate([GRANTED, BARRED, UNKNOWN, GRANTED], start=1):
            with self.subTest(imsi=imsi):
                ula = p.ulr(imsi, hbh=1000 + n, e2e=22220 + n)
                self.assertEqual((ula.code, ula.app, ula.hbh, ula.e2e), (316, S6A, 1000 + n, 22220 + n))
                self.assertEqual(ula.flags, FLAG_PROXIABLE)  # R and E clear
                self.assertEqual(ula.tree(), ULA[imsi])
                # Polled once the answer is in: both counters already moved.
                self.assertEqual(m.counters(), {k: v + n for k, v in before.items()})
        self.assertEqual(len(m.sockets), 1, "every poll went over one kept-alive connection")
        p.pcap.write(os.path.join(self.workdir, "ula.pcap"))
        self.check_with_tshark(os.path.join(self.workdir, "ula.pcap"))

    def test_ulr_without_user_name_is_refused_by_the_daemon(self):
        p, m = self.open_peer(), self.metrics()
        before = m.counters()
        bad = diameter.ulr(GRANTED, "mme.localdomain", "localdomain")
        bad.avps = [a for a in bad.avps if a.name != "User-Name"]
        p.send(bad)
        answer = p.expect()
        self.assertEqual((answer.code, answer.result_code()), (316, 5005), answer)  # DIAMETER_MISSING_AVP
        self.assertEqual(m.counters(), before, "the handler never saw it")
        self.assertEqual(p.ulr(GRANTED).tree(), ULA[GRANTED], "and the connection goes on")

    def check_with_tshark(self, pcap):
        """Wireshark's dissector reads the answers with the names and values of TS 29.272, and no warning."""
        fields = ["diameter.Result-Code", "diameter.Experimental-Result-Code", "diameter.Subscriber-Status",
                  "diameter.Operator-Determined-Barring", "diameter.Subscribed-Periodic-RAU-TAU-Timer",
                  "diameter.Max-Requested-Bandwidth-UL", "diameter.Context-Identifier",
                  "diameter.All-APN-Configurations-Included-Indicator", "diameter.PDN-Type",
                  "diameter.Service-Selection", "diameter.QoS-Class-Identifier"]
        out = subprocess.run(
            ["tshark", "-r", pcap, "-d", f"tcp.port=={self.PORT},diameter", "-Y",
             "diameter.cmd.code == 316 && diameter.flags.request == 0", "-T", "fields", "-E", "separator=|",
             *sum((["-e", f] for f in fields), [])], capture_output=True, text=True, check=True).stdout
        rows = [line.split("|") for line in out.strip().split("\n")]
        apn = ["500000000,500000000", "1,1", "0", "0", "internet", "9"]
        self.assertEqual(rows, [["2001", "", "0", "", "3240", *apn], ["2001", "", "1", "7", "3240", *apn],
                                ["", "5001", "", "", "", "", "", "", "", "", ""], ["2001", "", "0", "", "3240", *apn]])
        warnings = subprocess.run(
            ["tshark", "-r", pcap, "-d", f"tcp.port=={self.PORT},diameter", "-Y",
             "diameter.flags.request == 0 && (_ws.expert.severity >= warning || _ws.malformed)"],
            capture_output=True, text=True, check=True).stdout
        self.assertEqual(warnings.strip(), "")

    def test_page_is_accepted_by_promtool(self):
        _, headers, body = self.metrics().get()
        self.assertTrue(headers["Content-Type"].startswith("text/plain; version=0.0.4"))
        p = subprocess.run(["promtool", "check", "metrics"], input=body, capture_output=True, text=True)
        # It parses; the only finding is the naming convention that the suite's counter names do not follow.
        findings = sorted(line for line in (p.stdout + p.stderr).splitlines() if line.strip())
        self.assertIn(p.returncode, (0, 3), findings)
        self.assertEqual(findings, [] if p.returncode == 0 else [
            's6a_rx_ulr counter metrics should have "_total" suffix',
            's6a_tx_ula counter metrics should have "_total" suffix'])

    def test_other_paths_and_methods(self):
        m = self.metrics()
        self.assertEqual(m.get("/")[0], 404)
        self.assertEqual(m.get("/metrics/x")[0], 404)
        m.conn.request("POST", "/metrics", body="x")
        self.assertEqual(m.conn.getresponse().status, 405)

    def test_listens_on_the_given_address_only(self):
        # A wildcard listener would accept on any loopback address.
        for port in (self.PORT, self.METRICS_PORT):
            with self.subTest(port=port), self.assertRaises(ConnectionRefusedError):
                socket.create_connection(("127.0.13.99", port), timeout=2).close()


class AccessList(StandinCase):
    """Only the admitted Origin-Hosts get through the capability exchange."""

    ADDR = "127.0.13.2"
    ARGS = ("--admit", "mme.localdomain", "--admit", "mme2.localdomain")

    def test_admitted_hosts(self):
        for host in ("mme.localdomain", "mme2.localdomain"):
            with self.subTest(host=host):
                p = self.open_peer(origin_host=host)
                self.assertEqual(p.ulr(GRANTED).result_code(), 2001)
                self.assertEqual(p.dpr().result_code(), 2001)

    def test_other_host_gets_3010_and_is_closed(self):
        p = self.peer(origin_host="intruder.localdomain")
        cea = p.cer()
        self.assertEqual(cea.result_code(), 3010)  # DIAMETER_UNKNOWN_PEER
        self.assertTrue(p.wait_closed())


class Watchdog(StandinCase):
    """With a lowered Tw the stand-in sends its own DWR, and the exchange goes on once it is answered."""

    ADDR = "127.0.13.3"
    ARGS = ("--watchdog", "6")

    def test_dwr_from_the_hss(self):
        p = self.open_peer()
        m = p.recv(timeout=10)  # Tw 6 s, with freeDiameter's jitter of up to 2 s
        self.assertEqual((m.code, m.is_request), (280, True), m)
        p.answer_dwr(m)
        self.assertEqual(p.ulr(GRANTED).tree(), ULA[GRANTED])


class Reconnect(StandinCase):
    """After a clean DPR/DPA the same client address and port connects again at once."""

    ADDR = "127.0.13.4"

    def test_same_local_port_after_dpr(self):
        local_port = 43868
        for round_ in range(2):
            with self.subTest(round=round_):
                p = self.peer(local_port=local_port)
                self.assertEqual(p.cer().result_code(), 2001)
                self.assertEqual(p.ulr(BARRED).tree(), ULA[BARRED])
                self.assertEqual(p.dpr().result_code(), 2001)
                # The HSS closes first, so no TIME_WAIT stays on the client's address and port.
                self.assertTrue(p.wait_closed())
                self.assertEqual(p.dwr_answered, 0, "no DWR after a clean reconnection")
                p.close()

    def test_daemon_names_clients_without_dns(self):
        # The daemon looks each client's name up as it accepts it; a dropped DNS query would hold
        # the CER for 5 s. Its lookups give the numeric address, even where a name is required.
        with open(os.path.join(self.workdir, "freeDiameterd.pid")) as f:
            pid = f.read().strip()
        with open(f"/proc/{pid}/environ", "rb") as f:
            env = dict(e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)
        preload = env.get(b"LD_PRELOAD", b"").decode()
        with open(f"/proc/{pid}/maps") as f:
            self.assertIn(preload.split(" ")[0], f.read())
        lookup = subprocess.run(
            [sys.executable, "-c", "import socket; print(socket.getnameinfo(('192.0.2.1', 3868), socket.NI_NAMEREQD)[0])"],
            env=dict(os.environ, LD_PRELOAD=preload), capture_output=True, text=True, timeout=10)
        self.assertEqual(lookup.stdout.strip(), "192.0.2.1", lookup.stderr)

    def test_every_reconnection_is_answered(self):
        # Each connection comes while the daemon still tears the previous one down; none may be
        # dropped or left waiting.
        for round_ in range(200):
            p = diameter.Peer.connect((self.ADDR, self.PORT), local=(self.ADDR, 0))
            try:
                cea = p.cer()
                self.assertIsNotNone(cea, f"round {round_}: the stand-in closed the connection instead of a CEA")
                self.assertEqual(cea.result_code(), 2001, f"round {round_}")
                self.assertEqual(p.dpr().result_code(), 2001, f"round {round_}")
                self.assertTrue(p.wait_closed(), f"round {round_}")
            finally:
                p.close()


class UlrNone(StandinCase):
    ADDR = "127.0.13.10"
    ARGS = ("--ulr-reply", "none")

    def test_never_answered(self):
        p, m = self.open_peer(), self.metrics()
        p.send(diameter.ulr(GRANTED, "mme.localdomain", "localdomain"))
        with self.assertRaises(TimeoutError):
            p.expect(timeout=1.0)
        self.assertEqual(p.dwr().result_code(), 2001, "the connection stays up")
        self.assertEqual(m.counters(), {"s6a_rx_ulr": 1, "s6a_tx_ula": 0})


class UlrClose(StandinCase):
    ADDR = "127.0.13.11"
    ARGS = ("--ulr-reply", "close")

    def test_connection_closed(self):
        p, m = self.open_peer(), self.metrics()
        self.assertIsNone(p.ulr(GRANTED))
        self.assertEqual(m.counters(), {"s6a_rx_ulr": 1, "s6a_tx_ula": 0})
        # The next connection is served once freeDiameter's REOPEN watchdogs (after a lost connection) are answered.
        p = self.open_peer()
        self.assertGreaterEqual(p.answer_watchdogs(), 1)
        self.assertIsNone(p.ulr(GRANTED), "closed again")


class UlrClr(StandinCase):
    ADDR = "127.0.13.12"
    ARGS = ("--ulr-reply", "clr")

    def test_cancel_location_in_place_of_the_ula(self):
        p, m = self.open_peer(), self.metrics()
        clr = p.ulr(BARRED)
        self.assertEqual((clr.code, clr.app, clr.flags), (317, S6A, FLAG_REQUEST | FLAG_PROXIABLE))
        self.assertEqual(clr.value("User-Name"), BARRED)
        self.assertTrue(clr.value("Session-Id").startswith("hss.localdomain;"), clr)  # a session of its own
        self.assertEqual((clr.value("Origin-Host"), clr.value("Origin-Realm")), ("hss.localdomain", "localdomain"))
        self.assertEqual(clr.find("Vendor-Specific-Application-Id").tree()[1],
                         [("Vendor-Id", VENDOR_3GPP), ("Auth-Application-Id", S6A)])
        self.assertEqual(clr.value("Destination-Host"), "mme.localdomain")
        self.assertEqual(clr.value("Destination-Realm"), "localdomain")
        self.assertEqual(clr.value("Cancellation-Type"), 2)  # SUBSCRIPTION_WITHDRAWAL
        p.send(clr.answer([clr.find("Session-Id"), diameter.avp("Result-Code", 2001),
                           diameter.avp("Auth-Session-State", 1), diameter.avp("Origin-Host", "mme.localdomain"),
                           diameter.avp("Origin-Realm", "localdomain")]))
        with self.assertRaises(TimeoutError):
            p.expect(timeout=0.5)  # no ULA follows
        self.assertEqual(m.counters(), {"s6a_rx_ulr": 1, "s6a_tx_ula": 0})
        self.assertIn("Cancel-Location-Answer received", self.log())


class MetricsModes(unittest.TestCase):
    """Each mode of the page, one stand-in each, after one exchange: the counters and the first help line."""

    HELP = "# HELP s6a_rx_ulr Update-Location-Requests received."
    CASES = [("frozen", "127.0.13.13", {"s6a_rx_ulr": 0, "s6a_tx_ula": 0}, HELP),
             ("double", "127.0.13.14", {"s6a_rx_ulr": 2, "s6a_tx_ula": 2}, HELP),
             ("missing", "127.0.13.15", None, None),
             ("utf8-help", "127.0.13.18", {"s6a_rx_ulr": 1, "s6a_tx_ula": 1},
              "# HELP s6a_rx_ulr Update-Location-Requests received by the \u00b5HSS.")]

    def test_modes(self):
        for mode, addr, expected, help_line in self.CASES:
            with self.subTest(mode=mode):
                wd = workdir(f"MetricsModes-{mode}")
                rc, out, err = run_script("start", "--workdir", wd, "--diameter", addr, "--metrics", addr,
                                          "--metrics-mode", mode)
                self.assertEqual(rc, 0, out + err)
                try:
                    p = diameter.Peer.connect((addr, 3868), local=(addr, 0))
                    self.assertEqual(p.cer().result_code(), 2001)
                    self.assertEqual(p.ulr(GRANTED).tree(), ULA[GRANTED])
                    p.close()
                    m = Metrics(addr, 9090)
                    status, _, body = m.get()
                    if expected is None:
                        self.assertEqual(status, 404)
                    else:
                        self.assertEqual((status, parse_page(body)), (200, expected))
                        self.assertEqual(body.split("\n")[0], help_line)
                    m.close()
                finally:
                    run_script("stop", "--workdir", wd)


class CloseAfterCea(StandinCase):
    ADDR = "127.0.13.16"
    ARGS = ("--close-after-cea",)

    def test_closed_right_after_the_cea(self):
        for _ in range(2):
            p = self.peer()
            self.assertEqual(p.cer().result_code(), 2001)
            self.assertTrue(p.wait_closed(timeout=2))


class OtherSubscribers(StandinCase):
    """--subscriber replaces the defaults: the first IMSI can carry other subscription data."""

    ADDR = "127.0.13.17"
    ARGS = ("--subscriber", f"{GRANTED}:OPERATOR_DETERMINED_BARRING:7", "--subscriber", "262019876543210:SERVICE_GRANTED")

    def test_provisioned_in_place_of_the_defaults(self):
        p = self.open_peer()
        self.assertEqual(p.ulr(GRANTED).find("Subscription-Data").tree(), subscription_data(1, "0100000000f0", 7))
        self.assertEqual(p.ulr("262019876543210").find("Subscription-Data").tree(),
                         subscription_data(0, "9178563412f0"))
        self.assertEqual(p.ulr(BARRED).result_code(), 5001)


class Script(unittest.TestCase):
    """The start script's errors: bad options, addresses in use, a daemon that does not come up."""

    ADDR = "127.0.13.20"

    def start(self, name, *args):
        wd = workdir(f"Script-{name}")
        self.addCleanup(run_script, "stop", "--workdir", wd)
        return wd, run_script("start", "--workdir", wd, *args)

    def test_bad_options(self):
        cases = [
            (["--diameter", "127.0.13.300"], "is not a dotted IPv4 address"),
            (["--diameter", "localhost:3868"], "is not a dotted IPv4 address"),
            (["--diameter", "127.0.13.20:0"], "is not a port from 1 to 65535"),
            (["--metrics", "127.0.13.20:99999"], "is not a port from 1 to 65535"),
            (["--metrics", "127.0.13.20:90x"], "is not a port from 1 to 65535"),
            (["--diameter", "127.0.13.20:3868", "--metrics", "127.0.13.20:3868"], "are both 127.0.13.20:3868"),
            (["--watchdog", "5"], "from 6 to 3600"),
            (["--watchdog", "ten"], "from 6 to 3600"),
            (["--admit", "mme.localdomain;rm -rf /"], "is not a Diameter identity"),
            (["--admit", "-mme"], "expected one argument"),
            (["--subscriber", "00101:SERVICE_GRANTED"], "is not 6 to 15 decimal digits"),
            (["--subscriber", "0010100000000001:SERVICE_GRANTED"], "is not 6 to 15 decimal digits"),
            (["--subscriber", "001010000000000:GRANTED"], "is not one of"),
            (["--subscriber", "001010000000000:OPERATOR_DETERMINED_BARRING"], "needs its value"),
            (["--subscriber", "001010000000000:SERVICE_GRANTED:4294967296"], "from 0 to 4294967295"),
            (["--subscriber", "001010000000000"], "is not IMSI:STATUS[:ODB]"),
            (["--subscriber", "001010000000000:SERVICE_GRANTED", "--subscriber", "001010000000000:SERVICE_GRANTED"],
             "given twice"),
            (["--ulr-reply", "maybe"], "invalid choice"),
            (["--metrics-mode", "slow"], "invalid choice"),
            (["--timeout", "0"], "above 0"),
            (["--bogus"], "unrecognized arguments"),
        ]
        for n, (args, text) in enumerate(cases):
            with self.subTest(args=args):
                wd, (rc, out, err) = self.start(f"bad{n}", "--diameter", self.ADDR, "--metrics", self.ADDR, *args)
                self.assertEqual(rc, 2, out + err)
                self.assertIn(text, err)
                self.assertFalse(os.path.exists(wd), "nothing written")
        rc, _, err = run_script("start", "--workdir", '/tmp/a"b')
        self.assertEqual(rc, 2)
        self.assertIn("must not hold quotes", err)

    def test_addresses_in_use(self):
        for what, addr in (("Diameter", f"{self.ADDR}:3868"), ("metrics", f"{self.ADDR}:9090")):
            with self.subTest(what=what):
                busy = socket.socket()
                busy.bind((self.ADDR, int(addr.split(":")[1])))
                busy.listen()
                try:
                    wd, (rc, out, err) = self.start(f"busy-{what}", "--diameter", f"{self.ADDR}:3868",
                                                    "--metrics", f"{self.ADDR}:9090")
                finally:
                    busy.close()
                self.assertEqual(rc, 1, out + err)
                self.assertIn(f"the {what} address {addr} is in use", err)
                self.assertFalse(os.path.exists(os.path.join(wd, "freeDiameterd.pid")))

    def test_address_not_on_this_machine(self):
        _, (rc, _, err) = self.start("foreign", "--diameter", "192.0.2.77", "--metrics", self.ADDR)
        self.assertEqual(rc, 1)
        self.assertIn("the Diameter address 192.0.2.77:3868 cannot be listened on", err)

    def test_not_ready_in_time_shows_the_log_and_stops_the_daemon(self):
        wd, (rc, _, err) = self.start("slow", "--diameter", f"{self.ADDR}:3869", "--metrics", f"{self.ADDR}:9091",
                                      "--timeout", "0.0001")
        self.assertEqual(rc, 1, err)
        self.assertIn("freeDiameterd was not listening after 0.0001 s; its log", err)
        self.assertRegex(err, r"ends:\n  ")  # the log's tail, or that it is empty
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection((self.ADDR, 3869), timeout=2).close()

    def test_start_twice_and_stop_twice(self):
        args = ("--diameter", f"{self.ADDR}:3870", "--metrics", f"{self.ADDR}:9092")
        wd, (rc, out, err) = self.start("twice", *args)
        self.assertEqual(rc, 0, err)
        self.assertRegex(out, r"^standin-hss: ready: Diameter 127\.0\.13\.20:3870 \(hss\.localdomain, realm "
                              r"localdomain\), metrics http://127\.0\.13\.20:9092/metrics, pid \d+, log .*\n$")
        rc, _, err = run_script("start", "--workdir", wd, *args)
        self.assertEqual(rc, 1)
        self.assertIn("already runs in", err)
        self.assertEqual(run_script("stop", "--workdir", wd)[:2], (0, f"standin-hss: stopped (pid "
                                                                       f"{out.split('pid ')[1].split(',')[0]})\n"))
        self.assertEqual(run_script("stop", "--workdir", wd)[:2], (0, f"standin-hss: not running in {wd}\n"))
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection((self.ADDR, 3870), timeout=2).close()


class DefaultAddresses(unittest.TestCase):
    """Without options: the suite's addresses, its Origin-Host admitted, its two subscribers (under a lock)."""

    def test_defaults(self):
        wd = workdir("DefaultAddresses")
        rc, out, err = run_script("start", "--workdir", wd)
        self.addCleanup(run_script, "stop", "--workdir", wd)
        self.assertEqual(rc, 0, out + err)
        self.assertIn("Diameter 127.0.0.4:3868", out)
        p = diameter.Peer.connect(("127.0.0.4", 3868))
        self.addCleanup(p.close)
        cea = p.cer()
        self.assertEqual((cea.result_code(), cea.value("Host-IP-Address")), (2001, "127.0.0.4"))
        self.assertEqual(p.ulr(GRANTED).tree(), ULA[GRANTED])
        self.assertEqual(p.ulr(BARRED).tree(), ULA[BARRED])
        m = Metrics("127.0.0.5", 9090)
        self.addCleanup(m.close)
        self.assertEqual(m.counters(), {"s6a_rx_ulr": 2, "s6a_tx_ula": 2})
        self.assertEqual(p.dpr().result_code(), 2001)
        self.assertTrue(p.wait_closed())


if __name__ == "__main__":
    unittest.main()
