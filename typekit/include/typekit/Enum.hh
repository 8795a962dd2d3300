// Enumerated types: the value class and the template class.
//
//   struct color_desc {
//     enum enum_type : int { RED = 0, BLUE = 1, UNKNOWN_VALUE = 2, UNBOUND_VALUE = 3 };  // any int may be held
//     static constexpr const char* name = "@M.color";
//     static constexpr const char* const names[] = {"RED", "BLUE"};
//     static constexpr int values[] = {0, 1};
//   };
//   class color : public typekit::EnumValue<color, color_desc> { using EnumValue::EnumValue; ... };
//
// or, for items numbered from 0 in their order, in one declaration:
//
//   #define color_ITEMS(F) F(RED) F(BLUE)
//   TYPEKIT_ENUM(color, "@M.color", color_ITEMS)
#ifndef TYPEKIT_ENUM_HH
#define TYPEKIT_ENUM_HH

#include <cstring>

#include <TTCN3.hh>

#include "typekit/Template.hh"

// Provides enumerated types: a macro that declares a whole type from one item list, a value class
// and a template class. A value stores its number directly, with the description's UNBOUND_VALUE
// as the mark of an unset object; numbers are valid when they occur in the description's values
// table, and names are found through the names table at the same index. Integers are checked
// against that table on their way into a value, whereas enumerators are stored as given. The
// template keeps one such number for a specific value and leaves the other kinds of template to
// TemplateCore, which works through the private hooks at its end.
#define TYPEKIT_ENUM_ITEM(NAME) NAME,
// Turns the item into a string. Expanding one list for the enumerators, names and values keeps the
// two tables parallel. The comma belongs to each item, so UNKNOWN_VALUE can follow the list
// directly in the enum, and the arrays accept the trailing one.
#define TYPEKIT_ENUM_ITEM_NAME(NAME) #NAME,

// An enumerated type T in one declaration: its description T_desc (the items numbered from 0 in
// order, then the invalid and the unbound marker), its value class T and its template class
// T_template. ITEMS(F) expands F(name) for the items in order. The descriptor T_descr_ is defined
// by the module.
#define TYPEKIT_ENUM(T, QUALIFIED_NAME, ITEMS)                                              \
  class T##_template;                                                                      \
  extern const TTCN_Typedescriptor_t T##_descr_;                                           \
  struct T##_desc {                                                                        \
    enum enum_type : int { ITEMS(TYPEKIT_ENUM_ITEM) UNKNOWN_VALUE, UNBOUND_VALUE };        \
    static constexpr const char* name = QUALIFIED_NAME;                                    \
    static constexpr const char* const names[] = {ITEMS(TYPEKIT_ENUM_ITEM_NAME)};          \
    static constexpr int values[] = {ITEMS(TYPEKIT_ENUM_ITEM)};                            \
  };                                                                                       \
  class T : public typekit::EnumValue<T, T##_desc> {                                       \
   public:                                                                                 \
    using EnumValue::EnumValue;                                                            \
    using EnumValue::operator=;                                                            \
    using template_type = T##_template;                                                    \
    const TTCN_Typedescriptor_t* get_descriptor() const { return &T##_descr_; }            \
  };                                                                                       \
  class T##_template : public typekit::EnumTemplate<T##_template, T> {                     \
   public:                                                                                 \
    using EnumTemplate::EnumTemplate;                                                      \
    using EnumTemplate::operator=;                                                         \
  };

namespace typekit {

// Value class for the description Desc, which is also a base so that its enumerators can be
// written as members of the type. Only UNBOUND_VALUE means unset; UNKNOWN_VALUE counts as bound
// and can be copied, compared and logged.
template <class Derived, class Desc>
class EnumValue : public Base_Type, public Desc {
 public:
  using enum_type = typename Desc::enum_type;
  // Taken from names but also used as the bound for indexing values, so a handwritten description
  // must give both tables the same length and order.
  static constexpr int n_names = sizeof(Desc::names) / sizeof(Desc::names[0]);

 protected:
  enum_type enum_value;

 public:
  static const char* type_name() { return Desc::name; }

