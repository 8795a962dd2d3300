// The templates: the ULR from the suite's arguments, the AVP matchers of the subscription data
// and the answer template with the suite's expected data, their mismatch logs, and the modules'
// constants and parameter defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DIAMETER_ts29_272_Templates.hh"
#include "testkit/Runtime.hh"
#include "vectors.hh"

using namespace DIAMETER_Types;
using namespace DIAMETER_ts29_272_Templates;
using DIAMETER_Templates::tr_AVP_3GPP_SubscrRauTauTmr;
using namespace diameter_test;

namespace {

const OCTETSTRING hbh = octets(hex("000003e8")), ete = octets(hex("000056cc"));

GenericAVP with_flags(GenericAVP avp, bool m, bool p) {
  avp.flags().m() = BOOLEAN(m);
  avp.flags().p() = BOOLEAN(p);
  return avp;
}

TEST(Modules, ConstantsAndDefaults) {
  EXPECT_EQ(testkit::log_text(c_DIAMETER_3GPP_S6_AID), "16777251");
  EXPECT_EQ(testkit::log_text(tr_AVP_3GPP_AllApnConfigsIncl_ind_defval), "All_APN_CONFIGURATIONS_INCLUDED (0)");
}

TEST(Ulr, FromTheSuitesArguments) {
  const PDU_DIAMETER ulr = ts_DIA_ULR(str2hex("001010000000001"), octets(hex("111f11")), octets("foobar"),
                                      "mme.localdomain", "localdomain", "localdomain", hbh, ete)
                               .valueof();
  EXPECT_EQ(testkit::log_text(ulr.hop_by_hop_id()), "'000003E8'O");
  EXPECT_EQ(testkit::log_text(ulr.end_to_end_id()), "'000056CC'O");
  EXPECT_EQ(testkit::log_text(ulr.avps()[0]),
            "{ code := 263, flags := { v := false, m := true, p := false }, vendor_id := omit, "
            "data := { text := \"foobar\" } }");
  EXPECT_EQ(testkit::log_text(ulr.avps()[6].data()), "{ text := \"001010000000001\" }");
  EXPECT_EQ(testkit::log_text(ulr.avps()[9].data()), "{ octets := '111F11'O }");
  EXPECT_EQ(testkit::dynamic_error([] {
              ts_DIA_ULR(str2hex("1"), octets(""), octets(hex("ff")), "a", "b", "c", hbh, ete);
            }),
            "f_DIAMETER_utf8: the octets are not valid UTF-8.");
}

// Which AVPs a matcher takes: by code and, with the V bit, vendor; neither M nor P looked at.
TEST(AvpMatchers, CodeVendorAndValue) {
  const GenericAVP granted = ts_AVP_int(avp::Subscriber_Status, 0), barred = ts_AVP_int(avp::Subscriber_Status, 1);
  GenericAVP other_vendor = granted;
  other_vendor.vendor_id() = 10416;
  GenericAVP no_vendor = granted;
  no_vendor.flags().v() = FALSE;
  no_vendor.vendor_id() = OMIT_VALUE;
  GenericAVP other_code = granted;
  other_code.code() = 1425;
  AVP_Data raw_data;
  raw_data.raw() = octets(hex("00000000"));
  GenericAVP kept_raw = granted;
  kept_raw.data() = raw_data;
  struct Case {
    const char* name;
    GenericAVP_template t;
    GenericAVP avp;
    bool matches;
  } cases[] = {
      {"granted", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED), granted, true},
      {"barred is not granted", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED), barred,
       false},
      {"M and P as a peer sets them", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED),
       with_flags(granted, false, true), true},
      {"another vendor", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED), other_vendor,
       false},
      {"no vendor", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED), no_vendor, false},
      {"another code", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED), other_code, false},
      {"raw data", tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED), kept_raw, false},
      {"any status: 0", tr_AVP_3GPP_SubscriberStatus(ANY_VALUE), granted, true},
      {"any status: 1", tr_AVP_3GPP_SubscriberStatus(ANY_VALUE), barred, true},
      {"any status is an enumerated one", tr_AVP_3GPP_SubscriberStatus(ANY_VALUE),
       ts_AVP_int(avp::Subscriber_Status, 2), false},
      {"barring 7", tr_AVP_3GPP_OperatorDeterminedBarring(7), ts_AVP_int(avp::Operator_Determined_Barring, 7), true},
      {"barring 6", tr_AVP_3GPP_OperatorDeterminedBarring(7), ts_AVP_int(avp::Operator_Determined_Barring, 6),
       false},
      {"any timer", tr_AVP_3GPP_SubscrRauTauTmr(ANY_VALUE), ts_AVP_int(avp::Subscribed_Periodic_RAU_TAU_Timer, 720),
       true},
      {"context 1", tr_AVP_3GPP_ContextId(1), ts_AVP_int(avp::Context_Identifier, 1), true},
      {"all APN configurations by default", tr_AVP_3GPP_AllApnConfigsIncl(),
       ts_AVP_int(avp::All_APN_Configurations_Included_Indicator, 0), true},
      {"modified ones are not the default", tr_AVP_3GPP_AllApnConfigsIncl(),
       ts_AVP_int(avp::All_APN_Configurations_Included_Indicator, 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ((bool)c.t.match(c.avp), c.matches) << c.name;
}

TEST(AvpMatchers, Logs) {
  EXPECT_EQ(testkit::log_text(tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::OPERATOR_DETERMINED_BARRING)),
            "{ code := 1424, flags := { v := true, m := ?, p := ? }, vendor_id := 10415, "
            "data := { integer32 := 1 } }");
  EXPECT_EQ(testkit::log_text(tr_AVP_3GPP_SubscriberStatus(ANY_VALUE).data()), "{ integer32 := (0, 1) }");
  EXPECT_EQ(testkit::log_match_text(tr_AVP_3GPP_OperatorDeterminedBarring(7),
                                    ts_AVP_int(avp::Operator_Determined_Barring, 6), false),
            ".data.unsigned32 := 6 with 7 unmatched");
}

}  // namespace
