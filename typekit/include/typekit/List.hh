// What the ordered and the unordered list share: the value class over a shared, reference-counted
// element block, the texts, and the template layer of element templates (access, size, valueof,
// restriction, configuration and transfer of a specific value). A list kind (RecordOf.hh,
// SetOf.hh) adds its equality, its matching and its own template kinds.
//
// The element type may hold the list itself (a record or union with a field of the list type):
// the list's classes name the element's template class only inside function bodies, so that
// they can be declared before the element type is complete. Declare the element class ahead,
// then the list, then the element, and define UNBOUND_ELEM after it (as
// prometheus_checker/tests/recursive_types.hh does).
#ifndef TYPEKIT_LIST_HH
#define TYPEKIT_LIST_HH

#include <climits>
#include <cstring>
#include <string>

#include <TTCN3.hh>

#include "typekit/Record.hh"
#include "typekit/Template.hh"
#include "typekit/TypeTraits.hh"

// A list type T of ELEMENT (complete or only declared), named QUALIFIED_NAME, of the kind KIND
// (RecordOf or SetOf): its description, value and template classes. The module defines T##_descr_
// and T::UNBOUND_ELEM.
#define TYPEKIT_LIST_TYPE(KIND, T, QUALIFIED_NAME, ELEMENT)                                 \
  class T##_template;                                                                      \
  extern const TTCN_Typedescriptor_t T##_descr_;                                           \
  struct T##_desc {                                                                        \
    static constexpr const char* name = QUALIFIED_NAME;                                    \
    using element_type = ELEMENT;                                                          \
    using template_type = T##_template;                                                    \
    static const TTCN_Typedescriptor_t& descr() { return T##_descr_; }                     \
  };                                                                                       \
  class T : public typekit::KIND##Value<T, T##_desc> {                                     \
   public:                                                                                 \
    using ListValue::ListValue;                                                            \
    using ListValue::operator=;                                                            \
    static const ELEMENT UNBOUND_ELEM; /* read-only access to an empty slot */             \
  };                                                                                       \
  class T##_template : public typekit::KIND##Template<T##_template, T> {                   \
   public:                                                                                 \
    using KIND##Template::KIND##Template;                                                  \
    using KIND##Template::operator=;                                                       \
  };

