// Record types: the value class and the template class, folded over a description of the fields.
//
//   #define Pair_FIELDS(F) F(0, id) F(1, text)
//   TYPEKIT_RECORD(Pair, "@M.Pair", Pair_FIELDS, typekit::Optional<INTEGER>, CHARSTRING)
//
// declares Pair_desc, Pair (RecordValue) and Pair_template (RecordTemplate) with the accessors
// id() and text(); the module defines the descriptor Pair_descr_.
#ifndef TYPEKIT_RECORD_HH
#define TYPEKIT_RECORD_HH

#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <TTCN3.hh>

#include "typekit/Template.hh"
#include "typekit/TypeTraits.hh"

namespace typekit {

// Accessors of field I, modifiable and read-only, named after the field.
#define TYPEKIT_FIELD(I, NAME)                                         \
  decltype(auto) NAME() { return this->template field<I>(); }          \
  decltype(auto) NAME() const { return this->template field<I>(); }

// The name of field I, for a description's field_names.
#define TYPEKIT_FIELD_NAME(I, NAME) #NAME,

// A record type T in one declaration: its description T_desc (qualified name, field names and
// types), its value class T and its template class T_template, each with one accessor per field.
// FIELDS(F) expands F(index, name) for the fields in order; the field types follow, in the same
// order (typekit::Optional<X> for an optional field). The descriptor T_descr_ is defined by the module.
#define TYPEKIT_RECORD(T, QUALIFIED_NAME, FIELDS, ...)                               \
  class T##_template;                                                                \
  extern const TTCN_Typedescriptor_t T##_descr_;                                     \
  struct T##_desc {                                                                  \
    static constexpr const char* name = QUALIFIED_NAME;                              \
    static constexpr const char* const field_names[] = {FIELDS(TYPEKIT_FIELD_NAME)}; \
    using fields = std::tuple<__VA_ARGS__>;                                          \
    static const TTCN_Typedescriptor_t& descr() { return T##_descr_; }               \
  };                                                                                 \
  class T : public typekit::RecordValue<T, T##_desc> {                               \
   public:                                                                           \
    using RecordValue::RecordValue;                                                  \
    using template_type = T##_template;                                              \
    FIELDS(TYPEKIT_FIELD)                                                            \
  };                                                                                 \
  class T##_template : public typekit::RecordTemplate<T##_template, T> {             \
   public:                                                                           \
    using RecordTemplate::RecordTemplate;                                            \
    using RecordTemplate::operator=;                                                 \
    FIELDS(TYPEKIT_FIELD)                                                            \
  };

// An optional field of type T in a record description.
template <class T>
struct Optional {};

