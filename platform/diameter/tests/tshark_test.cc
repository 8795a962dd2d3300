// Wireshark's Diameter dissector (tshark) reads every encoded vector back: the header, every AVP
// with its name and value, and no malformed packet or expert information.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pcap.hh"
#include "vectors.hh"

using namespace diameter_test;

namespace {

// What tshark says of each frame of a capture, in verbose form.
std::vector<std::string> tshark_frames(const std::string& pcap) {
  char path[] = "/tmp/diameter-XXXXXX.pcap";
  const int fd = mkstemps(path, 5);
  if (fd < 0) return {};
  close(fd);
  std::ofstream(path, std::ios::binary) << pcap;
  const std::string cmd =
      std::string(HSS_TSHARK) + " -r " + path + " -V -o tcp.analyze_sequence_numbers:FALSE 2>/dev/null";
  std::vector<std::string> frames;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::string all;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
    pclose(p);
    for (size_t at = all.find("Frame "); at != std::string::npos;) {
      const size_t next = all.find("\nFrame ", at);
      frames.push_back(all.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
      at = next == std::string::npos ? next : next + 1;
    }
  }
  unlink(path);
  return frames;
}

struct Reading {
  std::string flags, command;
  std::vector<std::string> avps;
};

// The Diameter part of a frame: the header's flags and command, and the AVP lines, their nesting
// (eight columns of tshark's per level) as two spaces.
Reading diameter_of(const std::string& frame) {
  Reading r;
  std::istringstream in(frame.substr(frame.find("\nDiameter Protocol\n") + 1));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("    Flags: ", 0) == 0) r.flags = line.substr(11);
    if (line.rfind("    Command Code: ", 0) == 0) r.command = line.substr(18);
    const size_t avp = line.find("AVP: ");
    if (avp != std::string::npos && line.find_first_not_of(' ') == avp) {
      std::string text = line.substr(avp);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      r.avps.push_back(std::string((avp - 4) / 4, ' ') + text);
    }
  }
  return r;
}

TEST(Tshark, ReadsEveryVector) {
  std::vector<Segment> segments;
  for (const WireVector& v : vectors())
    segments.push_back({v.value.flags().r() == TRUE, bytes(DIAMETER_Types::enc_PDU_DIAMETER(v.value))});
  const std::vector<std::string> frames = tshark_frames(pcap_of(segments));
  ASSERT_EQ(frames.size(), vectors().size()) << "tshark at " HSS_TSHARK " read no or other frames";
  for (size_t i = 0; i < frames.size(); i++) {
    const WireVector& v = vectors()[i];
    SCOPED_TRACE(v.name);
    EXPECT_NE(frames[i].find("[Protocols in frame: raw:ip:tcp:diameter]"), std::string::npos) << frames[i];
    EXPECT_EQ(frames[i].find("Expert Info"), std::string::npos) << frames[i];
    EXPECT_EQ(frames[i].find("Malformed"), std::string::npos) << frames[i];
    const Reading r = diameter_of(frames[i]);
    EXPECT_EQ(r.flags, v.flags);
    EXPECT_EQ(r.command, v.command);
    std::string got, want;
    for (const std::string& l : r.avps) got += l + "\n";
    for (const std::string& l : v.tshark) want += l + "\n";
    EXPECT_EQ(got, want);
  }
}

// The check itself sees a fault: a length one short of the AVPs is reported as malformed.
TEST(Tshark, SeesAMalformedMessage) {
  std::string wire = bytes(DIAMETER_Types::enc_PDU_DIAMETER(vector("dwr").value));
  wire.resize(wire.size() - 4);
  wire[3] = (char)wire.size();
  const std::vector<std::string> frames = tshark_frames(pcap_of({{true, wire}}));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NE(frames[0].find("Expert Info"), std::string::npos) << frames[0];
}

}  // namespace
