// Union types: the value class and the template class, folded over a description of the
// alternatives. Alternative i of the tuple has the selection number i + 1; 0 is unbound.
//
//   #define Choice_ALTERNATIVES(F) F(1, num) F(2, text)
//   TYPEKIT_UNION(Choice, "@M.Choice", Choice_ALTERNATIVES, INTEGER, CHARSTRING)
//
// declares Choice_desc (with union_selection_type: UNBOUND_VALUE, ALT_num, ALT_text), Choice
// (UnionValue) and Choice_template (UnionTemplate) with the accessors num() and text().
#ifndef TYPEKIT_UNION_HH
#define TYPEKIT_UNION_HH

#include <TTCN3.hh>
#include <cstring>
#include <tuple>
#include <utility>

#include "typekit/Record.hh"
#include "typekit/Template.hh"
#include "typekit/TypeTraits.hh"

namespace typekit {

namespace union_detail {

using record_detail::any_index;
using record_detail::for_each_index;
using record_detail::implicit_omit;

// Stops at the first difference or at the end of `a`, so `b` is not read past its end either:
// going on needs two equal characters that are not '\0'.
constexpr bool same_name(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) a++, b++;
  // True only when both strings ended together. For "num" and "number" the loop stops with '\0'
  // against 'b', so a prefix does not count as equal.
  return *a == *b;
}

// Selection number of the alternative called `name`; 0 when the description has none.
template <size_t N>
constexpr int selection_of(const char* const (&names)[N], const char* name) {
  // With the names {"num", "text"}, "text" is found at i = 1 and gives 2. The accessor macros use
  // the result as a template argument, where 0 does not compile, so a misspelt alternative shows
  // up at build time.
  for (size_t i = 0; i < N; i++)
    if (same_name(names[i], name)) return (int)i + 1;
  return 0;
}

// The last entry of an assignment list names the alternative; NULL for an empty list.
inline Module_Param* last_entry(const Module_Param& param) {
  // For { num := 1, text := "a" } this gives the entry for text, and the earlier entry has no
  // effect on the union. The entry stays part of `param`; the caller must not delete it.
  return param.get_size() == 0 ? NULL : param.get_elem(param.get_size() - 1);
}

}  // namespace union_detail

// Accessors of an alternative, modifiable (chooses it) and read-only (checks it), named after it.
#define TYPEKIT_ALTERNATIVE(NAME)                                                                     \
  decltype(auto) NAME() {                                                                             \
    return this->template alternative<typekit::union_detail::selection_of(desc::alt_names, #NAME)>(); \
  }                                                                                                   \
  decltype(auto) NAME() const {                                                                       \
    return this->template alternative<typekit::union_detail::selection_of(desc::alt_names, #NAME)>(); \
  }

// The accessors of alternative I, for an ALTERNATIVES list.
#define TYPEKIT_ALTERNATIVE_ACCESSOR(I, NAME) TYPEKIT_ALTERNATIVE(NAME)
// The trailing comma separates the array elements, and an initializer list accepts one after the
// last. Position in the array is what links a name to its type, so the list and the types must
// have the same order.
#define TYPEKIT_ALTERNATIVE_NAME(I, NAME) #NAME,
// Here the number comes from the list itself, while the rest of the code computes it as index + 1.
// The list must therefore count 1, 2, 3 without gaps, or ALT_name would denote another alternative
// than the accessor of that name.
#define TYPEKIT_ALTERNATIVE_SELECTION(I, NAME) ALT_##NAME = I,

// A union type T in one declaration: its description T_desc, its value class T and its template
// class T_template, with one accessor per alternative and the selections ALT_name.
// ALTERNATIVES(F) expands F(selection, name) for the alternatives in order (selections from 1);
// their types follow, in the same order. The descriptor T_descr_ is defined by the module.
#define TYPEKIT_UNION(T, QUALIFIED_NAME, ALTERNATIVES, ...)                                           \
  class T##_template;                                                                                 \
  extern const TTCN_Typedescriptor_t T##_descr_;                                                      \
  struct T##_desc {                                                                                   \
    enum union_selection_type { UNBOUND_VALUE = 0, ALTERNATIVES(TYPEKIT_ALTERNATIVE_SELECTION) };     \
    static constexpr const char* name = QUALIFIED_NAME;                                               \
    static constexpr const char* const alt_names[] = {ALTERNATIVES(TYPEKIT_ALTERNATIVE_NAME)};        \
    using alternatives = std::tuple<__VA_ARGS__>;                                                     \
    static const TTCN_Typedescriptor_t& descr() { return T##_descr_; }                                \
  };                                                                                                  \
  class T : public typekit::UnionValue<T, T##_desc> {                                                 \
   public:                                                                                            \
    using UnionValue::UnionValue;                                                                     \
    using template_type = T##_template;                                                               \
    ALTERNATIVES(TYPEKIT_ALTERNATIVE_ACCESSOR)                                                        \
  };                                                                                                  \
  class T##_template : public typekit::UnionTemplate<T##_template, T> {                               \
   public:                                                                                            \
    using UnionTemplate::UnionTemplate;                                                               \
    using UnionTemplate::operator=;                                                                   \
    ALTERNATIVES(TYPEKIT_ALTERNATIVE_ACCESSOR)                                                        \
  };

