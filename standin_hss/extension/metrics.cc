// The metrics page and its HTTP server (libmicrohttpd, keep-alive and Content-Length by the library).
#include "metrics.hh"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

namespace standin {

// Renders the two counters as text and serves that text over HTTP. start hands the object itself
// to the library, whose own thread calls on_request; that asks the object for the page and passes
// it to reply. The counters are atomic, so they can move while a page is built, and each is loaded
// on its own, so the two numbers of one page need not belong to the same moment. The object must
// stay alive until stop has ended the server.
std::string Metrics::page() const {
  std::string p;
  // Valid UTF-8 in a help text: octets of 0x80 and above in the body.
  p += mode_ == MetricsMode::UTF8_HELP ? "# HELP s6a_rx_ulr Update-Location-Requests received by the \xc2\xb5" "HSS.\n"
                                       : "# HELP s6a_rx_ulr Update-Location-Requests received.\n";
  p += "# TYPE s6a_rx_ulr counter\n";
  p += "s6a_rx_ulr " + std::to_string(rx_ulr_.load()) + "\n";
  p += "# HELP s6a_tx_ula Update-Location-Answers sent.\n";
  p += "# TYPE s6a_tx_ula counter\n";
  p += "s6a_tx_ula " + std::to_string(tx_ula_.load()) + "\n";
  return p;
}

namespace {

MHD_Result reply(MHD_Connection* connection, unsigned status, const std::string& body, const char* type) {
  // The body can be a temporary string, so the library takes its own copy before this function
  // returns.
  MHD_Response* response =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  const MHD_Result ret = MHD_queue_response(connection, status, response);
  // The queue holds its own reference; this gives up ours, whether or not queueing succeeded.
  MHD_destroy_response(response);
  return ret;
}

MHD_Result on_request(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                      const char*, std::size_t* upload_size, void** request_state) {
  // Answered once the whole request is in: a response queued earlier makes the library close the connection.
  static int headers_seen;
  // The address of the static is only a marker; its value is never read. A POST whose body arrives
  // in one piece takes three calls: the first sets the marker, the second zeroes upload_size to
  // report the body consumed, the third answers 405.
  if (*request_state != &headers_seen) {
    *request_state = &headers_seen;
    return MHD_YES;
  }
  if (*upload_size) {
    *upload_size = 0;  // a body is read and ignored
    return MHD_YES;
  }
  const auto* metrics = static_cast<const Metrics*>(self);
  const bool get = std::strcmp(method, MHD_HTTP_METHOD_GET) == 0 || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
  if (!get) return reply(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "Method Not Allowed\n", "text/plain");
  if (std::strcmp(url, "/metrics") != 0 || metrics->page_missing())
    return reply(connection, MHD_HTTP_NOT_FOUND, "Not Found\n", "text/plain");
  return reply(connection, MHD_HTTP_OK, metrics->page(), "text/plain; version=0.0.4; charset=utf-8");
}

}  // namespace

bool Metrics::start(const std::string& address, std::uint16_t port, std::string& error) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
    error = "bad metrics address " + address;
    return false;
  }
  // Cleared so that an old errno is not shown as the reason when the library fails without setting
  // one.
  errno = 0;
  // The options are variadic: the timeout must be passed as an unsigned int, hence 30u, and
  // MHD_OPTION_END closes the list.
  daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG, port, nullptr, nullptr,
                             &on_request, this, MHD_OPTION_SOCK_ADDR, &sa, MHD_OPTION_CONNECTION_TIMEOUT, 30u,
                             MHD_OPTION_END);
  if (!daemon_) {
    error = "cannot serve metrics on " + address + ":" + std::to_string(port);
    if (errno) error += std::string(": ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Resetting daemon_ makes a second call do nothing, such as the destructor's after an explicit
// stop.
void Metrics::stop() {
  if (daemon_) MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

}  // namespace standin
