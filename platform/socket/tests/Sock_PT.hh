// Test-only port on the socket layer: text commands out, text reports of the layer's callbacks
// in, and helper processes (real TLS peers) started and stopped by the port.
//
// Commands (CHARSTRING):           Reports (CHARSTRING):
//   connect HOST PORT [tls]          opened ID            (client_connection_opened)
//   listen HOST|- PORT [tls]         listening PORT       (listen_port_opened)
//   unlisten                         connected ID HOST PORT (peer_connected)
//   send ID TEXT  (\r \n \t \\)      half_closed ID       (peer_half_closed)
//   send_big ID N                    disconnected ID      (peer_disconnected)
//   send_until_unsent ID MAX         removing ID          (remove_client, before the layer's)
//   half_close ID | close ID         unsent ID LEN SENT   (report_unsent)
//   close_all                        found ID             (wait_data)
//   wait_data ID TEXT                bytes ID N ok|corrupt (wait_bytes)
//   wait_bytes ID N | consume ID     buffered ID N | state ID S|none | tls ID yes|no|none
//   buffered ID | state ID | tls ID  param NAME known|unknown
//   param NAME VALUE | map | unmap   mapped | unmapped | pong | sigpipe was default|ignored|handled
//   ping | sigpipe_default
//   spawn NAME COMMAND...            spawned NAME | spawn_failed NAME
//   output NAME TEXT                 output NAME LINE     (first output line holding TEXT)
//   wait NAME | kill NAME            exited NAME CODE|signal N
// OCTETSTRING: sent with client id -1.
#ifndef SOCKET_TESTS_SOCK_PT_HH
#define SOCKET_TESTS_SOCK_PT_HH

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include <TTCN3.hh>

#include "SSL_Socket.hh"
#include "typekit/MessagePort.hh"

namespace Socket_Tests {

using Sock_PT_BASE =
    typekit::MessagePort<typekit::In<CHARSTRING>, typekit::Out<CHARSTRING, OCTETSTRING>, typekit::PortMode::Provider>;

class Sock_PT : public SSL_Socket, public Sock_PT_BASE {
 public:
  explicit Sock_PT(const char* port_name);
  ~Sock_PT() override;

  void set_parameter(const char* parameter_name, const char* parameter_value) override;

 protected:
  void user_map(const char* system_port) override;
  void user_unmap(const char* system_port) override;
  void outgoing_send(const CHARSTRING& command) override;
  void outgoing_send(const OCTETSTRING& bytes) override;

  // Socket layer callbacks.
  void listen_port_opened(int port_number) override;
  void client_connection_opened(int client_id) override;
  void message_incoming(const unsigned char* message_buffer, int length, int client_id) override;
  void peer_connected(int client_id, const char* host, const int port) override;
  void peer_disconnected(int client_id) override;
  void peer_half_closed(int client_id) override;
  void report_unsent(int client_id, int msg_length, int sent_length, const unsigned char* msg,
                     const char* error_text) override;
  void add_user_data(int client_id) override;
  void remove_client(int client_id) override;
  const char* nagling_name() override;

  // Event-handler glue.
  void Add_Fd_Read_Handler(int fd) override { Handler_Add_Fd_Read(fd); }
  void Add_Fd_Write_Handler(int fd) override { Handler_Add_Fd_Write(fd); }
  void Remove_Fd_Read_Handler(int fd) override { Handler_Remove_Fd_Read(fd); }
  void Remove_Fd_Write_Handler(int fd) override { Handler_Remove_Fd_Write(fd); }
  void Remove_Fd_All_Handlers(int fd) override { Handler_Remove_Fd(fd, EVENT_ALL); }
  void Handler_Uninstall() override { Uninstall_Handler(); }
  void Timer_Set_Handler(double call_interval, bool is_timeout, bool call_anyway, bool is_periodic) override {
    Handler_Set_Timer(call_interval, is_timeout, call_anyway, is_periodic);
  }

 private:
  void Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) override;
  void Handle_Timeout(double time_since_last_call) override;

  struct Child {
    pid_t pid = -1;
    int out_fd = -1;
    std::string output;
    std::string output_wanted;  // report the first line holding it
    bool wait_wanted = false;
    bool exited = false;
    int status = 0;
  };

  void report(const std::string& text);
  void check_waits(int client_id);
  void spawn(const std::string& name, const std::string& command);
  void child_output(Child& child, const std::string& name);
  void check_child(Child& child, const std::string& name);
  void reap(Child& child, const std::string& name, bool block);
  void stop_children();

  bool in_connect = false;
  bool connect_tls = false;
  bool listen_tls = false;
  bool in_map = false;
  bool unsent_seen = false;
  std::map<int, std::string> data_waits;
  std::map<int, size_t> byte_waits;
  std::map<std::string, Child> children;
};

}  // namespace Socket_Tests

#endif