// Holds at most one alternative, as a heap object behind an untyped pointer; the selection number
// is the only record of its type. Code that needs the type goes through visit(), which turns the
// number into a compile-time index. Derived is the final class, needed so that assignment can
// return it.
template <class Derived, class Desc>
class UnionValue : public Base_Type, public Desc {
 public:
  using desc = Desc;
  using union_selection_type = typename Desc::union_selection_type;
  using alternatives = typename Desc::alternatives;
  static constexpr size_t n_alts = std::tuple_size<alternatives>::value;
  template <size_t I>
  using alt_type = std::tuple_element_t<I, alternatives>;
  using indices = std::make_index_sequence<n_alts>;
  // Compares the counts alone. A list whose names are in another order than the types still
  // passes.
  static_assert(sizeof(Desc::alt_names) / sizeof(Desc::alt_names[0]) == n_alts, "one name per alternative");

 protected:
  // Changes together with `field`: when this is S > 0, `field` points to an alt_type<S - 1>. A
  // mismatch would make get() cast to the wrong type and clean_up() run the wrong destructor.
  union_selection_type union_selection;
  void* field;  // the chosen alternative, owned; NULL when unbound

 public:
  static const char* type_name() { return Desc::name; }

  UnionValue() : union_selection(Desc::UNBOUND_VALUE), field(NULL) {}
  // The members start as unbound because copy_value() frees nothing and, for an unbound source,
  // raises an error without touching them.
  UnionValue(const UnionValue& other_value) : Base_Type(), Desc(), union_selection(Desc::UNBOUND_VALUE), field(NULL) {
    copy_value(other_value);
  }
  ~UnionValue() { clean_up(); }

  Derived& operator=(const UnionValue& other_value) {
    // Without this test a self-assignment would delete the alternative and then try to copy it.
    if (this != &other_value) {
      // The old alternative goes first, as copy_value() overwrites the pointer. If the source is
      // unbound, the error therefore leaves this value unbound, not with its former content.
      clean_up();
      copy_value(other_value);
    }
    return static_cast<Derived&>(*this);
  }

  // Alternative with selection number S: the modifiable form chooses it, keeping it when chosen.
  template <int S>
  alt_type<S - 1>& alternative() {
    static_assert(S >= 1 && S <= (int)n_alts, "no alternative of that name");
    // Choosing another alternative deletes the old one, so references obtained from it earlier
    // become invalid. The new one is default-constructed: asking for text() on a value that holds
    // num := 5 drops the 5 even if nothing is assigned afterwards.
    if (union_selection != S) {
      clean_up();
      field = new alt_type<S - 1>;
      // Set after the allocation. If `new` throws, the value is still consistently unbound from
      // the clean_up() before.
      union_selection = (union_selection_type)S;
    }
    return *static_cast<alt_type<S - 1>*>(field);
  }
  template <int S>
  const alt_type<S - 1>& alternative() const {
    static_assert(S >= 1 && S <= (int)n_alts, "no alternative of that name");
    // Covers the unbound value as well, since its selection 0 differs from any valid S.
    if (union_selection != S)
      TTCN_error("Using non-selected field %s in a value of union type %s.", Desc::alt_names[S - 1], Desc::name);
    return *static_cast<const alt_type<S - 1>*>(field);
  }