namespace record_detail {

// Maps one entry of a description's field tuple to its types. For a plain entry both types are the
// entry itself. `value` is what a field template is built on, `storage` what the value class
// holds.
template <class F>
struct field_info {
  using value = F;
  using storage = F;
  // Being a constant, it can steer `if constexpr`, so calls such as ispresent() are not
  // instantiated for mandatory fields, whose types need not have them.
  static constexpr bool optional = false;
};
// An Optional<T> entry is only a marker. The record stores OPTIONAL<T>, while `value` stays T, so
// the field's template is the one for T.
template <class T>
struct field_info<Optional<T>> {
  using value = T;
  using storage = OPTIONAL<T>;
  static constexpr bool optional = true;
};

// Declared without a body, so a description whose `fields` is not a std::tuple fails to compile.
template <class Tuple>
struct storage_of;
template <class... F>
struct storage_of<std::tuple<F...>> {
  using type = std::tuple<typename field_info<F>::storage...>;
};
// Works from `value`, not `storage`: an optional field gets the ordinary template of T, and
// omission is expressed by that template's own state (is_omit(), match_omit()).
template <class Tuple>
struct templates_of;
template <class... F>
struct templates_of<std::tuple<F...>> {
  using type = std::tuple<template_of<typename field_info<F>::value>...>;
};

// Each index is passed as an integral_constant, so its value is part of the argument's type and a
// generic lambda can write field<i>(). The comma fold runs strictly from left to right, which
// logging and text coding depend on.
template <class Fn, size_t... I>
void for_each_index(Fn&& fn, std::index_sequence<I...>) {
  (fn(std::integral_constant<size_t, I>{}), ...);
}
// Stops at the first call that answers false.
template <class Fn, size_t... I>
bool all_index(Fn&& fn, std::index_sequence<I...>) {
  // The && fold evaluates left to right and yields true for an empty index list.
  return (fn(std::integral_constant<size_t, I>{}) && ...);
}
template <class Fn, size_t... I>
bool any_index(Fn&& fn, std::index_sequence<I...>) {
  // The || fold stops at the first call that answers true and yields false for an empty index
  // list.
  return (fn(std::integral_constant<size_t, I>{}) || ...);
}

// "{ a := x, b := y }" over the fields of `indices` named by `names` ("{ }" for none); `one(i)`
// writes what follows " := ".
template <class Seq, class Fn>
void log_fields(const char* const* names, Seq indices, Fn&& one) {
  TTCN_Logger::log_char('{');
  bool first = true;
  for_each_index(
      [&](auto i) {
        // The separator goes before each field, not after it, so no trailing comma has to be
        // removed. Two fields give "{", " a := x", ", b := y", " }".
        TTCN_Logger::log_event_str(first ? " " : ", ");
        first = false;
        TTCN_Logger::log_event_str(names[i]);
        TTCN_Logger::log_event_str(" := ");
        one(i);
      },
      indices);
  TTCN_Logger::log_event_str(" }");
}

// set_implicit_omit of a field template, where the template class has one.
template <class T>
auto implicit_omit(T& t, int) -> decltype(t.set_implicit_omit(), void()) {
  // The trailing decltype removes this overload when T has no set_implicit_omit(). Callers pass
  // the literal 0, an exact match for int, so this overload wins whenever it exists.
  t.set_implicit_omit();
}
// Fallback that does nothing. Reaching it needs a conversion from int to long, so it is chosen
// only when the overload above has dropped out.
template <class T>
void implicit_omit(T&, long) {}

// Configuration of a record from a value list or an assignment list; `field(i, elem)` sets field i.
template <class Fn>
void set_fields_from_param(Module_Param& param, size_t n_fields, const char* const* names, const char* list_error,
                           const char* type_name, Fn&& field) {
  // A value list is positional: element i belongs to field i.
  if (param.get_type() == Module_Param::MP_Value_List) {
    // Only a list that is too long is reported. With three fields, a list of two elements sets
    // fields 0 and 1 and does not touch field 2.
    if (n_fields < param.get_size()) param.error(list_error, type_name, (int)n_fields, (int)param.get_size());
    // An element marked as not used still takes up its position, but the field keeps what it held
    // before.
    for (size_t i = 0; i < param.get_size(); i++)
      if (param.get_elem(i)->get_type() != Module_Param::MP_NotUsed) field(i, *param.get_elem(i));
    return;
  }
  // One flag per list element, set once its name matches a field, so that the elements left over
  // are the unknown names.
  std::vector<bool> value_used(param.get_size(), false);
  // The outer loop runs over the fields, so fields are set in declaration order whatever the order
  // in the list. The inner loop does not stop at a match: a name given twice is applied twice, in
  // list order.
  for (size_t f = 0; f < n_fields; f++) {
    for (size_t val_idx = 0; val_idx < param.get_size(); val_idx++) {
      Module_Param* const curr_param = param.get_elem(val_idx);
      if (!strcmp(curr_param->get_id()->get_name(), names[f])) {
        if (curr_param->get_type() != Module_Param::MP_NotUsed) field(f, *curr_param);
        // Set for not-used elements too. Their name is valid, and without the mark they would be
        // reported below as non-existent fields.
        value_used[val_idx] = true;
      }
    }
  }
  // Unknown names are looked for only after the known fields have been set.
  for (size_t val_idx = 0; val_idx < param.get_size(); val_idx++)
    if (!value_used[val_idx]) {
      param.get_elem(val_idx)->error("Non existent field name in type %s: %s", type_name,
                                     param.get_elem(val_idx)->get_id()->get_name());
      // At most one unknown name is reported for each parameter.
      break;
    }
}

}  // namespace record_detail

