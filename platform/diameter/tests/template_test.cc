// The templates: the ULR from the suite's arguments, the AVP matchers of the subscription data
// and the answer template with the suite's expected data, their mismatch logs, and the modules'
// constants and parameter defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DIAMETER_ts29_272_Templates.hh"
#include "testkit/Runtime.hh"
#include "expected_data.hh"
#include "vectors.hh"

using namespace DIAMETER_Types;
using namespace DIAMETER_ts29_272_Templates;
using DIAMETER_Templates::tr_AVP_3GPP_SubscrRauTauTmr;
using namespace diameter_test;

namespace {

// The same two identifiers as in the ULA vector, 1000 and 22220 in decimal. The answer template
// built from them can therefore match that vector, and a message that differs in either identifier
// must fail.
const OCTETSTRING hbh = octets(hex("000003e8")), ete = octets(hex("000056cc"));

// The AVP comes in by value, so the caller's own stays as it was. The V bit is left alone, because
// it goes together with the vendor that the matchers do look at.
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
  // The positions read below follow the order in which the template lays out its AVPs: Session-Id
  // is at 0, User-Name at 6 and Visited-PLMN-Id at 9. An AVP put in before one of these shifts the
  // later indices.
  const PDU_DIAMETER ulr = ts_DIA_ULR(str2hex("001010000000001"), octets(hex("111f11")), octets("foobar"),
                                      "mme.localdomain", "localdomain", "localdomain", hbh, ete)
                               .valueof();
  EXPECT_EQ(testkit::log_text(ulr.hop_by_hop_id()), "'000003E8'O");
  EXPECT_EQ(testkit::log_text(ulr.end_to_end_id()), "'000056CC'O");
  EXPECT_EQ(testkit::log_text(ulr.avps()[0]),
            "{ code := 263, flags := { v := false, m := true, p := false }, vendor_id := omit, "
            "data := { text := \"foobar\" } }");
  // The identity goes in as hexadecimal digits and must come out as text, with its leading zeros
  // kept.
  EXPECT_EQ(testkit::log_text(ulr.avps()[6].data()), "{ text := \"001010000000001\" }");
  EXPECT_EQ(testkit::log_text(ulr.avps()[9].data()), "{ octets := '111F11'O }");
  // An octet FF cannot occur in UTF-8. The Session-Id is turned into text while the template is
  // being built, so the error comes from the call itself and no valueof() is needed to provoke it.
  EXPECT_EQ(testkit::dynamic_error([] {
              ts_DIA_ULR(str2hex("1"), octets(""), octets(hex("ff")), "a", "b", "c", hbh, ete);
            }),
            "f_DIAMETER_utf8: the octets are not valid UTF-8.");
}

// Which AVPs a matcher takes: by code and, with the V bit, vendor; neither M nor P looked at.
TEST(AvpMatchers, CodeVendorAndValue) {
  const GenericAVP granted = ts_AVP_int(avp::Subscriber_Status, 0), barred = ts_AVP_int(avp::Subscriber_Status, 1);
  // Each variant is a copy of the granted AVP with a single property changed, so a failed match
  // can be put down to that property alone.
  GenericAVP other_vendor = granted;
  other_vendor.vendor_id() = 10416;
  GenericAVP no_vendor = granted;
  // The V bit and the vendor go together, which leaves a consistent AVP that has code 1424 but no
  // vendor.
  no_vendor.flags().v() = FALSE;
  no_vendor.vendor_id() = OMIT_VALUE;
  // One above Subscriber-Status (1424), with the vendor, the flags and the value still those of
  // the granted AVP.
  GenericAVP other_code = granted;
  other_code.code() = 1425;
  // The four zero octets are what the value 0 looks like when encoded, but they sit in the raw
  // alternative of the union. The matcher asks for integer32, so equal octets do not help and the
  // match fails.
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
  // The cast turns the match result into a plain bool, to compare with the expected one. The name
  // identifies the row when a check fails.
  for (const Case& c : cases) EXPECT_EQ((bool)c.t.match(c.avp), c.matches) << c.name;
}