namespace typekit {

// Texts of a list value kind: whole format strings; %s is the type name.
struct ListValueTexts {
  const char* copy_unbound;
  const char* assign_unbound;
  const char* invalid_ref_count;
  const char* left_unbound;
  const char* right_unbound;
  const char* negative_index;   // %s, %d
  const char* too_large_index;  // %s, %lld, %d
  const char* access_unbound;
  const char* index_overflow;  // %s, %d, %d
  const char* unbound_index;
  const char* rotate_left_unbound_count;
  const char* rotate_right_unbound_count;
  const char* rotate_unbound;
  const char* concat_unbound;
  const char* substr_unbound;
  const char* substr_past_end;  // %d length, %d index, %d count, %s "is"/"are", %d left
  const char* replace_unbound;
  const char* replace_repl_unbound;
  const char* replace_repl_nonspecific;
  const char* negative_size;
  const char* sizeof_unbound;
  const char* lengthof_unbound;
  const char* concat_indexed;
  const char* unknown_operation;
  const char* encode_unbound;
  const char* decode_negative;
  const char* decode_invalid;
  const char* param_words;   // kind words of set_param
  const char* element_word;  // for the runtime's substr/replace argument checks
};

// Texts of a list template kind beyond the common table (TemplateTexts).
struct ListTemplateTexts {
  const char* from_unbound_value;
  const char* negative_index;   // %s, %d
  const char* too_large_index;  // %s, %lld, %d
  const char* nonspecific_access;
  const char* index_overflow;  // %s, %d, %d
  const char* unbound_index;
  const char* negative_size;
  const char* n_elem;
  // size_of: %s is "size" or "length", then the type name
  const char* sizeof_ifpresent;
  const char* sizeof_omit_element;
  const char* sizeof_omit_value;
  const char* sizeof_empty_list;
  const char* sizeof_different_sizes;
  const char* sizeof_complemented;
  const char* sizeof_uninit;
  const char* sizeof_description;  // the runtime's single-size check: "template of type %s"
  const char* substr_nonspecific;
  const char* replace_nonspecific;
  const char* replace_repl_nonspecific;
  const char* decode_negative;
  const char* decode_invalid;
};

// The element block that the copies of a list value share.
template <class Elem>
struct ElementBlock {
  int ref_count;
  int n_elements;
  Elem** value_elements;
};

namespace list_detail {

// The texts of both list kinds; they differ only in the kind words of set_param.
inline ListValueTexts value_texts(const char* param_words) {
  return {
      "Copying an unbound value of type %s.",
      "Assigning an unbound value of type %s.",
      "Internal error: Invalid reference counter in a record of/set of value.",
      "The left operand of comparison is an unbound value of type %s.",
      "The right operand of comparison is an unbound value of type %s.",
      "Accessing an element of type %s using a negative index: %d.",
      "Index overflow in a value of type %s: The index is %lld, but the value cannot have more than %d elements.",
      "Accessing an element in an unbound value of type %s.",
      "Index overflow in a value of type %s: The index is %d, but the value has only %d elements.",
      "Using an unbound integer value for indexing a value of type %s.",
      "Unbound integer operand of rotate left operator.",
      "Unbound integer operand of rotate right operator.",
      "Performing rotation operation on an unbound value of type %s.",
      "Unbound operand of %s concatenation.",
      "The first argument of substr() is an unbound value of type %s.",
      "The first argument of function substr(), the length of which is %d, does not have enough elements "
      "starting at index %d: %d elements are needed, but there %s only %d.",
      "The first argument of replace() is an unbound value of type %s.",
      "The fourth argument of replace() is an unbound value of type %s.",
      "The fourth argument of function replace() is a template with non-specific value.",
      "Internal error: Setting a negative size for a value of type %s.",
      "Performing sizeof operation on an unbound value of type %s.",
      "Performing lengthof operation on an unbound value of type %s.",
      "Cannot concatenate an indexed value list",
      "Internal error: Unknown operation type.",
      "Text encoder: Encoding an unbound value of type %s.",
      "Text decoder: Negative size was received for a value of type %s.",
      "Text decoder: Invalid size was received for a value of type %s.",
      param_words,
      "element",
  };
}

inline TemplateTexts template_texts(const char* param_words) {
  return {
      "Copying an uninitialized/unsupported template of type %s.",
      "Matching with an uninitialized/unsupported template of type %s.",
      "Performing a valueof or send operation on a non-specific template of type %s.",
      "Internal error: Setting an invalid type for a template of type %s.",
      "Internal error: Accessing a list element of a non-list template of type %s.",
      "Internal error: Index overflow in a value list template of type %s.",
      "Text encoder: Encoding an uninitialized/unsupported template of type %s.",
      "Text decoder: An unknown/unsupported selection was received for a template of type %s.",
      "Creating a template of type %s from an unbound optional field.",
      "Assignment of an unbound optional field to a template of type %s.",
      param_words,
  };
}

inline const ListTemplateTexts& list_template_texts() {
  static const ListTemplateTexts t = {
      "Initialization of a template of type %s with an unbound value.",
      "Accessing an element of a template for type %s using a negative index: %d.",
      "Index overflow in a template of type %s: The index is %lld, but the template cannot have more than %d "
      "elements.",
      "Accessing an element of a non-specific template for type %s.",
      "Index overflow in a template of type %s: The index is %d, but the template has only %d elements.",
      "Using an unbound integer value for indexing a template of type %s.",
      "Internal error: Setting a negative size for a template of type %s.",
      "Performing n_elem",
      "Performing %sof() operation on a template of type %s which has an ifpresent attribute.",
      "Performing %sof() operation on a template of type %s containing omit element.",
      "Performing %sof() operation on a template of type %s containing omit value.",
      "Performing %sof() operation on a template of type %s containing an empty list.",
      "Performing %sof() operation on a template of type %s containing a value list with different sizes.",
      "Performing %sof() operation on a template of type %s containing complemented list.",
      "Performing %sof() operation on an uninitialized/unsupported template of type %s.",
      "template of type %s",
      "The first argument of function substr() is a template with non-specific value.",
      "The first argument of function replace() is a template with non-specific value.",
      "The fourth argument of function replace() is a template with non-specific value.",
      "Text decoder: Negative size was received for a template of type %s.",
      "Text decoder: Invalid size was received for a template of type %s.",
  };
  return t;
}

template <class Elem>
ElementBlock<Elem>* new_block(int n_elements) {
  ElementBlock<Elem>* b = new ElementBlock<Elem>;
  b->ref_count = 1;
  b->n_elements = n_elements;
  b->value_elements = n_elements > 0 ? (Elem**)allocate_pointers(n_elements) : NULL;
  return b;
}

template <class Elem>
void free_block(ElementBlock<Elem>* b) {
  for (int i = 0; i < b->n_elements; i++) delete b->value_elements[i];
  free_pointers((void**)b->value_elements);
  delete b;
}

// Owns a block under construction until it is released; frees it when an element copy fails.
template <class Elem>
struct BlockGuard {
  ElementBlock<Elem>* block;
  explicit BlockGuard(int n_elements) : block(new_block<Elem>(n_elements)) {}
  ~BlockGuard() {
    if (block) free_block(block);
  }
  BlockGuard(const BlockGuard&) = delete;
  BlockGuard& operator=(const BlockGuard&) = delete;
  // Copies slot `from` of `src` (if filled) into slot `to`.
  void copy_slot(int to, const ElementBlock<Elem>* src, int from) {
    if (src->value_elements[from] != NULL) block->value_elements[to] = new Elem(*src->value_elements[from]);
  }
  ElementBlock<Elem>* release() {
    ElementBlock<Elem>* b = block;
    block = NULL;
    return b;
  }
};

// Two slots of lists compare equal when both are empty or both hold equal elements.
template <class Elem>
boolean slots_equal(const Elem* l, const Elem* r) {
  if (l == NULL || r == NULL) return l == r;
  return *l == *r;
}

// A count of elements from a text buffer: a native, non-negative integer that the rest of the
// buffer can hold (every element takes at least one byte). The caller has made its object
// consistent before, since both refusals raise a dynamic error.
inline int pull_size(Text_Buf& text_buf, const char* negative_text, const char* invalid_text, const char* type_name) {
  const int_val_t n = text_buf.pull_int();
  if (n.is_native() && n.get_val() < 0) TTCN_error(negative_text, type_name);
  if (!n.is_native() || n.get_val() > text_buf.get_len() - text_buf.get_pos()) TTCN_error(invalid_text, type_name);
  return n.get_val();
}

// Index of a configuration-file entry: the runtime keeps it unsigned.
inline long long param_index(const Module_Param& param) {
  const size_t index = param.get_id()->get_index();
  return index > (size_t)LLONG_MAX ? LLONG_MAX : (long long)index;
}

// The element templates of a list template's specific value (and the items of a superset or
// subset), as base pointers: the element template class need not be complete where the list is.
struct element_templates {
  int n_elements;
  Base_Template** value_elements;
};

}  // namespace list_detail

// A list value: refers to an element block (bound) or to nothing (unbound). Copies share the
// block; every change in place first gives the list a block of its own. The kind supplies the
// texts and the equality of two bound lists that do not share their block.
template <class Derived, class Desc, class Kind>
class ListValue : public Base_Type {
  friend Kind;

