// In-process tests of the socket layer against the single-mode runtime: construction and
// destruction, parameter names and values, texts of stale-id warnings and of errors, and one
// loopback exchange driven by poll.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SSL_Socket.hh"
#include "testkit/Runtime.hh"

// Drives SSL_Socket in process through a subclass, Layer, whose callbacks append one text each to
// a list and whose handler hooks keep two sets of descriptors. A test calls until(), which pumps:
// poll runs on those sets, ready descriptors go to Handle_Socket_Event, and the callbacks this
// sets off extend the list until() looks at. Tests without traffic compare captured logs, warnings
// and error texts instead. The last test also needs the openssl program and the SOCKET_CERTS
// directory.
extern char** environ;

namespace {

// A layer whose callbacks write a line each and whose handler glue is a set of descriptors.
class Layer : public SSL_Socket {
 public:
  // The order of entries matters: until() compares only the last one, and the loopback test checks
  // the final three as a sequence.
  std::vector<std::string> events;
  // These stand in for the runtime's event loop: a descriptor is polled only while it is in one of
  // the sets, so a test can also read from them whether the layer still listens for input.
  std::set<int> reads, writes;

  Layer() = default;
  Layer(const char* type, const char* name) : SSL_Socket(type, name) {}
  using Abstract_Socket::remove_all_clients;
  using SSL_Socket::parameter_set;
  // Public way into the protected remove_client. The call is virtual, so the "removing" entry is
  // recorded as well.
  int close_client(int id) {
    remove_client(id);
    return id;
  }

  // Hands every ready descriptor to the layer, up to `rounds` poll calls of 50 ms.
  void pump(int rounds) {
    for (int r = 0; r < rounds; r++) {
      std::vector<pollfd> fds;
      // The union gives a descriptor found in both sets a single pollfd with both flags. The poll
      // list is complete before dispatch starts, because callbacks insert into and erase from
      // reads and writes while events are handed out.
      std::set<int> all(reads);
      all.insert(writes.begin(), writes.end());
      for (int fd : all)
        fds.push_back({fd, (short)((reads.count(fd) ? POLLIN : 0) | (writes.count(fd) ? POLLOUT : 0)), 0});
      // A timeout or a failed poll uses up the round. With no descriptors at all, poll simply
      // waits its 50 ms.
      if (poll(fds.data(), fds.size(), 50) <= 0) continue;
      // POLLHUP and POLLERR are reported by poll without being asked for. A hang-up is passed on
      // as readable, so the end of a connection reaches the layer even when no data is left.
      for (const pollfd& p : fds)
        if (p.revents)
          Handle_Socket_Event(p.fd, p.revents & (POLLIN | POLLHUP), p.revents & POLLOUT, p.revents & POLLERR);
    }
  }

  // Pumps until the last event is `want` (or gives up).
  bool until(const std::string& want) {
    // Looks before it polls, so an event already last in the list succeeds at once. Otherwise up
    // to 40 rounds of 50 ms bound the waiting in poll to about 2 seconds. An event followed by
    // another within the same round is not matched, so wait for the last one expected.
    for (int i = 0; i < 40; i++) {
      if (!events.empty() && events.back() == want) return true;
      pump(1);
    }
    return false;
  }

