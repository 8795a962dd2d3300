// DIAMETER_Emulation: our Diameter peer, the one owner of its state. The initiator's state
// machine of RFC 6733 section 5.6 (Closed, Wait-Conn-Ack, Wait-I-CEA, I-Open, Closing) over the
// transport: it does the capability exchange, answers watchdogs, answers the HSS's DPR and
// disconnects at the end; application messages pass through it, held until the peer is open.
// Its procedures have a source each: DIAMETER_Emulation_Peer.cc (the machine),
// DIAMETER_Emulation_Capability.cc (CER/CEA), DIAMETER_Emulation_Watchdog.cc (DWR/DWA),
// DIAMETER_Emulation_Disconnect.cc (DPR/DPA and the end).
#ifndef DIAMETER_EMULATION_PEER_HH
#define DIAMETER_EMULATION_PEER_HH

#include <cstdint>
#include <string>
#include <vector>

#include "DIAMETER_Emulation_Transport.hh"

namespace DIAMETER_Emulation {

// The identifiers of our requests: hop-by-hop counted up from a random start; end-to-end as
// RFC 6733 section 3 advises, the high 12 bits from the low bits of the time at start and the
// low 20 bits random, counted up.
class Identifiers {
 public:
  void restart();
  OCTETSTRING next_hop_by_hop() { return octets(hop_by_hop_++); }
  OCTETSTRING next_end_to_end();

  static OCTETSTRING octets(uint32_t v);

 private:
  uint32_t hop_by_hop_ = 0, end_to_end_ = 0;
};

class Peer : private Transport::Listener {
 public:
  // Where the peer's ready report, events and application messages go.
  class Owner {
   public:
    virtual void deliver(const PDU_DIAMETER& m) = 0;
    virtual void deliver(const DiameterCapabilityExchgInd& ready) = 0;
    virtual void deliver(const DIAMETER_Conn_Event& event) = 0;

   protected:
    ~Owner() = default;
  };

  // `name` is the port's, for the log.
  Peer(Owner& owner, Transport::Watcher& watcher, const char* name)
      : owner_(owner), transport_(watcher, *this, name), name_(name) {}

  // A new mapping: Closed, never started.
  void reset();
  // Closed -> Wait-Conn-Ack: connects to the HSS; once per mapping.
  void start(const DIAMETER_conn_parameters& pars);
  // An application message: sent when I-Open, held until then, dropped with a warning otherwise.
  void send(const PDU_DIAMETER& m);
  void on_fd_event(int fd, bool readable, bool writable, bool error) {
    transport_.on_fd_event(fd, readable, writable, error);
  }
  // The end of the test case: DPR and its DPA, or the HSS's close after our DPA, each awaited at
  // most dpa_patience; then our abortive close. Closed afterwards.
  void stop();

  // How long the end waits for the DPA, or for the HSS's close after our DPA.
  static constexpr double dpa_patience = 1.0;

 private:
  // The transport's news.
  void connected(const std::string& local_address) override;
  void received(const PDU_DIAMETER& m) override;
  void undecodable(const std::string& error) override;
  void ended(DIAMETER_Conn_Event_Kind::enum_type kind, const std::string& text) override;

  // The machine (DIAMETER_Emulation_Peer.cc).
  void enter(DIAMETER_Peer_State::enum_type next);
  void report(DIAMETER_Conn_Event_Kind::enum_type kind, const std::string& text, const PDU_DIAMETER* msg = nullptr);
  void send_own(const PDU_DIAMETER& m);  // a message of the base protocol, logged
  void log_line(const std::string& text) const;
  void log_message(const char* what, const PDU_DIAMETER& m) const;
  void close();  // abortive; Closed

  // Capability exchange (DIAMETER_Emulation_Capability.cc).
  void send_cer(const std::string& local_address);
  void on_cea(const PDU_DIAMETER& cea);

  // Watchdog (DIAMETER_Emulation_Watchdog.cc).
  void on_dwr(const PDU_DIAMETER& dwr);

  // Disconnect (DIAMETER_Emulation_Disconnect.cc).
  void on_dpr(const PDU_DIAMETER& dpr);
  void on_dpa(const PDU_DIAMETER& dpa);
  void disconnect(double deadline);
  void await_close(double deadline);

  // The success answer to a request of the base protocol, with its identifiers.
  using BaseAnswer = PDU_DIAMETER_template (*)(const OCTETSTRING&, const OCTETSTRING&, const INTEGER&,
                                               const CHARSTRING&, const CHARSTRING&);
  PDU_DIAMETER answer_to(BaseAnswer answer, const PDU_DIAMETER& request) const;

  Owner& owner_;
  Transport transport_;
  const char* name_;
  DIAMETER_Peer_State::enum_type state_ = DIAMETER_Peer_State::CLOSED;
  bool started_ = false;
  DIAMETER_conn_parameters pars_;
  std::string remote_;  // "addr:port" of the HSS
  Identifiers ids_;
  PDU_DIAMETER cer_;                // for the ready report
  std::vector<PDU_DIAMETER> held_;  // application messages sent before I-Open
  bool awaiting_dpa_ = false;       // Closing after our DPR
  double close_deadline_ = 0;       // Closing after our DPA: the latest our close waits for the HSS's
};

// The first top-level AVP of that code and vendor with integer data, as an integer; -1 without one.
long long avp_number(const PDU_DIAMETER& m, const DIAMETER_Types::AvpDef& def);

}  // namespace DIAMETER_Emulation

#endif