 public:
  using desc = Desc;
  using element_type = typename Desc::element_type;
  using template_type = typename Desc::template_type;

 protected:
  using Elem = element_type;
  using block = ElementBlock<Elem>;
  block* val_ptr;

 public:
  static const char* type_name() { return Desc::name; }

  ListValue() : val_ptr(NULL) {}
  ListValue(null_type) : val_ptr(list_detail::new_block<Elem>(0)) {}
  ListValue(const ListValue& other_value) : Base_Type() {
    if (other_value.val_ptr == NULL) TTCN_error(texts().copy_unbound, type_name());
    val_ptr = other_value.val_ptr;
    val_ptr->ref_count++;
  }
  ~ListValue() { clean_up(); }

  // Lets go of the block; the last list that refers to it destroys it.
  void clean_up() {
    if (val_ptr == NULL) return;
    if (val_ptr->ref_count > 1) {
      val_ptr->ref_count--;
      val_ptr = NULL;
    } else if (val_ptr->ref_count == 1) {
      list_detail::free_block(val_ptr);
      val_ptr = NULL;
    } else {
      TTCN_error("%s", texts().invalid_ref_count);
    }
  }

  Derived& operator=(null_type) {
    clean_up();
    val_ptr = list_detail::new_block<Elem>(0);
    return self();
  }
  Derived& operator=(const ListValue& other_value) {
    if (other_value.val_ptr == NULL) TTCN_error(texts().assign_unbound, type_name());
    if (this != &other_value) {
      clean_up();
      val_ptr = other_value.val_ptr;
      val_ptr->ref_count++;
    }
    return self();
  }

  boolean operator==(null_type) const {
    if (val_ptr == NULL) TTCN_error(texts().left_unbound, type_name());
    return val_ptr->n_elements == 0;
  }
  boolean operator!=(null_type null_value) const { return !(*this == null_value); }
  friend boolean operator==(null_type, const Derived& other_value) {
    if (other_value.val_ptr == NULL) TTCN_error(texts().right_unbound, type_name());
    return other_value.val_ptr->n_elements == 0;
  }
  friend boolean operator!=(null_type null_value, const Derived& other_value) {
    return !(null_value == other_value);
  }
  // Copies of one value are equal without looking at the elements.
  boolean operator==(const ListValue& other_value) const {
    if (val_ptr == NULL) TTCN_error(texts().left_unbound, type_name());
    if (other_value.val_ptr == NULL) TTCN_error(texts().right_unbound, type_name());
    if (val_ptr == other_value.val_ptr) return TRUE;
    return Kind::equal(self(), other_value.self());
  }
  boolean operator!=(const ListValue& other_value) const { return !(*this == other_value); }

  // Writable element access: grows the list and creates the element.
  Elem& operator[](int index_value) { return writable_elem(index_value); }
  Elem& operator[](const INTEGER& index_value) {
    if (!index_value.is_bound()) TTCN_error(texts().unbound_index, type_name());
    return writable_elem((int)index_value);
  }
  // Read-only element access: an empty slot reads as the static unbound element.
  const Elem& operator[](int index_value) const {
    if (val_ptr == NULL) TTCN_error(texts().access_unbound, type_name());
    if (index_value < 0) TTCN_error(texts().negative_index, type_name(), index_value);
    if (index_value >= val_ptr->n_elements)
      TTCN_error(texts().index_overflow, type_name(), index_value, val_ptr->n_elements);
    const Elem* elem = val_ptr->value_elements[index_value];
    return elem == NULL ? Derived::UNBOUND_ELEM : *elem;
  }
  const Elem& operator[](const INTEGER& index_value) const {
    if (!index_value.is_bound()) TTCN_error(texts().unbound_index, type_name());
    return (*this)[(int)index_value];
  }

