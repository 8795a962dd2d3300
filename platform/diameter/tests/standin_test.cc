// The codec and the templates against a real Diameter peer: freeDiameter as the stand-in HSS takes
// our CER, ULRs and DPR, and what it answers decodes, re-encodes to its very octets and matches
// the answer templates with the suite's expected subscription data.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "DIAMETER_ts29_272_Templates.hh"
#include "expected_data.hh"
#include "testkit/Runtime.hh"
#include "vectors.hh"

using namespace DIAMETER_Types;
using namespace DIAMETER_ts29_272_Templates;
using namespace diameter_test;

namespace {

// Serves both as the source address of the connection and as the host address announced in the
// CER.
const char* const local_address = "127.0.12.11";

// One TCP connection to the stand-in, framed by the message length.
class Peer {
 public:
  // A failure is only recorded, so a test has to ask connected() before it sends anything.
  Peer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Bounds each read to ten seconds, so a silent peer makes the test fail instead of hang.
    timeval timeout = {10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in local = {}, server = {};
    // The local port stays zero, which lets the system pick a free one at bind.
    local.sin_family = server.sin_family = AF_INET;
    inet_pton(AF_INET, local_address, &local.sin_addr);
    inet_pton(AF_INET, HSS_STANDIN_ADDRESS, &server.sin_addr);
    server.sin_port = htons(HSS_STANDIN_PORT);
    connected_ =
        bind(fd_, (sockaddr*)&local, sizeof local) == 0 && connect(fd_, (sockaddr*)&server, sizeof server) == 0;
  }
  ~Peer() { close(fd_); }
  bool connected() const { return connected_; }

  // A short or failed write is a fatal failure, but it leaves only this function; the calling test
  // carries on.
  void send(const PDU_DIAMETER_template& t) {
    const std::string wire = bytes(enc_PDU_DIAMETER(t.valueof()));
    ASSERT_EQ(write(fd_, wire.data(), wire.size()), (ssize_t)wire.size());
  }

  // The next message that is not a watchdog request (those are answered).
  PDU_DIAMETER receive() {
    // Loops because a watchdog request (command 280) may arrive ahead of the awaited answer. Its
    // reply repeats both identifiers, by which the peer pairs it with its request. An unbound
    // message, the sign of a failed read, is returned before its fields are looked at.
    for (;;) {
      const PDU_DIAMETER m = read_message();
      if (!m.is_bound() || m.command_code() != 280 || m.flags().r() != TRUE) return m;
      send(ts_DIA_DWA(m.hop_by_hop_id(), m.end_to_end_id(), 2001, "mme.localdomain", "localdomain"));
    }
  }

 private:
  // n is the length that into should reach in total, not the number of octets to add. Asking for
  // no more than is missing keeps the start of a following message in the socket.
  bool read_exactly(std::string& into, size_t n) {
    while (into.size() < n) {
      char buf[4096];
      const ssize_t got = read(fd_, buf, std::min(sizeof buf, n - into.size()));
      // Zero means that the peer closed the connection, a negative value an error or the timeout.
      if (got <= 0) return false;
      into.append(buf, got);
    }
    return true;
  }

  PDU_DIAMETER read_message() {
    std::string wire, error;
    PDU_DIAMETER m;
    // The first four octets of a Diameter header are the version and the three-octet message
    // length, enough to learn how much follows.
    if (!read_exactly(wire, 4)) {
      ADD_FAILURE() << "the stand-in sent nothing";
      return m;
    }
    const long length = f_DIAMETER_message_len((const unsigned char*)wire.data(), wire.size(), error);
    // The length counts the four octets already read: for a message of 200, this call fetches the
    // other 196.
    if (length <= 0 || !read_exactly(wire, length)) {
      ADD_FAILURE() << "no whole message: " << error;
      return m;
    }
    // EXPECT and ADD_FAILURE are used here since the fatal ASSERT forms can't stand in a function
    // that returns a value.
    EXPECT_TRUE(dec_PDU_DIAMETER((const unsigned char*)wire.data(), wire.size(), m, error)) << error;
    // What freeDiameter encoded comes back from our encoder octet for octet.
    if (m.is_bound()) {
      EXPECT_EQ(bytes(enc_PDU_DIAMETER(m)), wire) << testkit::log_text(m);
    }
    return m;
  }