  EnumValue() : enum_value(Desc::UNBOUND_VALUE) {}
  EnumValue(int other_value) {
    // With values {0, 1}, 1 is accepted, while 2 raises an error even if it is the number of
    // UNKNOWN_VALUE, because the markers are not in the table.
    if (!is_valid_enum(other_value))
      TTCN_error("Initializing a variable of enumerated type %s with invalid numeric value %d.", Desc::name,
                 other_value);
    enum_value = (enum_type)other_value;
  }
  // Stores the enumerator without a check, so passing UNBOUND_VALUE makes an unbound object and
  // UNKNOWN_VALUE a bound one that names no item.
  EnumValue(enum_type other_value) : enum_value(other_value) {}
  EnumValue(const EnumValue& other_value) : Base_Type() {
    if (other_value.enum_value == Desc::UNBOUND_VALUE)
      TTCN_error("Copying an unbound value of enumerated type %s.", Desc::name);
    enum_value = other_value.enum_value;
  }

  Derived& operator=(int other_value) {
    // The check comes before the store, so a rejected number leaves the old value in place.
    if (!is_valid_enum(other_value))
      TTCN_error("Assigning unknown numeric value %d to a variable of enumerated type %s.", other_value,
                 Desc::name);
    enum_value = (enum_type)other_value;
    return self();
  }
  Derived& operator=(enum_type other_value) {
    enum_value = other_value;
    return self();
  }
  Derived& operator=(const EnumValue& other_value) {
    if (other_value.enum_value == Desc::UNBOUND_VALUE)
      TTCN_error("Assignment of an unbound value of enumerated type %s.", Desc::name);
    enum_value = other_value.enum_value;
    return self();
  }

  // Only the left side is checked. The right side is a bare enumerator, and comparing a bound
  // value with UNBOUND_VALUE just gives FALSE.
  boolean operator==(enum_type other_value) const {
    check_left();
    return enum_value == other_value;
  }
  boolean operator==(const EnumValue& other_value) const {
    check_both(other_value);
    return enum_value == other_value.enum_value;
  }
  boolean operator!=(enum_type other_value) const { return !(*this == other_value); }
  boolean operator!=(const EnumValue& other_value) const { return !(*this == other_value); }
  // Order follows the numbers, not the position in the tables: with values {5, 1} the first item
  // is greater than the second.
  boolean operator<(enum_type other_value) const {
    check_left();
    return enum_value < other_value;
  }
  boolean operator<(const EnumValue& other_value) const {
    check_both(other_value);
    return enum_value < other_value.enum_value;
  }
  boolean operator>(enum_type other_value) const {
    check_left();
    return enum_value > other_value;
  }
  boolean operator>(const EnumValue& other_value) const {
    check_both(other_value);
    return enum_value > other_value.enum_value;
  }
  // Integers are totally ordered, so "not greater" is exactly "less or equal"; the check for
  // unbound operands happens inside operator>.
  boolean operator<=(enum_type other_value) const { return !(*this > other_value); }
  boolean operator<=(const EnumValue& other_value) const { return !(*this > other_value); }
  boolean operator>=(enum_type other_value) const { return !(*this < other_value); }
  boolean operator>=(const EnumValue& other_value) const { return !(*this < other_value); }
  // Comparison with a number: the number must name a value.
  boolean operator==(int other_value) const { return *this == checked_right(other_value); }
  // A number that names no item raises an error through operator== and does not count as merely
  // unequal.
  boolean operator!=(int other_value) const { return !(*this == other_value); }
  boolean operator<(int other_value) const { return *this < checked_right(other_value); }
  boolean operator>(int other_value) const { return *this > checked_right(other_value); }

  // This is how the template class reads a value's number, so an unbound value is stopped here.
  // UNKNOWN_VALUE passes through.
  operator enum_type() const {
    if (enum_value == Desc::UNBOUND_VALUE)
      TTCN_error("Using the value of an unbound variable of enumerated type %s.", Desc::name);
    return enum_value;
  }