TEST(AvpMatchers, Logs) {
  EXPECT_EQ(testkit::log_text(tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::OPERATOR_DETERMINED_BARRING)),
            "{ code := 1424, flags := { v := true, m := ?, p := ? }, vendor_id := 10415, "
            "data := { integer32 := 1 } }");
  // Any status is narrowed to the enumerated values 0 and 1 instead of being a plain wildcard.
  // This is why status 2 is refused in the table above.
  EXPECT_EQ(testkit::log_text(tr_AVP_3GPP_SubscriberStatus(ANY_VALUE).data()), "{ integer32 := (0, 1) }");
  // The log gives the path down to the one field that differs. Code, flags and vendor match and
  // are left out.
  EXPECT_EQ(testkit::log_match_text(tr_AVP_3GPP_OperatorDeterminedBarring(7),
                                    ts_AVP_int(avp::Operator_Determined_Barring, 6), false),
            ".data.unsigned32 := 6 with 7 unmatched");
}


// The AVPs of a list but those of a code, with more added.
AVP_list without(const AVP_list& avps, int code, std::initializer_list<GenericAVP> more = {}) {
  // The list starts empty instead of unbound, so its size can be asked for, and assigning at index
  // size_of() appends. Only the top level is filtered: taking 1435 out of the subscription data
  // leaves the AMBR inside the APN-Configuration. A code that does not occur, such as 0, keeps
  // everything.
  AVP_list out(NULL_VALUE);
  for (int i = 0; i < avps.size_of(); i++)
    if (avps[i].code() != code) out[out.size_of()] = avps[i];
  // Additions go to the end. To replace an AVP, a caller drops its code and adds the new one,
  // which also moves it to the last place.
  for (const GenericAVP& a : more) out[out.size_of()] = a;
  return out;
}
// Only the list itself is turned round; the children of a grouped AVP keep their order.
AVP_list reversed(const AVP_list& avps) {
  AVP_list out(NULL_VALUE);
  for (int i = avps.size_of() - 1; i >= 0; i--) out[out.size_of()] = avps[i];
  return out;
}

// The Session-Id and both identifiers are fixed to those of the ULA vector, so a test varies only
// the expected subscription data.
PDU_DIAMETER_template ula_template(const AVP_list_template& expected) {
  return tr_DIA_ULA(expected, octets("foobar"), ANY_VALUE, ANY_VALUE, hbh, ete);
}