 protected:
  void listen_port_opened(int port) override { events.push_back("listening " + std::to_string(port)); }
  void client_connection_opened(int id) override { events.push_back("opened " + std::to_string(id)); }
  // The text is built from the length, not up to a zero byte; "hello" arriving on client 1 becomes
  // "data 1 hello".
  void message_incoming(const unsigned char* data, int length, int id) override {
    events.push_back("data " + std::to_string(id) + " " + std::string((const char*)data, (size_t)length));
  }
  void peer_connected(int id, const char* host, const int) override {
    events.push_back("connected " + std::to_string(id) + " " + host);
  }
  void peer_disconnected(int id) override { events.push_back("disconnected " + std::to_string(id)); }
  void peer_half_closed(int id) override { events.push_back("half_closed " + std::to_string(id)); }
  // Records first and then calls the base, so "removing" stands before whatever the base reports
  // during the removal.
  void remove_client(int id) override {
    events.push_back("removing " + std::to_string(id));
    SSL_Socket::remove_client(id);
  }
  void Add_Fd_Read_Handler(int fd) override { reads.insert(fd); }
  void Add_Fd_Write_Handler(int fd) override { writes.insert(fd); }
  void Remove_Fd_Read_Handler(int fd) override { reads.erase(fd); }
  void Remove_Fd_Write_Handler(int fd) override { writes.erase(fd); }
  void Remove_Fd_All_Handlers(int fd) override {
    reads.erase(fd);
    writes.erase(fd);
  }
  void Handler_Uninstall() override {
    reads.clear();
    writes.clear();
  }
  // Timers are ignored: nothing in pump() delivers a timeout, so these tests progress on
  // descriptor events alone.
  void Timer_Set_Handler(double, bool, bool, bool) override {}
};

// Every parameter name made empty: none may match.
class Unnamed : public Layer {
 protected:
  const char* local_port_name() override { return ""; }
  const char* remote_address_name() override { return ""; }
  const char* local_address_name() override { return ""; }
  const char* remote_port_name() override { return ""; }
  const char* ai_family_name() override { return ""; }
  const char* use_connection_ASPs_name() override { return ""; }
  const char* halt_on_connection_reset_name() override { return ""; }
  const char* client_TCP_reconnect_name() override { return ""; }
  const char* TCP_reconnect_attempts_name() override { return ""; }
  const char* TCP_reconnect_delay_name() override { return ""; }
  const char* server_mode_name() override { return ""; }
  const char* socket_debugging_name() override { return ""; }
  const char* nagling_name() override { return ""; }
  const char* use_non_blocking_socket_name() override { return ""; }
  const char* server_backlog_name() override { return ""; }
  const char* ssl_use_ssl_name() override { return ""; }
  const char* ssl_use_session_resumption_name() override { return ""; }
  const char* ssl_private_key_file_name() override { return ""; }
  const char* ssl_trustedCAlist_file_name() override { return ""; }
  const char* ssl_certificate_file_name() override { return ""; }
  const char* ssl_password_name() override { return ""; }
  const char* ssl_cipher_list_name() override { return ""; }
  const char* ssl_verifycertificate_name() override { return ""; }
  // Despite lacking the _name suffix, these five also return parameter names, not the state of a
  // switch.
  const char* ssl_disable_SSLv2() override { return ""; }
  const char* ssl_disable_SSLv3() override { return ""; }
  const char* ssl_disable_TLSv1() override { return ""; }
  const char* ssl_disable_TLSv1_1() override { return ""; }
  const char* ssl_disable_TLSv1_2() override { return ""; }
};

// Built while the library loads, before the runtime is started: must touch nothing.
Layer built_at_load;

struct Param {
  const char* name;
  const char* value;
};
// Applied row by row to one layer, so the getters checked afterwards reflect these values. "YES"
// and "No" show that yes/no values ignore case, unlike names. Some names differ from their
// accessor, such as ssl_allowed_ciphers_list behind ssl_cipher_list_name().
const Param every_parameter[] = {
    {"local_port", "0"},
    {"remote_address", "127.0.0.1"},
    {"local_address", "127.0.0.1"},
    {"remote_port", "1"},
    {"ai_family", "IPv6"},
    {"use_connection_ASPs", "yes"},
    {"halt_on_connection_reset", "no"},
    {"client_TCP_reconnect", "no"},
    {"TCP_reconnect_attempts", "3"},
    {"TCP_reconnect_delay", "0.5"},
    {"server_mode", "no"},
    {"socket_debugging", "YES"},
    {"nagling", "No"},
    {"use_non_blocking_socket", "no"},
    {"server_backlog", "16"},
    {"ssl_use_ssl", "yes"},
    {"ssl_use_session_resumption", "no"},
    {"ssl_private_key_file", "key.pem"},
    {"ssl_trustedCAlist_file", "ca.pem"},
    {"ssl_certificate_chain_file", "cert.pem"},
    {"ssl_private_key_password", "pw"},
    {"ssl_allowed_ciphers_list", "DEFAULT"},
    {"ssl_verify_certificate", "yes"},
    {"ssl_disable_SSLv2", "yes"},
    {"ssl_disable_SSLv3", "yes"},
    {"ssl_disable_TLSv1", "yes"},
    {"ssl_disable_TLSv1_1", "yes"},
    {"ssl_disable_TLSv1_2", "no"},
};

// The layer lives inside the lambda, so its destructor runs while the log is still being captured.
TEST(SocketLayer, BuildingAndDestroyingLogsNothing) {
  EXPECT_EQ("", testkit::logged([] {
              Layer layer;
              layer.set_ssl_use_ssl(true);
            }));
  EXPECT_TRUE(built_at_load.events.empty());
  EXPECT_EQ(nullptr, built_at_load.get_test_port_type());
}

// Unnamed gets the same names and values as Layer, so a refusal there can only come from the
// emptied names.
TEST(SocketLayer, EveryDefaultNameIsKnownAndNoEmptyNameMatches) {
  Layer layer;
  Unnamed unnamed;
  for (const Param& p : every_parameter) {
    EXPECT_TRUE(layer.parameter_set(p.name, p.value)) << p.name;
    EXPECT_FALSE(unnamed.parameter_set(p.name, p.value)) << p.name;
  }
  EXPECT_FALSE(layer.parameter_set("no_such_parameter", "1"));
  EXPECT_FALSE(layer.parameter_set("Server_Mode", "yes"));  // names match exactly
  EXPECT_FALSE(unnamed.parameter_set("", "yes"));
  EXPECT_TRUE(layer.get_socket_debugging());
  EXPECT_FALSE(layer.get_server_mode());
}

// Debugging is switched on outside the capture, so the captured log belongs to the password call
// alone.
TEST(SocketLayer, PasswordStaysOutOfTheLog) {
  Layer layer;
  layer.parameter_set("socket_debugging", "yes");
  std::string log = testkit::logged([&] { layer.parameter_set("ssl_private_key_password", "pw-4711"); });
  EXPECT_NE(std::string::npos, log.find("ssl_private_key_password set (value not shown)")) << log;
  EXPECT_EQ(std::string::npos, log.find("pw-4711")) << log;
}

TEST(SocketLayer, BadValuesAreErrors) {
  struct Case {
    const char* name;
    const char* value;
    const char* error;
  };
  const Case cases[] = {
      {"server_mode", "true", "Parameter value 'true' not recognized for parameter 'server_mode': use \"yes\" or \"no\""},
      {"ssl_verify_certificate", "", "Parameter value '' not recognized for parameter 'ssl_verify_certificate': use \"yes\" or \"no\""},
      {"server_backlog", "0", "Parameter value '0' not recognized for parameter 'server_backlog': use an integer from 1 to 2147483647"},
      {"TCP_reconnect_attempts", "3x", "Parameter value '3x' not recognized for parameter 'TCP_reconnect_attempts': use an integer from 1 to 1000"},
      {"TCP_reconnect_delay", "-1", "Parameter value '-1' not recognized for parameter 'TCP_reconnect_delay': use seconds from 0 to 3600"},
      {"ai_family", "IPv5", "Parameter value 'IPv5' not recognized for parameter 'ai_family': use \"IPv4\", \"IPv6\" or \"UNSPEC\""},
  };
  // A fresh layer for each case keeps one rejected value from influencing the next. The number
  // cases cover a value below the minimum, trailing characters ("3x") and a negative delay.
  for (const Case& c : cases) {
    Layer layer;
    EXPECT_EQ(c.error, testkit::dynamic_error([&] { layer.parameter_set(c.name, c.value); })) << c.name;
  }
}

TEST(SocketLayer, StaleIdsWarnAndChangeNothing) {
  Layer layer;
  ASSERT_GT(layer.open_listen_port("127.0.0.1", "0"), 0);
  struct Case {
    // The lambdas hold the layer by reference, so it must outlive the table.
    std::function<void()> op;
    const char* warning;
  };
  // Sending to a stale id gives two warnings, the refusal and the count of unsent bytes. Id -1
  // means that no client was named, which cannot be resolved with 0 connections open.
  const Case cases[] = {
      {[&] { layer.close_client(7); }, "Close: client 7 is not open; nothing done\n"},
      {[&] { layer.send_shutdown(7); }, "half-close: client 7 is not open; nothing done\n"},
      {[&] { layer.send_outgoing((const unsigned char*)"x", 1, 7); },
       "send: client 7 is not open; nothing sent\nClient 7: 1 of 1 bytes not sent: no open connection named\n"},
      {[&] { layer.send_shutdown(-1); }, "half-close: no client id given and 0 connections are open; nothing done\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.warning, testkit::warnings(c.op));
  // Lookups of an unknown id differ: get_buffer still returns a usable empty buffer, get_user_data
  // returns null, and get_peer returns null only when its second argument is true, otherwise it
  // raises an error.
  EXPECT_EQ(0u, layer.get_buffer(7)->get_read_len());
  EXPECT_EQ(nullptr, layer.get_user_data(7));
  EXPECT_EQ(nullptr, layer.get_peer(7, true));
  EXPECT_EQ("Client 7 is not open", testkit::dynamic_error([&] { layer.get_peer(7); }));
  Layer named("Sock", "P");
  EXPECT_EQ("Sock test port (P): Client 7 is not open", testkit::dynamic_error([&] { named.get_peer(7); }));
  EXPECT_EQ(1u, layer.reads.size());  // the listening socket only
}

// Both ends of the connection live in one layer: the connecting end is client 0 and the accepted
// end client 1. What is sent on 0 is therefore reported as data on 1, and the other way round.
TEST(SocketLayer, LoopbackExchangeHalfCloseAndRemoval) {
  Layer layer;
  layer.set_buffer_user_control(true);
  layer.set_handle_half_close(true);
  // Port "0" lets the system choose a free port; the return value is the real one, needed for the
  // connect below.
  int port = layer.open_listen_port("127.0.0.1", "0");
  ASSERT_GT(port, 0);
  int client = layer.open_client_connection("127.0.0.1", std::to_string(port).c_str(), nullptr, nullptr);
  ASSERT_EQ(0, client);
  ASSERT_TRUE(layer.until("connected 1 127.0.0.1"));
  layer.send_outgoing((const unsigned char*)"hello", 5, client);
  ASSERT_TRUE(layer.until("data 1 hello"));
  layer.send_outgoing((const unsigned char*)"again", 5, 1);
  ASSERT_TRUE(layer.until("data 0 again"));
  // Buffer user control: the bytes stay until the port consumes them.
  EXPECT_EQ(5u, layer.get_buffer(1)->get_read_len());
  // Ends the sending direction of 0 only. Client 1 sees the end of input and reports it, after
  // which both ends count as half closed: 0 because it sent the end, 1 because it received it.
  layer.send_shutdown(client);
  ASSERT_TRUE(layer.until("half_closed 1"));
  EXPECT_EQ(Abstract_Socket::TCP_STATE_HALF_CLOSED, layer.get_peer(1)->tcp_state);
  EXPECT_EQ(Abstract_Socket::TCP_STATE_HALF_CLOSED, layer.get_peer(0)->tcp_state);
  EXPECT_EQ(0u, layer.reads.count(layer.get_peer(1)->fd));  // reading stopped
  layer.close_client(1);
  // The end of both directions on 0: removal first, then the report.
  ASSERT_TRUE(layer.until("disconnected 0"));
  std::vector<std::string> tail(layer.events.end() - 3, layer.events.end());
  EXPECT_EQ((std::vector<std::string>{"removing 1", "removing 0", "disconnected 0"}), tail);
  EXPECT_TRUE(layer.get_client_ids().empty());
}

// openssl s_server on an ephemeral port of 127.0.0.1; stopped by process id.
struct S_Server {
  // Stays -1 when no process was started, which tells the destructor that there is nothing to
  // stop. A port of -1 likewise means that no address was read.
  pid_t pid = -1;
  int port = -1;
  explicit S_Server(const std::string& certs) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string cert = certs + "/server.pem", key = certs + "/server.key";
    const char* argv[] = {"openssl", "s_server", "-accept", "127.0.0.1:0", "-www", "-cert", cert.c_str(), "-key", key.c_str(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output becomes the pipe's write end, from which the chosen port is
    // read.
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    if (posix_spawnp(&pid, "openssl", &fa, nullptr, (char* const*)argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its own write end; otherwise read() would never see the end of the pipe
    // if the child exits early, and the loop would hang.
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    // Reads until a line end follows "ACCEPT", so the port digits are complete. While the word is
    // absent, the inner find gives npos, the outer one then finds nothing either, and reading goes
    // on.
    while (pid > 0 && out.find('\n', out.find("ACCEPT")) == std::string::npos && (n = read(fds[0], buf, sizeof buf)) > 0)
      out.append(buf, (size_t)n);
    close(fds[0]);
    size_t at = out.find("ACCEPT 127.0.0.1:");
    if (at != std::string::npos) port = atoi(out.c_str() + at + 17);
  }
  ~S_Server() {
    if (pid > 0) {
      // The wait after the signal reaps the child, so no zombie process remains.
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// By the time the base destructor runs, the Layer part is gone and its overrides are no longer
// reached, so the base must close listener and clients by itself, and silently.
TEST(SocketLayer, DestructorClosesEverythingWithoutTheDerivedPort) {
  const char* certs = getenv("SOCKET_CERTS");
  ASSERT_NE(nullptr, certs) << "SOCKET_CERTS names the test certificates";
  S_Server server(certs);
  ASSERT_GT(server.port, 0);
  std::vector<int> fds;
  {
    Layer* layer = new Layer;
    layer->parameter_set("ssl_trustedCAlist_file", (std::string(certs) + "/ca.pem").c_str());
    int port = layer->open_listen_port("127.0.0.1", "0");
    ASSERT_GT(port, 0);
    ASSERT_EQ(0, layer->open_client_connection("127.0.0.1", std::to_string(port).c_str(), nullptr, nullptr));
    ASSERT_TRUE(layer->until("connected 1 127.0.0.1"));
    // Switched on only now, so clients 0 and 1 are plain and client 2 is the one that uses TLS.
    layer->set_ssl_use_ssl(true);  // as a client: the server mode is off
    ASSERT_EQ(2, layer->open_client_connection("localhost", std::to_string(server.port).c_str(), nullptr, nullptr));
    ASSERT_NE(nullptr, layer->get_user_data(2));
    for (int id : layer->get_client_ids()) fds.push_back(layer->get_peer(id)->fd);
    // Adds the listening socket, which has no client id. Descriptors listed twice do no harm, as
    // each is only probed.
    fds.insert(fds.end(), layer->reads.begin(), layer->reads.end());
    std::string log = testkit::logged([&] { delete layer; });
    EXPECT_EQ("", log);
  }
  // F_GETFD fails on a closed descriptor. Nothing may be opened between the delete and this check,
  // since the system reuses freed numbers.
  for (int fd : fds) EXPECT_EQ(-1, fcntl(fd, F_GETFD)) << "fd " << fd << " still open";
}

}  // namespace
