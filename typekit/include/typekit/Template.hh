// The template machinery that every template class shares: the kinds beyond the specific value
// (omit, any, any-or-omit, value list, complemented list, conjunction, implication, dynamic match),
// the ifpresent flag, matching of omit, logging, text transfer and configuration frames, and the
// restriction check. What depends on the kind of type (enumeration, record, list, union, empty
// record) lives in a kind layer that derives from TemplateCore and supplies the hooks below.
//
//   TemplateCore<Derived, Layer, Value, Specific, BaseT>
//     Derived  the final template class (list members are Derived objects)
//     Layer    the kind layer: hooks, texts and policies
//     Specific the POD content of a specific value, held in the core's union
//     BaseT    Base_Template, or Record_Of_Template for ordered lists
//
// Hooks of the layer (called on a fully constructed object):
//   static const char* type_name();
//   static const TemplateTexts& texts();
//   static constexpr TemplatePolicy policy;
//   void copy_specific(const Layer& other);       // content of a specific value
//   void clean_specific();
//   boolean match_specific(const Value&, boolean legacy) const;
//   void log_specific() const;
//   void encode_specific(Text_Buf&) const;
//   void decode_specific(Text_Buf&);
//   bool set_param_specific(Module_Param&);        // forms of the kind; false: not taken
//   bool restriction_content_ok(template_res given, const char* t_name) const;  // specific value
//   void log_tail() const;                         // after the kind: length restriction, if any
//
// Kinds that a layer adds beyond the core's (superset and subset of the unordered list) are told by
//   static bool own_kind(template_sel);            // default: none
// with the hooks set_type_own, copy_own, clean_own, match_own, log_own, encode_own and decode_own.
#ifndef TYPEKIT_TEMPLATE_HH
#define TYPEKIT_TEMPLATE_HH

#include <type_traits>

#include <TTCN3.hh>

namespace typekit {

// Texts of one kind of template: whole format strings, each with one %s for the type name.
struct TemplateTexts {
  const char* copy_uninit;
  const char* match_uninit;
  const char* valueof_nonspecific;
  const char* set_type_invalid;
  const char* list_item_nonlist;
  const char* list_item_overflow;
  const char* encode_unsupported;
  const char* decode_unsupported;
  const char* from_unbound_optional;
  const char* assign_unbound_optional;
  const char* param_words;  // kind words of set_param: "record template", ...
};

// Where the kinds differ in the order of steps.
struct TemplatePolicy {
  bool copy_selection_first;  // copy: take over kind and ifpresent before the content
  bool set_type_clean_first;  // set_type: clean up before testing the kind
  bool lists_pass_legacy;     // value and complemented lists pass the legacy flag on
  bool simple_restriction;    // TR_OMIT passes omit and specific values alike (no content tested)
};

namespace detail {

// A count pulled from a text buffer: -1 unless it is a non-negative native integer that the
// rest of the buffer can hold (every encoded item takes at least one byte).
inline int pull_count(Text_Buf& text_buf) {
  const int_val_t n = text_buf.pull_int();
  if (!n.is_native()) return -1;
  const int v = n.get_val();
  if (v < 0 || v > text_buf.get_len() - text_buf.get_pos()) return -1;
  return v;
}

}  // namespace detail

template <class Derived, class Layer, class Value, class Specific, class BaseT = Base_Template>
class TemplateCore : public BaseT {
 public:
  using value_type = Value;

 protected:
  union {
    Specific single_value;
    struct {
      unsigned int n_values;
      Derived* list_value;
    } value_list;
    struct {
      Derived* precondition;
      Derived* implied_template;
    } implication_;
    dynmatch_struct<Value>* dyn_match;
  };

  const Layer& layer() const { return static_cast<const Layer&>(*this); }
  Layer& layer() { return static_cast<Layer&>(*this); }
  static const char* name() { return Layer::type_name(); }
  static const TemplateTexts& texts() { return Layer::texts(); }

