// Cases over TLS: the layer as a client of openssl s_server (verification, host names, SNI,
// versions, resumption), as a server of curl (with and without client certificates), and on
// both ends (big transfers, half-close).
#include "Socket_Tests.hh"

namespace Socket_Tests {

namespace {

// s_server with the given options, {P} its port; then the client steps; then the server stops.
std::string with_s_server(const std::string& options, const std::string& steps) {
  return "send spawn srv openssl s_server -accept 127.0.0.1:0 -www " + options +
         "\n"
         "expect spawned srv\n"
         "send output srv ACCEPT\n"
         "expect output srv ACCEPT 127.0.0.1:{P}\n" +
         steps +
         "send kill srv\n"
         "send wait srv\n"
         "expect exited srv {*}\n"
         "tell done\n";
}

const std::string server_cert = "-cert {CERTS}/server.pem -key {CERTS}/server.key";
const std::string other_cert = "-cert {CERTS}/other.pem -key {CERTS}/other.key";

// One GET of the status page on a connection to {HOST}, the connection id bound to `id`;
// the page says New or Reused.
std::string fetch(const std::string& id, const std::string& age) {
  std::string steps = R"(
send connect {HOST} {P} tls
expect opened {ID}
send tls {ID}
expect tls {ID} yes
send send {ID} GET / HTTP/1.0\r\n\r\n
send wait_data {ID} {AGE}, TLSv1.3
expect found {ID}
expect half_closed {ID}
send close {ID}
expect removing {ID}
)";
  for (size_t at; (at = steps.find("{ID}")) != std::string::npos;) steps.replace(at, 4, "{" + id + "}");
  for (size_t at; (at = steps.find("{AGE}")) != std::string::npos;) steps.replace(at, 5, age);
  return steps;
}

const std::string refused = R"(
send connect {HOST} {P} tls
expect opened -1
)";

std::string client_case(const std::string& host, const std::string& options, const std::string& steps) {
  return with_s_server(options, "let HOST " + host + "\n" + steps);
}

// The layer as a TLS server of curl; {CURL} holds curl's certificate options.
const std::string curl_fetch = R"(
send listen 127.0.0.1 0 tls
expect listening {P}
send spawn cli curl -sS --noproxy '*' --cacert {CERTS}/ca.pem {CURL} --resolve localhost:{P}:127.0.0.1 https://localhost:{P}/x
expect spawned cli
expect connected {S} 127.0.0.1 {*}
send tls {S}
expect tls {S} yes
send wait_data {S} GET /x HTTP/1.1
expect found {S}
send send {S} HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok
send close {S}
expect removing {S}
send wait cli
expect exited cli 0
send output cli ok
expect output cli ok
tell done
)";

// A server that asks for a client certificate refuses curl without one (no connection is
// reported), then takes it with one.
const std::string client_auth = R"(
send listen 127.0.0.1 0 tls
expect listening {P}
send spawn bare curl -sS --noproxy '*' --cacert {CERTS}/ca.pem --resolve localhost:{P}:127.0.0.1 https://localhost:{P}/x
expect spawned bare
send wait bare
expect exited bare {*}
let CURL --cert {CERTS}/client.pem --key {CERTS}/client.key
)" + curl_fetch.substr(curl_fetch.find("send spawn cli"));

// Our client and our server: big transfers both ways, then the server's half-close (TLS
// close_notify) after which the client still sends.
const std::string own_client = R"(
hear port {P}
send connect localhost {P} tls
expect opened {C}
send send_big {C} 3000000
send wait_bytes {C} 2000000
expect bytes {C} 2000000 ok
send consume {C}
tell got
expect half_closed {C}
send state {C}
expect state {C} 3
send send {C} tail
hear found
send close {C}
expect removing {C}
tell done
)";
const std::string own_server = R"(
send listen 127.0.0.1 0 tls
expect listening {P}
tell port {P}
expect connected {S} 127.0.0.1 {*}
send wait_bytes {S} 3000000
expect bytes {S} 3000000 ok
send consume {S}
send send_big {S} 2000000
hear got
send half_close {S}
send wait_data {S} tail
expect found {S}
tell found
expect removing {S}
expect disconnected {S}
hear done
)";

