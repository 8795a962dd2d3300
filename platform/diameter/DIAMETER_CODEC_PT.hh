// DIAMETER_Emulation: the test port behind the test system's port "DIAMETER_CODEC_PT". It owns
// our Diameter peer (DIAMETER_Emulation_Peer.hh): the connection parameters sent to it start the
// peer, messages sent to it go to the HSS; the HSS's application messages, the ready report and
// the peer's events come in. When the port is unmapped (the test case ends) the peer disconnects.
#ifndef DIAMETER_CODEC_PT_HH
#define DIAMETER_CODEC_PT_HH

#include <TTCN3.hh>

#include "DIAMETER_Emulation_Peer.hh"
#include "DIAMETER_Emulation_Types.hh"
#include "typekit/MessagePort.hh"

namespace DIAMETER_Emulation {

using DIAMETER_CODEC_PT_CORE =
    typekit::MessagePort<typekit::In<PDU_DIAMETER, DiameterCapabilityExchgInd, DIAMETER_Conn_Event>,
                         typekit::Out<PDU_DIAMETER, DIAMETER_conn_parameters>>;

class DIAMETER_CODEC_PT : public DIAMETER_CODEC_PT_CORE, private Peer::Owner, private Transport::Watcher {
 public:
  explicit DIAMETER_CODEC_PT(const char* par_port_name);

  void set_parameter(const char* parameter_name, const char* parameter_value) override;

 protected:
  void user_map(const char* system_port) override;
  void user_unmap(const char* system_port) override;

  // Starts the peer (once per mapping).
  void outgoing_send(const DIAMETER_conn_parameters& send_par) override;
  // An application message for the HSS.
  void outgoing_send(const PDU_DIAMETER& send_par) override;

 private:
  void Handle_Fd_Event(int fd, boolean is_readable, boolean is_writable, boolean is_error) override;

  // From the peer: queued, or only logged once the port is being unmapped.
  void deliver(const PDU_DIAMETER& m) override;
  void deliver(const DiameterCapabilityExchgInd& ready) override;
  void deliver(const DIAMETER_Conn_Event& event) override;
  template <class T>
  void pass_up(const T& what);

  // The transport's descriptor, on the runtime's handlers.
  void watch_read(int fd) override { Handler_Add_Fd_Read(fd); }
  void watch_write(int fd, bool on) override {
    if (on)
      Handler_Add_Fd_Write(fd);
    else
      Handler_Remove_Fd_Write(fd);
  }
  void forget(int fd) override { Handler_Remove_Fd(fd, EVENT_ALL); }

  Peer peer_;
  bool unmapping_ = false;
};

}  // namespace DIAMETER_Emulation

#endif