  Derived& derived() { return static_cast<Derived&>(*this); }

  // A kind set without the single-kind test (a specific value made by the layer).
  struct unchecked {};
  TemplateCore() {}
  TemplateCore(unchecked, template_sel other_value) : BaseT(other_value) {}
  TemplateCore(const TemplateCore&) = delete;  // the layers copy through copy_template
  ~TemplateCore() {}  // each layer's destructor cleans up, while its hooks are still alive

 public:
  // Constructors that every kind shares; the layers take them over with `using Core::Core`.
  TemplateCore(template_sel other_value) : BaseT(other_value) { BaseT::check_single_selection(other_value); }
  TemplateCore(Derived* p_precondition, Derived* p_implied_template) : BaseT(IMPLICATION_MATCH) {
    implication_.precondition = p_precondition;
    implication_.implied_template = p_implied_template;
  }
  TemplateCore(Dynamic_Match_Interface<Value>* p_dyn_match) : BaseT(DYNAMIC_MATCH) {
    dyn_match = new dynmatch_struct<Value>;
    dyn_match->ptr = p_dyn_match;
    dyn_match->ref_count = 1;
  }

  // Assignments that every kind shares; a layer declares the ones it does its own way.
  Derived& operator=(template_sel other_value) {
    assign_selection(other_value);
    return derived();
  }
  Derived& operator=(const Value& other_value) {
    clean_up();
    layer().copy_value(other_value);
    return derived();
  }
  Derived& operator=(const OPTIONAL<Value>& other_value) {
    assign_optional(other_value);
    return derived();
  }
  // Reached through the implicit copy assignment of the layer and of the final class.
  TemplateCore& operator=(const TemplateCore& other_value) {
    assign_template(static_cast<const Derived&>(other_value));
    return *this;
  }

 protected:

  // Copies kind, flag and content of another template (copy constructor, template assignment).
  void copy_template(const Derived& other_value) {
    const TemplateCore& other = other_value;
    if (Layer::policy.copy_selection_first) BaseT::set_selection(other_value);
    switch (other.template_selection) {
      case SPECIFIC_VALUE:
        layer().copy_specific(other_value);
        break;
      case OMIT_VALUE:
      case ANY_VALUE:
      case ANY_OR_OMIT:
        break;
      case VALUE_LIST:
      case COMPLEMENTED_LIST:
      case CONJUNCTION_MATCH:
      {
        // Built aside, so that a member that cannot be copied leaves nothing half-owned.
        Derived* members = new Derived[other.value_list.n_values];
        try {
          for (unsigned int i = 0; i < other.value_list.n_values; i++)
            members[i].copy_template(other.value_list.list_value[i]);
        } catch (...) {
          delete[] members;
          this->template_selection = UNINITIALIZED_TEMPLATE;
          throw;
        }
        value_list.n_values = other.value_list.n_values;
        value_list.list_value = members;
        break;
      }
      case IMPLICATION_MATCH: {
        Derived* precondition = NULL;
        try {
          precondition = new Derived(*other.implication_.precondition);
          implication_.implied_template = new Derived(*other.implication_.implied_template);
        } catch (...) {
          delete precondition;
          this->template_selection = UNINITIALIZED_TEMPLATE;
          throw;
        }
        implication_.precondition = precondition;
        break;
      }
      case DYNAMIC_MATCH:
        dyn_match = other.dyn_match;
        dyn_match->ref_count++;
        break;
      default:
        if (!Layer::own_kind(other.template_selection)) TTCN_error(texts().copy_uninit, name());
        layer().copy_own(other_value);
    }
    if (!Layer::policy.copy_selection_first) BaseT::set_selection(other_value);
  }

