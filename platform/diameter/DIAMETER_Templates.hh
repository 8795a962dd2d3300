// Module DIAMETER_Templates: AVP templates beside the Update-Location ones.
#ifndef DIAMETER_TEMPLATES_HH
#define DIAMETER_TEMPLATES_HH

#include <TTCN3.hh>

#include "DIAMETER_Types.hh"

namespace DIAMETER_Templates {

extern TTCN_Module module_object;

// Subscribed-Periodic-RAU-TAU-Timer (TS 29.272 7.3.134), in seconds.
DIAMETER_Types::GenericAVP_template tr_AVP_3GPP_SubscrRauTauTmr(const INTEGER_template& tmr);

}  // namespace DIAMETER_Templates

#endif
