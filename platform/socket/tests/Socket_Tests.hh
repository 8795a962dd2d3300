// Test module Socket_Tests: the socket layer over real loopback sockets, driven through the
// test-only port Sock_PT. Each case is a pair of scripts, one for the MTC and one for a parallel
// component named after the case (its port parameters come from the configuration by that name):
//
//   send TEXT     a command on P            expect TEXT   the next report on P must match
//   tell TEXT     a message to the partner  hear TEXT     the next message from the partner must match
//
// In TEXT, {NAME} stands for a value: bound ones are substituted, in expect and hear an unbound
// one captures a word; {*} matches anything. {CERTS} is the module parameter mp_certs.
#ifndef SOCKET_TESTS_HH
#define SOCKET_TESTS_HH

#include <functional>
#include <initializer_list>
#include <string>

#include <TTCN3.hh>

namespace Socket_Tests {

struct Case {
  std::string name;
  std::string ptc;         // name of the parallel component; empty for a case on the MTC alone
  std::string mtc;         // script of the MTC
  std::string ptc_script;  // script of the parallel component
};

// Runs the cases one after the other; pass when every script of every case went through.
void run_cases(std::initializer_list<Case> cases);
verdicttype run_testcase(const char* name, boolean has_timer, double timer_value, const std::function<void()>& body);

struct Testcase_Entry {
  const char* name;
  TTCN_Module::testcase_t fn;
};
// Test cases of each group; each table ends with a null name.
extern const Testcase_Entry plain_testcases[];
extern const Testcase_Entry tls_testcases[];
extern const Testcase_Entry error_testcases[];

}  // namespace Socket_Tests

#endif