  // Template from an optional value: omit, a copy of the present value, or the kind's error.
  void copy_optional(const OPTIONAL<Value>& other_value, const char* unbound_text) {
    switch (other_value.get_selection()) {
      case OPTIONAL_PRESENT:
        layer().copy_value((const Value&)other_value);
        break;
      case OPTIONAL_OMIT:
        BaseT::set_selection(OMIT_VALUE);
        break;
      default:
        TTCN_error(unbound_text, name());
    }
  }
  void assign_optional(const OPTIONAL<Value>& other_value) {
    clean_up();
    copy_optional(other_value, texts().assign_unbound_optional);
  }

  // Template assignment and assignment from a kind.
  void assign_template(const Derived& other_value) {
    if (&other_value != this) {
      clean_up();
      copy_template(other_value);
    }
  }
  void assign_selection(template_sel other_value) {
    BaseT::check_single_selection(other_value);
    clean_up();
    BaseT::set_selection(other_value);
  }

  // The kinds that a template takes without content (omit, any, any-or-omit) and the list,
  // implication and dynamic kinds; false for a specific value or an unsupported kind.
  template <class V, class Fn>
  boolean match_common(const V& other_value, boolean legacy, Fn&& specific) const {
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        return specific();
      case OMIT_VALUE:
        return FALSE;
      case ANY_VALUE:
      case ANY_OR_OMIT:
        return TRUE;
      case VALUE_LIST:
      case COMPLEMENTED_LIST: {
        const boolean pass = Layer::policy.lists_pass_legacy ? legacy : FALSE;
        for (unsigned int i = 0; i < value_list.n_values; i++)
          if (value_list.list_value[i].match(other_value, pass))
            return this->template_selection == VALUE_LIST;
        return this->template_selection == COMPLEMENTED_LIST;
      }
      case CONJUNCTION_MATCH:
        for (unsigned int i = 0; i < value_list.n_values; i++)
          if (!value_list.list_value[i].match(other_value)) return FALSE;
        return TRUE;
      case IMPLICATION_MATCH:
        return !implication_.precondition->match(other_value) || implication_.implied_template->match(other_value);
      case DYNAMIC_MATCH:
        if constexpr (std::is_same<V, Value>::value)
          return dyn_match->ptr->match(other_value);
        else
          return dyn_match->ptr->match(Value(other_value));
      default:
        if (Layer::own_kind(this->template_selection)) return layer().match_own(other_value, legacy);
        TTCN_error(texts().match_uninit, name());
    }
    return FALSE;
  }

  // "value with template matched/unmatched".
  void log_match_plain(const Value& match_value, boolean matched) const {
    match_value.log();
    TTCN_Logger::log_event_str(" with ");
    layer().log();
    if (matched)
      TTCN_Logger::log_event_str(" matched");
    else
      TTCN_Logger::log_event_str(" unmatched");
  }

  // Shared frame of set_param for the template kinds; the kind's own forms go to the layer.
  void set_param_frame(Module_Param& param, int check_mode) {
    param.basic_check(check_mode, texts().param_words);
    switch (param.get_type()) {
      case Module_Param::MP_Omit:
        layer() = OMIT_VALUE;
        break;
      case Module_Param::MP_Any:
        layer() = ANY_VALUE;
        break;
      case Module_Param::MP_AnyOrNone:
        layer() = ANY_OR_OMIT;
        break;
      case Module_Param::MP_List_Template:
      case Module_Param::MP_ComplementList_Template:
      case Module_Param::MP_ConjunctList_Template: {
        Derived new_temp;
        new_temp.set_type(param.get_type() == Module_Param::MP_List_Template
                              ? VALUE_LIST
                              : (param.get_type() == Module_Param::MP_ConjunctList_Template ? CONJUNCTION_MATCH
                                                                                            : COMPLEMENTED_LIST),
                          param.get_size());
        for (size_t p_i = 0; p_i < param.get_size(); p_i++) new_temp.list_item(p_i).set_param(*param.get_elem(p_i));
        layer() = new_temp;
        break;
      }
      case Module_Param::MP_Implication_Template: {
        Derived* precondition = new Derived;
        precondition->set_param(*param.get_elem(0));
        Derived* implied_template = new Derived;
        implied_template->set_param(*param.get_elem(1));
        layer() = Derived(precondition, implied_template);
        break;
      }
      default:
        if (!layer().set_param_specific(param)) param.type_error(texts().param_words, name());
    }
    this->is_ifpresent = param.get_ifpresent();
  }

