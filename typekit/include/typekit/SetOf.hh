// Unordered lists ("set of"): the list of List.hh with equality and matching that ignore the
// order of the elements (the runtime's compare_set_of and match_set_of), and a template over the
// runtime's Restricted_Length_Template that adds superset and subset and has no permutations.
//
//   TYPEKIT_SET_OF(Names, "@M.Names", CHARSTRING)
// declares Names and Names_template; the module defines Names_descr_ and Names::UNBOUND_ELEM.
//
// A superset or subset template is built by set_type(SUPERSET_MATCH, n) or
// set_type(SUBSET_MATCH, n), then set_item(i) for each item.
#ifndef TYPEKIT_SETOF_HH
#define TYPEKIT_SETOF_HH

#include <TTCN3.hh>

#include "typekit/List.hh"

#define TYPEKIT_SET_OF(T, QUALIFIED_NAME, ELEMENT) TYPEKIT_LIST_TYPE(SetOf, T, QUALIFIED_NAME, ELEMENT)

namespace typekit {

// The unordered list kind: texts, and equality of two lists whatever the order of their slots.
struct SetOfKind {
  static const ListValueTexts& value_texts() {
    static const ListValueTexts t = list_detail::value_texts("set of value");
    return t;
  }

  // The slots of the two lists can be paired one to one, each pair comparing equal.
  template <class List>
  static boolean equal(const List& left, const List& right) {
    return compare_set_of(&left, left.val_ptr->n_elements, &right, right.val_ptr->n_elements,
                          compare_function<List>);
  }

  // Slot comparison for compare_set_of, which hands back the two bound lists of equal().
  template <class List>
  static boolean compare_function(const Base_Type* left_ptr, int left_index, const Base_Type* right_ptr,
                                  int right_index) {
    return list_detail::slots_equal(static_cast<const List*>(left_ptr)->val_ptr->value_elements[left_index],
                                    static_cast<const List*>(right_ptr)->val_ptr->value_elements[right_index]);
  }
};

template <class Derived, class Desc>
using SetOfValue = ListValue<Derived, Desc, SetOfKind>;

// Texts that only the unordered list's template has; %s is "size" or "length", then the type name.
struct SetOfTemplateTexts {
  const char* sizeof_no_exact;
  const char* sizeof_max_contradicts_length;  // %s, %s, %d maximum, %d length
  const char* sizeof_max_contradicts_range;   // %s, %s, %d maximum, %d minimum, %d maximum length
  const char* invalid_length_restriction;
  const char* set_item_nonset;  // %s type name
  const char* set_item_overflow;

  static const SetOfTemplateTexts& get() {
    static const SetOfTemplateTexts t = {
        "Performing %sof() operation on a template of type %s with no exact size.",
        "Performing %sof() operation on an invalid template of type %s. The maximum size (%d) contradicts the "
        "length restriction (%d).",
        "Performing %sof() operation on an invalid template of type %s. Maximum size (%d) contradicts the length "
        "restriction (%d..%d).",
        "Internal error: Template has invalid length restriction type.",
        "Internal error: Accessing a set element of a non-set template of type %s.",
        "Internal error: Index overflow in a set template of type %s.",
    };
    return t;
  }
};

// The superset and subset items are held where a specific value holds its element templates.
template <class Derived, class Value>
class SetOfTemplate
    : public ListTemplate<Derived, SetOfTemplate<Derived, Value>, Value, Restricted_Length_Template> {
  using List = ListTemplate<Derived, SetOfTemplate<Derived, Value>, Value, Restricted_Length_Template>;
  friend TemplateCore<Derived, SetOfTemplate<Derived, Value>, Value, list_detail::element_templates,
                      Restricted_Length_Template>;
  friend List;

 public:
  static const TemplateTexts& texts() {
    static const TemplateTexts t = list_detail::template_texts("set of template");
    return t;
  }

  using List::List;
  using List::operator=;
  SetOfTemplate(const SetOfTemplate& other_value) : List() { this->copy_template(other_value.self()); }
  SetOfTemplate& operator=(const SetOfTemplate&) = default;  // the core's template assignment
  ~SetOfTemplate() { this->clean_up(); }

  // Item `set_index` of a superset or subset, for writing.
  auto& set_item(int set_index) {
    if (!own_kind(this->template_selection)) TTCN_error(stexts().set_item_nonset, this->type_name());
    if (set_index < 0 || set_index >= this->n_elements()) TTCN_error(stexts().set_item_overflow, this->type_name());
    return this->elem(set_index);
  }

  // Element logger of log_match_heuristics: an element template, a value element, or the one's
  // match of the other.
  static void log_function(const Base_Type* value_ptr, const Restricted_Length_Template* template_ptr,
                           int index_value, int index_template, boolean legacy) {
    const Value* v = static_cast<const Value*>(value_ptr);
    const SetOfTemplate* t = static_cast<const SetOfTemplate*>(template_ptr);
    if (v != NULL && t != NULL)
      t->elem(index_template).log_match((*v)[index_value], legacy);
    else if (v != NULL)
      (*v)[index_value].log();
    else if (t != NULL)
      t->elem(index_template).log();
  }

  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    const boolean matched = this->match(match_value, legacy);
    if (TTCN_Logger::VERBOSITY_COMPACT == TTCN_Logger::get_matching_verbosity()) {
      if (matched) {
        TTCN_Logger::print_logmatch_buffer();
        TTCN_Logger::log_event_str(" matched");
      } else if (this->template_selection == SPECIFIC_VALUE) {
        log_heuristics(match_value, legacy);
      } else {
        const size_t previous_size = TTCN_Logger::get_logmatch_buffer_len();
        if (previous_size != 0) {
          TTCN_Logger::print_logmatch_buffer();
          TTCN_Logger::set_logmatch_buffer_len(previous_size);
          TTCN_Logger::log_event_str(":=");
        }
        this->log_match_plain(match_value, FALSE);
      }
      return;
    }
    this->log_match_plain(match_value, matched);
    if (!matched && this->template_selection == SPECIFIC_VALUE) log_heuristics(match_value, legacy);
  }