  union_selection_type get_selection() const { return union_selection; }
  boolean ischosen(union_selection_type checked_selection) const {
    // Asking for UNBOUND_VALUE is an error, whereas asking an unbound value about a real
    // alternative simply gives FALSE.
    if (checked_selection == Desc::UNBOUND_VALUE)
      TTCN_error("Internal error: Performing ischosen() operation on an invalid field of union type %s.", Desc::name);
    return union_selection == checked_selection;
  }

  boolean operator==(const UnionValue& other_value) const {
    if (union_selection == Desc::UNBOUND_VALUE)
      TTCN_error("The left operand of comparison is an unbound value of union type %s.", Desc::name);
    if (other_value.union_selection == Desc::UNBOUND_VALUE)
      TTCN_error("The right operand of comparison is an unbound value of union type %s.", Desc::name);
    // Must come before the contents are compared: get<i>() on the other value uses this value's
    // index and would cast to a wrong type if the selections differed.
    if (union_selection != other_value.union_selection) return FALSE;
    boolean equal = FALSE;
    visit([&](auto i) { equal = get<i>() == other_value.template get<i>(); });
    return equal;
  }
  boolean operator!=(const UnionValue& other_value) const { return !(*this == other_value); }

  boolean is_bound() const { return union_selection != Desc::UNBOUND_VALUE; }
  boolean is_value() const {
    // Stays FALSE for an unbound value, as visit() then calls nothing. A chosen alternative
    // without content makes is_bound() TRUE but is_value() FALSE.
    boolean value = FALSE;
    visit([&](auto i) { value = get<i>().is_value(); });
    return value;
  }
  void clean_up() {
    // The delete goes through the typed reference from get(), because deleting a void pointer
    // would run no destructor. The selection is what finds the type, so it may be reset only
    // afterwards.
    visit([&](auto i) { delete &get<i>(); });
    field = NULL;
    union_selection = Desc::UNBOUND_VALUE;
  }
  const TTCN_Typedescriptor_t* get_descriptor() const { return &Desc::descr(); }

  void log() const {
    if (union_selection == Desc::UNBOUND_VALUE) {
      TTCN_Logger::log_event_unbound();
      return;
    }
    visit([&](auto i) {
      TTCN_Logger::log_event("{ %s := ", Desc::alt_names[i]);
      get<i>().log();
      TTCN_Logger::log_event_str(" }");
    });
  }

  void set_implicit_omit() {
    visit([&](auto i) { get<i>().set_implicit_omit(); });
  }

  void set_param(Module_Param& param) {
    param.basic_check(Module_Param::BC_VALUE, "union value");
    // An empty list { } leaves the value as it was, including a selection made before.
    if (param.get_type() == Module_Param::MP_Value_List && param.get_size() == 0) return;
    if (param.get_type() != Module_Param::MP_Assignment_List) param.error("union value with field name was expected");
    Module_Param* const mp_last = union_detail::last_entry(param);
    if (mp_last == NULL) return;  // nothing assigned
    const char* const last_name = mp_last->get_id()->get_name();
    const bool found = union_detail::any_index(
        [&](auto i) {
          if (strcmp(Desc::alt_names[i], last_name) != 0) return false;
          auto& alt = alternative<(int)i + 1>();
          alt.set_param(*mp_last);
          // alternative() has already made the selection by now. If the entry gave the alternative
          // no content, the union goes back to unbound instead of keeping a chosen but empty
          // alternative.
          if (!alt.is_bound()) clean_up();
          return true;
        },
        indices{});
    if (!found) mp_last->error("Field %s does not exist in type %s.", last_name, Desc::name);
  }

  void encode_text(Text_Buf& text_buf) const {
    // The selection number precedes the content, and decode_text() reads them in the same order.
    // The text alternative of a two-way union is sent as 2 followed by the encoded string.
    text_buf.push_int(union_selection);
    if (union_selection == Desc::UNBOUND_VALUE)
      TTCN_error("Text encoder: Encoding an unbound value of union type %s.", Desc::name);
    visit([&](auto i) { get<i>().encode_text(text_buf); });
  }
  void decode_text(Text_Buf& text_buf) {
    const int_val_t selection = text_buf.pull_int();
    // A number too large for a native integer becomes 0. No alternative has that number, so it
    // ends in the same error as any other unknown selector.
    const int s = selection.is_native() ? (int)selection.get_val() : 0;
    const bool known = union_detail::any_index(
        [&](auto i) {
          if (s != (int)i + 1) return false;
          // Choosing comes first so that there is an object to decode into. An alternative that
          // was already chosen is reused, another one is replaced.
          alternative<(int)i + 1>().decode_text(text_buf);
          return true;
        },
        indices{});
    if (!known) TTCN_error("Text decoder: Unrecognized union selector was received for type %s.", Desc::name);
  }

