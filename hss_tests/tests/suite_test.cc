// The suite module in process: its types' particular texts, what the module registers and sets up
// at load (parameters with their defaults and log, functions, altstep, test cases, defaults, the
// component types), the templates the test bodies build, and the guard altstep called on its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HSS_Tests_Module.hh"
#include "expected_data.hh"
#include "testkit/Runtime.hh"
#include "typekit/Alt.hh"

using namespace HSS_Tests;
using testkit::dynamic_error;
using testkit::log_text;
using testkit::set_from_config;

namespace {

// The items are numbered from 0 in the order of the list, so HSS_IMPL_PYHSS is 1 and 2 is the
// first number refused.
TEST(Types, HssImpl) {
  HSS_Impl impl;
  EXPECT_EQ(set_from_config(impl, "HSS_IMPL_PYHSS"), "<no error>");
  EXPECT_EQ(log_text(impl), "HSS_IMPL_PYHSS (1)");
  EXPECT_EQ(set_from_config(impl, "HSS_IMPL_FREE5GC"), "Invalid enumerated value for type @HSS_Tests.HSS_Impl.");
  EXPECT_EQ(dynamic_error([] { HSS_Impl bad(2); }), "Initializing a variable of enumerated type @HSS_Tests.HSS_Impl with invalid numeric value 2.");
}

// Covers the record as value and as template: default identifiers, both configuration notations
// and the error texts.
TEST(Types, SessionPars) {
  const SessionPars pars = t_SessionPars(str2hex("001010000000000")).valueof();
  EXPECT_EQ(log_text(pars), "{ imsi := '001010000000000'H, s6a_next_hbh_id := 1000, s6a_next_ete_id := 22220 }");
  SessionPars from_config;
  // Named fields may come in any order, while the log shows them in the order of declaration.
  EXPECT_EQ(set_from_config(from_config, "{ s6a_next_ete_id := 2, imsi := '1'H, s6a_next_hbh_id := 1 }"),
            "<no error>");
  EXPECT_EQ(log_text(from_config), "{ imsi := '1'H, s6a_next_hbh_id := 1, s6a_next_ete_id := 2 }");
  // Without names the values are assigned by position, so a fourth one has no field to go to.
  EXPECT_EQ(set_from_config(from_config, "{ '1'H, 1, 2, 3 }"),
            "record value of type @HSS_Tests.SessionPars has 3 fields but list value has 4 fields");
  SessionPars_template t;
  // The same input on the template must say "record template", which tells a user which of the two
  // kinds was being set.
  EXPECT_EQ(set_from_config(t, "{ '1'H, 1, 2, 3 }"),
            "record template of type @HSS_Tests.SessionPars has 3 fields but list value has 4 fields");
  EXPECT_EQ(set_from_config(from_config, "{ imsi := '1'H, ete := 2 }"),
            "Non existent field name in type @HSS_Tests.SessionPars: ete");
  // The object is const because reading a field of an any-value template is an error, whereas
  // writing to one would turn it into a specific template.
  const SessionPars_template any(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { (void)any.s6a_next_ete_id(); }),
            "Accessing field s6a_next_ete_id of a non-specific template of type @HSS_Tests.SessionPars.");
  EXPECT_STREQ(SessionPars_s6a_next_hbh_id_descr_.name, "@HSS_Tests.SessionPars.s6a_next_hbh_id");
  // Compares addresses: the field must use the shared uint32_t coding itself, not a copy with
  // equal content.
  EXPECT_EQ(SessionPars_s6a_next_ete_id_descr_.raw, &Vantrel_Types::uint32_t_raw_);
  EXPECT_EQ(log_text(SessionPars_s6a_next_hbh_id_default_coding), "\"RAW\"");
}

// The shortened list matters to run_case, which picks subscribers by index 0 and 1.
TEST(Types, SubscriberConfigsOfTwoOrFewer) {
  SubscriberConfigs one;
  EXPECT_EQ(set_from_config(one, "{ '001010000000007'H }"), "<no error>");
  // Reading through a const reference reports the overflow. Indexing the non-const list at 1 would
  // extend it by an element instead, as f_ulr_ula_expects relies on.
  const SubscriberConfigs& read_only = one;
  EXPECT_EQ(dynamic_error([&] { (void)read_only[1]; }),
            "Index overflow in a value of type @HSS_Tests.SubscriberConfigs: The index is 1, but the value has only 1 "
            "elements.");
  EXPECT_STREQ(SubscriberConfigs_descr_.oftype_descr->name, "@HSS_Tests.SubscriberConfigs.<oftype>");
}

