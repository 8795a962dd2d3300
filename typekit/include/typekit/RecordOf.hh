// Ordered lists ("record of"): the list of List.hh with equality slot by slot, and a template
// over the runtime's Record_Of_Template (length restriction, permutations).
//
//   TYPEKIT_RECORD_OF(Names, "@M.Names", CHARSTRING)
// declares Names and Names_template; the module defines Names_descr_ and Names::UNBOUND_ELEM.
#ifndef TYPEKIT_RECORDOF_HH
#define TYPEKIT_RECORDOF_HH

#include <TTCN3.hh>

#include "typekit/List.hh"

// Builds ordered lists by plugging the order-dependent steps into the shared list code. Values
// compare through RecordOfKind, while a template passes itself down as the kind layer, so that the
// shared log and text transfer code calls back into its private hooks. Permutation ranges are kept
// by the runtime base beside the elements and refer to them by index, so both must stay in step.
// In text transfer the base part, ranges included, goes before the content.
#define TYPEKIT_RECORD_OF(T, QUALIFIED_NAME, ELEMENT) TYPEKIT_LIST_TYPE(RecordOf, T, QUALIFIED_NAME, ELEMENT)

namespace typekit {

// The ordered list kind: texts, and equality of two lists slot by slot.
struct RecordOfKind {
  static const ListValueTexts& value_texts() {
    static const ListValueTexts t = list_detail::value_texts("record of value");
    return t;
  }

  // Same slot count, and slot by slot both empty or equal elements.
  template <class List>
  static boolean equal(const List& left_list, const List& right_list) {
    // Both lists must be bound, because val_ptr is dereferenced without a null test.
    const auto* left = left_list.val_ptr;
    const auto* right = right_list.val_ptr;
    // Comparing the counts first keeps index i valid in both arrays below; two empty lists skip
    // the loop and are equal.
    if (left->n_elements != right->n_elements) return FALSE;
    for (int i = 0; i < left->n_elements; i++)
      if (!list_detail::slots_equal(left->value_elements[i], right->value_elements[i])) return FALSE;
    return TRUE;
  }
};

template <class Derived, class Desc>
using RecordOfValue = ListValue<Derived, Desc, RecordOfKind>;

template <class Derived, class Value>
class RecordOfTemplate : public ListTemplate<Derived, RecordOfTemplate<Derived, Value>, Value, Record_Of_Template> {
  using List = ListTemplate<Derived, RecordOfTemplate<Derived, Value>, Value, Record_Of_Template>;
  // The core reaches the private hooks below, such as log_specific and encode_base, through a cast
  // to this class.
  friend TemplateCore<Derived, RecordOfTemplate<Derived, Value>, Value, list_detail::element_templates,
                      Record_Of_Template>;
  friend List;

 public:
  static const TemplateTexts& texts() {
    static const TemplateTexts t = list_detail::template_texts("record of template");
    return t;
  }

  using List::List;
  using List::operator=;
  // The core's copy constructor is deleted, so the base starts uninitialized and copy_template
  // then fills in kind, flag and content.
  RecordOfTemplate(const RecordOfTemplate& other_value) : List() { this->copy_template(other_value.self()); }
  RecordOfTemplate& operator=(const RecordOfTemplate&) = default;  // the core's template assignment
  // The core's destructor releases nothing, and its clean-up calls hooks of this layer, so it has
  // to happen here.
  ~RecordOfTemplate() { this->clean_up(); }

