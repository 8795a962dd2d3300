// Module DIAMETER_Emulation: the Diameter peer of a test case. Its component DIAMETER_Emulation_CT
// starts our peer on the test system port "DIAMETER_CODEC_PT" (which connects to the HSS, does
// the capability exchange, answers watchdogs and disconnects), turns the peer's events into the
// test case's verdict, and routes what the HSS sends to handler components (type
// DIAMETER_ConnHdlr) by end-to-end identifier and by IMSI, the rest to a callback; what handlers
// send goes to the HSS unchanged.
//
//   MTC                    emulation (main)                    handler (extends DIAMETER_ConnHdlr)
//   S6a_UNIT  <----------> DIAMETER_UNIT     (ready report, unit data)
//   S6a_PROC  <----------> DIAMETER_PROC     <---------------> DIAMETER_PROC (registrations)
//                          DIAMETER_CLIENT   <---------------> DIAMETER      (messages)
//                          DIAMETER  ----- map ----- system "DIAMETER_CODEC_PT" (TCP to the HSS)
#ifndef DIAMETER_EMULATION_HH
#define DIAMETER_EMULATION_HH

#include <TTCN3.hh>

#include "DIAMETER_CODEC_PT.hh"  // the peer: connection parameters, ready report, events, the codec port
#include "DIAMETER_Types.hh"
#include "typekit/FunctionRef.hh"
#include "typekit/MessagePort.hh"
#include "typekit/ProcedurePort.hh"
#include "typekit/Record.hh"

namespace DIAMETER_Emulation {

extern TTCN_Module module_object;

// The callbacks of the emulation, run on the emulation component. create_cb names the handler
// of a request for an IMSI (an unbound or null reference: none); unitdata_cb gets every message
// no handler takes, and what it returns, unless omit, goes to the HSS.
TYPEKIT_FUNCTION_REF(DIAMETERCreateCallback, "@DIAMETER_Emulation.DIAMETERCreateCallback",
                     COMPONENT(const PDU_DIAMETER&, const HEXSTRING&, const CHARSTRING&))
TYPEKIT_FUNCTION_REF(DIAMETERUnitdataCallback, "@DIAMETER_Emulation.DIAMETERUnitdataCallback",
                     PDU_DIAMETER_template(const PDU_DIAMETER&))

// raw: no routing to handlers; every message that is not the emulation's own goes to unitdata_cb.
#define DIAMETEROps_FIELDS(F) F(0, create_cb) F(1, unitdata_cb) F(2, raw)
TYPEKIT_RECORD(DIAMETEROps, "@DIAMETER_Emulation.DIAMETEROps", DIAMETEROps_FIELDS, DIAMETERCreateCallback,
               DIAMETERUnitdataCallback, BOOLEAN)

// Routing registrations on DIAMETER_PROC; both parameters travel in the call and in the reply. A
// null hdlr registers the caller. The reply comes once the routing is in place.
#define DIAMETEREM_register_eteid_PARAMS(F) F(0, ete_id) F(1, hdlr)
TYPEKIT_SIGNATURE(DIAMETEREM_register_eteid, "@DIAMETER_Emulation.DIAMETEREM_register_eteid",
                  DIAMETEREM_register_eteid_PARAMS, typekit::InOutPar<OCTETSTRING>, typekit::InOutPar<COMPONENT>)
#define DIAMETEREM_register_imsi_PARAMS(F) F(0, imsi) F(1, hdlr)
TYPEKIT_SIGNATURE(DIAMETEREM_register_imsi, "@DIAMETER_Emulation.DIAMETEREM_register_imsi",
                  DIAMETEREM_register_imsi_PARAMS, typekit::InOutPar<HEXSTRING>, typekit::InOutPar<COMPONENT>)

// Port types between components (never mapped).
using DIAMETER_PT = typekit::MessagePort<typekit::In<PDU_DIAMETER, DiameterCapabilityExchgInd>,
                                         typekit::Out<PDU_DIAMETER, DiameterCapabilityExchgInd>,
                                         typekit::PortMode::Internal>;
using DIAMETER_Conn_PT =
    typekit::MessagePort<typekit::In<PDU_DIAMETER>, typekit::Out<PDU_DIAMETER>, typekit::PortMode::Internal>;
using DIAMETEREM_PROC_PT = typekit::ProcedurePort<typekit::In<DIAMETEREM_register_eteid, DIAMETEREM_register_imsi>,
                                                  typekit::Out<DIAMETEREM_register_eteid, DIAMETEREM_register_imsi>>;

// Component type DIAMETER_Emulation_CT: its ports, objects of this module (one set per component process).
namespace DIAMETER_Emulation_CT {
extern DIAMETER_CODEC_PT DIAMETER;        // mapped to the test system's "DIAMETER_CODEC_PT"
extern DIAMETER_PT DIAMETER_UNIT;         // ready report and unit data, to the main component
extern DIAMETEREM_PROC_PT DIAMETER_PROC;  // registrations from the main component and the handlers
extern DIAMETER_Conn_PT DIAMETER_CLIENT;  // messages to and from the handlers
}  // namespace DIAMETER_Emulation_CT

// Component type DIAMETER_ConnHdlr, the base of handler types: its ports, which a type that
// extends it starts with its own.
namespace DIAMETER_ConnHdlr {
extern DIAMETER_Conn_PT DIAMETER;         // connected to the emulation's DIAMETER_CLIENT
extern DIAMETEREM_PROC_PT DIAMETER_PROC;  // connected to the emulation's DIAMETER_PROC
}  // namespace DIAMETER_ConnHdlr

// Runs the emulation on DIAMETER_Emulation_CT for the whole test case (never returns); `id` names
// it to create_cb. Every event of the peer (a refused or lost connection, a refused capability
// exchange, an undecodable message, the HSS's Disconnect-Peer-Request, ...) ends the test case
// with fail.
void main(const DIAMETEROps& ops, const DIAMETER_conn_parameters& pars, const CHARSTRING& id);
void start_main(const COMPONENT& component_reference, const DIAMETEROps& ops, const DIAMETER_conn_parameters& pars,
                const CHARSTRING& id);

// create_cb of the handlers registered by f_diameter_expect_imsi: the handler that expects the
// IMSI, or null.
COMPONENT ExpectedCreateCallback(const PDU_DIAMETER& msg, const HEXSTRING& imsi, const CHARSTRING& id);

// Waits, with the activated defaults, for the ready report on a port connected to DIAMETER_UNIT.
void f_diameter_wait_capability(DIAMETER_PT& pt);

// On a handler: requests for the IMSI reach this component's DIAMETER from now on.
void f_diameter_expect_imsi(const HEXSTRING& imsi);

}  // namespace DIAMETER_Emulation

#endif