 private:
  static const SetOfTemplateTexts& stexts() { return SetOfTemplateTexts::get(); }

  // Elements (or superset and subset items) in any order, "*" standing for any number of them.
  boolean match_elements(const Value& other_value, boolean legacy) const {
    return match_set_of(&other_value, other_value.size_of(), this, this->n_elements(),
                        List::match_function_specific, legacy);
  }
  // Why a specific value did not match, in the runtime's words.
  void log_heuristics(const Value& match_value, boolean legacy) const {
    log_match_heuristics(&match_value, match_value.size_of(), this, this->n_elements(),
                         List::match_function_specific, log_function, legacy);
  }

  void log_specific() const {
    if (this->n_elements() == 0) {
      TTCN_Logger::log_event_str("{ }");
      return;
    }
    TTCN_Logger::log_event_str("{ ");
    this->log_elements();
    TTCN_Logger::log_event_str(" }");
  }
  void log_tail() const { this->log_restricted(); }

  void encode_base(Text_Buf& text_buf) const { this->encode_text_restricted(text_buf); }
  void decode_base(Text_Buf& text_buf) { this->decode_text_restricted(text_buf); }

  bool set_param_specific(Module_Param& param) {
    switch (param.get_type()) {
      case Module_Param::MP_Superset_Template:
      case Module_Param::MP_Subset_Template:
        this->set_type(param.get_type() == Module_Param::MP_Superset_Template ? SUPERSET_MATCH : SUBSET_MATCH,
                       param.get_size());
        for (size_t i = 0; i < param.get_size(); i++) set_item((int)i).set_param(*param.get_elem(i));
        return true;
      default:
        return List::set_param_specific(param);
    }
  }

  // Superset and subset: the kinds of the unordered list's own.
  static bool own_kind(template_sel kind) { return kind == SUPERSET_MATCH || kind == SUBSET_MATCH; }
  void set_type_own(template_sel kind, unsigned int n_items) {
    this->new_elements((int)n_items);
    Restricted_Length_Template::set_selection(kind);
  }
  void copy_own(const SetOfTemplate& other) { this->copy_elements(other, true); }
  void clean_own() { this->clean_specific(); }
  boolean match_own(const Value& other_value, boolean legacy) const { return match_elements(other_value, legacy); }
  void log_own() const {
    TTCN_Logger::log_event("%s(", this->template_selection == SUPERSET_MATCH ? "superset" : "subset");
    this->log_elements();
    TTCN_Logger::log_char(')');
  }
  void encode_own(Text_Buf& text_buf) const { this->encode_specific(text_buf); }
  void decode_own(Text_Buf& text_buf) { this->decode_elements(text_buf); }

  // A superset's size is open at the top; a subset without "*" is at most its item count, and
  // its length restriction decides the size.
  int size_of_own(boolean is_size) const {
    const char* op_name = is_size ? "size" : "length";
    int count = 0;
    boolean has_any_or_none = FALSE;
    this->count_elements(is_size, count, has_any_or_none);
    if (this->template_selection == SUPERSET_MATCH) return this->single_size(count, TRUE, op_name);
    if (has_any_or_none) return this->single_size(0, TRUE, op_name);
    switch (this->length_restriction_type) {
      case Restricted_Length_Template::NO_LENGTH_RESTRICTION:
        if (count == 0) return 0;
        TTCN_error(stexts().sizeof_no_exact, op_name, this->type_name());
      case Restricted_Length_Template::SINGLE_LENGTH_RESTRICTION: {
        const int length = this->length_restriction.single_length;
        if (count >= length) return length;
        TTCN_error(stexts().sizeof_max_contradicts_length, op_name, this->type_name(), count, length);
      }
      case Restricted_Length_Template::RANGE_LENGTH_RESTRICTION: {
        const int min_length = this->length_restriction.range_length.min_length;
        if (count == min_length) return count;
        if (count > min_length) TTCN_error(stexts().sizeof_no_exact, op_name, this->type_name());
        TTCN_error(stexts().sizeof_max_contradicts_range, op_name, this->type_name(), count, min_length,
                   this->length_restriction.range_length.max_length);
      }
      default:
        TTCN_error("%s", stexts().invalid_length_restriction);
    }
    return 0;
  }
};

}  // namespace typekit

#endif
