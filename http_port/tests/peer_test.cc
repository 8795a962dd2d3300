// The stream decoder on what real HTTP servers send: nginx (Content-Length, chunked, binary,
// pipelined on one connection) and Python's http.server (HTTP/1.0, closing), each started on a free
// loopback port for the test and stopped by its process id. The bytes are decoded as they arrive.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "HTTPmsg_PT_codec.hh"
#include "testkit/Runtime.hh"
#include "wire.hh"

using namespace HTTPmsg_Types;

namespace {

// mkdtemp writes the final name into its argument, so this must be a writable array and not a
// pointer to a literal. An empty string means that no directory was made.
std::string make_dir() {
  char dir[] = "/tmp/http-peer-XXXXXX";
  if (!mkdtemp(dir)) return "";
  return dir;
}

void write_file(const std::string& path, const std::string& content) {
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before a server is started on it. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << content;
}

// The port field is left at 0, which makes bind choose an unused port; getsockname then reads
// which one it was. The socket is closed again so that the server can bind the same number.
int free_port() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, (sockaddr*)&a, &len);
  close(s);
  return ntohs(a.sin_port);
}

// Returns a connected socket that the caller has to close, or -1. After a failed attempt the
// socket is closed here, which matters because ready calls this many times.
int connect_to(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, (sockaddr*)&a, sizeof a) == 0) return s;
  close(s);
  return -1;
}