TEST(Types, TestBodyReference) {
  // A body crosses components as the name it was registered under.
  void_fn body = &f_TC_ulr_ula;
  EXPECT_EQ(log_text(body), "refers(HSS_Tests.f_TC_ulr_ula)");
  void_fn decoded;
  // Encodes the reference and decodes it again, as happens when f_start_handler passes a body to
  // the session.
  testkit::transfer(body, decoded);
  EXPECT_TRUE(decoded == &f_TC_ulr_ula);
  void_fn null_body = void_fn::null_function();
  // A null reference and one that was never assigned are different states, and each has its own
  // error.
  EXPECT_EQ(dynamic_error([&] { null_body.invoke(); }), "null reference cannot be invoked.");
  EXPECT_EQ(dynamic_error([] { void_fn().invoke(); }), "Call of unbound function.");
}

// The texts of the waits that cannot go on, built from the line table: the system's own.
TEST(Module, WaitErrorTexts) {
  EXPECT_EQ(typekit::alt_error_text(kModule, line::relay_alt, line::relay_alt_end),
            "None of the branches can be chosen in the alt statement in file HSS_Tests between lines 74 and 87.");
  EXPECT_EQ(typekit::call_error_text(kModule, line::relay_call, line::relay_call_end),
            "None of the branches can be chosen in the response and exception handling part of call statement in "
            "file HSS_Tests between lines 82 and 84.");
  EXPECT_EQ(typekit::call_error_text(kModule, line::expect_eteid_call, line::expect_eteid_call_end),
            "None of the branches can be chosen in the response and exception handling part of call statement in "
            "file HSS_Tests between lines 100 and 102.");
  EXPECT_EQ(typekit::alt_error_text(kModule, line::ulr_ula_alt, line::ulr_ula_alt_end),
            "None of the branches can be chosen in the alt statement in file HSS_Tests between lines 219 and 227.");
  EXPECT_EQ(typekit::standalone_error_text("done", kModule, line::tc1_done),
            "Stand-alone done statement failed in file HSS_Tests, line 267.");
  EXPECT_EQ(typekit::standalone_error_text("done", kModule, line::tc2_done),
            "Stand-alone done statement failed in file HSS_Tests, line 301.");
}

// Pins the defaults as logged text, so a changed default, name or order of parameters shows up
// here.
TEST(Module, ParametersWithTheirDefaults) {
  const std::string logged = testkit::logged([] { Module_List::log_param(); });
  // Searches within the log instead of comparing all of it, as other modules may log their
  // parameters too.
  EXPECT_NE(logged.find("Module HSS_Tests has the following parameters: { mp_hss_hostname := \"127.0.0.4\", "
                        "mp_hss_port := 3868, mp_hss_prometheus_hostname := \"127.0.0.5\", "
                        "mp_hss_prometheus_port := 9090, mp_diam_local_hostname := \"127.0.0.1\", "
                        "mp_diam_local_port := 3868, mp_diam_orig_realm := \"localdomain\", "
                        "mp_diam_orig_host := \"mme.localdomain\", mp_diam_dest_realm := \"localdomain\", "
                        "mp_diam_dest_host := \"hss.localdomain\", "
                        "subscribers := { '001010000000000'H, '001010000000001'H }, "
                        "mp_hss_impl := HSS_IMPL_OPEN5GS (0) }\n"),
            std::string::npos)
      << logged;
  // The metrics port is the checker's constant.
  EXPECT_TRUE(mp_hss_prometheus_port == Prometheus_Checker::c_prometheus_default_http_port);
}

TEST(Module, RegisteredByName) {
  TTCN_Module* m = Module_List::lookup_module("HSS_Tests");
  ASSERT_NE(m, nullptr);
  // Every function can be started on a component.
  for (const char* f : {"f_diam_connhldr_ct_main", "f_diam_connhldr_expect_eteid", "DiameterForwardUnitdataCallback",
                        "f_init_diameter", "f_init", "f_start_handler", "f_handler_init", "f_dia_ulr_ula",
                        "f_TC_ulr_ula", "f_TC_ulr_ula_subscr_op_det_barring_7"}) {
    // The lookup is checked in both directions, since a function reference is sent as a name and
    // turned back into an address.
    const genericfunc_t address = m->get_function_address_by_name(f);
    ASSERT_NE(address, nullptr) << f;
    EXPECT_STREQ(m->get_function_name_by_address(address), f);
    genericfunc_t start = nullptr;
    // The error text is captured for each function, so a failure names the function and the loop
    // goes on to the next.
    EXPECT_EQ(dynamic_error([&] { start = m->get_function_start_by_address(address); }), "<no error>") << f;
    EXPECT_NE(start, nullptr) << f;
  }
  EXPECT_EQ(m->get_altstep_address_by_name("as_Tguard"), (genericfunc_t)&as_Tguard_instance);
  EXPECT_EQ(m->get_function_address_by_name("t_SessionPars"), nullptr);  // templates are not registered
  // The start hook answers false for names it does not have, without reading the buffer.
  Text_Buf empty;
  // Differs from f_TC_ulr_ula only in letter case, so names must match exactly. The empty buffer
  // would cause an error if arguments were decoded from it.
  EXPECT_FALSE(start_ptc_function("f_tc_ulr_ula", empty));
  EXPECT_FALSE(start_ptc_function("t_SessionPars", empty));
}