  // Rotation; the operand is not changed.
  Derived operator<<=(int rotate_count) const { return rotate_right(-(long long)rotate_count); }
  Derived operator<<=(const INTEGER& rotate_count) const {
    if (!rotate_count.is_bound()) TTCN_error("%s", texts().rotate_left_unbound_count);
    return rotate_right((int)(-rotate_count));
  }
  Derived operator>>=(int rotate_count) const { return rotate_right(rotate_count); }
  Derived operator>>=(const INTEGER& rotate_count) const {
    if (!rotate_count.is_bound()) TTCN_error("%s", texts().rotate_right_unbound_count);
    return rotate_right((int)rotate_count);
  }

  // Concatenation, this list first; with an empty operand the result shares the other's block.
  Derived operator+(const ListValue& other_value) const {
    if (val_ptr == NULL || other_value.val_ptr == NULL) TTCN_error(texts().concat_unbound, type_name());
    if (val_ptr->n_elements == 0) return other_value.self();
    if (other_value.val_ptr->n_elements == 0) return self();
    const int left = val_ptr->n_elements, right = other_value.val_ptr->n_elements;
    list_detail::BlockGuard<Elem> result(left + right);
    for (int i = 0; i < left; i++) result.copy_slot(i, val_ptr, i);
    for (int j = 0; j < right; j++) result.copy_slot(left + j, other_value.val_ptr, j);
    return from_block(result.release());
  }

  Derived substr(int index, int returncount) const {
    if (val_ptr == NULL) TTCN_error(texts().substr_unbound, type_name());
    check_substr_arguments(val_ptr->n_elements, index, returncount, type_name(), texts().element_word);
    // The runtime's check adds index and count in 32 bits, so a sum past INT_MAX slips through it.
    const int left = val_ptr->n_elements - index;
    if (returncount > left)
      TTCN_error(texts().substr_past_end, val_ptr->n_elements, index, returncount, left > 1 ? "are" : "is", left);
    list_detail::BlockGuard<Elem> result(returncount);
    for (int j = 0; j < returncount; j++) result.copy_slot(j, val_ptr, index + j);
    return from_block(result.release());
  }

  Derived replace(int index, int len, const ListValue& repl) const {
    if (val_ptr == NULL) TTCN_error(texts().replace_unbound, type_name());
    if (repl.val_ptr == NULL) TTCN_error(texts().replace_repl_unbound, type_name());
    check_replace_arguments(val_ptr->n_elements, index, len, type_name(), texts().element_word);
    const int n = val_ptr->n_elements, m = repl.val_ptr->n_elements;
    list_detail::BlockGuard<Elem> result(n + m - len);
    for (int i = 0; i < index; i++) result.copy_slot(i, val_ptr, i);
    for (int j = 0; j < m; j++) result.copy_slot(index + j, repl.val_ptr, j);
    for (int i = index + len; i < n; i++) result.copy_slot(i - len + m, val_ptr, i);
    return from_block(result.release());
  }
  Derived replace(int index, int len, const template_type& repl) const {
    if (!repl.is_value()) TTCN_error("%s", texts().replace_repl_nonspecific);
    return replace(index, len, repl.valueof());
  }

  // Grows with empty slots or shrinks.
  void set_size(int new_size) {
    if (new_size < 0) TTCN_error(texts().negative_size, type_name());
    make_private(val_ptr == NULL || new_size < val_ptr->n_elements ? new_size : val_ptr->n_elements);
    const int n = val_ptr->n_elements;
    if (new_size > n) {
      val_ptr->value_elements = (Elem**)reallocate_pointers((void**)val_ptr->value_elements, n, new_size);
      val_ptr->n_elements = new_size;
    } else if (new_size < n) {
      for (int i = new_size; i < n; i++) delete val_ptr->value_elements[i];
      val_ptr->value_elements = (Elem**)reallocate_pointers((void**)val_ptr->value_elements, n, new_size);
      val_ptr->n_elements = new_size;
    }
  }

  boolean is_bound() const { return val_ptr != NULL; }
  boolean is_value() const {
    if (val_ptr == NULL) return FALSE;
    for (int i = 0; i < val_ptr->n_elements; i++)
      if (val_ptr->value_elements[i] == NULL || !val_ptr->value_elements[i]->is_value()) return FALSE;
    return TRUE;
  }
  // Every slot, empty ones included.
  int size_of() const {
    if (val_ptr == NULL) TTCN_error(texts().sizeof_unbound, type_name());
    return val_ptr->n_elements;
  }
  // Up to and including the last slot that holds an element.
  int lengthof() const {
    if (val_ptr == NULL) TTCN_error(texts().lengthof_unbound, type_name());
    for (int i = val_ptr->n_elements - 1; i >= 0; i--)
      if (val_ptr->value_elements[i] != NULL) return i + 1;
    return 0;
  }
  const TTCN_Typedescriptor_t* get_descriptor() const { return &Desc::descr(); }

  void log() const {
    if (val_ptr == NULL) {
      TTCN_Logger::log_event_unbound();
      return;
    }
    if (val_ptr->n_elements == 0) {
      TTCN_Logger::log_event_str("{ }");
      return;
    }
    TTCN_Logger::log_event_str("{ ");
    for (int i = 0; i < val_ptr->n_elements; i++) {
      if (i > 0) TTCN_Logger::log_event_str(", ");
      (*this)[i].log();
    }
    TTCN_Logger::log_event_str(" }");
  }

