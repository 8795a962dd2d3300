// What the emulation reads off the messages it routes and answers itself: the IMSI of a request
// (its User-Name, digits only) and the numbers of base-protocol AVPs.
#include <gtest/gtest.h>

#include "DIAMETER_Emulation_Module.hh"
#include "testkit/Runtime.hh"

using namespace DIAMETER_Types;
using namespace DIAMETER_Emulation;

namespace {

// Gives all the requests of the AVP cases one header, with 7 as both identifiers, so that a case
// differs from the next only in its AVPs.
PDU_DIAMETER request_with(const AVP_list& avps) {
  const OCTETSTRING id = id_octets(7);
  return ts_DIA_message(true, true, 317, 16777251, id, id, avps);
}

TEST(Emulation, ImsiOfARequest) {
  // The text alone would pass as an IMSI, being fifteen digits. Only the V flag and the vendor id
  // set it apart, so this case fails if the lookup compares just the AVP code.
  GenericAVP vendor_user_name = ts_AVP_text(avp::User_Name, "001010000000000");
  vendor_user_name.flags().v() = TRUE;
  vendor_user_name.vendor_id() = 10415;
  const struct {
    const char* name;
    AVP_list avps;
    const char* imsi;  // nullptr: none
  } cases[] = {
      {"fifteen digits", f_AVP_list({ts_AVP_text(avp::User_Name, "001010000000001")}), "001010000000001"},
      {"one digit", f_AVP_list({ts_AVP_text(avp::User_Name, "7")}), "7"},
      {"after other AVPs", f_AVP_list({ts_AVP_text(avp::Origin_Host, "hss"), ts_AVP_text(avp::User_Name, "262019")}),
       "262019"},
      {"no User-Name", f_AVP_list({ts_AVP_text(avp::Origin_Host, "hss")}), nullptr},
      {"sixteen digits", f_AVP_list({ts_AVP_text(avp::User_Name, "0010100000000001")}), nullptr},
      {"empty", f_AVP_list({ts_AVP_text(avp::User_Name, "")}), nullptr},
      {"not digits", f_AVP_list({ts_AVP_text(avp::User_Name, "alice@example.org")}), nullptr},
      {"a hex digit", f_AVP_list({ts_AVP_text(avp::User_Name, "00101000000000f")}), nullptr},
      {"a vendor's AVP of that code", f_AVP_list({vendor_user_name}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HEXSTRING imsi;
    // The result tells whether an IMSI was found, and imsi is read only after a true one. A
    // mismatch here ends the whole test, so later cases don't run.
    ASSERT_EQ(imsi_of(request_with(c.avps), imsi), c.imsi != nullptr);
    if (c.imsi) {
      // The log form of a hexstring has one character per digit, so "7" must come out as '7'H: an
      // odd count of digits is neither padded nor filled.
      EXPECT_EQ(testkit::log_text(imsi), std::string("'") + c.imsi + "'H");
    }
  }
}

TEST(Emulation, NumbersOfAvps) {
  // Result-Code stands here twice with different values, 3010 before 2001, so that taking the last
  // one would show.
  const AVP_list avps = f_AVP_list({ts_AVP_int(avp::Result_Code, 3010), ts_AVP_int(avp::Disconnect_Cause, 2),
                                    ts_AVP_text(avp::Origin_Host, "hss"), ts_AVP_int(avp::Result_Code, 2001)});
  const PDU_DIAMETER m = request_with(avps);
  EXPECT_EQ(avp_number(m, avp::Result_Code), 3010);  // the first of its code
  EXPECT_EQ(avp_number(m, avp::Disconnect_Cause), 2);
  EXPECT_EQ(avp_number(m, avp::Origin_Host), -1);     // not a number
  EXPECT_EQ(avp_number(m, avp::Session_Id), -1);      // absent
  EXPECT_EQ(avp_number(m, avp::Subscriber_Status), -1);
}

TEST(Emulation, IdentifiersAndOctets) {
  EXPECT_EQ(testkit::log_text(id_octets(0x44505201)), "'44505201'O");
  // 22220 is 0x56CC; the leading zero octets stay, since an identifier is four octets whatever its
  // value.
  EXPECT_EQ(octets_text(id_octets(22220)), "'000056CC'O");
  const PDU_DIAMETER dwr = ts_DIA_DWR(id_octets(1), id_octets(2), "mme", "realm").valueof();
  // Compares lengths only, not the octets themselves.
  EXPECT_EQ(wire_octets(dwr).size(), (size_t)enc_PDU_DIAMETER(dwr).lengthof());
}

}  // namespace