// Sending on TLS to a peer that has closed: report_unsent, then the connection goes; no SIGPIPE.
const std::string closed_peer_server = R"(
send listen 127.0.0.1 0 tls
expect listening {P}
tell port {P}
expect connected {S} 127.0.0.1 {*}
send close {S}
expect removing {S}
tell closed
hear done
)";
const std::string closed_peer_sender = R"(
hear port {P}
send sigpipe_default
expect sigpipe was {*}
send connect localhost {P} tls
expect opened {C}
hear closed
expect half_closed {C}
send send_until_unsent {C} 200
expect unsent {C} 1 0
expect removing {C}
expect disconnected {C}
tell done
)";

verdicttype testcase_TC_tls(boolean has_timer, double timer_value) {
  return run_testcase("TC_tls", has_timer, timer_value, [] {
    const std::string twice = fetch("C1", "New") + fetch("C2", "New");
    run_cases({
        // Verified by default, by name and by address; no resumption unless asked for.
        {"verified_name", "tls_client", "hear done", client_case("localhost", server_cert, twice)},
        {"verified_address", "tls_client", "hear done", client_case("127.0.0.1", server_cert, twice)},
        {"resumption", "tls_resume", "hear done",
         client_case("localhost", server_cert, fetch("C1", "New") + fetch("C2", "Reused"))},
        // Refused: unknown CA, another name, another address.
        {"wrong_ca", "tls_wrongca", "hear done", client_case("localhost", server_cert, refused)},
        {"name_mismatch", "tls_client", "hear done", client_case("localhost", other_cert, refused)},
        {"address_mismatch", "tls_client", "hear done", client_case("127.0.0.1", other_cert, refused)},
        // The explicit opt-out takes what verification refuses.
        {"no_verify", "tls_noverify", "hear done", client_case("localhost", server_cert, fetch("C", "New"))},
        {"no_verify_name", "tls_noverify", "hear done", client_case("localhost", other_cert, fetch("C", "New"))},
        // The host name goes as SNI: the server picks the certificate for localhost by it.
        {"sni", "tls_client", "hear done",
         client_case("localhost", other_cert + " -servername localhost -cert2 {CERTS}/server.pem -key2 {CERTS}/server.key",
                     fetch("C", "New"))},
        // TLS 1.1 only when asked for.
        {"old_version_refused", "tls_client", "hear done",
         client_case("localhost", server_cert + " -tls1_1 -cipher DEFAULT@SECLEVEL=0", refused)},
        {"old_version_refused_by_us", "tls_seclevel0", "hear done",
         client_case("localhost", server_cert + " -tls1_1 -cipher DEFAULT@SECLEVEL=0", refused)},
        {"old_version_enabled", "tls_old", "hear done",
         client_case("localhost", server_cert + " -tls1_1 -cipher DEFAULT@SECLEVEL=0", R"(
send connect localhost {P} tls
expect opened {C}
send send {C} GET / HTTP/1.0\r\n\r\n
send wait_data {C} Protocol  : TLSv1.1
expect found {C}
expect half_closed {C}
)")},
        // The layer as a server.
        {"server_for_curl", "tls_server", "hear done", "let CURL --http1.1" + curl_fetch},
        {"client_certificate", "tls_server_auth", "hear done", client_auth},
        {"own_ends", "tls_server", own_client, own_server},
        {"own_ends_nonblocking", "tls_server_nb", own_client, own_server},
        {"closed_peer", "tls_sender", closed_peer_server, closed_peer_sender},
    });
  });
}

}  // namespace

extern const Testcase_Entry tls_testcases[] = {
    {"TC_tls", testcase_TC_tls},
    {nullptr, nullptr},
};

}  // namespace Socket_Tests