  void set_implicit_omit() {
    if (val_ptr == NULL) return;
    for (int i = 0; i < val_ptr->n_elements; i++)
      if (val_ptr->value_elements[i] != NULL) val_ptr->value_elements[i]->set_implicit_omit();
  }

  void set_param(Module_Param& param) {
    param.basic_check(Module_Param::BC_VALUE | Module_Param::BC_LIST, texts().param_words);
    switch (param.get_operation_type()) {
      case Module_Param::OT_ASSIGN:
        switch (param.get_type()) {
          case Module_Param::MP_Value_List:
            if (param.get_size() == 0) {
              *this = NULL_VALUE;
              break;
            }
            set_size((int)param.get_size());
            for (size_t i = 0; i < param.get_size(); i++) {
              Module_Param* const curr = param.get_elem(i);
              if (curr->get_type() != Module_Param::MP_NotUsed) set_elem_param((long long)i, *curr, true);
            }
            break;
          case Module_Param::MP_Indexed_List:
            for (size_t i = 0; i < param.get_size(); i++) {
              Module_Param* const curr = param.get_elem(i);
              set_elem_param(list_detail::param_index(*curr), *curr, true);
            }
            break;
          default:
            param.type_error(texts().param_words, type_name());
        }
        break;
      case Module_Param::OT_CONCAT:
        switch (param.get_type()) {
          case Module_Param::MP_Value_List: {
            if (val_ptr == NULL) *this = NULL_VALUE;
            const long long start_idx = lengthof();
            for (size_t i = 0; i < param.get_size(); i++) {
              Module_Param* const curr = param.get_elem(i);
              if (curr->get_type() != Module_Param::MP_NotUsed) set_elem_param(start_idx + (long long)i, *curr, false);
            }
            break;
          }
          case Module_Param::MP_Indexed_List:
            param.error("%s", texts().concat_indexed);
            break;
          default:
            param.type_error(texts().param_words, type_name());
        }
        break;
      default:
        TTCN_error("%s", texts().unknown_operation);
    }
  }

  void encode_text(Text_Buf& text_buf) const {
    if (val_ptr == NULL) TTCN_error(texts().encode_unbound, type_name());
    text_buf.push_int(val_ptr->n_elements);
    for (int i = 0; i < val_ptr->n_elements; i++) (*this)[i].encode_text(text_buf);
  }
  void decode_text(Text_Buf& text_buf) {
    clean_up();
    const int n = list_detail::pull_size(text_buf, texts().decode_negative, texts().decode_invalid, type_name());
    val_ptr = list_detail::new_block<Elem>(n);
    for (int i = 0; i < n; i++) {
      val_ptr->value_elements[i] = new Elem;
      val_ptr->value_elements[i]->decode_text(text_buf);
    }
  }

 protected:
  static const ListValueTexts& texts() { return Kind::value_texts(); }
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  static Derived from_block(block* b) {
    Derived ret_val;
    ret_val.val_ptr = b;
    return ret_val;
  }

  // Before a change in place: no block gets an empty one; a shared block is replaced by a private
  // one of `target` slots holding copies of the first min(count, target) filled slots.
  void make_private(int target) {
    if (val_ptr == NULL) {
      val_ptr = list_detail::new_block<Elem>(0);
      return;
    }
    if (val_ptr->ref_count <= 1) return;
    list_detail::BlockGuard<Elem> copy(target);
    const int keep = target < val_ptr->n_elements ? target : val_ptr->n_elements;
    for (int i = 0; i < keep; i++) copy.copy_slot(i, val_ptr, i);
    val_ptr->ref_count--;
    val_ptr = copy.release();
  }

  // Writable access at an index that may come from outside (64 bits: index + 1 must fit an int).
  Elem& writable_elem(long long index_value) {
    if (index_value < 0) TTCN_error(texts().negative_index, type_name(), (int)index_value);
    if (index_value >= INT_MAX) TTCN_error(texts().too_large_index, type_name(), index_value, INT_MAX);
    const int index = (int)index_value;
    make_private(val_ptr == NULL || index >= val_ptr->n_elements ? index + 1 : val_ptr->n_elements);
    if (index >= val_ptr->n_elements) set_size(index + 1);
    Elem*& slot = val_ptr->value_elements[index];
    if (slot == NULL) slot = new Elem;
    return *slot;
  }

  // Element `index` from a configuration entry; an element left unbound may empty its slot again.
  void set_elem_param(long long index, Module_Param& entry, bool empty_unbound) {
    Elem& elem = writable_elem(index);
    elem.set_param(entry);
    if (empty_unbound && !elem.is_bound()) {
      delete &elem;
      val_ptr->value_elements[index] = NULL;
    }
  }