  int fd_ = -1;
  bool connected_ = false;
};

// Most significant octet first, as on the wire: 1001 becomes 00 00 03 E9.
OCTETSTRING id(unsigned v) {
  const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                              (unsigned char)v};
  return OCTETSTRING(4, b);
}

// The order matters: a Diameter peer takes other requests only after the capabilities exchange,
// and the disconnect has to come last. All the steps share one connection.
TEST(Standin, CapabilitiesUpdateLocationAndDisconnect) {
  Peer peer;
  ASSERT_TRUE(peer.connected()) << "no stand-in at " HSS_STANDIN_ADDRESS;
  peer.send(ts_DIA_CER(id(1), id(1), "mme.localdomain", "localdomain", f_DIAMETER_address(local_address),
                       OMIT_VALUE, c_DIAMETER_3GPP_S6_AID));
  const PDU_DIAMETER cea = peer.receive();
  EXPECT_TRUE(tr_DIA_CEA(id(1), id(1), 2001).match(cea)) << testkit::log_text(cea);

  struct Case {
    const char* imsi;
    AVP_list_template expected;
  } cases[] = {{"001010000000000", expected_ulr_ula()}, {"001010000000001", expected_op_det_barring_7()}};
  // Gives each request identifiers of its own, 1001 with 21001 and then 1002 with 21002, so an
  // answer to the wrong request doesn't match.
  unsigned n = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imsi);
    n++;
    peer.send(ts_DIA_ULR(str2hex(c.imsi), octets(hex("00f110")), octets("foobar"), "mme.localdomain",
                         "localdomain", "localdomain", id(n), id(n + 20000)));
    const PDU_DIAMETER ula = peer.receive();
    // Session and identifiers must be those of the request, while the subscription data is a
    // superset template, so further AVPs in the answer do no harm.
    const PDU_DIAMETER_template t =
        tr_DIA_ULA(c.expected, octets("foobar"), ANY_VALUE, ANY_VALUE, id(n), id(n + 20000));
    EXPECT_TRUE(t.match(ula)) << testkit::log_match_text(t, ula, false);
  }

  // An unknown subscriber gets Experimental-Result 5001 and no Result-Code: not the ULA expected.
  peer.send(ts_DIA_ULR(str2hex("001010000000099"), octets(hex("00f110")), octets("foobar"), "mme.localdomain",
                       "localdomain", "localdomain", id(1100), id(21100)));
  const PDU_DIAMETER refusal = peer.receive();
  // This alone would hold for any wrong or unreadable answer, so the next check pins down the
  // refusal itself: same identifiers, the 3GPP vendor and code 5001.
  EXPECT_FALSE(
      tr_DIA_ULA(expected_ulr_ula(), octets("foobar"), ANY_VALUE, ANY_VALUE, id(1100), id(21100)).match(refusal));
  EXPECT_TRUE(tr_DIA_message(false, 316, c_DIAMETER_3GPP_S6_AID, id(1100), id(21100),
                             f_AVP_superset({tr_AVP_grouped(avp::Experimental_Result,
                                                            {tr_AVP_int(avp::Vendor_Id, (int)vendor_3gpp),
                                                             tr_AVP_int(avp::Experimental_Result_Code, 5001)})}))
                  .match(refusal))
      << testkit::log_text(refusal);

  // Reuses the plain numbering of the CER; 2 is taken by no earlier request on this connection.
  peer.send(ts_DIA_DPR(id(2), id(2), "mme.localdomain", "localdomain", 0));
  const PDU_DIAMETER dpa = peer.receive();
  EXPECT_TRUE(tr_DIA_DPA(id(2), id(2), 2001).match(dpa)) << testkit::log_text(dpa);
}

}  // namespace