 protected:
  // The chosen alternative, by index, without a check (the caller knows the selection).
  template <size_t I>
  alt_type<I>& get() {
    // Precondition: the selection is I + 1. On an unbound value this would dereference NULL, so
    // callers reach it through visit() or after comparing selections.
    return *static_cast<alt_type<I>*>(field);
  }
  template <size_t I>
  const alt_type<I>& get() const {
    return *static_cast<const alt_type<I>*>(field);
  }
  // Calls fn with the index of the chosen alternative; nothing when unbound.
  template <class Fn>
  void visit(Fn&& fn) const {
    // Tests the indices against the run-time selection; with selection 2, fn gets i = 1. The index
    // carries its value in its type, which is why callers can write get<i>(). The body of fn is
    // compiled for all alternatives, so it must be valid for each of their types, and it must not
    // change the selection while the indices are being walked.
    union_detail::for_each_index(
        [&](auto i) {
          if (union_selection == (int)i + 1) fn(i);
        },
        indices{});
  }

 private:
  // The template class uses the protected get() and visit() of its value class when it copies,
  // matches and logs.
  template <class D, class V>
  friend class UnionTemplate;

  // Precondition: this value owns nothing, since `field` is overwritten. The alternative is copied
  // by its own copy constructor, so the two unions share no storage at this level.
  void copy_value(const UnionValue& other_value) {
    if (other_value.union_selection == Desc::UNBOUND_VALUE)
      TTCN_error("Assignment of an unbound union value of type %s.", Desc::name);
    other_value.visit([&](auto i) {
      field = new alt_type<i>(other_value.template get<i>());
      union_selection = other_value.union_selection;
    });
  }
};

struct UnionTemplateTexts {
  static const TemplateTexts& get() {
    // Filled by position, so the order of the texts must follow the members of TemplateTexts. The
    // %s stands for the type name, which lets one table, built on first use, serve all union
    // types.
    static const TemplateTexts t = {
        "Copying an uninitialized template of union type %s.",
        "Matching an uninitialized template of union type %s.",
        "Performing a valueof or send operation on a non-specific template of union type %s.",
        "Internal error: Setting an invalid list for a template of union type %s.",
        "Internal error: Accessing a list element of a non-list template of union type %s.",
        "Internal error: Index overflow in a value list template of union type %s.",
        "Text encoder: Encoding an uninitialized template of type %s.",
        "Text decoder: Unrecognized selector was received in a template of type %s.",
        "Creating a template of union type %s from an unbound optional field.",
        "Assignment of an unbound optional field to a template of union type %s.",
        "union template",
    };
    return t;
  }
};

// The specific value of a union template: the chosen alternative's selection and its template.
template <class Value>
struct union_single_value_struct {
  // Neither member has an initial value. They mean something only while the template is a specific
  // value, so code must check or set the template selection before relying on them.
  typename Value::union_selection_type union_selection;
  void* field;  // owned template of the chosen alternative
};

