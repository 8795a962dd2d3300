// DIAMETER_Emulation: the peer's transport. One TCP connection to the HSS: connected without
// blocking from the configured local address, the octet stream cut into messages by their
// length and each decoded, the octets of what is sent handed to the socket as it takes them.
// It reads no message it carries; what happens goes to its listener.
#ifndef DIAMETER_EMULATION_TRANSPORT_HH
#define DIAMETER_EMULATION_TRANSPORT_HH

#include <string>

#include "DIAMETER_Emulation_Types.hh"

namespace DIAMETER_Emulation {

class Transport {
 public:
  // The runtime's descriptor handlers, through the port that owns them.
  class Watcher {
   public:
    virtual void watch_read(int fd) = 0;
    virtual void watch_write(int fd, bool on) = 0;
    virtual void forget(int fd) = 0;

   protected:
    ~Watcher() = default;
  };
  // What the transport tells its owner.
  class Listener {
   public:
    // The connection stands; local_address is its address alone ("127.0.0.1").
    virtual void connected(const std::string& local_address) = 0;
    virtual void received(const PDU_DIAMETER& m) = 0;
    // A whole message that does not decode: the stream goes on.
    virtual void undecodable(const std::string& error) = 0;
    // The connection is gone (closed here already): REFUSED, CONNECT_FAILED, CLOSED by the peer
    // (text empty at a message boundary), LOST, or UNDECODABLE when the stream cannot be cut any more.
    virtual void ended(DIAMETER_Conn_Event_Kind::enum_type kind, const std::string& text) = 0;

   protected:
    ~Listener() = default;
  };

  // `name` is the port's, for the log.
  Transport(Watcher& watcher, Listener& listener, const char* name)
      : watcher_(watcher), listener_(listener), name_(name) {}
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Starts the connection; it ends with connected() or ended().
  void connect(const DIAMETER_conn_parameters& pars);
  void on_fd_event(int fd, bool readable, bool writable, bool error);
  // Sends what the socket takes now, the rest when it is writable.
  void send(const PDU_DIAMETER& m);
  bool is_open() const { return fd_ >= 0; }
  // "addr:port" of our end ("[addr]:port" for IPv6).
  const std::string& local_text() const { return local_text_; }

  // For the end of a mapping, without the event loop: every octet sent within the deadline;
  // whatever comes within it read and delivered. Both answer false at the deadline and once the
  // connection has ended.
  bool flush_within(double deadline);
  bool receive_within(double deadline);

  // Closes abortively: a connection we close leaves no TIME_WAIT on our address and port.
  void close();

 private:
  void connect_finished();
  void read_available();
  // Hands the socket what it takes now; false when the connection ended.
  bool flush();
  // Delivers every whole message of the input; false when the stream cannot be cut any more.
  bool take_messages();
  void end(DIAMETER_Conn_Event_Kind::enum_type kind, const std::string& text);

  Watcher& watcher_;
  Listener& listener_;
  const char* name_;
  int fd_ = -1;
  bool connecting_ = false;
  bool write_wanted_ = false;
  std::string input_, output_;  // octets received not yet cut; octets not yet taken by the socket
  std::string local_text_;
};

}  // namespace DIAMETER_Emulation

#endif
