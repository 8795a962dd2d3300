// Function reference types: the value class (unbound, null, or a registered function) and the
// template class, generic over the function's signature.
//
//   TYPEKIT_FUNCTION_REF(void_fn, "@M.void_fn", void())
//   TYPEKIT_FUNCTION_REF(unitdata_cb, "@M.unitdata_cb", PDU_template(const PDU&))
//
// declares void_fn and void_fn_template. A reference crosses components as the module and
// function name under which its function was registered (TTCN_Module::add_function); `start`
// calls the start wrapper registered with the function.
#ifndef TYPEKIT_FUNCTIONREF_HH
#define TYPEKIT_FUNCTIONREF_HH

#include <string>
#include <utility>

#include <TTCN3.hh>

#include "typekit/Template.hh"

namespace typekit {

// Generates a pair of classes per function signature, a value that wraps one raw function pointer
// and a template that matches such pointers. The macro passes name and signature through a small
// descriptor struct, and since the signature is variadic it may contain commas, as in void(int,
// int). The value classes do their own checks and hand logging and transfer to the runtime's
// Module_List. The template class supplies only what is particular to function pointers;
// TemplateCore calls back into it for the rest. Both sides meet in the pointer: a template takes
// it out of a bound value and valueof wraps it again.
#define TYPEKIT_FUNCTION_REF(T, QUALIFIED_NAME, ...)                          \
  class T##_template;                                                         \
  struct T##_desc {                                                           \
    static constexpr const char* name = QUALIFIED_NAME;                       \
    using signature = __VA_ARGS__;                                            \
  };                                                                          \
  class T : public typekit::FunctionRefValue<T, T##_desc> {                   \
   public:                                                                    \
    using FunctionRefValue::FunctionRefValue;                                 \
    using FunctionRefValue::operator=;                                        \
    using template_type = T##_template;                                       \
  };                                                                          \
  class T##_template : public typekit::FunctionRefTemplate<T##_template, T> { \
   public:                                                                    \
    using FunctionRefTemplate::FunctionRefTemplate;                           \
    using FunctionRefTemplate::operator=;                                     \
  };

template <class Derived, class Value>
class FunctionRefTemplate;

// The primary template is never defined, so a descriptor whose signature is not a function type
// fails to compile. The defaulted third parameter exists to let the specialization below split the
// signature.
template <class Derived, class Desc, class Signature = typename Desc::signature>
class FunctionRefValue;

// Takes the signature apart into result and parameters: PDU_template(const PDU&) gives R =
// PDU_template and Args = const PDU&. All state is one pointer that is not owned, so copies are
// plain pointer copies and nothing has to be freed.
template <class Derived, class Desc, class R, class... Args>
class FunctionRefValue<Derived, Desc, R(Args...)> : public Base_Type {
 public:
  typedef R (*function_pointer)(Args...);
  // Shape of a start wrapper: it returns nothing whatever R is, and takes the component before the
  // function's own parameters. The lookup result in start is cast to this type, so a registered
  // wrapper must have exactly this signature.
  typedef void (*start_pointer)(const COMPONENT& component_reference, Args...);

 private:
  // The template class reads referred_function and the error texts directly.
  template <class, class>
  friend class FunctionRefTemplate;
  function_pointer referred_function;  // NULL: unbound; the runtime's fat null: null

 public:
  static const char* type_name() { return Desc::name; }
  // The runtime's null reference of this type.
  static function_pointer null_function() { return (function_pointer)Module_List::get_fat_null(); }

  FunctionRefValue() : referred_function(NULL) {}
  // Takes the pointer unchecked: NULL gives an unbound value, and the result of null_function()
  // gives a bound null reference.
  FunctionRefValue(function_pointer other_value) : referred_function(other_value) {}
  FunctionRefValue(const FunctionRefValue& other_value) : Base_Type() {
    // Copying demands a bound source, so an unbound value cannot be passed or returned by copy
    // without a dynamic error.
    other_value.must_bound(copy_text());
    referred_function = other_value.referred_function;
  }

  Derived& operator=(function_pointer other_value) {
    referred_function = other_value;
    return self();
  }
  Derived& operator=(const FunctionRefValue& other_value) {
    // Self-assignment skips the bound check, so assigning an unbound value to itself raises no
    // error.
    if (this != &other_value) {
      other_value.must_bound("Assignment of an unbound value.");
      referred_function = other_value.referred_function;
    }
    return self();
  }

