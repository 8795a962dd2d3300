// Empty record types: a value that is only bound or unbound, written "{ }", and its template.
//
//   struct Stop_desc {
//     static constexpr const char* name = "@M.Stop";
//     static const TTCN_Typedescriptor_t& descr();
//   };
//   class Stop : public typekit::EmptyRecordValue<Stop, Stop_desc> { using EmptyRecordValue::EmptyRecordValue; ... };
//   class Stop_template : public typekit::EmptyRecordTemplate<Stop_template, Stop> { ... };
#ifndef TYPEKIT_EMPTYRECORD_HH
#define TYPEKIT_EMPTYRECORD_HH

#include <TTCN3.hh>

#include "typekit/Record.hh"
#include "typekit/Template.hh"

namespace typekit {

// Implements record types without fields as a value class and a matching template class, both
// given the concrete type as Derived so that assignments return it. A value's whole state is one
// bound flag, so operations on it mostly test or set that flag, and two bound values are equal. A
// template keeps just its selection: a specific value carries no data, and the private hooks that
// handle content have little or nothing to do. Both classes treat NULL_VALUE as the one possible
// value, and the overloads for a whole value check that it is bound and then fall back on that
// case.
template <class Derived, class Desc>
class EmptyRecordValue : public Base_Type {
  boolean bound_flag;

 public:
  using desc = Desc;
  static const char* type_name() { return Desc::name; }

  EmptyRecordValue() : bound_flag(FALSE) {}
  EmptyRecordValue(null_type) : bound_flag(TRUE) {}
  // The source must be bound; TTCN_error does not return, so the flag can simply be set to TRUE
  // instead of copied.
  EmptyRecordValue(const EmptyRecordValue& other_value) : Base_Type() {
    if (!other_value.bound_flag) TTCN_error("Copying an unbound value of type %s.", Desc::name);
    bound_flag = TRUE;
  }

  Derived& operator=(null_type) {
    bound_flag = TRUE;
    return static_cast<Derived&>(*this);
  }
  Derived& operator=(const EmptyRecordValue& other_value) {
    if (!other_value.bound_flag) TTCN_error("Assignment of an unbound value of type %s.", Desc::name);
    bound_flag = TRUE;
    return static_cast<Derived&>(*this);
  }

  boolean operator==(null_type) const {
    check_bound();
    return TRUE;
  }
  boolean operator==(const EmptyRecordValue& other_value) const {
    check_bound();
    other_value.check_bound();
    return TRUE;
  }
  // Negates operator==, so an unbound operand raises the comparison error here too; between bound
  // values the result is FALSE.
  boolean operator!=(null_type other_value) const { return !(*this == other_value); }
  boolean operator!=(const EmptyRecordValue& other_value) const { return !(*this == other_value); }

  boolean is_bound() const { return bound_flag; }
  boolean is_value() const { return bound_flag; }
  void clean_up() { bound_flag = FALSE; }
  void must_bound(const char* err_msg) const {
    if (!bound_flag) TTCN_error("%s", err_msg);
  }
  const TTCN_Typedescriptor_t* get_descriptor() const { return &Desc::descr(); }

  void log() const {
    if (bound_flag)
      TTCN_Logger::log_event_str("{ }");
    else
      TTCN_Logger::log_event_unbound();
  }

  // Accepts only a value list of size 0: "{ }" binds the value, while a list with one element has
  // size 1 and is a type error.
  void set_param(Module_Param& param) {
    param.basic_check(Module_Param::BC_VALUE, "empty record/set value (i.e. { })");
    if (param.get_type() != Module_Param::MP_Value_List || param.get_size() > 0)
      param.type_error("empty record/set value (i.e. { })", Desc::name);
    bound_flag = TRUE;
  }

  // Writes nothing to the buffer, since a bound value has no content; an unbound one cannot be
  // represented and is refused.
  void encode_text(Text_Buf&) const {
    if (!bound_flag) TTCN_error("Text encoder: Encoding an unbound value of type %s.", Desc::name);
  }
  // Consumes nothing, matching encode_text. Only bound values are ever encoded, so the result is
  // bound.
  void decode_text(Text_Buf&) { bound_flag = TRUE; }

