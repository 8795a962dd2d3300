// HTTPmsg_Types: the line-ending mode and the header lines of a message.
#ifndef HTTPMSG_TYPES_HEADER_TYPES_HH
#define HTTPMSG_TYPES_HEADER_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Enum.hh"
#include "typekit/Record.hh"
#include "typekit/RecordOf.hh"

namespace HTTPmsg_Types {

// Needed ahead of the value class, which names its template as template_type before that class is
// defined.
class strict_crlf_mode_template;

extern const TTCN_Typedescriptor_t strict_crlf_mode_descr_;

struct strict_crlf_mode_desc {
  // The two values after ACCEPT mark states and are not modes: 4 is unknown and 5 is unbound. They
  // are left out of the tables below, so neither has a name.
  enum enum_type : int { ERROR = 0, WARNING = 1, WARNING_ONCE = 2, ACCEPT = 3, UNKNOWN_VALUE = 4, UNBOUND_VALUE = 5 };
  static constexpr const char* name = "@HTTPmsg_Types.strict_crlf_mode";
  // Runs parallel to `values`: the entry at one index names the value at the same index, so a new
  // mode has to be added to both in the same place.
  static constexpr const char* const names[] = {"ERROR", "WARNING", "WARNING_ONCE", "ACCEPT"};
  static constexpr int values[] = {ERROR, WARNING, WARNING_ONCE, ACCEPT};
};

class strict_crlf_mode : public typekit::EnumValue<strict_crlf_mode, strict_crlf_mode_desc> {
 public:
  using EnumValue::EnumValue;
  using EnumValue::operator=;
  using template_type = strict_crlf_mode_template;
  const TTCN_Typedescriptor_t* get_descriptor() const { return &strict_crlf_mode_descr_; }
};

class strict_crlf_mode_template : public typekit::EnumTemplate<strict_crlf_mode_template, strict_crlf_mode> {
 public:
  using EnumTemplate::EnumTemplate;
  using EnumTemplate::operator=;
};

// A header line; the descriptors of its fields carry the runtime's charstring codings, the field
// names as XML element names (no operation uses them).
#define HeaderLine_FIELDS(F) F(0, header_name) F(1, header_value)
TYPEKIT_RECORD(HeaderLine, "@HTTPmsg_Types.HeaderLine", HeaderLine_FIELDS, CHARSTRING, CHARSTRING)
extern const TTCN_Typedescriptor_t HeaderLine_header_name_descr_;
extern const TTCN_Typedescriptor_t HeaderLine_header_value_descr_;

TYPEKIT_RECORD_OF(HeaderLines, "@HTTPmsg_Types.HeaderLines", HeaderLine)

}  // namespace HTTPmsg_Types

#endif
