// Test module HTTPmsg_PT_Tests: the socket-backed HTTP port over real loopback connections, against
// nginx (plain and TLS), an HTTP/1.0 server that closes, curl as a client, and a second instance
// of the port (PEER) as the other end. Each test case runs on a parallel component named after
// the port parameters it needs (HTTPmsg_PT_Tests.cfg.in); the peers are started by the fixture
// HTTPmsg_PT_Tests_peers.py.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <TTCN3.hh>

#include "HTTPmsg_PT.hh"
#include "testkit/Testcase.hh"
#include "typekit/Start.hh"

extern char** environ;

namespace HTTPmsg_PT_Tests {

using namespace HTTPmsg_Types;
using HTTPmsg_PortType::HTTPmsg_PT;

static const char* const kModule = "HTTPmsg_PT_Tests";
static const unsigned char module_checksum[16] = {0x48, 0x54, 0x54, 0x50, 0x50, 0x54, 0x54, 0x65, 0x73, 0x74};

static void pre_init_module();
static void post_init_module();
static boolean set_module_param(Module_Param& param);
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean init_system_port(const char* component_type, const char* port_name);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object(kModule, __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, post_init_module, set_module_param, NULL, NULL,
                          init_comp_type, init_system_port, start_ptc_function, NULL);

// The port under test and its second instance, the other end of loopback connections.
static HTTPmsg_PT HTTP("HTTP");
static HTTPmsg_PT PEER("PEER");

static INTEGER mp_nginx_port(0), mp_nginx_tls_port(0), mp_http10_port(0);
static CHARSTRING mp_peers("");  // the fixture's folder: certificates and the files nginx serves
static const testkit::Modulepar moduleparams[] = {{"mp_nginx_port", mp_nginx_port},
                                                  {"mp_nginx_tls_port", mp_nginx_tls_port},
                                                  {"mp_http10_port", mp_http10_port},
                                                  {"mp_peers", mp_peers}};

static const double step_timeout = 5.0;

// ---- checks and waits

static bool check(bool ok, const std::string& what) {
  if (!ok) TTCN_Runtime::setverdict(FAIL, what.c_str());
  return ok;
}

template <class T>
static void to_system(HTTPmsg_PT& port, const T& msg) {
  port.send(msg, COMPONENT(SYSTEM_COMPREF), NULL);
}

// The next message on `port`, which must be a T; fails on timeout or when another message comes first.
template <class T>
static bool next(HTTPmsg_PT& port, T& got, const std::string& what) {
  typekit::template_of<T> any(ANY_VALUE);
  int r = testkit::alt({[&] { return port.receive(any, &got, any_compref, NULL, NULL, NULL); },
                        [&] { return port.receive(any_compref, NULL, NULL, NULL); }},
                       step_timeout, what.c_str());
  if (r == 1) check(false, std::string("Unexpected message on ") + port.get_name() + " while waiting for " + what);
  return r == 0;
}

// Nothing queued on `port` once the events that have arrived are handled.
static bool nothing_queued(HTTPmsg_PT& port, const std::string& what) {
  TTCN_Snapshot::take_new(FALSE);
  return check(port.check_receive(any_compref, NULL, NULL, NULL) == ALT_MAYBE, what);
}

static void pause_ms(int ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

using testkit::text;

static std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

static std::string peers_file(const char* relative) { return text(mp_peers) + "/" + relative; }

// ---- messages

static Connect connect_to(const char* host, int port, bool tls) { return Connect(host, port, tls); }

static Listen listen_on(const char* host, int port, bool tls) {
  Listen l;
  if (host != NULL)
    l.local_hostname() = host;
  else
    l.local_hostname() = OMIT_VALUE;
  l.portnumber() = port;
  l.use_ssl() = tls;
  return l;
}

static void set_id(OPTIONAL<INTEGER>& field, std::optional<int> id) {
  if (id)
    field = *id;
  else
    field = OMIT_VALUE;
}

// A Close or Half_close of connection `id`, or of none.
template <class T>
static T by_id(std::optional<int> id) {
  T m;
  set_id(m.client_id(), id);
  return m;
}

using Headers = std::vector<std::pair<std::string, std::string>>;

static HeaderLines header_lines(const Headers& headers) {
  HeaderLines h(NULL_VALUE);
  for (size_t i = 0; i < headers.size(); i++)
    h[(int)i] = HeaderLine(headers[i].first.c_str(), headers[i].second.c_str());
  return h;
}

static HTTPMessage request(std::optional<int> id, const char* method, const char* uri, const Headers& headers = {},
                           const char* body = "") {
  HTTPMessage m;
  HTTPRequest& r = m.request();
  set_id(r.client_id(), id);
  r.method() = method;
  r.uri() = uri;
  r.version_major() = 1;
  r.version_minor() = 1;
  r.header() = header_lines(headers);
  r.body() = body;
  return m;
}

static HTTPMessage get(std::optional<int> id, const char* uri, const char* host, Headers more = {}) {
  more.insert(more.begin(), {"Host", host});
  return request(id, "GET", uri, more);
}

static HTTPMessage response(int id, int status, const char* reason, const Headers& headers, const char* body) {
  HTTPMessage m;
  HTTPResponse& r = m.response();
  set_id(r.client_id(), id);
  r.version_major() = 1;
  r.version_minor() = 1;
  r.statuscode() = status;
  r.statustext() = reason;
  r.header() = header_lines(headers);
  r.body() = body;
  return m;
}

// Bytes sent as they stand: the encoder writes an erroneous message's text and nothing else.
static HTTPMessage raw(std::optional<int> id, const std::string& bytes) {
  HTTPMessage m;
  set_id(m.erronous_msg().client_id(), id);
  m.erronous_msg().msg() = CHARSTRING((int)bytes.size(), bytes.data());
  return m;
}

static std::string wire_response(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         body;
}

static std::string header(const HeaderLines& h, const char* name) {
  for (int i = 0; i < h.size_of(); i++)
    if (!strcasecmp((const char*)h[i].header_name(), name)) return text(h[i].header_value());
  return "<none>";
}

static bool has_id(const OPTIONAL<INTEGER>& id, int want) { return id.ispresent() && (int)id() == want; }

// A text response on connection `id` with this status and body.
static bool is_response(const HTTPMessage& m, int id, int status, const std::string& body, const std::string& what) {
  if (!check(m.get_selection() == HTTPMessage::ALT_response, what + ": a text response")) return false;
  const HTTPResponse& r = m.response();
  return check(has_id(r.client_id(), id), what + ": client id " + std::to_string(id)) &&
         check((int)r.statuscode() == status, what + ": status " + std::to_string(status)) &&
         check(text(r.body()) == body,
               what + ": body " + (body.size() < 80 ? "'" + body + "'" : "of " + std::to_string(body.size()) + " bytes"));
}

static bool is_request(const HTTPMessage& m, int id, const char* method, const char* uri, const std::string& what) {
  if (!check(m.get_selection() == HTTPMessage::ALT_request, what + ": a text request")) return false;
  const HTTPRequest& r = m.request();
  return check(has_id(r.client_id(), id), what + ": client id " + std::to_string(id)) &&
         check(text(r.method()) == method, what + ": method " + method) &&
         check(text(r.uri()) == uri, what + ": uri " + uri);
}

template <class T>
static bool next_with_id(HTTPmsg_PT& port, int id, const std::string& what) {
  T got;
  return next(port, got, what) && check(has_id(got.client_id(), id), what + " of client " + std::to_string(id));
}

// ---- connections

// Connect on HTTP; `id` gets the client id of Connect_result (negative: failed).
static bool connect(const char* host, int port, bool tls, int& id) {
  to_system(HTTP, connect_to(host, port, tls));
  Connect_result r;
  if (!next(HTTP, r, std::string("Connect_result of ") + host)) return false;
  id = (int)r.client_id();
  return true;
}

// A listening socket on PEER (127.0.0.1, a free port); its port number, or -1.
static int listen_peer() {
  to_system(PEER, listen_on("127.0.0.1", 0, false));
  Listen_result r;
  if (!next(PEER, r, "Listen_result of PEER") || !check((int)r.portnumber() > 0, "PEER listens")) return -1;
  return (int)r.portnumber();
}

// A connection from HTTP to PEER's listening socket: the client id on each side.
static bool pair(int port, int& c, int& s) {
  Client_connected cc;
  if (!connect("127.0.0.1", port, false, c) || !check(c >= 0, "connected to PEER") ||
      !next(PEER, cc, "Client_connected on PEER") || !check(text(cc.hostname()) == "127.0.0.1", "peer host") ||
      !check((int)cc.portnumber() > 0, "peer port"))
    return false;
  s = (int)cc.client_id();
  return true;
}

// ---- helper processes

// A process whose output goes to a file; killed by its process id if still running at the end.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::string& out) : out_(out) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Waits for the end: the exit code, or -1.
  int wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool started() const { return pid_ > 0; }
  std::string output() const { return slurp(out_); }

 private:
  pid_t pid_ = -1;
  std::string out_;
};

static Process curl(const std::vector<std::string>& options, const std::string& url) {
  std::vector<std::string> argv = {"curl", "-sS", "--noproxy", "*", "--max-time", "5"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(url);
  return Process(argv, "curl-" + std::to_string(getpid()) + ".out");
}

// ---- cases: a client against real servers

static const char* const loopback = "127.0.0.1";

// A static file with its length, a chunked page on the same connection (keep-alive), then
// "Connection: close": nginx answers and closes, the Half_close follows the response.
static void nginx_client() {
  const int port = (int)mp_nginx_port;
  int id;
  if (!connect(loopback, port, false, id) || !check(id >= 0, "Connect_result.client_id >= 0")) return;
  HTTPMessage got;
  to_system(HTTP, get(id, "/hello.txt", loopback));
  if (!next(HTTP, got, "the static file") || !is_response(got, id, 200, "hello world\n", "static file") ||
      !check(header(got.response().header(), "Content-Length") == "12", "Content-Length of the static file"))
    return;
  to_system(HTTP, get(id, "/ssi/page.txt", loopback));
  if (!next(HTTP, got, "the chunked page") ||
      !is_response(got, id, 200, slurp(peers_file("www/ssi/page.txt")), "chunked page") ||
      !check(header(got.response().header(), "Transfer-Encoding") == "chunked", "the page came chunked"))
    return;
  to_system(HTTP, get(id, "/hello.txt", loopback, {{"Connection", "close"}}));
  if (!next(HTTP, got, "the last response") || !is_response(got, id, 200, "hello world\n", "last response") ||
      !check(header(got.response().header(), "Connection") == "close", "Connection: close"))
    return;
  if (!next_with_id<Half_close>(HTTP, id, "nginx's Half_close")) return;
  to_system(HTTP, by_id<Close>(id));
  nothing_queued(HTTP, "a Close of the component is not reported back");
}

// The HTTP/1.0 server's body runs until it closes: it is delivered with its Half_close.
static void http10_close() {
  int id;
  if (!connect(loopback, (int)mp_http10_port, false, id) || !check(id >= 0, "connected")) return;
  to_system(HTTP, get(id, "/close", loopback));
  HTTPMessage got;
  if (!next(HTTP, got, "the HTTP/1.0 response") ||
      !is_response(got, id, 200, "body of /close until the close", "HTTP/1.0 response") ||
      !check((int)got.response().version_minor() == 0, "HTTP/1.0"))
    return;
  if (!next_with_id<Half_close>(HTTP, id, "Half_close after the response")) return;
  to_system(HTTP, by_id<Close>(id));
}

// Our side half-closed first: the server's close removes the connection, and its body that
// runs until the close is still delivered before the Close notification.
static void http10_removal() {
  int id;
  if (!connect(loopback, (int)mp_http10_port, false, id) || !check(id >= 0, "connected")) return;
  to_system(HTTP, get(id, "/gone", loopback));
  to_system(HTTP, by_id<Half_close>(id));
  HTTPMessage got;
  if (!next(HTTP, got, "the response at removal") ||
      !is_response(got, id, 200, "body of /gone until the close", "response at removal"))
    return;
  next_with_id<Close>(HTTP, id, "Close notification");
}

// Failures with notifications: negative client id and port number.
static void notified_failures() {
  const int port = listen_peer();
  if (port < 0) return;
  to_system(PEER, Shutdown(NULL_VALUE));
  int id;
  if (!connect("127.0.0.1", port, false, id) || !check(id < 0, "a closed port gives a negative client id")) return;
  to_system(HTTP, listen_on("127.0.0.1", (int)mp_nginx_port, false));
  Listen_result r;
  if (!next(HTTP, r, "Listen_result on a port in use")) return;
  check((int)r.portnumber() < 0, "a port in use gives a negative port number");
}

// ---- cases: without notifications

// A successful Connect is not reported; a message without client id goes on the only connection;
// a peer's Half_close is reported all the same.
static void quiet_client() {
  to_system(HTTP, connect_to(loopback, (int)mp_nginx_port, false));
  to_system(HTTP, get(std::nullopt, "/hello.txt", loopback));
  HTTPMessage got;
  if (!next(HTTP, got, "the response (no Connect_result before it)") ||
      !is_response(got, 0, 200, "hello world\n", "response"))
    return;
  to_system(HTTP, by_id<Close>(std::nullopt));
  const int port = listen_peer();
  Client_connected cc;
  if (port < 0) return;
  to_system(HTTP, connect_to("127.0.0.1", port, false));
  if (!next(PEER, cc, "Client_connected on PEER")) return;
  to_system(PEER, raw((int)cc.client_id(), "HTTP/1.1 200 OK\r\n\r\nuntil the close"));
  to_system(PEER, by_id<Half_close>((int)cc.client_id()));
  if (!next(HTTP, got, "the response at half-close") || !is_response(got, 1, 200, "until the close", "response"))
    return;
  next_with_id<Half_close>(HTTP, 1, "Half_close without notifications");
}

// Ends with the error "Cannot connect to server".
static void quiet_refused() {
  const int port = listen_peer();
  if (port < 0) return;
  to_system(PEER, Shutdown(NULL_VALUE));
  to_system(HTTP, connect_to("127.0.0.1", port, false));
  check(false, "the failed Connect did not end the behaviour");
}

// Ends with the error "Cannot listen at port".
static void quiet_listen_in_use() {
  to_system(HTTP, listen_on("127.0.0.1", (int)mp_nginx_port, false));
  check(false, "the failed Listen did not end the behaviour");
}

// ---- cases: our own server with curl as the client

static void serve_curl() {
  to_system(HTTP, listen_on("127.0.0.1", 0, false));
  Listen_result lr;
  if (!next(HTTP, lr, "Listen_result") || !check((int)lr.portnumber() > 0, "listening")) return;
  const std::string port = std::to_string((int)lr.portnumber());
  Process client = curl({"-H", "X-Test: yes", "--data-binary", "hello"}, "http://127.0.0.1:" + port + "/echo?x=1");
  if (!check(client.started(), "curl started")) return;
  Client_connected cc;
  if (!next(HTTP, cc, "Client_connected") || !check(text(cc.hostname()) == "127.0.0.1", "curl's host") ||
      !check((int)cc.portnumber() > 0, "curl's port"))
    return;
  const int id = (int)cc.client_id();
  HTTPMessage got;
  if (!next(HTTP, got, "curl's request") || !is_request(got, id, "POST", "/echo?x=1", "curl's request") ||
      !check(header(got.request().header(), "X-Test") == "yes", "X-Test header") ||
      !check(text(got.request().body()) == "hello", "request body") ||
      !check((int)got.request().version_minor() == 1, "HTTP/1.1"))
    return;
  to_system(HTTP, response(id, 200, "OK", {{"Content-Length", "6"}, {"Connection", "close"}}, "world\n"));
  to_system(HTTP, by_id<Close>(id));
  to_system(HTTP, Shutdown(NULL_VALUE));
  check(client.wait() == 0, "curl's exit code") && check(client.output() == "world\n", "curl's output");
}

// ---- cases: both ends ours

// Decoding per connection: ids, several messages in one read, one message over two reads,
// undecodable bytes, a peer's half-close before and after a body that runs until the close.
static void stream_edges() {
  const int port = listen_peer();
  int c, s;
  if (port < 0 || !pair(port, c, s)) return;
  HTTPMessage got;
  to_system(HTTP, request(c, "GET", "/r"));
  if (!next(PEER, got, "the request") || !is_request(got, s, "GET", "/r", "request")) return;

  to_system(PEER, raw(s, wire_response(200, "a") + wire_response(201, "b")));
  if (!next(HTTP, got, "the first of two") || !is_response(got, c, 200, "a", "first of two") ||
      !next(HTTP, got, "the second of two") || !is_response(got, c, 201, "b", "second of two"))
    return;

  // The first piece has been read by the time PEER has the request sent after it.
  to_system(PEER, raw(s, "HTTP/1.1 202 Accepted\r\nContent-Length: 4\r\n\r\nab"));
  to_system(HTTP, request(c, "GET", "/sync"));
  if (!next(PEER, got, "the sync request") || !nothing_queued(HTTP, "half a response is not queued")) return;
  to_system(PEER, raw(s, "cd"));
  if (!next(HTTP, got, "the split response") || !is_response(got, c, 202, "abcd", "split response")) return;

  to_system(PEER, raw(s, "garbage\r\nmore\r\n\r\n"));
  to_system(PEER, by_id<Half_close>(s));
  if (!next(HTTP, got, "the erroneous message") ||
      !check(got.get_selection() == HTTPMessage::ALT_erronous_msg, "an erroneous message") ||
      !check(!got.erronous_msg().client_id().ispresent(), "erroneous message without client id") ||
      !next_with_id<Half_close>(HTTP, c, "Half_close after the erroneous message"))
    return;

  // Short of its length at the peer's half-close: not delivered.
  if (!pair(port, c, s)) return;
  to_system(PEER, raw(s, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"));
  to_system(PEER, by_id<Half_close>(s));
  if (!next_with_id<Half_close>(HTTP, c, "Half_close, no response before it")) return;

  // A body without length ends with the peer's half-close.
  if (!pair(port, c, s)) return;
  to_system(PEER, raw(s, "HTTP/1.1 200 OK\r\n\r\nuntil the close"));
  to_system(PEER, by_id<Half_close>(s));
  if (!next(HTTP, got, "the response at half-close") || !is_response(got, c, 200, "until the close", "response") ||
      !next_with_id<Half_close>(HTTP, c, "Half_close after the response"))
    return;
  // The connection stays open for sending.
  to_system(HTTP, response(c, 204, "No Content", {}, ""));
  if (!next(PEER, got, "the answer after the half-close") ||
      !check(got.get_selection() == HTTPMessage::ALT_response, "a response"))
    return;

  // Without a local host name the port listens on every address.
  to_system(HTTP, listen_on(NULL, 0, false));
  Listen_result lr;
  Client_connected cc;
  if (!next(HTTP, lr, "Listen_result on every address") || !check((int)lr.portnumber() > 0, "listening")) return;
  to_system(PEER, connect_to("127.0.0.1", (int)lr.portnumber(), false));
  Connect_result cr;
  if (next(PEER, cr, "PEER's Connect_result") && check((int)cr.client_id() >= 0, "PEER connected"))
    next(HTTP, cc, "Client_connected on every address");
}

// Which connection a message, a Close and a Half_close name; stale ids change nothing.
static void client_ids() {
  const int port = listen_peer();
  int c1, s1, c2, s2;
  if (port < 0 || !pair(port, c1, s1) || !check(c1 == 0, "the first client id is 0")) return;
  HTTPMessage got;
  const std::pair<std::optional<int>, const char*> only[] = {{std::nullopt, "/omitted"}, {-5, "/negative"}, {0, "/zero"}};
  for (const auto& m : only) {
    to_system(HTTP, request(m.first, "GET", m.second));
    if (!next(PEER, got, m.second) || !is_request(got, s1, "GET", m.second, m.second)) return;
  }
  if (!pair(port, c2, s2)) return;
  // Ids that are not open: warnings, nothing else.
  INTEGER huge;
  huge.set_long_long_val(1LL << 40);
  Close huge_close;
  huge_close.client_id() = huge;
  to_system(HTTP, by_id<Close>(99));
  to_system(HTTP, huge_close);
  to_system(HTTP, by_id<Half_close>(99));
  to_system(HTTP, request(99, "GET", "/stale"));
  to_system(HTTP, request(std::nullopt, "GET", "/ambiguous"));
  if (!nothing_queued(HTTP, "stale ids queue nothing")) return;
  to_system(HTTP, request(c1, "GET", "/still-1"));
  if (!next(PEER, got, "/still-1") || !is_request(got, s1, "GET", "/still-1", "first connection intact")) return;
  to_system(HTTP, request(c2, "GET", "/still-2"));
  if (!next(PEER, got, "/still-2") || !is_request(got, s2, "GET", "/still-2", "second connection intact")) return;

  // Close without client id closes every connection and reports nothing.
  to_system(HTTP, by_id<Close>(std::nullopt));
  if (!nothing_queued(HTTP, "Close of all queues nothing")) return;
  std::set<int> closed;
  for (int i = 0; i < 2; i++) {
    Half_close hc;
    if (!next(PEER, hc, "the peer's end of a closed connection")) return;
    closed.insert((int)hc.client_id()());
  }
  if (!check(closed == std::set<int>{s1, s2}, "both connections closed")) return;

  // Half_close without client id: the only open connection, which stays open the other way.
  int c3, s3;
  if (!pair(port, c3, s3)) return;
  to_system(HTTP, by_id<Half_close>(std::nullopt));
  if (!next_with_id<Half_close>(PEER, s3, "the half-close at the peer")) return;
  to_system(PEER, raw(s3, wire_response(200, "after")));
  if (next(HTTP, got, "the response after our half-close")) is_response(got, c3, 200, "after", "after half-close");
}

// Sending to a peer that has closed: Send_failed with report_failed_message (the peer's record
// says half-closed), nothing without; then the Close of the lost connection. Sends that name no
// open connection likewise. A SIGPIPE would end the component.
static void send_to_closed(bool reported) {
  const int port = listen_peer();
  int c, s;
  if (port < 0 || !pair(port, c, s)) return;
  to_system(PEER, by_id<Close>(s));
  if (!next_with_id<Half_close>(HTTP, c, "the peer's close")) return;
  signal(SIGPIPE, SIG_DFL);
  const HTTPMessage late = request(c, "POST", "/late", {}, "x");
  // The peer answers the first bytes with a reset; a later send fails.
  for (int i = 0; i < 200 && HTTP.check_receive(any_compref, NULL, NULL, NULL) != ALT_YES; i++) {
    to_system(HTTP, late);
    pause_ms(5);
  }
  if (reported) {
    Send_failed failed;
    if (!next(HTTP, failed, "Send_failed") || !check(failed.msg() == late, "Send_failed holds the message") ||
        !check((bool)failed.already_half_closed(), "already_half_closed"))
      return;
  }
  if (!next_with_id<Close>(HTTP, c, "Close of the lost connection")) return;

  const HTTPMessage nowhere[] = {request(std::nullopt, "GET", "/none"), request(99, "GET", "/stale")};
  for (const HTTPMessage& m : nowhere) {
    to_system(HTTP, m);
    if (!reported) continue;
    Send_failed failed;
    if (!next(HTTP, failed, "Send_failed of a message to no connection") ||
        !check(failed.msg() == m, "Send_failed holds it") ||
        !check(!(bool)failed.already_half_closed(), "already_half_closed is false without a connection"))
      return;
  }
  nothing_queued(HTTP, "nothing more queued");
}

static void send_failed_reported() { send_to_closed(true); }
static void send_failed_silent() { send_to_closed(false); }

// Configured parameters: unsupported ones warn (see the test's log checks), use_connection_ASPs
// stays on (connections come from messages), the others reach the socket layer.
static void configured() {
  const int port = listen_peer();
  int c, s;
  if (port < 0 || !pair(port, c, s)) return;
  to_system(HTTP, request(c, "GET", "/configured"));
  HTTPMessage got;
  if (next(PEER, got, "the request")) is_request(got, s, "GET", "/configured", "request");
}

// A bad value of a port parameter ends the component before the case starts.
static void never_reached() { check(false, "the component started despite a bad parameter value"); }

// ---- cases: TLS

struct Tls_attempt {
  const char* host;
  bool accepted;
};

// TLS client connections to nginx, accepted or refused as the component's parameters say.
static void tls_client(std::initializer_list<Tls_attempt> attempts) {
  for (const Tls_attempt& a : attempts) {
    int id;
    if (!connect(a.host, (int)mp_nginx_tls_port, true, id)) return;
    if (!a.accepted) {
      if (!check(id < 0, std::string("TLS to ") + a.host + " refused")) return;
      continue;
    }
    if (!check(id >= 0, std::string("TLS to ") + a.host + " accepted")) return;
    to_system(HTTP, get(id, "/hello.txt", a.host));
    HTTPMessage got;
    if (!next(HTTP, got, "the response over TLS") || !is_response(got, id, 200, "hello world\n", "over TLS")) return;
    to_system(HTTP, by_id<Close>(id));
  }
}

// The certificate is for localhost only: the name given in Connect is checked.
static void tls_verified() { tls_client({{"localhost", true}, {"127.0.0.1", false}}); }
static void tls_wrong_ca() { tls_client({{"localhost", false}}); }
static void tls_unverified() { tls_client({{"127.0.0.1", true}}); }

// One GET of curl to our listening socket; `tls` with the test CA.
static bool curl_once(bool tls, const char* uri, const char* answer) {
  to_system(HTTP, listen_on("127.0.0.1", 0, tls));
  Listen_result lr;
  if (!next(HTTP, lr, "Listen_result") || !check((int)lr.portnumber() > 0, "listening")) return false;
  const std::string port = std::to_string((int)lr.portnumber());
  Process client = tls ? curl({"--cacert", peers_file("certs/ca.pem"), "--resolve", "localhost:" + port + ":127.0.0.1"},
                              "https://localhost:" + port + uri)
                       : curl({}, "http://127.0.0.1:" + port + uri);
  Client_connected cc;
  HTTPMessage got;
  if (!next(HTTP, cc, "Client_connected") ||
      !next(HTTP, got, "curl's request") || !is_request(got, (int)cc.client_id(), "GET", uri, "curl's request"))
    return false;
  to_system(HTTP, response((int)cc.client_id(), 200, "OK", {{"Content-Length", std::to_string(strlen(answer)).c_str()}},
                           answer));
  to_system(HTTP, by_id<Close>((int)cc.client_id()));
  to_system(HTTP, Shutdown(NULL_VALUE));
  return check(client.wait() == 0, std::string("curl's exit code for ") + uri) &&
         check(client.output() == answer, std::string("curl's output for ") + uri);
}

// A TLS listening socket: accepted peers get TLS, a Connect in between stays plain, and a later
// plain Listen makes the next peers plain.
static void tls_server() {
  to_system(HTTP, listen_on("127.0.0.1", 0, true));
  Listen_result lr;
  if (!next(HTTP, lr, "Listen_result") || !check((int)lr.portnumber() > 0, "listening")) return;
  int id;
  if (!connect(loopback, (int)mp_nginx_port, false, id) || !check(id >= 0, "plain Connect while listening on TLS"))
    return;
  to_system(HTTP, get(id, "/hello.txt", loopback));
  HTTPMessage got;
  if (!next(HTTP, got, "nginx's answer") || !is_response(got, id, 200, "hello world\n", "plain in between")) return;
  to_system(HTTP, by_id<Close>(id));
  to_system(HTTP, Shutdown(NULL_VALUE));
  if (!curl_once(true, "/secure", "over TLS\n")) return;
  curl_once(false, "/plain", "in the clear\n");
}

// ---- the cases, each on a component named after its port parameters

struct Case {
  const char* name;
  const char* component;
  void (*body)();
};

static const Case cases[] = {
    {"TC_nginx_client", "notify", nginx_client},
    {"TC_http10_close", "notify", http10_close},
    {"TC_http10_removal", "notify", http10_removal},
    {"TC_notified_failures", "notify", notified_failures},
    {"TC_quiet_client", "quiet", quiet_client},
    {"TC_quiet_refused", "quiet", quiet_refused},
    {"TC_quiet_listen_in_use", "quiet", quiet_listen_in_use},
    {"TC_serve_curl", "notify", serve_curl},
    {"TC_stream_edges", "notify", stream_edges},
    {"TC_client_ids", "notify", client_ids},
    {"TC_send_failed_reported", "failrep", send_failed_reported},
    {"TC_send_failed_silent", "notify", send_failed_silent},
    {"TC_configured", "params", configured},
    {"TC_bad_notification_value", "badnotify", never_reached},
    {"TC_bad_report_value", "badreport", never_reached},
    {"TC_trace_client", "debug", nginx_client},
    {"TC_trace_stream", "debug", stream_edges},
    {"TC_no_debug_log", "nodebug", configured},
    {"TC_tls_verified", "tls_ok", tls_verified},
    {"TC_tls_wrong_ca", "tls_wrongca", tls_wrong_ca},
    {"TC_tls_unverified", "tls_noverify", tls_unverified},
    {"TC_tls_server", "tls_server", tls_server},
};
static constexpr size_t n_cases = sizeof cases / sizeof cases[0];

// Runs on the parallel component: maps both ports and runs the case.
static void f_case(const CHARSTRING& name) {
  for (const Case& c : cases) {
    if (text(name) != c.name) continue;
    Map_Params params(0);
    TTCN_Runtime::map_port(self, "HTTP", SYSTEM_COMPREF, "HTTP", params);
    TTCN_Runtime::map_port(self, "PEER", SYSTEM_COMPREF, "PEER", params);
    c.body();
    TTCN_Runtime::setverdict(PASS);
    return;
  }
  TTCN_error("No case %s", (const char*)name);
}

template <size_t I>
static verdicttype testcase(boolean has_timer, double timer_value) {
  return testkit::run_testcase(kModule, cases[I].name, "MTC_CT", has_timer, timer_value, [] {
    COMPONENT vc = TTCN_Runtime::create_component(kModule, "HTTP_CT", cases[I].component, NULL, FALSE);
    typekit::start_function(vc, kModule, "f_case", CHARSTRING(cases[I].name));
    if (testkit::done(vc, 30.0)) TTCN_Runtime::setverdict(PASS);
  });
}

template <size_t... I>
static void add_testcases(std::index_sequence<I...>) {
  (module_object.add_testcase_nonpard(cases[I].name, testcase<I>), ...);
}

static void pre_init_module() {
  HTTPmsg_PortType::module_object.pre_init_module();
  add_testcases(std::make_index_sequence<n_cases>());
  testkit::add_moduleparams(module_object, moduleparams);
}

static void post_init_module() { HTTPmsg_PortType::module_object.post_init_module(); }

static boolean set_module_param(Module_Param& param) { return testkit::set_moduleparam(param, moduleparams); }

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "HTTP_CT"}, {&HTTP, &PEER});
}

static boolean init_system_port(const char* component_type, const char* port_name) {
  if (strcmp(component_type, "MTC_CT")) return FALSE;
  if (!strcmp(port_name, "HTTP")) HTTP.safe_start();
  else if (!strcmp(port_name, "PEER")) PEER.safe_start();
  else return FALSE;
  return TRUE;
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started<CHARSTRING>(function_name, "f_case", function_arguments, f_case);
}

}  // namespace HTTPmsg_PT_Tests
