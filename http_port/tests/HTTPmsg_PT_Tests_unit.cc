// In-process tests of the socket-backed HTTP port: texts of parameter warnings and errors, the
// password mask, the map hint, client ids of decoded messages, an unbound message, and
// destruction with connections open.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HTTPmsg_PT.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using HTTPmsg_PortType::HTTPmsg_PT;

namespace {

// The port with its protected operations in reach.
class Port : public HTTPmsg_PT {
 public:
  explicit Port(const char* name = "HTTP") : HTTPmsg_PT(name) {}
  using HTTPmsg_PT::outgoing_send;
  using HTTPmsg_PT::report_unsent;
  using HTTPmsg_PT::user_map;
  using HTTPmsg_PT::user_unmap;

  // Activated and started, so that it can queue.
  void start_port() {
    activate_port();
    start();
  }
  size_t queued() const {
    size_t n = 0;
    for (msg_queue_item_base* i = msg_queue_head; i != NULL; i = i->next_item) n++;
    return n;
  }
};

std::string warnings_of(Port& port, const char* name, const char* value) {
  return testkit::warnings([&] { port.set_parameter(name, value); });
}

const char* const unsupported = "HTTPmsg__PT::set_parameter(): Unsupported Test Port parameter: ";

// Parameter name and value: the warning it gives, or none.
struct ParamCase {
  const char* name;
  const char* value;
  bool warned;
};

TEST(HttpPtParameters, KnownPassedOnOrRefused) {
  const ParamCase cases[] = {
      // the port's own, in any case
      {"use_notification_ASPs", "yes", false},
      {"USE_NOTIFICATION_ASPS", "No", false},
      {"Report_Failed_Message", "YES", false},
      // the socket and TLS layers' under the port's names
      {"http_debugging", "no", false},
      {"server_backlog", "16", false},
      {"KEYFILE", "/k", false},
      {"CERTIFICATEFILE", "/c", false},
      {"TRUSTEDCALIST_FILE", "/t", false},
      {"PASSWORD", "pw", false},
      {"VERIFYCERTIFICATE", "yes", false},
      {"ai_family", "IPv4", false},
      {"use_non_blocking_socket", "no", false},
      {"client_TCP_reconnect", "no", false},
      {"TCP_reconnect_attempts", "3", false},
      {"TCP_reconnect_delay", "0.5", false},
      {"ssl_allowed_ciphers_list", "DEFAULT", false},
      {"ssl_disable_SSLv3", "yes", false},
      {"ssl_disable_TLSv1", "yes", false},
      {"ssl_disable_TLSv1_1", "yes", false},
      {"ssl_disable_TLSv1_2", "no", false},
      // set by the port itself, or without a name
      {"use_connection_ASPs", "no", true},
      {"Use_Connection_ASPs", "yes", true},
      {"server_mode", "yes", true},
      {"local_port", "80", true},
      {"local_address", "127.0.0.1", true},
      {"remote_address", "127.0.0.1", true},
      {"remote_port", "80", true},
      {"halt_on_connection_reset", "yes", true},
      {"nagling", "yes", true},
      {"ssl_use_ssl", "no", true},
      {"ssl_use_session_resumption", "yes", true},
      // the layers' own names of renamed parameters, and unknown ones
      {"socket_debugging", "yes", true},
      {"ssl_private_key_file", "/k", true},
      {"ssl_verify_certificate", "no", true},
      {"keyfile", "/k", true},
      {"no_such_parameter", "1", true},
  };
  for (const ParamCase& c : cases) {
    Port port;
    EXPECT_EQ(warnings_of(port, c.name, c.value), c.warned ? std::string(unsupported) + c.name + "\n" : "")
        << c.name;
  }
}

TEST(HttpPtParameters, BadYesNoValuesAreErrors) {
  const struct {
    const char* name;
    const char* value;
    const char* error;
  } cases[] = {
      {"use_notification_ASPs", "true", "Parameter value 'true' not recognized for parameter 'use_notification_ASPs'"},
      {"USE_notification_asps", "", "Parameter value '' not recognized for parameter 'use_notification_ASPs'"},
      {"report_failed_message", "1", "Parameter value '1' not recognized for parameter 'report_failed_message'"},
      {"REPORT_failed_message", "yes ", "Parameter value 'yes ' not recognized for parameter 'report_failed_message'"},
  };
  for (const auto& c : cases) {
    Port port;
    EXPECT_EQ(testkit::dynamic_error([&] { port.set_parameter(c.name, c.value); }), c.error) << c.name;
  }
}

// The trace lines of set_parameter write a mask for the key's password, whatever its case.
TEST(HttpPtParameters, PasswordMaskedInTrace) {
  Port port;
  port.set_parameter("http_debugging", "yes");
  std::string log = testkit::logged([&] { port.set_parameter("PASSWORD", "s3cret-value"); });
  EXPECT_NE(log.find("entering HTTPmsg__PT::set_parameter(PASSWORD, ****)"), std::string::npos) << log;
  EXPECT_NE(log.find("leaving HTTPmsg__PT::set_parameter(PASSWORD, ****)"), std::string::npos) << log;
  log += testkit::logged([&] { port.set_parameter("password", "s3cret-value"); });
  EXPECT_EQ(log.find("s3cret-value"), std::string::npos) << log;
  log = testkit::logged([&] { port.set_parameter("server_backlog", "12"); });
  EXPECT_NE(log.find("entering HTTPmsg__PT::set_parameter(server_backlog, 12)"), std::string::npos) << log;
}

// Mapping while debug lines are logged: the hint, naming the port twice, only with debugging off.
TEST(HttpPtMap, DebuggingHint) {
  Port port("P9");
  EXPECT_EQ(testkit::warnings([&] { port.user_map("P9"); }),
            "P9: to switch on HTTP test port debugging, set the '*.P9.http_debugging := \"yes\" in the port's "
            "parameters.\n");
  port.user_unmap("P9");
  port.set_parameter("http_debugging", "yes");
  EXPECT_EQ(testkit::warnings([&] { port.user_map("P9"); }), "");
  port.user_unmap("P9");
}

HTTPMessage with_id(int selection) {
  HTTPMessage m;
  switch (selection) {
    case HTTPMessage::ALT_response:
      m.response().client_id() = OMIT_VALUE;
      break;
    case HTTPMessage::ALT_request:
      m.request().client_id() = OMIT_VALUE;
      break;
    case HTTPMessage::ALT_response_binary:
      m.response_binary().client_id() = OMIT_VALUE;
      break;
    case HTTPMessage::ALT_request_binary:
      m.request_binary().client_id() = OMIT_VALUE;
      break;
    case HTTPMessage::ALT_erronous_msg:
      m.erronous_msg().client_id() = 3;
      break;
  }
  return m;
}

const OPTIONAL<INTEGER>& client_id_of(const HTTPMessage& m) {
  switch (m.get_selection()) {
    case HTTPMessage::ALT_response:
      return m.response().client_id();
    case HTTPMessage::ALT_request:
      return m.request().client_id();
    case HTTPMessage::ALT_response_binary:
      return m.response_binary().client_id();
    case HTTPMessage::ALT_request_binary:
      return m.request_binary().client_id();
    default:
      return m.erronous_msg().client_id();
  }
}

TEST(HttpPtDecoding, ClientIdOfEachAlternative) {
  for (int sel : {HTTPMessage::ALT_response, HTTPMessage::ALT_request, HTTPMessage::ALT_response_binary,
                  HTTPMessage::ALT_request_binary}) {
    HTTPMessage m = with_id(sel);
    HTTPmsg_PortType::f_setClientId(m, 7);
    ASSERT_TRUE(client_id_of(m).ispresent()) << sel;
    EXPECT_EQ((int)client_id_of(m)(), 7) << sel;
  }
  HTTPMessage e = with_id(HTTPMessage::ALT_erronous_msg);
  HTTPmsg_PortType::f_setClientId(e, 7);
  EXPECT_EQ(client_id_of(e).get_selection(), OPTIONAL_OMIT);
  HTTPMessage unbound;
  HTTPmsg_PortType::f_setClientId(unbound, 7);
  EXPECT_EQ(unbound.get_selection(), HTTPMessage::UNBOUND_VALUE);
}

// An unbound message is refused before anything is sent, and is not left in flight: a later
// report of an unsent message queues nothing.
TEST(HttpPtSending, UnboundMessage) {
  Port port;
  port.set_parameter("report_failed_message", "yes");
  port.start_port();
  EXPECT_EQ(testkit::dynamic_error([&] { port.outgoing_send(HTTPMessage()); }),
            "Unknown HTTP_Message type to encode and send!");
  port.report_unsent(-1, 1, 0, (const unsigned char*)"x", "test");
  EXPECT_EQ(port.queued(), 0u);
  port.stop();
}

int loopback_listener(int& port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, (sockaddr*)&a, sizeof a);
  listen(s, 4);
  socklen_t len = sizeof a;
  getsockname(s, (sockaddr*)&a, &len);
  port = ntohs(a.sin_port);
  return s;
}