 private:
  void check_bound() const {
    if (!bound_flag) TTCN_error("Comparison of an unbound value of type %s.", Desc::name);
  }
};

// The empty-list value on the left of a comparison.
template <class Derived, class Desc>
boolean operator==(null_type, const EmptyRecordValue<Derived, Desc>& other_value) {
  // Swaps the operands to reach the member operator, which also raises the error for an unbound
  // value.
  return other_value == NULL_VALUE;
}
template <class Derived, class Desc>
boolean operator!=(null_type, const EmptyRecordValue<Derived, Desc>& other_value) {
  return !(other_value == NULL_VALUE);
}

// The record kind's texts; only the kind words of the configuration differ.
struct EmptyRecordTemplateTexts {
  static const TemplateTexts& get() {
    // Built once, on the first call. The lambda changes its own copy, so the texts of ordinary
    // records stay as they are.
    static const TemplateTexts t = [] {
      TemplateTexts texts = RecordTemplateTexts::get();
      texts.param_words = "empty record/set template";
      return texts;
    }();
    return t;
  }
};

// A specific value has no content: there is only the one value.
struct empty_record_single_value {};

template <class Derived, class Value>
class EmptyRecordTemplate
    : public TemplateCore<Derived, EmptyRecordTemplate<Derived, Value>, Value, empty_record_single_value> {
  using Core = TemplateCore<Derived, EmptyRecordTemplate<Derived, Value>, Value, empty_record_single_value>;
  // The core needs this to call the private hooks at the end of the class.
  friend Core;

 public:
  static constexpr TemplatePolicy policy = {true, false, false, false};
  static const char* type_name() { return Value::type_name(); }
  static const TemplateTexts& texts() { return EmptyRecordTemplateTexts::get(); }

  using Core::Core;
  using Core::operator=;
  EmptyRecordTemplate() {}
  EmptyRecordTemplate(null_type) : Core(typename Core::unchecked(), SPECIFIC_VALUE) {}
  // The selection is set before the check, but on an unbound value the error leaves the
  // constructor and no template comes into being.
  EmptyRecordTemplate(const Value& other_value) : Core(typename Core::unchecked(), SPECIFIC_VALUE) {
    if (!other_value.is_bound()) TTCN_error("Creating a template from an unbound value of type %s.", type_name());
  }
  EmptyRecordTemplate(const OPTIONAL<Value>& other_value) {
    this->copy_optional(other_value, texts().from_unbound_optional);
  }
  EmptyRecordTemplate(const EmptyRecordTemplate& other_value) : Core() { this->copy_template(other_value.self()); }
  EmptyRecordTemplate& operator=(const EmptyRecordTemplate&) = default;  // the core's template assignment
  ~EmptyRecordTemplate() { this->clean_up(); }

  // The former content is cleaned up first; selecting before the cleanup would let it undo the new
  // selection.
  Derived& operator=(null_type) {
    this->clean_up();
    Base_Template::set_selection(SPECIFIC_VALUE);
    return self();
  }
  Derived& operator=(const Value& other_value) {
    // Checked before anything changes, so a failed assignment leaves the template as it was.
    if (!other_value.is_bound()) TTCN_error("Assignment of an unbound value of type %s to a template.", type_name());
    return *this = NULL_VALUE;
  }

  boolean match(null_type other_value, boolean legacy = FALSE) const {
    (void)legacy;
    // The callback answers for a specific value and is constantly true, because there is no
    // content that could differ.
    return this->match_common(other_value, FALSE, [] { return true; });
  }
  // An unbound value is a plain mismatch here, not an error as in the enumerated template.
  boolean match(const Value& other_value, boolean legacy = FALSE) const {
    if (!other_value.is_bound()) return FALSE;
    return match(NULL_VALUE, legacy);
  }

  Value valueof() const {
    // The selection alone is not enough: "{ } ifpresent" has SPECIFIC_VALUE but may also stand for
    // an omitted field, so it has no single value.
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent)
      TTCN_error(texts().valueof_nonspecific, type_name());
    return Value(NULL_VALUE);
  }

  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    this->log_match_plain(match_value, match(match_value, legacy));
  }

  void set_param(Module_Param& param) { this->set_param_frame(param, Module_Param::BC_TEMPLATE); }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  void copy_value(const Value&) { Base_Template::set_selection(SPECIFIC_VALUE); }
  void copy_specific(const EmptyRecordTemplate&) {}
  void clean_specific() {}
  void log_specific() const { TTCN_Logger::log_event_str("{ }"); }
  // Must stay in step with decode_specific: neither touches the buffer.
  void encode_specific(Text_Buf&) const {}
  void decode_specific(Text_Buf&) {}
  // Returns false with the template unchanged for anything but an empty list, which tells the
  // caller that the parameter was not taken as a specific value.
  bool set_param_specific(Module_Param& param) {
    if (param.get_type() != Module_Param::MP_Value_List || param.get_size() > 0) return false;
    *this = NULL_VALUE;
    return true;
  }
  bool restriction_content_ok(template_res, const char*) const { return true; }
};

}  // namespace typekit

#endif
