// A list of records with an optional field, declared as any list type of the system is.
#ifndef HTTPMSG_TYPES_TESTS_LIST_TEST_TYPES_HH
#define HTTPMSG_TYPES_TESTS_LIST_TEST_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Record.hh"
#include "typekit/RecordOf.hh"

namespace Test_Types {

class Opts_template;

#define Opt_FIELDS(F) F(0, client_id) F(1, msg)
TYPEKIT_RECORD(Opt, "@Test_Types.Opt", Opt_FIELDS, typekit::Optional<INTEGER>, CHARSTRING)
TYPEKIT_NAME_DESCRIPTOR(Opt_descr_, "@Test_Types.Opt");
TYPEKIT_NAME_DESCRIPTOR(Opts_descr_, "@Test_Types.Opts");

struct Opts_desc {
  static constexpr const char* name = "@Test_Types.Opts";
  using element_type = Opt;
  using template_type = Opts_template;
  static const TTCN_Typedescriptor_t& descr() { return Opts_descr_; }
};
class Opts : public typekit::RecordOfValue<Opts, Opts_desc> {
 public:
  using ListValue::ListValue;
  using ListValue::operator=;
  static inline const Opt UNBOUND_ELEM;
};
class Opts_template : public typekit::RecordOfTemplate<Opts_template, Opts> {
 public:
  using RecordOfTemplate::RecordOfTemplate;
  using RecordOfTemplate::operator=;
};

}  // namespace Test_Types

#endif