// Destroyed with a listening socket, an accepted and a client connection open: the sockets
// close, and nothing reaches back into the destroyed parts of the port.
TEST(HttpPtLifecycle, DestroyedWithConnectionsOpen) {
  TTCN_Snapshot::initialize();  // the event handling that the port's descriptors join
  auto port = std::make_unique<Port>();
  port->set_parameter("use_notification_ASPs", "yes");
  port->start_port();
  port->user_map("HTTP");

  Listen l;
  l.local_hostname() = "127.0.0.1";
  l.portnumber() = 0;
  l.use_ssl() = false;
  port->outgoing_send(l);
  Listen_result lr;
  ASSERT_EQ(port->receive(Listen_result_template(ANY_VALUE), &lr, any_compref, NULL, NULL, NULL), ALT_YES);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)(int)lr.portnumber());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

  int server_port = 0;
  int server = loopback_listener(server_port);
  port->outgoing_send(Connect("127.0.0.1", server_port, false));
  int ours = accept(server, nullptr, nullptr);
  ASSERT_GE(ours, 0);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, (sockaddr*)&a, sizeof a), 0);
  for (int i = 0; i < 20 && port->queued() < 2; i++) TTCN_Snapshot::take_new(TRUE);
  ASSERT_EQ(port->queued(), 2u);  // Connect_result, Client_connected

  port.reset();
  char c;
  EXPECT_EQ(recv(ours, &c, 1, 0), 0);    // our client connection closed
  EXPECT_EQ(recv(client, &c, 1, 0), 0);  // the accepted one too
  int late = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(connect(late, (sockaddr*)&a, sizeof a), 0);  // no more listening
  close(late);
  close(ours);
  close(client);
  close(server);
}

}  // namespace