  void log_match(const Value& match_value, boolean legacy = FALSE) const {
    if (TTCN_Logger::VERBOSITY_COMPACT == TTCN_Logger::get_matching_verbosity()) {
      if (this->match(match_value, legacy)) {
        TTCN_Logger::print_logmatch_buffer();
        TTCN_Logger::log_event_str(" matched");
      } else if (element_wise(match_value)) {
        // The buffer holds the path to the current field. Cutting it back after each mismatch
        // makes failures at 0 and 2 log under "[0]" and "[2]", not "[0][2]".
        const size_t previous_size = TTCN_Logger::get_logmatch_buffer_len();
        for (int i = 0; i < this->n_elements(); i++) {
          if (!this->elem(i).match(match_value[i], legacy)) {
            TTCN_Logger::log_logmatch_info("[%d]", i);
            this->elem(i).log_match(match_value[i], legacy);
            TTCN_Logger::set_logmatch_buffer_len(previous_size);
          }
        }
        this->log_match_length(this->n_elements());
      } else {
        TTCN_Logger::print_logmatch_buffer();
        // The match has already failed on this branch, so the verdict is fixed.
        this->log_match_plain(match_value, FALSE);
      }
      return;
    }
    if (element_wise(match_value)) {
      TTCN_Logger::log_event_str("{ ");
      for (int i = 0; i < this->n_elements(); i++) {
        if (i > 0) TTCN_Logger::log_event_str(", ");
        // Each element logs its own verdict, so no overall match is computed here.
        this->elem(i).log_match(match_value[i], legacy);
      }
      TTCN_Logger::log_event_str(" }");
      this->log_match_length(this->n_elements());
    } else {
      this->log_match_plain(match_value, this->match(match_value, legacy));
    }
  }

 private:
  // Elements in order, permutations within their ranges.
  boolean match_elements(const Value& other_value, boolean legacy) const {
    return match_record_of(&other_value, other_value.size_of(), this, this->n_elements(),
                           List::match_function_specific, legacy);
  }

  bool element_wise(const Value& match_value) const {
    // Slots can be paired by index only with equal counts and no permutations; otherwise, and for
    // an empty template, the whole value is logged against the whole template.
    return this->template_selection == SPECIFIC_VALUE && this->n_elements() > 0 &&
           this->get_number_of_permutations() == 0 && this->n_elements() == match_value.size_of();
  }

  void log_specific() const {
    if (this->n_elements() == 0) {
      TTCN_Logger::log_event_str("{ }");
      return;
    }
    TTCN_Logger::log_event_str("{ ");
    for (int i = 0; i < this->n_elements(); i++) {
      if (i > 0) TTCN_Logger::log_event_str(", ");
      // The separator comes before the opening word and the bracket closes after the element, so a
      // range 1..2 in four elements gives "{ a, permutation(b, c), d }".
      if (this->permutation_starts_at(i)) TTCN_Logger::log_event_str("permutation(");
      this->elem(i).log();
      if (this->permutation_ends_at(i)) TTCN_Logger::log_char(')');
    }
    TTCN_Logger::log_event_str(" }");
  }
  void log_tail() const { this->log_restricted(); }

  unsigned int permutation_count() const { return this->number_of_permutations; }
  // A permutation in a configuration value list: its templates in place, then its range.
  bool take_permutation(long long& curr_idx, Module_Param& curr) {
    // Returning false leaves curr_idx untouched, so the caller can treat the entry as an ordinary
    // element.
    if (curr.get_type() != Module_Param::MP_Permutation_Template) return false;
    const long long perm_start = curr_idx;
    for (size_t perm_i = 0; perm_i < curr.get_size(); perm_i++) {
      this->writable_elem(curr_idx).set_param(*curr.get_elem(perm_i));
      curr_idx++;
    }
    // The range is inclusive: three templates starting at index 2 fill 2, 3 and 4, leave curr_idx
    // at 5 and record 2..4.
    this->add_permutation((unsigned int)perm_start, (unsigned int)(curr_idx - 1));
    return true;
  }

  void encode_base(Text_Buf& text_buf) const { this->encode_text_permutation(text_buf); }
  void decode_base(Text_Buf& text_buf) { this->decode_text_permutation(text_buf); }
  // A permutation range past the decoded elements is refused.
  void check_decoded_size(int n) const {
    // Range ends are inclusive, so with n = 3 an end of 2 passes and an end of 3 is refused, as is
    // a start beyond its end.
    for (unsigned int p = 0; p < this->get_number_of_permutations(); p++)
      if ((int)this->get_permutation_end(p) >= n || this->get_permutation_start(p) > this->get_permutation_end(p))
        TTCN_error("Text decoder: Invalid permutation was received for a template of type %s.", this->type_name());
  }
};

}  // namespace typekit

#endif