  // Linear search by number, since values need not be contiguous. A number outside the table, such
  // as 7 for values {0, 1}, gives "<unknown>" and no error, which lets log() print it.
  static const char* enum_to_str(enum_type enum_par) {
    for (int i = 0; i < n_names; i++)
      if ((int)enum_par == Desc::values[i]) return Desc::names[i];
    return "<unknown>";
  }
  static enum_type str_to_enum(const char* str_par, const int* int_par = NULL, const int* int_par2 = NULL) {
    // If either numeric argument is given, the answer is UNKNOWN_VALUE without a look at the name.
    if (int_par != NULL || int_par2 != NULL) return Desc::UNKNOWN_VALUE;
    // The match is exact and case-sensitive: "BLUE" finds its item, "blue" falls through to
    // UNKNOWN_VALUE. Callers must test the result, as no error is raised here.
    for (int i = 0; i < n_names; i++)
      if (!strcmp(str_par, Desc::names[i])) return (enum_type)Desc::values[i];
    return Desc::UNKNOWN_VALUE;
  }
  // The one test of validity behind the integer, parameter and decoding paths. The two markers
  // fail it as long as the values table does not list them.
  static boolean is_valid_enum(int int_par) {
    for (int i = 0; i < n_names; i++)
      if (int_par == Desc::values[i]) return TRUE;
    return FALSE;
  }
  static int enum2int(enum_type enum_par) {
    // Refuses just the two markers; another number outside the table is returned unchanged.
    if (enum_par == Desc::UNBOUND_VALUE || enum_par == Desc::UNKNOWN_VALUE)
      TTCN_error("The argument of function enum2int() is an %s value of enumerated type %s.",
                 enum_par == Desc::UNBOUND_VALUE ? "unbound" : "invalid", Desc::name);
    return enum_par;
  }
  static int enum2int(const EnumValue& enum_par) {
    // Reads the field directly, because the conversion operator would report an unbound value with
    // its own message instead of this one.
    if (enum_par.enum_value == Desc::UNBOUND_VALUE || enum_par.enum_value == Desc::UNKNOWN_VALUE)
      TTCN_error("The argument of function enum2int() is an %s value of enumerated type %s.",
                 enum_par.enum_value == Desc::UNBOUND_VALUE ? "unbound" : "invalid", Desc::name);
    return enum_par.enum_value;
  }
  void int2enum(int int_val) {
    if (!is_valid_enum(int_val))
      TTCN_error("Assigning invalid numeric value %d to a variable of enumerated type %s.", int_val, Desc::name);
    enum_value = (enum_type)int_val;
  }
  int as_int() const { return enum2int(*this); }
  // Uses the integer assignment, so an invalid number raises an error and the old value stays.
  void from_int(int p_val) { *this = p_val; }

  // Compares with the unbound marker only, so an object holding UNKNOWN_VALUE is bound.
  boolean is_bound() const { return enum_value != Desc::UNBOUND_VALUE; }
  boolean is_value() const { return enum_value != Desc::UNBOUND_VALUE; }
  void clean_up() { enum_value = Desc::UNBOUND_VALUE; }

  void log() const {
    if (enum_value == Desc::UNBOUND_VALUE)
      TTCN_Logger::log_event_unbound();
    else
      TTCN_Logger::log_event_enum(enum_to_str(enum_value), enum_value);
  }

  void set_param(Module_Param& param) {
    param.basic_check(Module_Param::BC_VALUE, "enumerated value");
    if (param.get_type() != Module_Param::MP_Enumerated) param.type_error("enumerated value", Desc::name);
    enum_value = str_to_enum(param.get_enumerated());
    // A name missing from the table has come back as UNKNOWN_VALUE, which is not a listed value,
    // so this check turns it into a parameter error.
    if (!is_valid_enum(enum_value)) param.error("Invalid enumerated value for type %s.", Desc::name);
  }

  void encode_text(Text_Buf& text_buf) const {
    if (enum_value == Desc::UNBOUND_VALUE)
      TTCN_error("Text encoder: Encoding an unbound value of enumerated type %s.", Desc::name);
    // The number is sent, not the name, so both ends must number the items alike. UNKNOWN_VALUE is
    // not refused here, but the decoder rejects it.
    text_buf.push_int(enum_value);
  }
  void decode_text(Text_Buf& text_buf) {
    enum_value = (enum_type)text_buf.pull_int().get_val();
    // The cast accepts any int, so the received number is checked against the table only after it
    // has been stored.
    if (!is_valid_enum(enum_value))
      TTCN_error("Text decoder: Unknown numeric value %d was received for enumerated type %s.", enum_value,
                 Desc::name);
  }

