// Cases that must end in a dynamic error with a clear text: one test case each, as an error
// ends the test case's behaviour. The texts are checked in the logs.
#include "Socket_Tests.hh"

namespace Socket_Tests {

namespace {

#define ERROR_CASE(NAME, PTC, MTC_SCRIPT, PTC_SCRIPT)                                            \
  verdicttype testcase_##NAME(boolean has_timer, double timer_value) {                         \
    return run_testcase(#NAME, has_timer, timer_value, [] { run_cases({{#NAME, PTC, MTC_SCRIPT, PTC_SCRIPT}}); }); \
  }

// A switch with a value that is neither "yes" nor "no".
ERROR_CASE(TC_error_bad_value, "", "send param socket_debugging maybe\nexpect param socket_debugging known", "")

// Integer parameters take integers in their range.
ERROR_CASE(TC_error_bad_number, "", "send param server_backlog 12x\nexpect param server_backlog known", "")

// A private key that the configured password does not open fails at map.
ERROR_CASE(TC_error_wrong_password, "bad_password", "", "tell done")

// A cipher list OpenSSL does not know fails at map.
ERROR_CASE(TC_error_bad_cipher_list, "bad_cipher", "", "tell done")

// Map without use-connection-ASPs needs the remote address and port.
ERROR_CASE(TC_error_map_without_remote, "map_missing", "", "tell done")

// A TLS server connection without certificate and key.
ERROR_CASE(TC_error_tls_server_without_certificate, "no_certificate", "", R"(
send listen 127.0.0.1 0 tls
expect listening {P}
send spawn cli curl -sS --noproxy '*' -k https://127.0.0.1:{P}/
expect spawned cli
expect connected {S} 127.0.0.1 {*}
)")

// With halt_on_connection_reset a reset ends the component with an error.
ERROR_CASE(TC_error_halt_on_reset, "halt_on_reset", "", R"--(
send listen 127.0.0.1 0
expect listening {P}
send spawn rst python3 -c "import socket,struct; s=socket.create_connection(('127.0.0.1',{P})); s.setsockopt(socket.SOL_SOCKET,socket.SO_LINGER,struct.pack('ii',1,0)); s.recv(1); s.close()"
expect spawned rst
expect connected {S} 127.0.0.1 {*}
send send {S} x
expect removing {S}
expect disconnected {S}
send ping
expect pong
tell done
)--")

#undef ERROR_CASE

}  // namespace

extern const Testcase_Entry error_testcases[] = {
    {"TC_error_bad_value", testcase_TC_error_bad_value},
    {"TC_error_bad_number", testcase_TC_error_bad_number},
    {"TC_error_wrong_password", testcase_TC_error_wrong_password},
    {"TC_error_bad_cipher_list", testcase_TC_error_bad_cipher_list},
    {"TC_error_map_without_remote", testcase_TC_error_map_without_remote},
    {"TC_error_tls_server_without_certificate", testcase_TC_error_tls_server_without_certificate},
    {"TC_error_halt_on_reset", testcase_TC_error_halt_on_reset},
    {nullptr, nullptr},
};

}  // namespace Socket_Tests