// Adds the union's part to the generic template core: the core deals with what templates have in
// common, and the members ending in _specific deal with the chosen alternative. That alternative
// is itself a template, so matching, logging and encoding continue inside it.
template <class Derived, class Value>
class UnionTemplate
    : public TemplateCore<Derived, UnionTemplate<Derived, Value>, Value, union_single_value_struct<Value>> {
  using Core = TemplateCore<Derived, UnionTemplate<Derived, Value>, Value, union_single_value_struct<Value>>;
  // Gives the core access to the private _specific members below.
  friend Core;
  using Desc = typename Value::desc;
  using indices = typename Value::indices;
  static constexpr size_t n_alts = Value::n_alts;
  template <size_t I>
  using alt_template = template_of<typename Value::template alt_type<I>>;

 public:
  using desc = Desc;
  using union_selection_type = typename Value::union_selection_type;
  static constexpr TemplatePolicy policy = {false, false, true, false};
  static const char* type_name() { return Value::type_name(); }
  static const TemplateTexts& texts() { return UnionTemplateTexts::get(); }

  using Core::Core;
  using Core::operator=;
  UnionTemplate() {}
  UnionTemplate(const Value& other_value) { copy_value(other_value); }
  UnionTemplate(const OPTIONAL<Value>& other_value) { this->copy_optional(other_value, texts().from_unbound_optional); }
  // Starts from an empty core, so that the copy has no old content to release.
  UnionTemplate(const UnionTemplate& other_value) : Core() { this->copy_template(other_value.self()); }
  UnionTemplate& operator=(const UnionTemplate&) = default;  // the core's template assignment
  ~UnionTemplate() { this->clean_up(); }

  // Template of alternative S: the modifiable form chooses it ("?" after "?" or "*", else
  // uninitialized), keeping it when it is chosen already.
  template <int S>
  alt_template<S - 1>& alternative() {
    static_assert(S >= 1 && S <= (int)n_alts, "no alternative of that name");
    // The template selection is tested first because the number in single_value has no meaning for
    // wildcards, lists or uninitialized templates.
    if (this->template_selection != SPECIFIC_VALUE || this->single_value.union_selection != S) {
      // Saved before clean_up(), which discards the state the next step depends on. A "?" on which
      // num() is called becomes { num := ? }: it still accepts any number, but no longer a value
      // holding text. A value list is dropped entirely.
      const template_sel old_selection = this->template_selection;
      this->clean_up();
      this->single_value.field = (old_selection == ANY_VALUE || old_selection == ANY_OR_OMIT)
                                     ? new alt_template<S - 1>(ANY_VALUE)
                                     : new alt_template<S - 1>;
      this->single_value.union_selection = (union_selection_type)S;
      // Comes last, when the pointer and its number are both in place for anyone who reads them as
      // a specific value.
      Base_Template::set_selection(SPECIFIC_VALUE);
    }
    return *static_cast<alt_template<S - 1>*>(this->single_value.field);
  }
  template <int S>
  const alt_template<S - 1>& alternative() const {
    static_assert(S >= 1 && S <= (int)n_alts, "no alternative of that name");
    // Unlike the modifiable form, this one does not expand a wildcard: reading num() from a
    // constant "?" is an error.
    if (this->template_selection != SPECIFIC_VALUE)
      TTCN_error("Accessing field %s in a non-specific template of union type %s.", Desc::alt_names[S - 1],
                 type_name());
    if (this->single_value.union_selection != S)
      TTCN_error("Accessing non-selected field %s in a template of union type %s.", Desc::alt_names[S - 1],
                 type_name());
    return *static_cast<const alt_template<S - 1>*>(this->single_value.field);
  }

  boolean ischosen(union_selection_type checked_selection) const {
    if (checked_selection == Desc::UNBOUND_VALUE)
      TTCN_error("Internal error: Performing ischosen() operation on an invalid field of union type %s.", type_name());
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        return this->single_value.union_selection == checked_selection;
      case VALUE_LIST:
        // Guards the loop below, which would answer TRUE for a list without elements.
        if (this->value_list.n_values < 1)
          TTCN_error(
              "Internal error: Performing ischosen() operation on a template of union type %s containing an empty "
              "list.",
              type_name());
        // TRUE needs agreement of the whole list. ({ num := 1 }, { num := 2 }) gives TRUE for
        // ALT_num; adding { text := "a" } makes it FALSE. Elements are templates themselves and
        // are asked recursively.
        for (unsigned int i = 0; i < this->value_list.n_values; i++)
          if (!this->value_list.list_value[i].ischosen(checked_selection)) return FALSE;
        return TRUE;
      // Wildcards and the remaining kinds fix no alternative, so the answer is FALSE and not an
      // error.
      default:
        return FALSE;
    }
  }

  boolean match(const Value& other_value, boolean legacy = FALSE) const {
    // Decided before the kind of template is looked at, so an unbound value does not match even
    // "?".
    if (!other_value.is_bound()) return FALSE;
    return this->match_common(other_value, legacy, [&] {
      // Differing alternatives cannot match. The test also protects the next step, which reads the
      // value with the template's index.
      if (this->single_value.union_selection != other_value.get_selection()) return false;
      bool matched = false;
      visit([&](auto i) { matched = get<i>().match(other_value.template get<i>(), legacy); });
      return matched;
    });
  }

  boolean is_value() const {
    // With ifpresent the template also admits an omitted field, so it does not stand for exactly
    // one value even if its content is specific.
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent) return FALSE;
    boolean value = FALSE;
    visit([&](auto i) { value = get<i>().is_value(); });
    return value;
  }

  Value valueof() const {
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent)
      TTCN_error(texts().valueof_nonspecific, type_name());
    Value ret_val;
    // ret_val starts unbound; the assignment chooses the alternative and fills it. For { num := 5
    // } this amounts to alternative<1>() = 5.
    visit([&](auto i) { ret_val.template alternative<(int)i + 1>() = get<i>().valueof(); });
    return ret_val;
  }

  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    const bool compact = TTCN_Logger::VERBOSITY_COMPACT == TTCN_Logger::get_matching_verbosity();
    // In compact mode a full match is reported in one go. Details follow only for a mismatch,
    // which the code below then narrows down.
    if (compact && match(match_value, legacy)) {
      TTCN_Logger::print_logmatch_buffer();
      TTCN_Logger::log_event_str(" matched");
      return;
    }
    // Descends only if both sides hold the same alternative. An unbound value has selection 0,
    // which a specific template does not have, so it is logged as a whole further down.
    if (this->template_selection == SPECIFIC_VALUE &&
        this->single_value.union_selection == match_value.get_selection()) {
      visit([&](auto i) {
        if (compact) {
          // The buffer holds the path to the element being logged. ".num" is appended for the
          // nested call and cut off again afterwards, so that the next sibling does not inherit
          // it.
          const size_t previous_size = TTCN_Logger::get_logmatch_buffer_len();
          TTCN_Logger::log_logmatch_info(".%s", Desc::alt_names[i]);
          get<i>().log_match(match_value.template get<i>(), legacy);
          TTCN_Logger::set_logmatch_buffer_len(previous_size);
        } else {
          TTCN_Logger::log_event("{ %s := ", Desc::alt_names[i]);
          get<i>().log_match(match_value.template get<i>(), legacy);
          TTCN_Logger::log_event_str(" }");
        }
      });
      return;
    }
    TTCN_Logger::print_logmatch_buffer();
    this->log_match_plain(match_value, match(match_value, legacy));
  }

  void set_implicit_omit() {
    // Lists and wildcards have no single chosen alternative, and visit() would read a number that
    // is not set for them.
    if (this->template_selection != SPECIFIC_VALUE) return;
    visit([&](auto i) { union_detail::implicit_omit(get<i>(), 0); });
  }

  void set_param(Module_Param& param) {
    // A path whose next component names the alternative: the rest of the path goes to it.
    if (dynamic_cast<Module_Param_Name*>(param.get_id()) != NULL && param.get_id()->next_name()) {
      const char* const param_field = param.get_id()->get_current_name();
      // A name starting with a digit is an array index, which a union cannot take; it gets its own
      // message instead of being reported as an unknown field.
      if (param_field[0] >= '0' && param_field[0] <= '9')
        param.error(
            "Unexpected array index in module parameter, expected a valid field name for union template type `%s'",
            type_name());
      const bool found = union_detail::any_index(
          [&](auto i) {
            if (strcmp(Desc::alt_names[i], param_field) != 0) return false;
            // Hands on the whole parameter, not a part of it, so the alternative continues with
            // the rest of the path. Choosing keeps an alternative that is already selected, so
            // several paths into it can add up.
            alternative<(int)i + 1>().set_param(param);
            return true;
          },
          indices{});
      if (!found) param.error("Field `%s' not found in union template type `%s'", param_field, type_name());
      return;
    }
    this->set_param_frame(param, Module_Param::BC_TEMPLATE);
  }

 private:
  template <class D, class V>
  friend class UnionTemplate;

  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  template <size_t I>
  alt_template<I>& get() {
    return *static_cast<alt_template<I>*>(this->single_value.field);
  }
  template <size_t I>
  const alt_template<I>& get() const {
    return *static_cast<const alt_template<I>*>(this->single_value.field);
  }
  // Calls fn with the index of the chosen alternative of a specific value.
  template <class Fn>
  void visit(Fn&& fn) const {
    // Looks at the union selection without checking that the template is a specific value; callers
    // must know that it is.
    union_detail::for_each_index(
        [&](auto i) {
          if (this->single_value.union_selection == (int)i + 1) fn(i);
        },
        indices{});
  }

  void copy_value(const Value& other_value) {
    // Checked first, so an unbound value raises the error before anything is stored.
    if (other_value.get_selection() == Desc::UNBOUND_VALUE)
      TTCN_error("Initializing a template with an unbound value of type %s.", type_name());
    other_value.visit([&](auto i) {
      // Overwrites the pointer without releasing anything, so the template must not own an
      // alternative at this point.
      this->single_value.field = new alt_template<i>(other_value.template get<i>());
      this->single_value.union_selection = other_value.get_selection();
    });
    Base_Template::set_selection(SPECIFIC_VALUE);
  }

  // Copies the alternative's template and its number but leaves the template selection to the
  // caller.
  void copy_specific(const UnionTemplate& other) {
    other.visit([&](auto i) {
      this->single_value.field = new alt_template<i>(other.template get<i>());
      this->single_value.union_selection = other.single_value.union_selection;
    });
  }
  // Frees the alternative but resets neither the pointer nor the number. The caller must change
  // the template selection before single_value is used again.
  void clean_specific() {
    visit([&](auto i) { delete &get<i>(); });
  }

  void log_specific() const {
    visit([&](auto i) {
      TTCN_Logger::log_event("{ %s := ", Desc::alt_names[i]);
      get<i>().log();
      TTCN_Logger::log_event_str(" }");
    });
  }

  void encode_specific(Text_Buf& text_buf) const {
    // Written ahead of the content because decode_specific() needs the number to know which
    // template to create.
    text_buf.push_int(this->single_value.union_selection);
    visit([&](auto i) { get<i>().encode_text(text_buf); });
  }
  // The template stays uninitialized until the selection names an alternative; that
  // alternative's template is in place before its content is read.
  void decode_specific(Text_Buf& text_buf) {
    // If the selector turns out to be unknown, the error leaves a template that does not claim to
    // own an alternative, so later cleaning does not delete through an unset pointer.
    this->template_selection = UNINITIALIZED_TEMPLATE;
    const int_val_t selection = text_buf.pull_int();
    const int s = selection.is_native() ? (int)selection.get_val() : 0;
    const bool known = union_detail::any_index(
        [&](auto i) {
          if (s != (int)i + 1) return false;
          this->single_value.field = new alt_template<i>;
          this->single_value.union_selection = (union_selection_type)s;
          // Set before the content is decoded, so that an error raised in there leaves the new
          // object owned and it is freed with this template.
          this->template_selection = SPECIFIC_VALUE;
          get<i>().decode_text(text_buf);
          return true;
        },
        indices{});
    if (!known)
      TTCN_error("Text decoder: Unrecognized union selector was received for a template of type %s.", type_name());
  }

  bool set_param_specific(Module_Param& param) {
    // The result tells whether this kind of parameter is accepted: { } gives true and changes
    // nothing, a list with elements gives false, since its elements do not name an alternative.
    if (param.get_type() == Module_Param::MP_Value_List) return param.get_size() == 0;  // { }: no change
    if (param.get_type() != Module_Param::MP_Assignment_List) return false;
    Module_Param* const mp_last = union_detail::last_entry(param);
    if (mp_last == NULL) return true;  // nothing assigned
    const char* const last_name = mp_last->get_id()->get_name();
    const bool found = union_detail::any_index(
        [&](auto i) {
          if (strcmp(Desc::alt_names[i], last_name) != 0) return false;
          // The alternative stays chosen whatever the entry did to it; the value class, in
          // contrast, returns to unbound if its alternative got no content.
          alternative<(int)i + 1>().set_param(*mp_last);
          return true;
        },
        indices{});
    if (!found) mp_last->error("Field %s does not exist in type %s.", last_name, type_name());
    return true;
  }

  bool restriction_content_ok(template_res t_res, const char* t_name) const {
    // The restriction is passed on to the chosen alternative. An outer name, if given, is kept, so
    // that a message from deep inside refers to the type where the check began.
    visit([&](auto i) { get<i>().check_restriction(t_res, t_name ? t_name : type_name()); });
    return true;
  }
};

}  // namespace typekit

#endif