 private:
  // Valid only if Derived really is the class that inherits from this instance, so a type must
  // pass itself as the first argument.
  Derived& self() { return static_cast<Derived&>(*this); }
  void check_left() const {
    if (enum_value == Desc::UNBOUND_VALUE)
      TTCN_error("The left operand of comparison is an unbound value of enumerated type %s.", Desc::name);
  }
  void check_both(const EnumValue& other_value) const {
    check_left();
    if (other_value.enum_value == Desc::UNBOUND_VALUE)
      TTCN_error("The right operand of comparison is an unbound value of enumerated type %s.", Desc::name);
  }
  // Tests the left operand before the number, so when both are bad the unbound left side is what
  // gets reported.
  enum_type checked_right(int other_value) const {
    check_left();
    if (!is_valid_enum(other_value))
      TTCN_error("The right operand of enumerated type %s comparison is an unknown numeric value %d", Desc::name,
                 other_value);
    return (enum_type)other_value;
  }
};

// Message formats for enumerated templates. The initialiser is positional, so the texts must keep
// the order of the members of TemplateTexts, and those with %s expect the type name as their
// argument.
struct EnumTemplateTexts {
  static const TemplateTexts& get() {
    static const TemplateTexts t = {
        "Copying an uninitialized/unsupported template of enumerated type %s.",
        "Matching an uninitialized/unsupported template of enumerated type %s.",
        "Performing a valueof or send operation on a non-specific template of enumerated type %s.",
        "Setting an invalid type for a template of enumerated type %s.",
        "Accessing a list element in a non-list template of enumerated type %s.",
        "Index overflow in a value list template of enumerated type %s.",
        "Text encoder: Encoding an uninitialized/unsupported template of enumerated type %s.",
        "Text decoder: An unknown/unsupported selection was received for a template of enumerated type %s.",
        "Creating a template of enumerated type %s from an unbound optional field.",
        "Assignment of an unbound optional field to a template of enumerated type %s.",
        "enumerated template",
    };
    return t;
  }
};

// Template class for the value class Value. Its specific content is a bare enum_type, not a Value,
// so single_value has no bound state of its own and the selection tells whether it means anything.
template <class Derived, class Value>
class EnumTemplate
    : public TemplateCore<Derived, EnumTemplate<Derived, Value>, Value, typename Value::enum_type> {
  using Core = TemplateCore<Derived, EnumTemplate<Derived, Value>, Value, typename Value::enum_type>;
  friend Core;

 public:
  using enum_type = typename Value::enum_type;
  static constexpr TemplatePolicy policy = {true, true, false, true};
  static const char* type_name() { return Value::type_name(); }
  static const TemplateTexts& texts() { return EnumTemplateTexts::get(); }

  using Core::Core;
  using Core::operator=;
  EnumTemplate() {}
  // An unknown number is an error here, whereas assigning the same number to an existing template
  // only warns.
  EnumTemplate(int other_value) : Core(typename Core::unchecked(), SPECIFIC_VALUE) {
    if (!Value::is_valid_enum(other_value))
      TTCN_error("Initializing a template of enumerated type %s with unknown numeric value %d.", type_name(),
                 other_value);
    this->single_value = (enum_type)other_value;
  }
  EnumTemplate(enum_type other_value) : Core(typename Core::unchecked(), SPECIFIC_VALUE) {
    this->single_value = other_value;
  }
  EnumTemplate(const Value& other_value) {
    // The conversion in copy_value would stop an unbound value too; checking first gives a message
    // that speaks of the template.
    if (!other_value.is_bound())
      TTCN_error("Creating a template from an unbound value of enumerated type %s.", type_name());
    copy_value(other_value);
  }
  EnumTemplate(const OPTIONAL<Value>& other_value) {
    this->copy_optional(other_value, texts().from_unbound_optional);
  }
  EnumTemplate(const EnumTemplate& other_value) : Core() { this->copy_template(other_value.self()); }
  EnumTemplate& operator=(const EnumTemplate&) = default;  // the core's template assignment
  ~EnumTemplate() { this->clean_up(); }

  Derived& operator=(int other_value) {
    // Only a warning: the number is stored all the same, so the template then matches that number
    // and is logged as "<unknown>".
    if (!Value::is_valid_enum(other_value))
      TTCN_warning("Assigning unknown numeric value %d to a template of enumerated type %s.", other_value,
                   type_name());
    this->clean_up();
    Base_Template::set_selection(SPECIFIC_VALUE);
    this->single_value = (enum_type)other_value;
    return self();
  }
  Derived& operator=(enum_type other_value) {
    // Cleanup must come before the new selection and number are set, or it would act on the new
    // state instead of the old.
    this->clean_up();
    Base_Template::set_selection(SPECIFIC_VALUE);
    this->single_value = other_value;
    return self();
  }
  Derived& operator=(const Value& other_value) {
    // Comes before the cleanup, so an unbound source leaves the template's former content intact.
    if (!other_value.is_bound())
      TTCN_error("Assignment of an unbound value of enumerated type %s to a template.", type_name());
    this->clean_up();
    copy_value(other_value);
    return self();
  }

  boolean match(enum_type other_value, boolean legacy = FALSE) const {
    (void)legacy;
    // The callback decides for a specific value by comparing numbers: a template holding 1 matches
    // 1 and nothing else.
    return this->match_common(other_value, FALSE, [&] { return this->single_value == other_value; });
  }
  boolean match(const Value& other_value, boolean legacy = FALSE) const {
    // An unbound value is an error here, not a mismatch.
    if (!other_value.is_bound())
      TTCN_error("Matching a template of enumerated type %s with an unbound value.", type_name());
    // The cast selects the enum_type overload; without it the call would resolve to this same
    // method and recurse without end.
    return match((enum_type)other_value, legacy);
  }

  enum_type valueof() const {
    // A specific value with ifpresent is refused as well, since it may also stand for an omitted
    // field.
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent)
      TTCN_error(texts().valueof_nonspecific, type_name());
    return this->single_value;
  }