// These defaults apply wherever a caller leaves the argument out, as run_case does with the two
// identifiers.
TEST(Module, DefaultsOfParameters) {
  EXPECT_EQ((int)t_SessionPars_s6a_next_hbh_id_defval, 1000);
  EXPECT_EQ((int)t_SessionPars_s6a_next_ete_id_defval, 22220);
  EXPECT_EQ((double)f_init_guard_timeout_defval, 60.0);
  EXPECT_EQ(log_text(f_start_handler_pars_tmpl_defval), "omit");
  // With all arguments given, none of the defaults may show through.
  EXPECT_EQ(log_text(t_SessionPars(str2hex("1"), 7, 8)), "{ imsi := '1'H, s6a_next_hbh_id := 7, s6a_next_ete_id := 8 }");
}

TEST(Module, ConstantsOfTheExchange) {
  // The octets are the ASCII codes of the text: 66 is f, 6F is o, 62 is b, 61 is a and 72 is r.
  EXPECT_EQ(log_text(c_session_id), "'666F6F626172'O (\"foobar\")");
  EXPECT_EQ(log_text(c_ulr_vplmn), "'111F11'O");
  // The identifiers of a first request: 1000 is 3E8 and 22220 is 56CC in hexadecimal, padded with
  // zeros to four octets.
  EXPECT_EQ(log_text(int2oct(1000, 4)) + log_text(int2oct(22220, 4)), "'000003E8'O'000056CC'O");
}

TEST(Module, ClientSessionTypeOnItsBases) {
  // With the bases: http_CT's endpoint cleared, the checker's HTTP timeout set, g_pars cleared.
  HTTP_Adapter::g_http_pars = HTTP_Adapter::HTTP_Adapter_Params_template(HTTP_Adapter::HTTP_Adapter_Params("h", 1, FALSE));
  // Set to something other than the expected 5.0, as the other variables are bound first, so that
  // the assertions can only hold if the initialization really ran.
  Prometheus_Checker::g_tout_http = 1.0;
  Cli_Session_CT::g_pars = t_SessionPars(str2hex("1")).valueof();
  Module_List::initialize_component("HSS_Tests", "Cli_Session_CT", TRUE);
  EXPECT_FALSE(HTTP_Adapter::g_http_pars.is_bound());
  EXPECT_EQ((double)Prometheus_Checker::g_tout_http, 5.0);
  EXPECT_FALSE(Cli_Session_CT::g_pars.is_bound());
  PORT::deactivate_all();  // a process holds one component: port names are unique in it
  // Bound beforehand for the same reason: vc_S6a must come out unbound, with no reference left
  // from an earlier test case.
  MTC_CT::vc_S6a = COMPONENT(3);
  Module_List::initialize_component("HSS_Tests", "MTC_CT", TRUE);
  EXPECT_FALSE(MTC_CT::vc_S6a.is_bound());
  PORT::deactivate_all();
  // This module's own type is called DIAMETER_ConnHdlr_CT; the shorter name must be refused, not
  // taken as a match.
  EXPECT_EQ(dynamic_error([] { Module_List::initialize_component("HSS_Tests", "DIAMETER_ConnHdlr", FALSE); }),
            "Internal error: Component type DIAMETER_ConnHdlr does not exist in module HSS_Tests.");
}

// Templates are compared through their log text, which shows each field and matching symbol and
// makes a difference readable.
TEST(Templates, WhatTheBodiesExpect) {
  // The subscription data as the Diameter layer's tests build and check it against the stand-in.
  EXPECT_EQ(log_text(f_sub_data_ulr_ula()), log_text(diameter_test::expected_ulr_ula()));
  EXPECT_EQ(log_text(f_sub_data_op_det_barring_7()), log_text(diameter_test::expected_op_det_barring_7()));
  // Minimum and maximum are both 1 for each counter, and the order is that of the assignments in
  // f_ulr_ula_expects.
  EXPECT_EQ(log_text(f_ulr_ula_expects()),
            "{ { key := { name := \"s6a_rx_ulr\", mtype := COUNTER (0) }, min := 1, max := 1 }, "
            "{ key := { name := \"s6a_tx_ula\", mtype := COUNTER (0) }, min := 1, max := 1 } }");
}

// The guard's only branch waits for T_guard. With the timer stopped and no default to fall back
// on, nothing could ever end the wait, so the call must raise an error and not block.
TEST(Guard, OnItsOwnWithNothingThatCanHappen) {
  // T_guard is not running and no default is active.
  EXPECT_EQ(dynamic_error([] { as_Tguard(FALSE); }), "None of the branches can be chosen in altstep as_Tguard.");
}

}  // namespace
