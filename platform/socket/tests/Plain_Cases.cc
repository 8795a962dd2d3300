// Cases over plain TCP: exchange, listening, big transfers, half-close, removal, stale ids,
// failures, reconnection, connections opened by map, and resets.
#include "Socket_Tests.hh"

namespace Socket_Tests {

namespace {

// Client on the MTC, server on the parallel component, on {HOST}.
const std::string exchange_client = R"(
hear port {P}
send connect {HOST} {P}
expect opened {C}
send tls {C}
expect tls {C} no
send state {C}
expect state {C} 0
send send {C} hello
send wait_data {C} world
expect found {C}
# the layer appends and never consumes
send buffered {C}
expect buffered {C} 5
send send {C} bye
expect half_closed {C}
send close {C}
expect removing {C}
tell done
)";
const std::string exchange_server = R"(
send listen {HOST} 0
expect listening {P}
tell port {P}
expect connected {S} {HOST} {*}
send wait_data {S} hello
expect found {S}
send buffered {S}
expect buffered {S} 5
send consume {S}
send send {S} world
send wait_data {S} bye
expect found {S}
send buffered {S}
expect buffered {S} 3
send close {S}
expect removing {S}
hear done
)";

// One listening socket on every address takes IPv4 and IPv6 peers.
const std::string listen_any_client = R"(
hear port {P}
send connect 127.0.0.1 {P}
expect opened {A}
hear connected
send connect ::1 {P}
expect opened {B}
hear connected
send close_all
expect removing {A}
expect removing {B}
send ping
expect pong
tell done
)";
const std::string listen_any_server = R"(
send listen - 0
expect listening {P}
tell port {P}
expect connected {A} 127.0.0.1 {*}
tell connected
expect connected {B} ::1 {*}
tell connected
hear done
)";

// Blocking send from the MTC, non-blocking send from the component: partial writes add up.
const std::string big_client = R"(
hear port {P}
send connect 127.0.0.1 {P}
expect opened {C}
send send_big {C} 8000000
send wait_bytes {C} 6000000
expect bytes {C} 6000000 ok
tell got
hear done
)";
const std::string big_server = R"(
send listen 127.0.0.1 0
expect listening {P}
tell port {P}
expect connected {S} 127.0.0.1 {*}
send wait_bytes {S} 8000000
expect bytes {S} 8000000 ok
send send_big {S} 6000000
hear got
tell done
)";

// The component half-closes: reported once on the MTC, which stops reading and may still send;
// the MTC's close then ends the connection on both sides.
const std::string half_close_client = R"(
hear port {P}
send connect 127.0.0.1 {P}
expect opened {C}
expect half_closed {C}
send state {C}
expect state {C} 3
send send {C} still
hear found
send close {C}
expect removing {C}
send ping
expect pong
tell done
)";
const std::string half_close_server = R"(
send listen 127.0.0.1 0
expect listening {P}
tell port {P}
expect connected {S} 127.0.0.1 {*}
send half_close {S}
send state {S}
expect state {S} 3
send send {S} after
expect unsent {S} 5 0
send wait_data {S} still
expect found {S}
tell found
expect removing {S}
expect disconnected {S}
hear done
)";

// Sending to a peer that has closed: report_unsent, then the connection goes; no SIGPIPE.
const std::string closed_peer_server = R"(
send listen 127.0.0.1 0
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
send connect 127.0.0.1 {P}
expect opened {C}
hear closed
expect half_closed {C}
send send_until_unsent {C} 200
expect unsent {C} 1 0
expect removing {C}
expect disconnected {C}
send send {C} late
expect unsent {C} 4 0
tell done
)";

// Close by id and close all; a peer's close on a component without half-close handling is
// remove_client then peer_disconnected; stale ids warn and change nothing; -1 names the only
// open connection.
const std::string close_client = R"(
hear port {P}
send connect 127.0.0.1 {P}
expect opened {A}
hear connected
send connect 127.0.0.1 {P}
expect opened {B}
hear connected
send close {A}
expect removing {A}
hear gone
send close {A}
send half_close {A}
send send {A} stale
expect unsent {A} 5 0
send state {A}
expect state {A} none
send close 99
send half_close 99
send send 99 x
expect unsent 99 1 0
send send -1 ping
hear pinged
send connect 127.0.0.1 {P}
expect opened {D}
hear connected
send send -1 x
expect unsent -1 1 0
send half_close -1
send state {B}
expect state {B} 0
send close_all
expect removing {B}
expect removing {D}
send ping
expect pong
tell done
)";
const std::string close_server = R"(
send listen 127.0.0.1 0
expect listening {P}
tell port {P}
expect connected {X} 127.0.0.1 {*}
tell connected
expect connected {Y} 127.0.0.1 {*}
tell connected
expect removing {X}
expect disconnected {X}
tell gone
send wait_data {Y} ping
expect found {Y}
tell pinged
expect connected {Z} 127.0.0.1 {*}
tell connected
hear done
)";