  // Rotation right by k (64 bits, so that negating the most negative int stays exact).
  Derived rotate_right(long long k) const {
    if (val_ptr == NULL) TTCN_error(texts().rotate_unbound, type_name());
    const long long n = val_ptr->n_elements;
    if (n == 0) return self();
    const long long r = k >= 0 ? k % n : n - ((-k) % n);
    if (r == 0) return self();
    list_detail::BlockGuard<Elem> result((int)n);
    for (long long i = 0; i < n; i++) result.copy_slot((int)((i + r) % n), val_ptr, (int)i);
    return from_block(result.release());
  }
};

// The template layer that both list kinds share: a specific value of owned element templates.
// The kind layer (Layer) derives from it and supplies texts(), match_elements (the specific
// value's matching), log_specific and log_match, and may replace the defaults below of
// encode_base/decode_base, permutation_count, take_permutation, check_decoded_size and
// size_of_own (the size of a template of its own kinds).
template <class Derived, class Layer, class Value, class BaseT>
class ListTemplate : public TemplateCore<Derived, Layer, Value, list_detail::element_templates, BaseT> {
  using Core = TemplateCore<Derived, Layer, Value, list_detail::element_templates, BaseT>;
  friend Core;

 protected:
  using Elem = typename Value::element_type;
  // The element template class, looked up where a function body needs it.
  template <class E = Elem>
  using ElemTemplate = template_of<E>;

 public:
  static constexpr TemplatePolicy policy = {false, true, true, false};
  static const char* type_name() { return Value::type_name(); }

  using Core::Core;
  using Core::operator=;
  ListTemplate() {}
  ListTemplate(null_type) : Core(typename Core::unchecked(), SPECIFIC_VALUE) { set_elements(0, NULL); }
  ListTemplate(const Value& other_value) { copy_value(other_value); }
  ListTemplate(const OPTIONAL<Value>& other_value) {
    this->copy_optional(other_value, Layer::texts().from_unbound_optional);
  }
  ~ListTemplate() {}  // the kind layer cleans up

  Derived& operator=(null_type) {
    this->clean_up();
    BaseT::set_selection(SPECIFIC_VALUE);
    set_elements(0, NULL);
    return self();
  }

  // Writable element access: "?", "*", omit and uninitialized templates become specific first.
  auto& operator[](int index_value) { return writable_elem(index_value); }
  auto& operator[](const INTEGER& index_value) {
    if (!index_value.is_bound()) TTCN_error(ltexts().unbound_index, type_name());
    return writable_elem((int)index_value);
  }
  const auto& operator[](int index_value) const {
    if (index_value < 0) TTCN_error(ltexts().negative_index, type_name(), index_value);
    if (this->template_selection != SPECIFIC_VALUE) TTCN_error(ltexts().nonspecific_access, type_name());
    if (index_value >= n_elements())
      TTCN_error(ltexts().index_overflow, type_name(), index_value, n_elements());
    return elem(index_value);
  }
  const auto& operator[](const INTEGER& index_value) const {
    if (!index_value.is_bound()) TTCN_error(ltexts().unbound_index, type_name());
    return (*this)[(int)index_value];
  }

  // Makes the template a specific value of new_size elements; new ones match anything after
  // "?" or "*", and are uninitialized otherwise.
  void set_size(int new_size) {
    if (new_size < 0) TTCN_error(ltexts().negative_size, type_name());
    const template_sel old_selection = this->template_selection;
    if (old_selection != SPECIFIC_VALUE) {
      this->clean_up();
      BaseT::set_selection(SPECIFIC_VALUE);
      set_elements(0, NULL);
    }
    const int n = n_elements();
    if (new_size > n) {
      set_elements(new_size, (Base_Template**)reallocate_pointers((void**)elements(), n, new_size));
      const bool any = old_selection == ANY_VALUE || old_selection == ANY_OR_OMIT;
      for (int i = n; i < new_size; i++)
        elements()[i] = any ? new ElemTemplate<>(ANY_VALUE) : new ElemTemplate<>;
    } else if (new_size < n) {
      for (int i = new_size; i < n; i++) delete &elem(i);
      set_elements(new_size, (Base_Template**)reallocate_pointers((void**)elements(), n, new_size));
    }
  }

  int n_elem() const {
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        return n_elements();
      case VALUE_LIST:
        return (int)this->value_list.n_values;
      default:
        TTCN_error("%s", ltexts().n_elem);
    }
    return 0;
  }

