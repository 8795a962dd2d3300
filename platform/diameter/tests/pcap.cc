// A capture file of Diameter messages over TCP on port 3868, for Wireshark's dissector.
#include "pcap.hh"

#include <cstdint>

namespace diameter_test {

namespace {

// Least significant octet first, for the pcap headers: 101 becomes 65 00 00 00. The IP and TCP
// headers need the opposite order, from be16 and be32.
void le32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; i++) s += (char)(v >> (8 * i));
}
// The casts drop whatever lies above the low 16 bits; be32 relies on that when it passes v whole
// for its lower half.
void be16(std::string& s, uint32_t v) { s += (char)(v >> 8), s += (char)v; }
void be32(std::string& s, uint32_t v) { be16(s, v >> 16), be16(s, v); }

// The complement of the one's complement sum of the 16-bit words, with carries folded back in: a
// sum of 0x1fffe folds to 0xffff. The checksum field must still be zero when this runs.
uint16_t ip_checksum(const std::string& header) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < header.size(); i += 2) sum += (uint8_t)header[i] << 8 | (uint8_t)header[i + 1];
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return (uint16_t)~sum;
}

}  // namespace

std::string pcap_of(const std::vector<Segment>& segments) {
  std::string out;
  le32(out, 0xa1b2c3d4);           // magic, microseconds
  // The length is given because the literal holds zero octets, at which a plain C string would
  // end.
  out += std::string("\x02\x00\x04\x00", 4);  // version 2.4
  le32(out, 0), le32(out, 0);      // time zone, accuracy
  le32(out, 65535);                // snapshot length
  le32(out, 101);                  // LINKTYPE_RAW: IPv4 packets
  const uint32_t client = 0x7f000c01, server = 0x7f000c02;
  // The next sequence number of each side, 0 for the client and 1 for the server. A segment
  // acknowledges the other side's number: after 100 octets from the client, the server sends 5000
  // and acknowledges 1100.
  uint32_t seq[2] = {1000, 5000};
  for (size_t n = 0; n < segments.size(); n++) {
    const Segment& s = segments[n];
    const int from = s.from_client ? 0 : 1;
    std::string ip;
    ip += '\x45', ip += '\0';
    // Total length with both 20-octet headers. The field has 16 bits, so a payload may have at
    // most 65495 octets.
    be16(ip, 20 + 20 + (uint32_t)s.payload.size());
    be16(ip, (uint32_t)n + 1), be16(ip, 0x4000);  // identification, don't fragment
    ip += '\x40', ip += '\x06';                    // TTL 64, TCP
    // Holds the place of the checksum at offsets 10 and 11, filled in once the addresses are there
    // to be summed.
    be16(ip, 0);
    be32(ip, s.from_client ? client : server), be32(ip, s.from_client ? server : client);
    const uint16_t sum = ip_checksum(ip);
    ip[10] = (char)(sum >> 8), ip[11] = (char)sum;
    std::string tcp;
    be16(tcp, s.from_client ? 40001 : 3868), be16(tcp, s.from_client ? 3868 : 40001);
    be32(tcp, seq[from]), be32(tcp, seq[1 - from]);
    tcp += '\x50', tcp += '\x18';  // header of 20 octets; PSH, ACK
    be16(tcp, 65535), be16(tcp, 0), be16(tcp, 0);
    // Moved on only after the header has taken the old value, which numbers the first octet of
    // this payload.
    seq[from] += (uint32_t)s.payload.size();
    const std::string packet = ip + tcp + s.payload;
    // Segments lie one second apart, which keeps their order visible in the capture.
    le32(out, 1700000000 + (uint32_t)n), le32(out, 0);
    le32(out, (uint32_t)packet.size()), le32(out, (uint32_t)packet.size());
    out += packet;
  }
  return out;
}

}  // namespace diameter_test