 public:
  void clean_up() {
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        layer().clean_specific();
        break;
      case VALUE_LIST:
      case COMPLEMENTED_LIST:
      case CONJUNCTION_MATCH:
        delete[] value_list.list_value;
        break;
      case IMPLICATION_MATCH:
        delete implication_.precondition;
        delete implication_.implied_template;
        break;
      case DYNAMIC_MATCH:
        dyn_match->ref_count--;
        if (dyn_match->ref_count == 0) {
          delete dyn_match->ptr;
          delete dyn_match;
        }
        break;
      default:
        if (Layer::own_kind(this->template_selection)) layer().clean_own();
        break;
    }
    this->template_selection = UNINITIALIZED_TEMPLATE;
  }

  void set_type(template_sel template_type, unsigned int list_length = 0) {
    const bool list =
        template_type == VALUE_LIST || template_type == COMPLEMENTED_LIST || template_type == CONJUNCTION_MATCH;
    if (Layer::policy.set_type_clean_first) clean_up();
    if (!list && !Layer::own_kind(template_type)) TTCN_error(texts().set_type_invalid, name());
    if (!Layer::policy.set_type_clean_first) clean_up();
    if (!list) {
      layer().set_type_own(template_type, list_length);
      return;
    }
    BaseT::set_selection(template_type);
    value_list.n_values = list_length;
    value_list.list_value = new Derived[list_length];
  }

  Derived& list_item(unsigned int list_index) const {
    if (this->template_selection != VALUE_LIST && this->template_selection != COMPLEMENTED_LIST &&
        this->template_selection != CONJUNCTION_MATCH)
      TTCN_error(texts().list_item_nonlist, name());
    if (list_index >= value_list.n_values) TTCN_error(texts().list_item_overflow, name());
    return value_list.list_value[list_index];
  }

  boolean match_omit(boolean legacy = FALSE) const {
    if (this->is_ifpresent) return TRUE;
    switch (this->template_selection) {
      case OMIT_VALUE:
      case ANY_OR_OMIT:
        return TRUE;
      case IMPLICATION_MATCH:
        return !implication_.precondition->match_omit() || implication_.implied_template->match_omit();
      case VALUE_LIST:
      case COMPLEMENTED_LIST:
        if (legacy) {
          for (unsigned int i = 0; i < value_list.n_values; i++)
            if (value_list.list_value[i].match_omit()) return this->template_selection == VALUE_LIST;
          return this->template_selection == COMPLEMENTED_LIST;
        }
        return FALSE;
      default:
        return FALSE;
    }
  }

  boolean is_present(boolean legacy = FALSE) const {
    if (this->template_selection == UNINITIALIZED_TEMPLATE) return FALSE;
    return !match_omit(legacy);
  }

  void log() const {
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        layer().log_specific();
        break;
      case COMPLEMENTED_LIST:
        TTCN_Logger::log_event_str("complement");
        log_list();
        break;
      case CONJUNCTION_MATCH:
        TTCN_Logger::log_event_str("conjunct");
        log_list();
        break;
      case VALUE_LIST:
        log_list();
        break;
      case IMPLICATION_MATCH:
        implication_.precondition->log();
        TTCN_Logger::log_event_str(" implies ");
        implication_.implied_template->log();
        break;
      case DYNAMIC_MATCH:
        TTCN_Logger::log_event_str("@dynamic template");
        break;
      default:
        if (Layer::own_kind(this->template_selection))
          layer().log_own();
        else
          this->log_generic();
    }
    layer().log_tail();
    this->log_ifpresent();
  }

  void encode_text(Text_Buf& text_buf) const {
    layer().encode_base(text_buf);
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        layer().encode_specific(text_buf);
        break;
      case OMIT_VALUE:
      case ANY_VALUE:
      case ANY_OR_OMIT:
        break;
      case VALUE_LIST:
      case COMPLEMENTED_LIST:
        text_buf.push_int(value_list.n_values);
        for (unsigned int i = 0; i < value_list.n_values; i++) value_list.list_value[i].encode_text(text_buf);
        break;
      default:
        if (!Layer::own_kind(this->template_selection)) TTCN_error(texts().encode_unsupported, name());
        layer().encode_own(text_buf);
    }
  }

  void decode_text(Text_Buf& text_buf) {
    clean_up();
    try {
      layer().decode_base(text_buf);
    } catch (...) {
      // The kind may be read while the rest of the base is not: no content belongs to it.
      this->template_selection = UNINITIALIZED_TEMPLATE;
      throw;
    }
    switch (this->template_selection) {
      case SPECIFIC_VALUE:
        layer().decode_specific(text_buf);
        break;
      case OMIT_VALUE:
      case ANY_VALUE:
      case ANY_OR_OMIT:
        break;
      case VALUE_LIST:
      case COMPLEMENTED_LIST: {
        const template_sel list_kind = this->template_selection;
        this->template_selection = UNINITIALIZED_TEMPLATE;
        const int n = detail::pull_count(text_buf);
        if (n < 0)
          TTCN_error("Text decoder: Invalid number of list members was received for a template of type %s.",
                     name());
        value_list.n_values = n;
        value_list.list_value = new Derived[n];
        this->template_selection = list_kind;
        for (int i = 0; i < n; i++) value_list.list_value[i].decode_text(text_buf);
        break;
      }
      default:
        if (Layer::own_kind(this->template_selection)) {
          layer().decode_own(text_buf);
          break;
        }
        this->template_selection = UNINITIALIZED_TEMPLATE;
        TTCN_error(texts().decode_unsupported, name());
    }
  }

  void check_restriction(template_res t_res, const char* t_name = NULL, boolean legacy = FALSE) const {
    if (this->template_selection == UNINITIALIZED_TEMPLATE) return;
    switch ((t_name && (t_res == TR_VALUE)) ? TR_OMIT : t_res) {
      case TR_OMIT:
        if (Layer::policy.simple_restriction) {
          if (!this->is_ifpresent &&
              (this->template_selection == OMIT_VALUE || this->template_selection == SPECIFIC_VALUE))
            return;
          break;
        }
        if (this->template_selection == OMIT_VALUE) return;
        // fall through
      case TR_VALUE:
        if (this->template_selection != SPECIFIC_VALUE || this->is_ifpresent) break;
        if (layer().restriction_content_ok(t_res, t_name)) return;
        break;
      case TR_PRESENT:
        if (!match_omit(legacy)) return;
        break;
      default:
        return;
    }
    TTCN_error("Restriction `%s' on template of type %s violated.", Base_Template::get_res_name(t_res),
               t_name ? t_name : name());
  }

  // Defaults of the hooks.
  void log_tail() const {}
  void encode_base(Text_Buf& text_buf) const { Base_Template::encode_text_base(text_buf); }
  void decode_base(Text_Buf& text_buf) { Base_Template::decode_text_base(text_buf); }
  static bool own_kind(template_sel) { return false; }
  void set_type_own(template_sel, unsigned int) {}
  void copy_own(const Layer&) {}
  void clean_own() {}
  template <class V>
  boolean match_own(const V&, boolean) const { return FALSE; }
  void log_own() const {}
  void encode_own(Text_Buf&) const {}
  void decode_own(Text_Buf&) {}

 private:
  void log_list() const {
    TTCN_Logger::log_char('(');
    for (unsigned int i = 0; i < value_list.n_values; i++) {
      if (i > 0) TTCN_Logger::log_event_str(", ");
      value_list.list_value[i].log();
    }
    TTCN_Logger::log_char(')');
  }
};

}  // namespace typekit

#endif