  // The size (is_size) or the length of the lists that the template matches, as one number.
  int size_of(boolean is_size) const {
    const char* op_name = is_size ? "size" : "length";
    if (this->is_ifpresent) TTCN_error(ltexts().sizeof_ifpresent, op_name, type_name());
    int min_size = 0;
    boolean has_any_or_none = FALSE;
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        count_elements(is_size, min_size, has_any_or_none);
        break;
      case OMIT_VALUE:
        TTCN_error(ltexts().sizeof_omit_value, op_name, type_name());
      case ANY_VALUE:
      case ANY_OR_OMIT:
        has_any_or_none = TRUE;
        break;
      case VALUE_LIST: {
        if (this->value_list.n_values < 1) TTCN_error(ltexts().sizeof_empty_list, op_name, type_name());
        min_size = this->value_list.list_value[0].size_of(is_size);
        for (unsigned int i = 1; i < this->value_list.n_values; i++)
          if (this->value_list.list_value[i].size_of(is_size) != min_size)
            TTCN_error(ltexts().sizeof_different_sizes, op_name, type_name());
        break;
      }
      case COMPLEMENTED_LIST:
        TTCN_error(ltexts().sizeof_complemented, op_name, type_name());
      default:
        if (Layer::own_kind(this->template_selection)) return this->layer().size_of_own(is_size);
        TTCN_error(ltexts().sizeof_uninit, op_name, type_name());
    }
    return single_size(min_size, has_any_or_none, op_name);
  }

  boolean match(const Value& other_value, boolean legacy = FALSE) const {
    if (!other_value.is_bound()) return FALSE;
    if (!this->match_length(other_value.size_of())) return FALSE;
    return this->match_common(other_value, legacy,
                              [&] { return this->layer().match_elements(other_value, legacy); });
  }

  // Element matcher of the runtime's list matchers; a negative value index asks whether the
  // element template may stand for no element.
  static boolean match_function_specific(const Base_Type* value_ptr, int value_index,
                                         const Restricted_Length_Template* template_ptr, int template_index,
                                         boolean legacy) {
    const auto& t = static_cast<const ListTemplate*>(template_ptr)->elem(template_index);
    if (value_index >= 0) return t.match((*static_cast<const Value*>(value_ptr))[value_index], legacy);
    return t.is_any_or_omit();
  }

  boolean is_value() const {
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent) return FALSE;
    for (int i = 0; i < n_elements(); i++)
      if (!elem(i).is_value()) return FALSE;
    return TRUE;
  }

  Value valueof() const {
    if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent)
      TTCN_error(Layer::texts().valueof_nonspecific, type_name());
    Value ret_val;
    ret_val.set_size(n_elements());
    for (int i = 0; i < n_elements(); i++)
      if (elem(i).is_bound()) ret_val[i] = elem(i).valueof();
    return ret_val;
  }

  Value substr(int index, int returncount) const {
    if (!is_value()) TTCN_error("%s", ltexts().substr_nonspecific);
    return valueof().substr(index, returncount);
  }
  Value replace(int index, int len, const ListTemplate& repl) const {
    if (!is_value()) TTCN_error("%s", ltexts().replace_nonspecific);
    if (!repl.is_value()) TTCN_error("%s", ltexts().replace_repl_nonspecific);
    return valueof().replace(index, len, repl.valueof());
  }
  Value replace(int index, int len, const Value& repl) const {
    if (!is_value()) TTCN_error("%s", ltexts().replace_nonspecific);
    return valueof().replace(index, len, repl);
  }

  void set_implicit_omit() {
    if (this->template_selection != SPECIFIC_VALUE) return;
    for (int i = 0; i < n_elements(); i++) record_detail::implicit_omit(elem(i), 0);
  }

  void set_param(Module_Param& param) {
    this->set_param_frame(param, Module_Param::BC_TEMPLATE | Module_Param::BC_LIST);
    this->set_length_range(param);
  }

  boolean get_istemplate_kind(const char* type) const {
    if (!strcmp(type, "AnyElement")) return has_element_of(ANY_VALUE);
    if (!strcmp(type, "AnyElementsOrNone")) return has_element_of(ANY_OR_OMIT);
    if (!strcmp(type, "permutation")) return this->layer().permutation_count() > 0;
    if (!strcmp(type, "length")) return this->length_restriction_type != Restricted_Length_Template::NO_LENGTH_RESTRICTION;
    return Base_Template::get_istemplate_kind(type);
  }

 protected:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }
  static const ListTemplateTexts& ltexts() { return list_detail::list_template_texts(); }

  int n_elements() const { return this->single_value.n_elements; }
  Base_Template** elements() const { return this->single_value.value_elements; }
  auto& elem(int i) const { return *static_cast<ElemTemplate<>*>(elements()[i]); }
  void set_elements(int n, Base_Template** elems) {
    this->single_value.n_elements = n;
    this->single_value.value_elements = elems;
  }

  // Builds the element templates of a specific value (or of a kind's own); frees what was made
  // when one of them fails.
  template <class Fn>
  void make_elements(int n, Fn&& make) {
    Base_Template** elems = n > 0 ? (Base_Template**)allocate_pointers(n) : NULL;
    try {
      for (int i = 0; i < n; i++) elems[i] = make(i);
    } catch (...) {
      for (int i = 0; i < n; i++)
        if (elems[i] != NULL) delete static_cast<ElemTemplate<>*>(elems[i]);
      free_pointers((void**)elems);
      throw;
    }
    set_elements(n, elems);
  }

  void new_elements(int n) {
    make_elements(n, [](int) { return new ElemTemplate<>; });
  }

  // Copies the element templates of another; an uninitialized one stays a new uninitialized one
  // unless `strict`, where it is copied (and refused) by the element template itself.
  void copy_elements(const ListTemplate& other, bool strict) {
    make_elements(other.n_elements(), [&](int i) {
      const auto& src = other.elem(i);
      return !strict && src.get_selection() == UNINITIALIZED_TEMPLATE ? new ElemTemplate<> : new ElemTemplate<>(src);
    });
  }

  void copy_value(const Value& other_value) {
    if (!other_value.is_bound()) TTCN_error(ltexts().from_unbound_value, type_name());
    make_elements(other_value.size_of(), [&](int i) {
      const Elem& e = other_value[i];
      return e.is_bound() ? new ElemTemplate<>(e) : new ElemTemplate<>;
    });
    BaseT::set_selection(SPECIFIC_VALUE);
  }

  void copy_specific(const ListTemplate& other) { copy_elements(other, false); }
  void clean_specific() {
    for (int i = 0; i < n_elements(); i++) delete &elem(i);
    free_pointers((void**)elements());
  }

  auto& writable_elem(long long index_value) {
    if (index_value < 0) TTCN_error(ltexts().negative_index, type_name(), (int)index_value);
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        if (index_value < n_elements()) break;
        // fall through
      case OMIT_VALUE:
      case ANY_VALUE:
      case ANY_OR_OMIT:
      case UNINITIALIZED_TEMPLATE:
        if (index_value >= INT_MAX) TTCN_error(ltexts().too_large_index, type_name(), index_value, INT_MAX);
        set_size((int)index_value + 1);
        break;
      default:
        TTCN_error(ltexts().nonspecific_access, type_name());
    }
    return elem((int)index_value);
  }

  bool has_element_of(template_sel kind) const {
    if (this->template_selection != SPECIFIC_VALUE) return false;
    for (int i = 0; i < n_elements(); i++)
      if (elem(i).get_selection() == kind) return true;
    return false;
  }

  // Counts the element templates for size_of: for a length, trailing unbound ones are left out;
  // omit is refused and "*" opens the end instead of counting.
  void count_elements(boolean is_size, int& count, boolean& has_any_or_none) const {
    const char* op_name = is_size ? "size" : "length";
    int elem_count = n_elements();
    if (!is_size)
      while (elem_count > 0 && !elem(elem_count - 1).is_bound()) elem_count--;
    for (int i = 0; i < elem_count; i++) {
      switch (elem(i).get_selection()) {
        case OMIT_VALUE:
          TTCN_error(ltexts().sizeof_omit_element, op_name, type_name());
        case ANY_OR_OMIT:
          has_any_or_none = TRUE;
          break;
        default:
          count++;
      }
    }
  }

  // The runtime's check that a size and the length restriction give one number.
  int single_size(int min_size, boolean has_any_or_none, const char* op_name) const {
    static const std::string description = with_type_name(ltexts().sizeof_description);
    return this->check_section_is_single(min_size, has_any_or_none, op_name, "a", description.c_str());
  }
  static std::string with_type_name(const char* fmt) {
    std::string s = fmt;
    s.replace(s.find("%s"), 2, type_name());
    return s;
  }

  // The element templates separated by ", ".
  void log_elements() const {
    for (int i = 0; i < n_elements(); i++) {
      if (i > 0) TTCN_Logger::log_event_str(", ");
      elem(i).log();
    }
  }

  void encode_specific(Text_Buf& text_buf) const {
    text_buf.push_int(n_elements());
    for (int i = 0; i < n_elements(); i++) elem(i).encode_text(text_buf);
  }
  void decode_specific(Text_Buf& text_buf) { decode_elements(text_buf); }
  // Count and element templates of the kind that decode_base read. The kind stays uninitialized
  // until the elements exist, so that a refused count leaves the template destructible.
  void decode_elements(Text_Buf& text_buf) {
    const template_sel kind = this->template_selection;
    this->template_selection = UNINITIALIZED_TEMPLATE;
    const int n = list_detail::pull_size(text_buf, ltexts().decode_negative, ltexts().decode_invalid, type_name());
    this->layer().check_decoded_size(n);
    new_elements(n);
    this->template_selection = kind;
    for (int i = 0; i < n; i++) elem(i).decode_text(text_buf);
  }

  // A value list makes a specific value (with permutations where the kind has them); an indexed
  // list sets the element templates it names.
  bool set_param_specific(Module_Param& param) {
    switch (param.get_type()) {
      case Module_Param::MP_Value_List: {
        set_size((int)param.get_size());
        long long curr_idx = 0;
        for (size_t i = 0; i < param.get_size(); i++) {
          Module_Param* const curr = param.get_elem(i);
          if (curr->get_type() == Module_Param::MP_NotUsed) {
            curr_idx++;
          } else if (!this->layer().take_permutation(curr_idx, *curr)) {
            writable_elem(curr_idx).set_param(*curr);
            curr_idx++;
          }
        }
        return true;
      }
      case Module_Param::MP_Indexed_List:
        if (this->template_selection != SPECIFIC_VALUE) set_size(0);
        for (size_t i = 0; i < param.get_size(); i++) {
          Module_Param* const curr = param.get_elem(i);
          writable_elem(list_detail::param_index(*curr)).set_param(*curr);
        }
        return true;
      default:
        return false;
    }
  }

  bool restriction_content_ok(template_res t_res, const char* t_name) const {
    for (int i = 0; i < n_elements(); i++) elem(i).check_restriction(t_res, t_name ? t_name : type_name());
    return true;
  }

  // Defaults of the kind's hooks: no permutations, no kinds of its own.
  unsigned int permutation_count() const { return 0; }
  bool take_permutation(long long&, Module_Param&) { return false; }
  void check_decoded_size(int) const {}
  int size_of_own(boolean) const { return 0; }
};

}  // namespace typekit

#endif