// Storage is computed from the description by default, so users name only Derived and Desc. It is
// a parameter so that the specialization below can deduce the stored types as a pack.
template <class Derived, class Desc, class Storage = typename record_detail::storage_of<typename Desc::fields>::type>
class RecordValue;

// The pack S gives the constructor one parameter per field. Derived is the concrete class, needed
// so that assignment can return its type.
template <class Derived, class Desc, class... S>
class RecordValue<Derived, Desc, std::tuple<S...>> : public Base_Type {
 public:
  using desc = Desc;
  using field_list = typename Desc::fields;
  static constexpr size_t n_fields = std::tuple_size<field_list>::value;
  template <size_t I>
  using info = record_detail::field_info<std::tuple_element_t<I, field_list>>;
  template <size_t I>
  using field_type = typename info<I>::storage;
  using storage = typename record_detail::storage_of<field_list>::type;
  using indices = std::make_index_sequence<n_fields>;

 protected:
  // Holds the complete state of the record. There is no separate bound flag: is_bound() and
  // is_value() are worked out from the fields on each call.
  storage fields;

 public:
  static const char* type_name() { return Desc::name; }

  RecordValue() {}
  // Takes the fields in declaration order and in their stored form, so an optional field expects
  // an OPTIONAL<T>. The fields are not checked for being bound.
  RecordValue(const S&... par) : fields(par...) {}
  RecordValue(const RecordValue& other_value) : Base_Type() {
    // One bound field is enough to pass. A record with one field set out of three can be copied,
    // and the other two stay unbound in the copy.
    if (!other_value.is_bound()) TTCN_error("Copying an unbound value of type %s.", Desc::name);
    copy_fields(other_value);
  }
  ~RecordValue() {}

  Derived& operator=(const RecordValue& other_value) {
    // Self-assignment skips the bound check as well, so assigning an unbound record to itself
    // raises no error.
    if (this != &other_value) {
      if (!other_value.is_bound()) TTCN_error("Assignment of an unbound value of type %s.", Desc::name);
      copy_fields(other_value);
    }
    // The cast relies on Derived being the class that inherits from this base, as TYPEKIT_RECORD
    // sets it up.
    return static_cast<Derived&>(*this);
  }

  template <size_t I>
  field_type<I>& field() {
    return std::get<I>(fields);
  }
  template <size_t I>
  const field_type<I>& field() const {
    return std::get<I>(fields);
  }

  boolean operator==(const RecordValue& other_value) const {
    // Compares in field order and stops at the first difference. Unbound fields get no special
    // treatment here; the field type's own operator== decides what happens.
    return record_detail::all_index([&](auto i) { return (boolean)(field<i>() == other_value.template field<i>()); },
                                    indices{});
  }
  boolean operator!=(const RecordValue& other_value) const { return !(*this == other_value); }

  void clean_up() {
    // Clearing each field makes the whole record unbound, since boundness is derived from the
    // fields.
    record_detail::for_each_index([&](auto i) { field<i>().clean_up(); }, indices{});
  }
  const TTCN_Typedescriptor_t* get_descriptor() const { return &Desc::descr(); }

  boolean is_bound() const {
    // A partly filled record counts as bound. is_value() is the stricter test, which needs every
    // field to be complete.
    return record_detail::any_index([&](auto i) { return (bool)field<i>().is_bound(); }, indices{});
  }
  boolean is_value() const {
    return record_detail::all_index(
        [&](auto i) {
          // An omitted optional field is complete, though it contains no value. An unbound one is
          // neither omitted nor a value and makes the result false.
          if constexpr (info<i>::optional)
            return field<i>().get_selection() == OPTIONAL_OMIT || field<i>().is_value();
          else
            return (bool)field<i>().is_value();
        },
        indices{});
  }
  // Mandatory fields and the optional ones that are present.
  int size_of() const {
    int n = 0;
    record_detail::for_each_index(
        [&](auto i) {
          // Mandatory fields count even when unbound. Two mandatory fields and one omitted
          // optional field give 2.
          if constexpr (info<i>::optional) {
            if (field<i>().ispresent()) n++;
          } else {
            n++;
          }
        },
        indices{});
    return n;
  }

