// A capture file of Diameter messages over TCP on port 3868, for Wireshark's dissector.
#ifndef DIAMETER_TESTS_PCAP_HH
#define DIAMETER_TESTS_PCAP_HH

#include <string>
#include <vector>

namespace diameter_test {

struct Segment {
  bool from_client;     // client 127.0.12.1:40001, server 127.0.12.2:3868
  std::string payload;  // one Diameter message
};

// The pcap file (raw IPv4 link type) of the segments of one TCP connection, in order.
std::string pcap_of(const std::vector<Segment>& segments);

}  // namespace diameter_test

#endif
