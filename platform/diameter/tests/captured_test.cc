// ULAs captured from the stand-in HSS (captured/*.hex) decode, re-encode to their very octets and
// match tr_DIA_ULA with the suite's expected subscription data, each only its own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "DIAMETER_ts29_272_Templates.hh"
#include "expected_data.hh"
#include "testkit/Runtime.hh"
#include "vectors.hh"

using namespace DIAMETER_Types;
using namespace DIAMETER_ts29_272_Templates;
using namespace diameter_test;

namespace {

// The octets of a capture: its hexadecimal lines, '#' lines left out.
std::string capture(const char* name) {
  std::ifstream in(std::string(HSS_DIAMETER_CAPTURED) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::string line, digits;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') digits += line;
  return hex(digits.c_str());
}

TEST(Captured, UlaOfTheStandinMatchesTheSuitesExpectedData) {
  const OCTETSTRING hbh = octets(hex("000003e8")), ete = octets(hex("000056cc"));
  const struct {
    const char* file;
    bool granted;
  } cases[] = {{"ula_service_granted.hex", true}, {"ula_barring_7.hex", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string wire = capture(c.file);
    PDU_DIAMETER ula;
    std::string error;
    ASSERT_TRUE(dec_PDU_DIAMETER((const unsigned char*)wire.data(), wire.size(), ula, error)) << error;
    EXPECT_EQ(bytes(enc_PDU_DIAMETER(ula)), wire);
    const AVP_list_template own = c.granted ? expected_ulr_ula() : expected_op_det_barring_7();
    const AVP_list_template other = c.granted ? expected_op_det_barring_7() : expected_ulr_ula();
    const PDU_DIAMETER_template t = tr_DIA_ULA(own, octets("foobar"), ANY_VALUE, ANY_VALUE, hbh, ete);
    EXPECT_TRUE(t.match(ula)) << testkit::log_match_text(t, ula, false);
    EXPECT_FALSE(tr_DIA_ULA(other, octets("foobar"), ANY_VALUE, ANY_VALUE, hbh, ete).match(ula));
    // Another request's identifiers do not match.
    EXPECT_FALSE(tr_DIA_ULA(own, octets("foobar"), ANY_VALUE, ANY_VALUE, hbh, octets(hex("000056cd"))).match(ula));
  }
}

}  // namespace