  void log() const {
    // Tested first, so a record without any bound field is logged as unbound as a whole and not
    // field by field.
    if (!is_bound()) {
      TTCN_Logger::log_event_unbound();
      return;
    }
    record_detail::log_fields(Desc::field_names, indices{}, [&](auto i) { field<i>().log(); });
  }

  void set_implicit_omit() {
    record_detail::for_each_index(
        [&](auto i) {
          // Unbound optional fields become omit, while bound ones pass the call on to their
          // contents. Unbound mandatory fields stay unbound, so is_value() can still be false
          // afterwards.
          if constexpr (info<i>::optional) {
            if (field<i>().is_bound())
              field<i>().set_implicit_omit();
            else
              field<i>() = OMIT_VALUE;
          } else {
            if (field<i>().is_bound()) field<i>().set_implicit_omit();
          }
        },
        indices{});
  }

  void set_param(Module_Param& param) {
    // Both accepted forms may cover just some of the fields; fields that are not named keep their
    // present contents.
    param.basic_check(Module_Param::BC_VALUE, "record value");
    if (param.get_type() != Module_Param::MP_Value_List && param.get_type() != Module_Param::MP_Assignment_List)
      param.type_error("record value", Desc::name);
    record_detail::set_fields_from_param(param, n_fields, Desc::field_names,
                                         "record value of type %s has %d fields but list value has %d fields",
                                         Desc::name, [&](size_t f, Module_Param& elem) {
                                           // f is known only at run time, but field<i>() needs a
                                           // compile-time index. The loop therefore visits every
                                           // index and acts on the one equal to f: with f = 1,
                                           // only field<1>() is set.
                                           record_detail::for_each_index(
                                               [&](auto i) {
                                                 if (i == f) field<i>().set_param(elem);
                                               },
                                               indices{});
                                         });
  }

  void encode_text(Text_Buf& text_buf) const {
    // Writes the fields back to back, without names or a count. decode_text() must therefore read
    // them in the same order and with the same field types.
    record_detail::for_each_index([&](auto i) { field<i>().encode_text(text_buf); }, indices{});
  }
  void decode_text(Text_Buf& text_buf) {
    record_detail::for_each_index([&](auto i) { field<i>().decode_text(text_buf); }, indices{});
  }

 private:
  // Copies field by field, not as a whole tuple, because assigning an unbound value can be an
  // error, as it is for a nested record.
  void copy_fields(const RecordValue& other_value) {
    record_detail::for_each_index(
        [&](auto i) {
          // An unbound source field clears the target field. Skipping it instead would leave the
          // target's old contents mixed into the copy.
          if (other_value.template field<i>().is_bound())
            field<i>() = other_value.template field<i>();
          else
            field<i>().clean_up();
        },
        indices{});
  }
};

// The message table shared by all record templates; %s stands for the type name. The entries
// initialize TemplateTexts by position, so their order must follow its members. The table is built
// on the first call, which makes it usable during static initialization too.
struct RecordTemplateTexts {
  static const TemplateTexts& get() {
    static const TemplateTexts t = {
        "Copying an uninitialized/unsupported template of type %s.",
        "Matching an uninitialized/unsupported template of type %s.",
        "Performing a valueof or send operation on a non-specific template of type %s.",
        "Setting an invalid list for a template of type %s.",
        "Accessing a list element of a non-list template of type %s.",
        "Index overflow in a value list template of type %s.",
        "Text encoder: Encoding an uninitialized/unsupported template of type %s.",
        "Text decoder: An unknown/unsupported selection was received in a template of type %s.",
        "Creating a template of type %s from an unbound optional field.",
        "Assignment of an unbound optional field to a template of type %s.",
        "record template",
    };
    return t;
  }
};

// The specific value of a record template: one template per field, in field order.
template <class Value>
struct record_single_value_struct : record_detail::templates_of<typename Value::field_list>::type {};

