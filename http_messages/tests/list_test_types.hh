// A list of records with an optional field, declared as any list type of the system is.
#ifndef HTTPMSG_TYPES_TESTS_LIST_TEST_TYPES_HH
#define HTTPMSG_TYPES_TESTS_LIST_TEST_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Record.hh"
#include "typekit/RecordOf.hh"

namespace Test_Types {

#define Opt_FIELDS(F) F(0, client_id) F(1, msg)
TYPEKIT_RECORD(Opt, "@Test_Types.Opt", Opt_FIELDS, typekit::Optional<INTEGER>, CHARSTRING)
TYPEKIT_NAME_DESCRIPTOR(Opt_descr_, "@Test_Types.Opt");
TYPEKIT_NAME_DESCRIPTOR(Opts_descr_, "@Test_Types.Opts");

TYPEKIT_RECORD_OF(Opts, "@Test_Types.Opts", Opt)
inline const Opt Opts::UNBOUND_ELEM;

}  // namespace Test_Types

#endif