// The ULA of an HSS as the suite expects it, and one change to it each.
TEST(Ula, WithTheSuitesExpectedData) {
  const PDU_DIAMETER ula = vector("ula").value;
  const AVP_list sd = subscription_data(ula);
  // An AVP without a vendor, its data kept as raw octets. Added to the children, it must not
  // disturb a match, since the expected data is a superset template that allows extra elements.
  const GenericAVP unknown = [] {
    AVP_Data raw;
    raw.raw() = octets(hex("aabb"));
    return GenericAVP(65000, AVP_Flags(false, false, false), OMIT_VALUE, raw);
  }();
  // The change is applied to a copy, so the cases do not affect each other and each starts from
  // the unchanged answer.
  auto changed = [&](std::function<void(PDU_DIAMETER&)> change) {
    PDU_DIAMETER m = ula;
    change(m);
    return m;
  };
  const PDU_DIAMETER_template t = ula_template(expected_ulr_ula());
  // A mismatch in the AVPs logs the list and the superset it did not match.
  auto avps_unmatched = [&](const PDU_DIAMETER& m) {
    // The text is composed from the logs of both sides, because the whole list is printed when no
    // single element can be blamed.
    return ".avps:=" + testkit::log_text(m.avps()) + " with " + testkit::log_text(t.avps()) + " unmatched";
  };
  struct Case {
    const char* name;
    PDU_DIAMETER ula;
    bool matches;
    // A case that matches has the text " matched", so an empty string is free to stand for the
    // list's mismatch.
    std::string log;  // the compact mismatch log ("" for the AVP list's)
  } cases[] = {
      {"as the HSS sends it", ula, true, " matched"},
      {"children in another order, more AVPs",
       with_subscription_data(ula,
                              without(reversed(sd), 0, {unknown, ts_AVP_int(avp::Operator_Determined_Barring, 0)})),
       true, " matched"},
      {"the message's AVPs in another order", changed([&](PDU_DIAMETER& m) { m.avps() = reversed(m.avps()); }), true,
       " matched"},
      {"M and P flags of the children as a peer sets them", changed([&](PDU_DIAMETER& m) {
         // The flags are given in the order V, M, P, so M is cleared and P set. V stays set
         // because all the direct children carry the 3GPP vendor. AVPs nested deeper keep their
         // flags.
         AVP_list children = subscription_data(m);
         for (int i = 0; i < children.size_of(); i++) children[i].flags() = AVP_Flags(true, false, true);
         m = with_subscription_data(m, children);
       }),
       true, " matched"},
      {"Subscriber-Status OPERATOR_DETERMINED_BARRING",
       with_subscription_data(ula, without(sd, 1424, {ts_AVP_int(avp::Subscriber_Status, 1)})), false, ""},
      {"no AMBR among the children", with_subscription_data(ula, without(sd, 1435)), false, ""},
      {"no Subscribed-Periodic-RAU-TAU-Timer", with_subscription_data(ula, without(sd, 1619)), false, ""},
      {"an APN configuration without Service-Selection", [&] {
         // Goes down from the profile (1429) to each APN configuration (1430) and drops
         // Service-Selection (493) there. The grouped lists are edited in place inside a copy of
         // the children, so the shared answer is not touched.
         AVP_list children = subscription_data(ula);
         for (int i = 0; i < children.size_of(); i++) {
           if (children[i].code() != 1429) continue;
           AVP_list& profile = children[i].data().grouped();
           for (int j = 0; j < profile.size_of(); j++)
             if (profile[j].code() == 1430) profile[j].data().grouped() = without(profile[j].data().grouped(), 493);
         }
         return with_subscription_data(ula, children);
       }(),
       false, ""},
      {"another hop-by-hop identifier", changed([](PDU_DIAMETER& m) { m.hop_by_hop_id() = octets(hex("000003e9")); }),
       false, ".hop_by_hop_id := '000003E9'O with '000003E8'O unmatched"},
      {"another end-to-end identifier", changed([](PDU_DIAMETER& m) { m.end_to_end_id() = octets(hex("000056cd")); }),
       false, ".end_to_end_id := '000056CD'O with '000056CC'O unmatched"},
      {"the R bit set", changed([](PDU_DIAMETER& m) { m.flags().r() = TRUE; }), false,
       ".flags.r := true with false unmatched"},
      {"another command code", changed([](PDU_DIAMETER& m) { m.command_code() = 317; }), false,
       ".command_code := 317 with 316 unmatched"},
      {"another application", changed([](PDU_DIAMETER& m) { m.application_id() = 16777252; }), false,
       ".application_id := 16777252 with 16777251 unmatched"},
      {"no Result-Code", changed([](PDU_DIAMETER& m) { m.avps() = without(m.avps(), 268); }), false, ""},
      {"Result-Code 5012", changed([](PDU_DIAMETER& m) {
         // The new Result-Code lands at the end of the list. A case above shows that order does
         // not matter, so the mismatch comes from the value.
         m.avps() = without(m.avps(), 268, {ts_AVP_int(avp::Result_Code, 5012)});
       }),
       false, ""},
      {"another Session-Id", changed([](PDU_DIAMETER& m) {
         m.avps() = without(m.avps(), 263, {ts_AVP_text(avp::Session_Id, "foobaz")});
       }),
       false, ""},
      {"no Subscription-Data", changed([](PDU_DIAMETER& m) { m.avps() = without(m.avps(), 1400); }), false, ""},
  };
  // Each case is checked twice, by the match result and by its log, so the two must agree on
  // matching messages as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((bool)t.match(c.ula), c.matches);
    EXPECT_EQ(testkit::log_match_text(t, c.ula, false), c.log.empty() ? avps_unmatched(c.ula) : c.log);
  }
}

TEST(Ula, OperatorDeterminedBarring) {
  const PDU_DIAMETER ula = vector("ula").value;
  // Takes out the granted status and adds the barring AVP with status 1. The ULA vector has no
  // Operator-Determined-Barring of its own, so none has to be removed first.
  auto barred = [&](int odb) {
    return with_subscription_data(ula, without(subscription_data(ula), 1424,
                                               {ts_AVP_int(avp::Operator_Determined_Barring, odb),
                                                ts_AVP_int(avp::Subscriber_Status, 1)}));
  };
  const PDU_DIAMETER_template second = ula_template(expected_op_det_barring_7());
  EXPECT_TRUE(second.match(barred(7)));
  EXPECT_FALSE(second.match(barred(6)));
  // The unchanged answer has status 0 and no barring AVP. The next check is the reverse: the first
  // expected data wants the status granted and refuses the barred subscriber.
  EXPECT_FALSE(second.match(ula));
  EXPECT_FALSE(ula_template(expected_ulr_ula()).match(barred(7)));
}