// Adds to TemplateCore what is particular to records: a specific value is a heap-allocated set of
// field templates, reached through single_value. That pointer may be followed only while
// template_selection is SPECIFIC_VALUE, which is why the methods here test the selection first.
template <class Derived, class Value>
class RecordTemplate
    : public TemplateCore<Derived, RecordTemplate<Derived, Value>, Value, record_single_value_struct<Value>*> {
 public:
  using single_value_struct = record_single_value_struct<Value>;

 private:
  using Fields = single_value_struct;
  using FieldTuple = typename record_detail::templates_of<typename Value::field_list>::type;
  using Core = TemplateCore<Derived, RecordTemplate<Derived, Value>, Value, Fields*>;
  // Gives the core access to the private functions below, such as copy_specific() and
  // clean_specific(), which are not called from this class itself.
  friend Core;
  using indices = typename Value::indices;
  static constexpr size_t n_fields = Value::n_fields;
  template <size_t I>
  using info = typename Value::template info<I>;
  template <size_t I>
  using field_template = std::tuple_element_t<I, FieldTuple>;

 public:
  static constexpr TemplatePolicy policy = {false, false, true, false};
  static const char* type_name() { return Value::type_name(); }
  static const TemplateTexts& texts() { return RecordTemplateTexts::get(); }

  using Core::Core;
  using Core::operator=;
  RecordTemplate() {}
  // Unlike copying a Value, this accepts an unbound one: the result is a specific template whose
  // fields are all uninitialized.
  RecordTemplate(const Value& other_value) { copy_value(other_value); }
  RecordTemplate(const OPTIONAL<Value>& other_value) {
    this->copy_optional(other_value, texts().from_unbound_optional);
  }
  RecordTemplate(const RecordTemplate& other_value) : Core() { this->copy_template(other_value.self()); }
  RecordTemplate& operator=(const RecordTemplate&) = default;  // the core's template assignment
  // The clean-up is done here because this part of the object, with its clean_specific(), no
  // longer exists when a base class destructor runs.
  ~RecordTemplate() { this->clean_up(); }

  // Field templates: the modifiable form makes the template specific first.
  template <size_t I>
  field_template<I>& field() {
    // Even a plain read through this overload changes a template that is not specific. Use a const
    // reference to inspect one without altering it. The returned reference lasts only as long as
    // the current field templates do.
    set_specific();
    return std::get<I>(*this->single_value);
  }
  template <size_t I>
  const field_template<I>& field() const {
    // A const template cannot be turned into a specific one, so there are no field templates to
    // refer to and the access is an error.
    if (this->template_selection != SPECIFIC_VALUE)
      TTCN_error("Accessing field %s of a non-specific template of type %s.", Value::desc::field_names[I],
                 type_name());
    return std::get<I>(*this->single_value);
  }

  boolean match(const Value& other_value, boolean legacy = FALSE) const {
    // An unbound value matches nothing, not even "?", because this test comes before the selection
    // is looked at.
    if (!other_value.is_bound()) return FALSE;
    return this->match_common(other_value, legacy, [&] { return match_fields(other_value, legacy); });
  }

  boolean is_bound() const {
    // An uninitialized template that carries the ifpresent attribute still counts as bound.
    if (this->template_selection == UNINITIALIZED_TEMPLATE && !this->is_ifpresent) return FALSE;
    if (this->template_selection != SPECIFIC_VALUE) return TRUE;
    // A specific template is bound as soon as one field is, in line with RecordValue::is_bound().
    // For optional fields omit counts as well.
    return record_detail::any_index(
        [&](auto i) {
          const auto& f = std::get<i>(*this->single_value);
          if constexpr (info<i>::optional)
            return f.is_omit() || f.is_bound();
          else
            return (bool)f.is_bound();
        },
        indices{});
  }
  boolean is_value() const {
    // With ifpresent the template also accepts an absent value, so it does not stand for exactly
    // one value.
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent) return FALSE;
    return record_detail::all_index(
        [&](auto i) {
          const auto& f = std::get<i>(*this->single_value);
          if constexpr (info<i>::optional)
            return f.is_omit() || f.is_value();
          else
            return (bool)f.is_value();
        },
        indices{});
  }

  Value valueof() const {
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent)
      TTCN_error(texts().valueof_nonspecific, type_name());
    Value ret_val;
    // Uninitialized field templates are skipped without an error, so the result can be partly
    // unbound. A bound field that is not specific, such as "?", is left to its own valueof() to
    // deal with.
    record_detail::for_each_index(
        [&](auto i) {
          const auto& f = std::get<i>(*this->single_value);
          if constexpr (info<i>::optional) {
            if (f.is_omit())
              ret_val.template field<i>() = OMIT_VALUE;
            else if (f.is_bound())
              ret_val.template field<i>() = f.valueof();
          } else {
            if (f.is_bound()) ret_val.template field<i>() = f.valueof();
          }
        },
        indices{});
    return ret_val;
  }

  int size_of() const {
    if (this->is_ifpresent)
      TTCN_error("Performing sizeof() operation on a template of type %s which has an ifpresent attribute.",
                 type_name());
    switch (this->template_selection) {
      case SPECIFIC_VALUE: {
        int n = 0;
        record_detail::for_each_index(
            [&](auto i) {
              // An optional field counts only if its template says it is present. Mandatory fields
              // count whatever their template holds.
              if constexpr (info<i>::optional) {
                if (std::get<i>(*this->single_value).is_present()) n++;
              } else {
                n++;
              }
            },
            indices{});
        return n;
      }
      case VALUE_LIST: {
        // Guards the read of element 0 below.
        if (this->value_list.n_values < 1)
          TTCN_error(
              "Internal error: Performing sizeof() operation on a template of type %s containing an empty list.",
              type_name());
        // The list has a size only if all its elements agree. Sizes 2, 2 and 3 lead to the error
        // at the third element; 2, 2 and 2 give 2.
        const int item_size = this->value_list.list_value[0].size_of();
        for (unsigned int l_idx = 1; l_idx < this->value_list.n_values; l_idx++)
          if (this->value_list.list_value[l_idx].size_of() != item_size)
            TTCN_error(
                "Performing sizeof() operation on a template of type %s containing a value list with different "
                "sizes.",
                type_name());
        return item_size;
      }
      // This case and those after it have no break, because TTCN_error() does not return.
      case OMIT_VALUE:
        TTCN_error("Performing sizeof() operation on a template of type %s containing omit value.", type_name());
      case ANY_VALUE:
      case ANY_OR_OMIT:
        TTCN_error("Performing sizeof() operation on a template of type %s containing */? value.", type_name());
      case COMPLEMENTED_LIST:
        TTCN_error("Performing sizeof() operation on a template of type %s containing complemented list.",
                   type_name());
      case CONJUNCTION_MATCH:
        TTCN_error("Performing sizeof() operation on a template of type %s containing a conjunction list match.",
                   type_name());
      case IMPLICATION_MATCH:
        TTCN_error("Performing sizeof() operation on a template of type %s containing an implication match.",
                   type_name());
      case DYNAMIC_MATCH:
        TTCN_error("Performing sizeof() operation on a template of type %s containing a dynamic match.",
                   type_name());
      default:
        TTCN_error("Performing sizeof() operation on an uninitialized/unsupported template of type %s.",
                   type_name());
    }
    return 0;
  }

  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    if (TTCN_Logger::VERBOSITY_COMPACT == TTCN_Logger::get_matching_verbosity()) {
      // A match is reported once for the whole record, after the path collected in the log match
      // buffer, without listing fields.
      if (match(match_value, legacy)) {
        TTCN_Logger::print_logmatch_buffer();
        TTCN_Logger::log_event_str(" matched");
      } else if (this->template_selection == SPECIFIC_VALUE) {
        // The buffer holds the path to this record. Each mismatching field appends its name and
        // then cuts the buffer back to this length, so names of sibling fields do not pile up.
        // From ".a", field text gives ".a.text", then ".a" again.
        const size_t previous_size = TTCN_Logger::get_logmatch_buffer_len();
        record_detail::for_each_index([&](auto i) { log_match_field_compact<i>(match_value, legacy, previous_size); },
                                      indices{});
      } else {
        TTCN_Logger::print_logmatch_buffer();
        // FALSE is the result already known here, as match() has just failed.
        this->log_match_plain(match_value, FALSE);
      }
      return;
    }
    // The full form shows every field with its own result, whether or not it matched.
    if (this->template_selection == SPECIFIC_VALUE) {
      record_detail::log_fields(Value::desc::field_names, indices{},
                                [&](auto i) { log_match_field_full<i>(match_value, legacy); });
    } else {
      this->log_match_plain(match_value, match(match_value, legacy));
    }
  }

  void set_implicit_omit() {
    // Only a specific template has field templates to complete; "?" or a value list is left as it
    // is.
    if (this->template_selection != SPECIFIC_VALUE) return;
    record_detail::for_each_index(
        [&](auto i) {
          auto& f = std::get<i>(*this->single_value);
          if constexpr (info<i>::optional) {
            // An unbound optional field becomes omit, and a bound one is completed inside if its
            // template class supports that. The argument 0 makes the compiler prefer the overload
            // that does the work.
            if (f.is_bound())
              record_detail::implicit_omit(f, 0);
            else
              f = OMIT_VALUE;
          } else {
            if (f.is_bound()) record_detail::implicit_omit(f, 0);
          }
        },
        indices{});
  }

  void set_param(Module_Param& param) { this->set_param_frame(param, Module_Param::BC_TEMPLATE); }

  // Makes the template a specific value; after "?" or "*" its fields match anything.
  void set_specific() {
    // Existing field templates are kept, which lets several field() calls in a row build up one
    // template.
    if (this->template_selection == SPECIFIC_VALUE) return;
    // Saved before clean_up(), since the choice below depends on what the template was before it
    // was cleared.
    const template_sel old_selection = this->template_selection;
    this->clean_up();
    this->single_value = new Fields;
    Base_Template::set_selection(SPECIFIC_VALUE);
    // Keeps the old meaning for fields that are not set afterwards: setting id on "?" leaves text
    // as "?". Optional fields get "*" so that omit still matches. After any other selection, a
    // value list for instance, the fields start uninitialized.
    if (old_selection == ANY_VALUE || old_selection == ANY_OR_OMIT) {
      record_detail::for_each_index(
          [&](auto i) { std::get<i>(*this->single_value) = info<i>::optional ? ANY_OR_OMIT : ANY_VALUE; },
          indices{});
    }
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  // Overwrites single_value without freeing it, so the template must not own field templates when
  // this is called, as in the constructor.
  void copy_value(const Value& other_value) {
    this->single_value = new Fields;
    record_detail::for_each_index(
        [&](auto i) {
          const auto& v = other_value.template field<i>();
          auto& f = std::get<i>(*this->single_value);
          if constexpr (info<i>::optional) {
            // Three states are carried over: a present value becomes a specific field template,
            // omit becomes omit, and an unbound field leaves its template uninitialized.
            if (v.is_bound()) {
              if (v.ispresent())
                f = v();
              else
                f = OMIT_VALUE;
            } else {
              f.clean_up();
            }
          } else {
            if (v.is_bound())
              f = v;
            else
              f.clean_up();
          }
        },
        indices{});
    Base_Template::set_selection(SPECIFIC_VALUE);
  }

  void copy_specific(const RecordTemplate& other) {
    std::unique_ptr<Fields> fields(new Fields);  // freed when a field template cannot be copied
    record_detail::for_each_index(
        [&](auto i) {
          const auto& src = std::get<i>(*other.single_value);
          // Uninitialized fields are passed over because copying such a template is an error. The
          // new field template is already uninitialized, so the result is the same.
          if (src.get_selection() != UNINITIALIZED_TEMPLATE) std::get<i>(*fields) = src;
        },
        indices{});
    // Ownership moves to the template only once every field has been copied. The selection is not
    // set here; that is left to the caller.
    this->single_value = fields.release();
  }
  // The pointer keeps its old value, so it must not be followed until a new set of field templates
  // has been assigned.
  void clean_specific() { delete this->single_value; }

  bool match_fields(const Value& other_value, boolean legacy) const {
    return record_detail::all_index(
        [&](auto i) -> bool {
          const auto& v = other_value.template field<i>();
          const auto& f = std::get<i>(*this->single_value);
          // An unbound field makes the match fail even where its template is "?" or "*", and the
          // fields after it are not looked at.
          if (!v.is_bound()) return false;
          // An omitted field has no value to hand to match(), so match_omit() decides. With id
          // omitted, the field template "*" accepts it and the comparison goes on to text.
          if constexpr (info<i>::optional)
            return v.ispresent() ? f.match(v(), legacy) : f.match_omit(legacy);
          else
            return f.match(v, legacy);
        },
        indices{});
  }

  // Writes something only for a field that does not match. Every branch that appends to the buffer
  // must restore previous_size, or the next field would be logged under the wrong path.
  template <size_t I>
  void log_match_field_compact(const Value& match_value, boolean legacy, size_t previous_size) const {
    const auto& v = match_value.template field<I>();
    const auto& f = std::get<I>(*this->single_value);
    if constexpr (info<I>::optional) {
      if (v.ispresent()) {
        if (!f.match(v(), legacy)) {
          TTCN_Logger::log_logmatch_info(".%s", Value::desc::field_names[I]);
          // The name just added stays in the buffer during this call, so a nested record extends
          // the path with its own field names.
          f.log_match(v(), legacy);
          TTCN_Logger::set_logmatch_buffer_len(previous_size);
        }
      } else if (!f.match_omit(legacy)) {
        // There is no value to pass to the field's log_match(), so the path, the template and the
        // verdict are written here.
        TTCN_Logger::log_logmatch_info(".%s := omit with ", Value::desc::field_names[I]);
        TTCN_Logger::print_logmatch_buffer();
        f.log();
        TTCN_Logger::log_event_str(" unmatched");
        TTCN_Logger::set_logmatch_buffer_len(previous_size);
      }
    } else {
      if (!f.match(v, legacy)) {
        TTCN_Logger::log_logmatch_info(".%s", Value::desc::field_names[I]);
        f.log_match(v, legacy);
        TTCN_Logger::set_logmatch_buffer_len(previous_size);
      }
    }
  }

  template <size_t I>
  void log_match_field_full(const Value& match_value, boolean legacy) const {
    const auto& v = match_value.template field<I>();
    const auto& f = std::get<I>(*this->single_value);
    if constexpr (info<I>::optional) {
      if (v.ispresent()) {
        f.log_match(v(), legacy);
      } else {
        // An omitted value is spelled out here, with the result taken from match_omit(); a present
        // one is logged by the field template.
        TTCN_Logger::log_event_str("omit with ");
        f.log();
        TTCN_Logger::log_event_str(f.match_omit(legacy) ? " matched" : " unmatched");
      }
    } else {
      f.log_match(v, legacy);
    }
  }

  void log_specific() const {
    record_detail::log_fields(Value::desc::field_names, indices{},
                              [&](auto i) { std::get<i>(*this->single_value).log(); });
  }

  void encode_specific(Text_Buf& text_buf) const {
    // Only the field templates are written, in field order. decode_specific() reads them back in
    // that order.
    record_detail::for_each_index([&](auto i) { std::get<i>(*this->single_value).encode_text(text_buf); },
                                  indices{});
  }
  void decode_specific(Text_Buf& text_buf) {
    // Replaces the pointer without freeing anything, so the template must have been cleaned up
    // before. The selection is not set here.
    this->single_value = new Fields;
    record_detail::for_each_index([&](auto i) { std::get<i>(*this->single_value).decode_text(text_buf); },
                                  indices{});
  }

  bool set_param_specific(Module_Param& param) {
    // False tells the caller that the parameter has neither of the forms handled here; nothing has
    // been changed at that point.
    if (param.get_type() != Module_Param::MP_Value_List && param.get_type() != Module_Param::MP_Assignment_List)
      return false;
    record_detail::set_fields_from_param(param, n_fields, Value::desc::field_names,
                                         "record template of type %s has %d fields but list value has %d fields",
                                         type_name(), [&](size_t f, Module_Param& elem) {
                                           record_detail::for_each_index(
                                               [&](auto i) {
                                                 // field<i>() makes the template specific when the
                                                 // first element is applied, so no separate step is
                                                 // needed. Fields without an element keep the
                                                 // template they have.
                                                 if (i == f) field<i>().set_param(elem);
                                               },
                                               indices{});
                                         });
    return true;
  }

  bool restriction_content_ok(template_res t_res, const char* t_name) const {
    // Each field template checks itself, so the result here is always true. A t_name given by the
    // caller is passed down unchanged; without one the fields are checked under this record's type
    // name.
    record_detail::for_each_index(
        [&](auto i) { std::get<i>(*this->single_value).check_restriction(t_res, t_name ? t_name : type_name()); },
        indices{});
    return true;
  }
};

}  // namespace typekit

#endif
