// A list of records with an optional field, declared as any list type of the system is.
#ifndef HTTPMSG_TYPES_TESTS_LIST_TEST_TYPES_HH
#define HTTPMSG_TYPES_TESTS_LIST_TEST_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Record.hh"
#include "typekit/RecordOf.hh"

namespace Test_Types {

class Opt_template;
class Opts_template;
TYPEKIT_NAME_DESCRIPTOR(Opt_descr_, "@Test_Types.Opt");
TYPEKIT_NAME_DESCRIPTOR(Opts_descr_, "@Test_Types.Opts");

struct Opt_desc {
  static constexpr const char* name = "@Test_Types.Opt";
  static constexpr const char* const field_names[] = {"client_id", "msg"};
  using fields = std::tuple<typekit::Optional<INTEGER>, CHARSTRING>;
  static const TTCN_Typedescriptor_t& descr() { return Opt_descr_; }
};
class Opt : public typekit::RecordValue<Opt, Opt_desc> {
 public:
  using RecordValue::RecordValue;
  using template_type = Opt_template;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, msg)
};
class Opt_template : public typekit::RecordTemplate<Opt_template, Opt> {
 public:
  using RecordTemplate::RecordTemplate;
  using RecordTemplate::operator=;
  TYPEKIT_FIELD(0, client_id)
  TYPEKIT_FIELD(1, msg)
};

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