// Failures give negative results and warnings, nothing else.
const std::string failures = R"(
send listen 127.0.0.1 0
expect listening {P}
send unlisten
send connect 127.0.0.1 {P}
expect opened -1
send connect 127.0.0.1 notaport
expect opened -1
send connect 127.0.0.1 65536
expect opened -1
send connect 127.0.0.1 -1
expect opened -1
send listen 127.0.0.1 65536
expect listening -1
send listen 127.0.0.1 x1
expect listening -1
send listen 192.0.2.1 0
expect listening -1
send ping
expect pong
)";

// The component retries a refused connection, then connects to a listening MTC.
const std::string reconnect_server = R"(
hear closed_port {Q}
send listen 127.0.0.1 0
expect listening {P}
tell port {P}
expect connected {S} 127.0.0.1 {*}
hear done
)";
const std::string reconnect_client = R"(
send listen 127.0.0.1 0
expect listening {Q}
send unlisten
tell closed_port {Q}
send connect 127.0.0.1 {Q}
expect opened -1
hear port {P}
send connect 127.0.0.1 {P}
expect opened {C}
tell done
)";

// Without use-connection-ASPs, map opens the connection or the listening socket from the
// parameters; empty and unknown names are refused.
const std::string automode_server = R"(
send listen 127.0.0.1 0
expect listening {P}
tell port {P}
expect connected {S} 127.0.0.1 {*}
send wait_data {S} auto
expect found {S}
tell got
hear done
)";
const std::string automode_component = R"(
hear port {P}
send param use_connection_ASPs no
expect param use_connection_ASPs known
send param remote_address 127.0.0.1
expect param remote_address known
send param remote_port {P}
expect param remote_port known
send map
expect opened {C}
expect mapped
send send {C} auto
hear got
send unmap
expect removing {C}
expect unmapped
send param server_mode yes
expect param server_mode known
send param local_address 127.0.0.1
expect param local_address known
send param local_port 0
expect param local_port known
send map
expect listening {Q}
expect mapped
send param no_such_parameter 1
expect param no_such_parameter unknown
send param nagling yes
expect param nagling unknown
send param  yes
expect param  unknown
tell done
)";

// The address family parameter restricts resolution and listening.
const std::string ipv4_only = R"(
send listen - 0
expect listening {P}
send connect ::1 {P}
expect opened -1
send connect 127.0.0.1 {P}
expect opened {C}
tell done
)";

// A reset by the peer removes the connection with a warning (a peer that closes with
// SO_LINGER 0 resets).
const std::string reset_by_peer = R"--(
send listen 127.0.0.1 0
expect listening {P}
send spawn rst python3 -c "import socket,struct; s=socket.create_connection(('127.0.0.1',{P})); s.setsockopt(socket.SOL_SOCKET,socket.SO_LINGER,struct.pack('ii',1,0)); s.recv(1); s.close()"
expect spawned rst
expect connected {S} 127.0.0.1 {*}
send send {S} x
expect removing {S}
expect disconnected {S}
send wait rst
expect exited rst 0
)--";

verdicttype testcase_TC_plain(boolean has_timer, double timer_value) {
  return run_testcase("TC_plain", has_timer, timer_value, [] {
    run_cases({
        {"exchange_ipv4", "server", "let HOST 127.0.0.1" + exchange_client, "let HOST 127.0.0.1" + exchange_server},
        {"exchange_ipv6", "server", "let HOST ::1" + exchange_client, "let HOST ::1" + exchange_server},
        {"listen_any", "server", listen_any_client, listen_any_server},
        {"big_transfers", "nonblocking", big_client, big_server},
        {"half_close", "server", half_close_client, half_close_server},
        {"closed_peer", "sender", closed_peer_server, closed_peer_sender},
        {"close_and_stale_ids", "nohalfclose", close_client, close_server},
        {"failures", "", failures, ""},
        {"reconnect", "reconnect", reconnect_server, reconnect_client},
        {"map_opens", "automode", automode_server, automode_component},
        {"ipv4_only", "ipv4only", "hear done", ipv4_only},
        {"reset_by_peer", "", reset_by_peer, ""},
    });
  });
}

}  // namespace

extern const Testcase_Entry plain_testcases[] = {
    {"TC_plain", testcase_TC_plain},
    {nullptr, nullptr},
};

}  // namespace Socket_Tests