  // The last test matters because the enum_type constructor and assignment store any enumerator,
  // including UNBOUND_VALUE.
  boolean is_value() const { return !this->is_ifpresent && this->template_selection == SPECIFIC_VALUE &&
                                    this->single_value != Value::UNBOUND_VALUE; }
  // Setting ifpresent alone is enough to count as bound, even with no selection made.
  boolean is_bound() const { return this->template_selection != UNINITIALIZED_TEMPLATE || this->is_ifpresent; }

  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    (void)legacy;
    this->log_match_plain(match_value, match(match_value));
  }

  void set_param(Module_Param& param) { this->set_param_frame(param, Module_Param::BC_TEMPLATE); }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  // A specific value of a bound value's number (also of a present optional field's).
  void copy_value(const Value& other_value) {
    // The cast runs the value's conversion operator, which raises an error for an unbound value
    // before the selection is touched.
    this->single_value = (enum_type)other_value;
    Base_Template::set_selection(SPECIFIC_VALUE);
  }
  void copy_specific(const EnumTemplate& other) { this->single_value = other.single_value; }
  void clean_specific() {}
  void log_specific() const { TTCN_Logger::log_event_enum(Value::enum_to_str(this->single_value), this->single_value); }
  // Writes the bare number, which decode_specific reads back and checks against the table.
  void encode_specific(Text_Buf& text_buf) const { text_buf.push_int(this->single_value); }
  void decode_specific(Text_Buf& text_buf) {
    this->single_value = (enum_type)text_buf.pull_int().get_val();
    // Stricter than the assignment from an integer: an unknown number from the buffer is an error
    // and not a warning.
    if (!Value::is_valid_enum(this->single_value))
      TTCN_error("Text decoder: Unknown numeric value %d was received for a template of enumerated type %s.",
                 this->single_value, type_name());
  }
  bool set_param_specific(Module_Param& param) {
    // False tells the caller that this is not a specific value; the template is still unchanged at
    // this point.
    if (param.get_type() != Module_Param::MP_Enumerated) return false;
    const enum_type enum_val = Value::str_to_enum(param.get_enumerated());
    // A misspelt name arrives as UNKNOWN_VALUE and is reported here, before the assignment
    // replaces the old content.
    if (!Value::is_valid_enum(enum_val)) param.error("Invalid enumerated value for type %s.", type_name());
    *this = enum_val;
    return true;
  }
  // A single number has no inner fields that could break a restriction, so the content passes for
  // whichever one is asked about.
  bool restriction_content_ok(template_res, const char*) const { return true; }
};

}  // namespace typekit

#endif
