// Test module HTTPmsg_Types_Tests: header lists and a header-list template with a permutation and
// a length restriction travel between two components and match there; the component checks that
// the configured module parameters of HTTPmsg_Types reached its process.
#include <TTCN3.hh>

#include "HTTPmsg_Types.hh"
#include "testkit/Testcase.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Start.hh"

namespace HTTPmsg_Types_Tests {

using namespace HTTPmsg_Types;

using Headers_PT =
    typekit::MessagePort<typekit::In<HeaderLines>, typekit::Out<HeaderLines>, typekit::PortMode::Internal>;

static const unsigned char module_checksum[] = {0x48, 0x54, 0x54, 0x50, 0x6d, 0x73, 0x67, 0x5f,
                                                0x54, 0x65, 0x73, 0x74, 0x73, 0x00, 0x00, 0x01};

static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object("HTTPmsg_Types_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U,
                          4294967295U, 4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL,
                          init_comp_type, NULL, start_ptc_function, NULL);

// The one port of both component types.
static Headers_PT P("P");

static HeaderLine hl(const char* name, const char* value) { return HeaderLine(CHARSTRING(name), CHARSTRING(value)); }

static HeaderLines headers(std::initializer_list<HeaderLine> lines) {
  HeaderLines l(NULL_VALUE);
  for (const HeaderLine& line : lines) l[l.size_of()] = line;
  return l;
}

// Host and Accept in either order, then anything, two to three lines in all.
static HeaderLines_template expected_headers() {
  HeaderLines_template t;
  t[0] = hl("Host", "hss.example");
  t[1] = hl("Accept", "*/*");
  t[2] = ANY_OR_OMIT;
  t.add_permutation(0, 1);
  t.set_min_length(2);
  t.set_max_length(3);
  return t;
}

static HeaderLines permuted_headers() {
  return headers({hl("Accept", "*/*"), hl("Host", "hss.example"), hl("User-Agent", "hss-tests")});
}

static HeaderLines too_many_headers() {
  return headers({hl("Host", "hss.example"), hl("Accept", "*/*"), hl("User-Agent", "hss-tests"), hl("X", "1")});
}

// Runs on the peer with the template it was started with: the first list must match it, the
// second (one line too many) must not; the first goes back to the MTC.
static void f_match_headers(const HeaderLines_template& expected) {
  if (crlf_mode != strict_crlf_mode::ACCEPT || !(boolean)tsp_socket_debugging) {
    TTCN_Runtime::setverdict(FAIL, "the configured module parameters did not reach the peer");
    return;
  }
  HeaderLines got;
  const int first = testkit::alt({[&] { return P.receive(expected, &got, any_compref, NULL, NULL, NULL); },
                                  [&] { return P.receive(any_compref, NULL); }},
                                 30.0, "the permuted header lines");
  if (first != 0) {
    if (first == 1) TTCN_Runtime::setverdict(FAIL, "the permuted header lines did not match");
    return;
  }
  const int second = testkit::alt({[&] { return P.receive(expected, NULL, any_compref, NULL, NULL, NULL); },
                                   [&] { return P.receive(any_compref, NULL); }},
                                  30.0, "the header lines past the length restriction");
  if (second != 1) {
    if (second == 0) TTCN_Runtime::setverdict(FAIL, "header lines past the length restriction matched");
    return;
  }
  P.send(got, COMPONENT(MTC_COMPREF), NULL);
  TTCN_Runtime::setverdict(PASS);
}

static verdicttype testcase_TC_header_lines(boolean has_timer, double timer_value) {
  return testkit::run_testcase("HTTPmsg_Types_Tests", "TC_header_lines", "MTC_CT", has_timer, timer_value, [] {
    COMPONENT vc = TTCN_Runtime::create_component("HTTPmsg_Types_Tests", "PTC_CT", "peer", NULL, FALSE);
    TTCN_Runtime::connect_port(self, "P", vc, "P");
    typekit::start_function(vc, "HTTPmsg_Types_Tests", "f_match_headers", expected_headers());
    P.send(permuted_headers(), vc, NULL);
    P.send(too_many_headers(), vc, NULL);
    // The peer ends without an echo when a match went wrong; its verdict tells why.
    if (testkit::alt({[&] {
                        return P.receive(HeaderLines_template(permuted_headers()), NULL, vc, NULL, NULL, NULL);
                      },
                      [&] { return TTCN_Runtime::component_done((component)vc); }},
                     30.0, "the header lines echoed by the peer") != 0)
      return;
    if (!testkit::done(vc, 30.0)) return;
    TTCN_Runtime::setverdict(PASS);
  });
}

static void pre_init_module() {
  module_object.add_testcase_nonpard("TC_header_lines", testcase_TC_header_lines);
  module_object.add_function("f_match_headers", (genericfunc_t)&f_match_headers, NULL);
}

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {&P});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started<HeaderLines_template>(function_name, "f_match_headers", function_arguments,
                                                    f_match_headers);
}

}  // namespace HTTPmsg_Types_Tests