// A list of specific elements is taken as the superset of them; a superset stays as it is.
TEST(Ula, ExpectedDataAsAList) {
  const PDU_DIAMETER ula = vector("ula").value;
  // The vector's subscription data has eight children and this list names two. It can match only
  // if it is read as a superset and not as the exact list.
  AVP_list_template listed(NULL_VALUE);
  listed[0] = tr_AVP_3GPP_SubscriberStatus(AAA_3GPP_Subscriber_Status::SERVICE_GRANTED);
  listed[1] = tr_AVP_3GPP_AMBR(1024000, 2048000);
  EXPECT_TRUE(ula_template(listed).match(ula));
  // One above the 2048000 of the vector, to show that the listed elements are still compared by
  // value.
  listed[1] = tr_AVP_3GPP_AMBR(1024000, 2048001);
  EXPECT_FALSE(ula_template(listed).match(ula));
  EXPECT_TRUE(ula_template(ANY_VALUE).match(ula));
  // Applying the conversion to data that is already a superset must not wrap it again; the equal
  // logs show this.
  EXPECT_EQ(testkit::log_text(f_AVP_superset_of(expected_ulr_ula())), testkit::log_text(expected_ulr_ula()));
}

TEST(Ula, LogOfTheTemplate) {
  // The constraints on the children are nested in a superset inside the grouped data.
  // Service-Selection is the one child expected without V bit and vendor.
  EXPECT_EQ(testkit::log_text(tr_AVP_3GPP_ApnConfig(1, AAA_3GPP_PDN_Type::IPv4v6, CHARSTRING("internet"))),
            "{ code := 1430, flags := { v := true, m := ?, p := ? }, vendor_id := 10415, data := { grouped := "
            "superset({ code := 1423, flags := { v := true, m := ?, p := ? }, vendor_id := 10415, "
            "data := { unsigned32 := 1 } }, { code := 1456, flags := { v := true, m := ?, p := ? }, "
            "vendor_id := 10415, data := { integer32 := 2 } }, { code := 493, flags := { v := false, m := ?, p := ? }, "
            "vendor_id := omit, data := { text := \"internet\" } }) } }");
}

// Templates and values cross to other components in the runtime's text transfer.
TEST(Ula, TextTransfer) {
  const PDU_DIAMETER ula = vector("ula").value;
  PDU_DIAMETER value;
  // The receiving value starts unbound, so whatever it holds afterwards came through the transfer.
  testkit::transfer(ula, value);
  EXPECT_EQ(testkit::log_text(value), testkit::log_text(ula));
  const PDU_DIAMETER_template t = ula_template(expected_ulr_ula());
  PDU_DIAMETER_template copy;
  testkit::transfer(t, copy);
  EXPECT_EQ(testkit::log_text(copy), testkit::log_text(t));
  // Equal logs show that the text form survived; this match shows that the transferred template
  // also still works.
  EXPECT_TRUE(copy.match(ula));
}

// The base protocol's answers by command and Result-Code, requests by command.
TEST(BaseMessages, ReceiveTemplates) {
  // Holds a template and the name of the vector it must take; the other vectors must be refused.
  struct Case {
    PDU_DIAMETER_template t;
    const char* matching;  // the one vector it matches
  } cases[] = {
      {tr_DIA_CER(ANY_VALUE, ANY_VALUE), "cer"},
      {tr_DIA_CEA(octets(hex("11223344")), octets(hex("55667788")), 2001), "cea"},
      {tr_DIA_DWR(ANY_VALUE, ANY_VALUE), "dwr"},
      {tr_DIA_DWA(ANY_VALUE, ANY_VALUE, 2001), "dwa"},
      {tr_DIA_DPR(ANY_VALUE, ANY_VALUE), "dpr"},
      {tr_DIA_DPA(ANY_VALUE, ANY_VALUE, ANY_VALUE), "dpa"},
  };
  // Six templates against eight vectors give 48 checks. A request and its answer share command and
  // identifiers in the vectors, so here the R bit has to tell them apart.
  for (const Case& c : cases)
    for (const WireVector& v : vectors())
      EXPECT_EQ((bool)c.t.match(v.value), std::string(v.name) == c.matching) << c.matching << " / " << v.name;
  // The vector carries Result-Code 2001, so asking for 3010 must fail even with both identifiers
  // left open.
  EXPECT_FALSE(tr_DIA_CEA(ANY_VALUE, ANY_VALUE, 3010).match(vector("cea").value));
  // The vector's hop-by-hop identifier is 00000002; the command and the Result-Code would match.
  EXPECT_FALSE(tr_DIA_DWA(octets(hex("00000009")), ANY_VALUE, 2001).match(vector("dwa").value));
}

}  // namespace
