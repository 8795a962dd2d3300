// HSS_Tests: the suite's own types: which HSS is under test, the session parameters of a test
// body, the provisioned subscribers, and the reference that carries a test body.
#ifndef HSS_TESTS_HSS_TYPES_HH
#define HSS_TESTS_HSS_TYPES_HH

#include <TTCN3.hh>

#include "Vantrel_Types.hh"
#include "typekit/Enum.hh"
#include "typekit/FunctionRef.hh"
#include "typekit/Record.hh"
#include "typekit/RecordOf.hh"

namespace HSS_Tests {

// The HSS product under test: Open5GS also has its metrics checked.
#define HSS_Impl_ITEMS(F) F(HSS_IMPL_OPEN5GS) F(HSS_IMPL_PYHSS)
TYPEKIT_ENUM(HSS_Impl, "@HSS_Tests.HSS_Impl", HSS_Impl_ITEMS)

// The subscriber of a test body and the Diameter identifiers of its next request.
#define SessionPars_FIELDS(F) F(0, imsi) F(1, s6a_next_hbh_id) F(2, s6a_next_ete_id)
TYPEKIT_RECORD(SessionPars, "@HSS_Tests.SessionPars", SessionPars_FIELDS, HEXSTRING, Vantrel_Types::uint32_t,
               Vantrel_Types::uint32_t)
extern const TTCN_Typedescriptor_t SessionPars_imsi_descr_;
extern const TTCN_Typedescriptor_t SessionPars_s6a_next_hbh_id_descr_;
extern const TTCN_Typedescriptor_t SessionPars_s6a_next_ete_id_descr_;
// The coding of the two identifier fields ("RAW").
extern const UNIVERSAL_CHARSTRING& SessionPars_s6a_next_hbh_id_default_coding;
extern const UNIVERSAL_CHARSTRING& SessionPars_s6a_next_ete_id_default_coding;

// The IMSIs of the provisioned test subscribers: index 0 for TC_ulr_ula, 1 for the barring case.
TYPEKIT_RECORD_OF(SubscriberConfigs, "@HSS_Tests.SubscriberConfigs", HEXSTRING)

// A test body: a function without parameters or result, applied on the client session.
TYPEKIT_FUNCTION_REF(void_fn, "@HSS_Tests.void_fn", void())

}  // namespace HSS_Tests

#endif
