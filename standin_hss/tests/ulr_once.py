"""One Update-Location against a running stand-in: ulr_once.py ADDR:PORT IMSI METRICS-URL.

Exits 0 when the ULA carries Result-Code 2001 and both counters read 1, else prints why and exits 1.
"""

import sys
import urllib.request

import diameter
from standin import parse_page


def main(server, imsi, metrics_url):
    addr, port = server.rsplit(":", 1)
    p = diameter.Peer.connect((addr, int(port)), local=(addr, 0))
    if p.cer().result_code() != 2001:
        return "capability exchange refused"
    ula = p.ulr(imsi)
    if ula is None or ula.result_code() != 2001 or not ula.find("Subscription-Data"):
        return f"unexpected answer {ula}"
    counters = parse_page(urllib.request.urlopen(metrics_url, timeout=5).read().decode())
    if counters != {"s6a_rx_ulr": 1, "s6a_tx_ula": 1}:
        return f"unexpected counters {counters}"
    p.dpr()
    p.close()
    print(f"ULA 2001 for {imsi}, counters {counters}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
