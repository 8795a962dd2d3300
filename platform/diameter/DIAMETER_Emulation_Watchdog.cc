// DIAMETER_Emulation: watchdog. The HSS's DWR is answered with DWA in every state that has a
// connection, by the peer alone; we send no DWR of our own.
#include "DIAMETER_Emulation_Peer.hh"

namespace DIAMETER_Emulation {

void Peer::on_dwr(const PDU_DIAMETER& dwr) {
  log_message("received", dwr);
  send_own(answer_to(DIAMETER_Types::ts_DIA_DWA, dwr));
}

}  // namespace DIAMETER_Emulation