  boolean operator==(function_pointer other_value) const {
    // Only the left side is checked, since a raw pointer has no unbound state here; a bound value
    // compared with NULL is simply unequal.
    must_bound(left_text());
    return referred_function == other_value;
  }
  boolean operator==(const FunctionRefValue& other_value) const {
    // The left operand is checked first, so when both are unbound the error names the left one.
    // Two null references of the same type compare equal.
    must_bound(left_text());
    other_value.must_bound(right_text());
    return referred_function == other_value.referred_function;
  }
  boolean operator!=(function_pointer other_value) const { return !(*this == other_value); }
  boolean operator!=(const FunctionRefValue& other_value) const { return !(*this == other_value); }
  // A function on the left: only the right operand must be bound.
  friend boolean operator==(function_pointer value, const FunctionRefValue& other_value) {
    other_value.must_bound(right_text());
    return value == other_value.referred_function;
  }
  friend boolean operator!=(function_pointer value, const FunctionRefValue& other_value) {
    return !(value == other_value);
  }

  // The apply operation: calls the referred function on the running component.
  R invoke(Args... args) const {
    // The two failures have separate texts, and unbound is tested before null. Forwarding then
    // moves parameters taken by value and passes references on as they are.
    must_bound("Call of unbound function.");
    if (referred_function == null_function()) TTCN_error("null reference cannot be invoked.");
    return referred_function(std::forward<Args>(args)...);
  }

  // Starts the referred function on a component through its registered start wrapper.
  void start(const COMPONENT& component_reference, Args... args) const {
    ((start_pointer)Module_List::lookup_start_by_function_address((genericfunc_t)referred_function))(
        component_reference, std::forward<Args>(args)...);
  }

  // A null reference counts as bound and as a value, because the runtime's null differs from NULL;
  // only invoke tells it apart from a real function.
  boolean is_bound() const { return referred_function != NULL; }
  boolean is_value() const { return referred_function != NULL; }
  void clean_up() { referred_function = NULL; }
  // The message goes through "%s", so a percent sign inside it is printed and not read as a
  // format.
  void must_bound(const char* err_msg) const {
    if (referred_function == NULL) TTCN_error("%s", err_msg);
  }

  void log() const { Module_List::log_function((genericfunc_t)referred_function); }

  void set_param(Module_Param& param) { param.error("Not supported."); }

  void encode_text(Text_Buf& text_buf) const {
    Module_List::encode_function(text_buf, (genericfunc_t)referred_function);
  }
  // The runtime writes the decoded pointer straight into the field, replacing the old one; no
  // clean_up is needed before it.
  void decode_text(Text_Buf& text_buf) { Module_List::decode_function(text_buf, (genericfunc_t*)&referred_function); }

 private:
  // Valid only while Derived is the class that inherits from this one, as the macro arranges.
  Derived& self() { return static_cast<Derived&>(*this); }

  // Texts that carry the type's name, built once per type.
  struct Texts {
    std::string copy, left, right, template_from, template_assign;
  };
  // The strings live in a function-local static, so the c_str() pointers handed out stay valid
  // after the call. The initializers follow the member order of Texts. For "@M.void_fn" the second
  // one reads "Unbound left operand of @M.void_fn comparison."
  static const Texts& texts() {
    static const Texts t = {std::string("Copying an unbound ") + Desc::name + " value.",
                            std::string("Unbound left operand of ") + Desc::name + " comparison.",
                            std::string("Unbound right operand of ") + Desc::name + " comparison.",
                            std::string("Creating a template from an unbound ") + Desc::name + " value.",
                            std::string("Assignment of an unbound ") + Desc::name + " value to a template."};
    return t;
  }
  static const char* copy_text() { return texts().copy.c_str(); }
  static const char* left_text() { return texts().left.c_str(); }
  static const char* right_text() { return texts().right.c_str(); }
};

struct FunctionRefTemplateTexts {
  // One table serves every function reference type, as the type name is filled in for %s when an
  // error is raised. Entries are matched to the fields of TemplateTexts by position, so their
  // order must not change.
  static const TemplateTexts& get() {
    static const TemplateTexts t = {
        "Copying an unitialized/unsupported %s template.",
        "Matching with an unitialized/unsupported %s template.",
        "Performing a valueof or send operation on a non-specific %s template.",
        "Setting an invalid type for an %s template.",
        "Accessing a list element of a non-list template of type %s",
        "Index overflow in a value list template of type %s.",
        "Text encoder: Encoding an uninitialized/unsupported template of type %s.",
        "Text decoder: An unknown/unsupported selection was received in a template of type %s.",
        "Using an unbound optional field.",  // the runtime's own text for an unbound optional
        "Using an unbound optional field.",
        NULL,  // no configuration forms
    };
    return t;
  }
};