// A server process, stopped by its process id when the test ends.
class Server {
 public:
  Server(std::vector<std::string> argv, const std::string& dir, int port) : port_(port) {
    pid_ = fork();
    if (pid_ == 0) {
      // The child works inside the test directory. Python's http.server serves its current
      // directory, so this is how it finds hello.txt. _exit ends the child without running the
      // exit handlers and buffered output it shares with the test process.
      if (chdir(dir.c_str()) != 0) _exit(126);
      int log = open((dir + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Both output streams go to the log file, which keeps server messages out of the test output
      // and available after a failure.
      dup2(log, 1);
      dup2(log, 2);
      std::vector<char*> args;
      // The pointers refer to the strings in argv, which live until execv replaces the process.
      // The list must end with a null pointer.
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      // Reached only when execv fails. The child has to end here, or it would go on as a second
      // copy of the test program.
      _exit(127);
    }
  }
  ~Server() {
    // After a failed fork pid_ is -1, and kill with -1 would signal every process it may reach.
    // Waiting after the signal makes sure that the server is gone before its directory is deleted.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Waits until the server accepts connections.
  bool ready() const {
    // 250 attempts with 20 ms between them, so about five seconds at most.
    for (int i = 0; i < 250; i++) {
      int s = connect_to(port_);
      if (s >= 0) {
        close(s);
        return true;
      }
      // A server that has already exited, for example over a bad configuration, ends the wait at
      // once instead of using up all attempts.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int port_;
};

// Sends `request` and returns the bytes of the answer as they were received, up to the close.
std::vector<std::string> fetch(int port, const std::string& request) {
  std::vector<std::string> pieces;
  int s = connect_to(port);
  if (s < 0) return pieces;
  // Ten seconds without data make recv fail, which ends the loop as a close would. What arrived
  // until then is still returned.
  timeval tv{10, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (send(s, request.data(), request.size(), 0) != (ssize_t)request.size()) return pieces;
  char buf[16384];
  // Each recv becomes one piece, so the decoder later meets the same divisions as a program
  // reading from the socket.
  for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) pieces.emplace_back(buf, (size_t)n);
  close(s);
  return pieces;
}

std::vector<HTTPMessage> decode(const std::vector<std::string>& pieces, std::string& left) {
  std::vector<HTTPMessage> messages;
  // Set for each stream, because an earlier one may have left it cleared.
  HTTPmsg_PortType::report_lf = true;
  left = wire::decode_stream(pieces, false, [&](const HTTPMessage& m) { messages.push_back(m); });
  return messages;
}

std::string header(const HeaderLines& h, const char* name) {
  for (int i = 0; i < h.size_of(); i++)
    if (!strcasecmp((const char*)h[i].header_name(), name)) return (const char*)h[i].header_value();
  return "<none>";
}

using testkit::text;

std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "line " + std::to_string(i) + " of the page\n";
  return s;
}

std::string all_bytes() {
  std::string s;
  // The values 0 to 255 repeated 16 times. Those from 0x80 up make the decoder choose the binary
  // alternative.
  for (int i = 0; i < 4096; i++) s += (char)(i & 0xff);
  return s;
}

class Nginx : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access(HSS_NGINX, X_OK), 0) << "nginx not found at " HSS_NGINX;
    dir_ = make_dir();
    // Chosen before the configuration is written, since the listen line contains it.
    port_ = free_port();
    mkdir((dir_ + "/www").c_str(), 0755);
    mkdir((dir_ + "/www/ssi").c_str(), 0755);
    mkdir((dir_ + "/tmp").c_str(), 0755);
    write_file(dir_ + "/www/hello.txt", "hello world\n");
    write_file(dir_ + "/www/bytes.bin", all_bytes());
    write_file(dir_ + "/www/ssi/page.txt", lines(3000));
    // Server-side includes drop the length of the file: nginx sends the page chunked.
    write_file(dir_ + "/nginx.conf",
               "daemon off;\nmaster_process off;\nerror_log " + dir_ + "/error.log;\npid " + dir_ +
                   "/nginx.pid;\nevents { worker_connections 16; }\nhttp {\n  access_log off;\n"
                   "  client_body_temp_path tmp; proxy_temp_path tmp; fastcgi_temp_path tmp;\n"
                   "  uwsgi_temp_path tmp; scgi_temp_path tmp;\n  types { application/octet-stream bin; }\n"
                   "  server {\n    listen 127.0.0.1:" +
                   std::to_string(port_) + ";\n    root " + dir_ +
                   "/www;\n    location /ssi/ { ssi on; ssi_types *; }\n  }\n}\n");
    server_.reset(
        new Server({HSS_NGINX, "-p", dir_, "-c", dir_ + "/nginx.conf", "-e", dir_ + "/error.log"}, dir_, port_));
    ASSERT_TRUE(server_->ready()) << "nginx did not start; see " << dir_;
  }
  void TearDown() override {
    // The server is stopped before its files are removed. After a failure the directory stays,
    // with the logs that the start message points to.
    server_.reset();
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }

  std::string dir_;
  int port_ = 0;
  std::unique_ptr<Server> server_;
};

// Three responses on one connection: a text file with its length, a binary file, a chunked page.
TEST_F(Nginx, PipelinedResponsesOnOneConnection) {
  // Ends after the Host line, without the empty line, so that the last request can add a further
  // header before closing its block.
  const std::string get = " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // Only the last request asks for the close: nginx answers all three first, and then the end of
  // the connection lets fetch return.
  std::vector<std::string> pieces = fetch(port_, "GET /hello.txt" + get + "\r\nGET /bytes.bin" + get +
                                                     "\r\nGET /ssi/page.txt" + get + "Connection: close\r\n\r\n");
  std::string left;
  std::vector<HTTPMessage> m = decode(pieces, left);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(left, "");

  ASSERT_EQ(m[0].get_selection(), HTTPMessage::ALT_response);
  const HTTPResponse& hello = m[0].response();
  EXPECT_EQ((int)hello.version_major(), 1);
  EXPECT_EQ((int)hello.version_minor(), 1);
  EXPECT_EQ((int)hello.statuscode(), 200);
  EXPECT_EQ(text(hello.statustext()), "OK");
  // "hello world" and its line feed make 12 bytes.
  EXPECT_EQ(header(hello.header(), "Content-Length"), "12");
  EXPECT_EQ(header(hello.header(), "Server").substr(0, 6), "nginx/");
  EXPECT_EQ(text(hello.body()), "hello world\n");
  EXPECT_FALSE(hello.client_id().ispresent());

  ASSERT_EQ(m[1].get_selection(), HTTPMessage::ALT_response_binary);
  EXPECT_EQ(header(m[1].response_binary().header(), "Content-Type"), "application/octet-stream");
  EXPECT_EQ(text(m[1].response_binary().body()), all_bytes());

  ASSERT_EQ(m[2].get_selection(), HTTPMessage::ALT_response);
  EXPECT_EQ(header(m[2].response().header(), "Transfer-Encoding"), "chunked");
  EXPECT_EQ(header(m[2].response().header(), "Content-Length"), "<none>");
  // The chunks must come out joined, with no size lines between them.
  EXPECT_EQ(text(m[2].response().body()), lines(3000));

  // The same bytes in other pieces give the same messages.
  std::string all;
  for (const std::string& p : pieces) all += p;
  // Neither size follows the message boundaries, so pieces end inside headers, chunks and bodies.
  // The last piece is simply shorter.
  for (size_t piece : {1000u, 4096u}) {
    std::vector<std::string> again;
    for (size_t i = 0; i < all.size(); i += piece) again.push_back(all.substr(i, piece));
    std::vector<HTTPMessage> n = decode(again, left);
    ASSERT_EQ(n.size(), 3u) << piece;
    for (size_t i = 0; i < 3; i++) EXPECT_TRUE(n[i] == m[i]) << piece << " " << i;
  }
}

TEST_F(Nginx, NotFound) {
  std::string left;
  std::vector<HTTPMessage> m =
      decode(fetch(port_, "GET /missing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"), left);
  ASSERT_EQ(m.size(), 1u);
  ASSERT_EQ(m[0].get_selection(), HTTPMessage::ALT_response);
  EXPECT_EQ((int)m[0].response().statuscode(), 404);
  EXPECT_EQ(text(m[0].response().statustext()), "Not Found");
  const std::string body = text(m[0].response().body());
  // The announced length is compared as text with the number of body bytes decoded.
  EXPECT_EQ(std::to_string(body.size()), header(m[0].response().header(), "Content-Length"));
  EXPECT_NE(body.find("404 Not Found"), std::string::npos);
}

// A response to HEAD announces a length that no body follows: the decoder, which does not know the
// request, keeps waiting for it.
TEST_F(Nginx, HeadResponseWaitsForTheAnnouncedBody) {
  std::string left;
  std::vector<std::string> pieces = fetch(port_, "HEAD /hello.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  std::vector<HTTPMessage> m = decode(pieces, left);
  EXPECT_TRUE(m.empty());
  // An empty answer would also give no messages, so this makes sure that the server did reply.
  ASSERT_FALSE(pieces.empty());
  // The response stays in the remaining bytes even after the stream has ended. Its status line is
  // 17 bytes long.
  EXPECT_EQ(left.substr(0, 17), "HTTP/1.1 200 OK\r\n");
}

class PythonServer : public ::testing::Test {
 protected:
  // The interpreter goes in front and the port at the end. http.server takes it as its positional
  // argument, and a script given with -c finds it in sys.argv[1].
  void start(std::vector<std::string> args) {
    dir_ = make_dir();
    port_ = free_port();
    write_file(dir_ + "/hello.txt", "hello from python\n");
    ASSERT_EQ(access(HSS_PYTHON3, X_OK), 0) << "python3 not found at " HSS_PYTHON3;
    args.insert(args.begin(), HSS_PYTHON3);
    args.push_back(std::to_string(port_));
    server_.reset(new Server(args, dir_, port_));
    ASSERT_TRUE(server_->ready()) << "python3 did not start; see " << dir_;
  }
  void TearDown() override {
    server_.reset();
    // The directory name is empty when start was not called or could not make one, and then there
    // is nothing to remove.
    if (!HasFailure() && !dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
  int port_ = 0;
  std::unique_ptr<Server> server_;
};

// http.server speaks HTTP/1.0 and closes the connection after each response.
TEST_F(PythonServer, HttpServerFile) {
  // A failed ASSERT inside start only leaves start; this wrapper makes the test stop as well.
  ASSERT_NO_FATAL_FAILURE(start({"-m", "http.server", "--bind", "127.0.0.1"}));
  std::string left;
  std::vector<HTTPMessage> m = decode(fetch(port_, "GET /hello.txt HTTP/1.1\r\nHost: x\r\n\r\n"), left);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(left, "");
  ASSERT_EQ(m[0].get_selection(), HTTPMessage::ALT_response);
  const HTTPResponse& r = m[0].response();
  EXPECT_EQ((int)r.version_major(), 1);
  EXPECT_EQ((int)r.version_minor(), 0);
  EXPECT_EQ((int)r.statuscode(), 200);
  EXPECT_EQ(header(r.header(), "Server").substr(0, 10), "SimpleHTTP");
  EXPECT_EQ(text(r.body()), "hello from python\n");
}

// A body without a length runs until the server closes the connection.
TEST_F(PythonServer, BodyUntilClose) {
  ASSERT_NO_FATAL_FAILURE(start({"-c",
                                 "import sys, http.server\n"
                                 "class H(http.server.BaseHTTPRequestHandler):\n"
                                 "  def do_GET(self):\n"
                                 "    self.send_response(200)\n"
                                 "    self.send_header('Content-Type', 'text/plain')\n"
                                 "    self.end_headers()\n"
                                 "    self.wfile.write(b'0123456789' * 30000)\n"
                                 "http.server.HTTPServer(('127.0.0.1', int(sys.argv[1])), H).serve_forever()\n"}));
  std::string left;
  // The body has 300000 bytes and fetch reads at most 16384 at a time, so it comes in at least 19
  // pieces, and the decoder has to go on with one body over many calls.
  std::vector<std::string> pieces = fetch(port_, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
  std::vector<HTTPMessage> m = decode(pieces, left);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(left, "");
  ASSERT_EQ(m[0].get_selection(), HTTPMessage::ALT_response);
  EXPECT_EQ((int)m[0].response().version_minor(), 0);
  EXPECT_EQ(header(m[0].response().header(), "Content-Length"), "<none>");
  std::string expected;
  for (int i = 0; i < 30000; i++) expected += "0123456789";
  EXPECT_EQ(text(m[0].response().body()), expected);
}

}  // namespace