// Kinds: specific value, omit, any value, any value or omit, value list, complemented list.
template <class Derived, class Value>
class FunctionRefTemplate
    : public TemplateCore<Derived, FunctionRefTemplate<Derived, Value>, Value, typename Value::function_pointer> {
  using Core = TemplateCore<Derived, FunctionRefTemplate<Derived, Value>, Value, typename Value::function_pointer>;
  // Lets the core call the private hooks at the end of the class.
  friend Core;

 public:
  using function_pointer = typename Value::function_pointer;
  static constexpr TemplatePolicy policy = {false, false, false, true};
  static const char* type_name() { return Value::type_name(); }
  static const TemplateTexts& texts() { return FunctionRefTemplateTexts::get(); }

  FunctionRefTemplate() {}
  FunctionRefTemplate(template_sel other_value) : Core(other_value) {}
  // The selection is already SPECIFIC_VALUE when the body starts, so the body must store the
  // pointer to complete the object.
  FunctionRefTemplate(function_pointer other_value) : Core(typename Core::unchecked(), SPECIFIC_VALUE) {
    this->single_value = other_value;
  }
  FunctionRefTemplate(const Value& other_value) : Core(typename Core::unchecked(), SPECIFIC_VALUE) {
    other_value.must_bound(Value::texts().template_from.c_str());
    this->single_value = other_value.referred_function;
  }
  FunctionRefTemplate(const OPTIONAL<Value>& other_value) {
    this->copy_optional(other_value, texts().from_unbound_optional);
  }
  // Starts from a default-constructed core and then copies by the source's selection; self() hands
  // over the source as its full derived type.
  FunctionRefTemplate(const FunctionRefTemplate& other_value) : Core() { this->copy_template(other_value.self()); }
  FunctionRefTemplate& operator=(const FunctionRefTemplate&) = default;  // the core's template assignment
  // Cleans up here, while this layer, which holds the clean_specific hook, still exists; in a base
  // destructor it would already be gone.
  ~FunctionRefTemplate() { this->clean_up(); }

  using Core::operator=;
  Derived& operator=(function_pointer other_value) {
    // The old content is released before the selection changes, since a list kind owns an array
    // that the new selection would no longer point to.
    this->clean_up();
    Base_Template::set_selection(SPECIFIC_VALUE);
    this->single_value = other_value;
    return self();
  }
  Derived& operator=(const Value& other_value) {
    // The check precedes any change, so a refused assignment leaves the template as it was. The
    // pointer overload does the rest.
    other_value.must_bound(Value::texts().template_assign.c_str());
    return *this = other_value.referred_function;
  }

  boolean match(function_pointer other_value, boolean legacy = FALSE) const {
    // The lambda holds just the comparison for a specific value; match_common receives it together
    // with the value and the legacy flag.
    return this->match_common(other_value, legacy, [&] { return this->single_value == other_value; });
  }
  boolean match(const Value& other_value, boolean legacy = FALSE) const {
    // An unbound value matches no template, not even "?", and raises no error.
    if (!other_value.is_bound()) return FALSE;
    return match(other_value.referred_function, legacy);
  }

  Value valueof() const {
    // A specific value with ifpresent is refused too, because it could also stand for an omitted
    // field.
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent)
      TTCN_error(texts().valueof_nonspecific, type_name());
    return Value(this->single_value);
  }

  // Only the two list kinds.
  void set_type(template_sel template_type, unsigned int list_length) {
    // Refused before clean_up, so a wrong kind leaves the template intact.
    if (template_type != VALUE_LIST && template_type != COMPLEMENTED_LIST)
      TTCN_error(texts().set_type_invalid, type_name());
    this->clean_up();
    Base_Template::set_selection(template_type);
    this->value_list.n_values = list_length;
    // The elements are full templates, so lists can nest. They start uninitialized and have to be
    // filled in afterwards; this template owns the array.
    this->value_list.list_value = new Derived[list_length];
  }

  // The template first, then the value.
  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    this->log();
    TTCN_Logger::log_event_str(" with ");
    match_value.log();
    // For an unbound value the result is " unmatched", since match returns FALSE for it.
    TTCN_Logger::log_event_str(match(match_value, legacy) ? " matched" : " unmatched");
  }

  void set_param(Module_Param& param) { param.error("Not supported."); }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  // Makes no bound check of its own, so the caller must pass a bound value.
  void copy_value(const Value& other_value) {
    Base_Template::set_selection(SPECIFIC_VALUE);
    this->single_value = other_value.referred_function;
  }
  void copy_specific(const FunctionRefTemplate& other) { this->single_value = other.single_value; }
  // Empty because a function pointer owns nothing; only the list kinds hold memory.
  void clean_specific() {}
  void log_specific() const { Module_List::log_function((genericfunc_t)this->single_value); }
  // Uses the same runtime call as the value class, so the function is written in the same form by
  // both.
  void encode_specific(Text_Buf& text_buf) const {
    Module_List::encode_function(text_buf, (genericfunc_t)this->single_value);
  }
  void decode_specific(Text_Buf& text_buf) {
    Module_List::decode_function(text_buf, (genericfunc_t*)&this->single_value);
  }
  // A function reference has no inner fields or elements that could break a restriction, so the
  // content check accepts any specific value.
  bool restriction_content_ok(template_res, const char*) const { return true; }
};

}  // namespace typekit

#endif
