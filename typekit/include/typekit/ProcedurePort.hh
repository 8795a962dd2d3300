// Procedure port machinery shared by every procedure port type: signatures (their call, reply,
// template and redirect classes) and the port's queue of incoming calls and replies, with call,
// getcall, reply and getreply between connected components.
//
//   #define Reg_PARAMS(F) F(0, id) F(1, hdlr)
//   TYPEKIT_SIGNATURE(Reg, "@M.Reg", Reg_PARAMS, typekit::InOutPar<OCTETSTRING>, typekit::InOutPar<COMPONENT>)
//   using Reg_PT = typekit::ProcedurePort<typekit::In<Reg>, typekit::Out<Reg>>;
//
// declares the signature Reg with Reg_call (what travels in a call: in and inout parameters),
// Reg_reply (out and inout parameters), Reg_template and the redirects Reg_call_redirect and
// Reg_reply_redirect. The port answers calls of the signatures in In (getcall, reply) and calls
// those in Out (call, getreply). Its ports are connected to other components' ports only: a call
// or reply to the test system is a dynamic error. Signatures have no return value and no exceptions.
#ifndef TYPEKIT_PROCEDUREPORT_HH
#define TYPEKIT_PROCEDUREPORT_HH

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include <TTCN3.hh>

#include "typekit/MessagePort.hh"
#include "typekit/Record.hh"
#include "typekit/TypeTraits.hh"

namespace typekit {

// Directions of a signature's parameters.
template <class T>
struct InPar {};
// Empty tag: a parameter wrapped in it is left out of the call and travels only in the reply.
template <class T>
struct OutPar {};
// Travels in both legs, so its slot counts for building, matching, encoding and redirecting the
// call and the reply alike.
template <class T>
struct InOutPar {};

// PARAMS and the type list after it are paired by position alone, so both must have the same
// length and order: in the example F(0, id) goes with the first type, F(1, hdlr) with the second.
// S derives from S##_desc so that Sig::name and Sig::params work on the signature itself. The
// expansion ends with its own semicolon, so a use needs none.
#define TYPEKIT_SIGNATURE(S, QUALIFIED_NAME, PARAMS, ...)                                 \
  struct S##_desc {                                                                       \
    static constexpr const char* name = QUALIFIED_NAME;                                   \
    static constexpr const char* const param_names[] = {PARAMS(TYPEKIT_FIELD_NAME)};      \
    using params = std::tuple<__VA_ARGS__>;                                               \
  };                                                                                      \
  class S##_call : public typekit::SignatureParams<S##_desc, typekit::Leg::Call> {        \
   public:                                                                                \
    PARAMS(TYPEKIT_FIELD)                                                                 \
  };                                                                                      \
  class S##_reply : public typekit::SignatureParams<S##_desc, typekit::Leg::Reply> {      \
   public:                                                                                \
    PARAMS(TYPEKIT_FIELD)                                                                 \
  };                                                                                      \
  class S##_template : public typekit::SignatureTemplate<S##_desc, S##_call, S##_reply> { \
   public:                                                                                \
    using SignatureTemplate::SignatureTemplate;                                           \
    PARAMS(TYPEKIT_FIELD)                                                                 \
  };                                                                                      \
  using S##_call_redirect = typekit::SignatureRedirect<S##_desc, typekit::Leg::Call>;     \
  using S##_reply_redirect = typekit::SignatureRedirect<S##_desc, typekit::Leg::Reply>;   \
  struct S : S##_desc {                                                                   \
    using call_type = S##_call;                                                           \
    using reply_type = S##_reply;                                                         \
    using template_type = S##_template;                                                   \
    using call_redirect = S##_call_redirect;                                              \
    using reply_redirect = S##_reply_redirect;                                            \
  };

// The two legs of a procedure: the call (in and inout parameters) and the reply (out and inout).
enum class Leg { Call, Reply };

namespace proc_detail {

// Left undefined on purpose: a signature parameter that is not wrapped in InPar, OutPar or
// InOutPar fails to compile here.
template <class P>
struct par_info;
template <class T>
struct par_info<InPar<T>> {
  using value = T;
  // These two flags are the single source for which leg a parameter belongs to; travels reads them
  // and the index lists follow from it.
  static constexpr bool in_call = true, in_reply = false;
};
template <class T>
struct par_info<OutPar<T>> {
  using value = T;
  static constexpr bool in_call = false, in_reply = true;
};
template <class T>
struct par_info<InOutPar<T>> {
  using value = T;
  static constexpr bool in_call = true, in_reply = true;
};
// Picks the flag of the leg: for an OutPar it is false in the call and true in the reply.
template <class P, Leg L>
constexpr bool travels = L == Leg::Call ? par_info<P>::in_call : par_info<P>::in_reply;

// Indices of the parameters that travel in leg L, in declaration order.
template <Leg L, size_t N, class Seq, class... P>
struct travel_seq {
  using type = Seq;
};
// Looks at one parameter per step: N is its position, and it is appended to the list only if it
// travels. When no parameters are left, the primary template above yields the list. For InPar,
// OutPar, InOutPar the call gives 0, 2 and the reply gives 1, 2.
template <Leg L, size_t N, size_t... Is, class P, class... Rest>
struct travel_seq<L, N, std::index_sequence<Is...>, P, Rest...>
    : travel_seq<L, N + 1, std::conditional_t<travels<P, L>, std::index_sequence<Is..., N>, std::index_sequence<Is...>>,
                 Rest...> {};

// Unpacks the tuple of parameter tags, because travel_seq needs them as a pack.
template <class Params, Leg L>
struct travelling;
template <class... P, Leg L>
struct travelling<std::tuple<P...>, L> {
  using indices = typename travel_seq<L, 0, std::index_sequence<>, P...>::type;
};
// The indices are positions in the full parameter list, not in the leg, so one index addresses the
// same parameter in names, values, templates and pointers.
template <class Desc, Leg L>
using travel_indices = typename travelling<typename Desc::params, L>::indices;

// The plain value type of parameter I, with its direction tag removed.
template <class Desc, size_t I>
using value_t = typename par_info<std::tuple_element_t<I, typename Desc::params>>::value;

template <class Params>
struct values_of;
template <class... P>
struct values_of<std::tuple<P...>> {
  using type = std::tuple<typename par_info<P>::value...>;
  using templates = std::tuple<template_of<typename par_info<P>::value>...>;
  using pointers = std::tuple<typename par_info<P>::value*...>;
};

// One slot per parameter, reached by index.
template <class Tuple>
struct Slots {
  Tuple slots;
  template <size_t I>
  std::tuple_element_t<I, Tuple>& field() {
    return std::get<I>(slots);
  }
  // The const form serves logging, encoding and matching, which run on const entities and
  // templates.
  template <size_t I>
  const std::tuple_element_t<I, Tuple>& field() const {
    return std::get<I>(slots);
  }
};

// Codes of the logger's procedure port events.
enum { QUEUE_ENQUEUE_CALL = 1, QUEUE_ENQUEUE_REPLY = 2, QUEUE_EXTRACT_OP = 5 };
// The value 1 is skipped because it stands for exceptions, which these signatures do not have.
enum { PORT_OP_CALL = 0, PORT_OP_REPLY = 2 };  // the runtime's order: call, exception, reply
enum { PORT_TYPE_PROCEDURE = 1 };
// A sender mismatch is the same in both legs, so take passes that code directly; the other two
// reach it through LegTexts.
enum { REASON_SENDER_DOES_NOT_MATCH = 0, REASON_CALL_DOES_NOT_MATCH = 3, REASON_REPLY_DOES_NOT_MATCH = 4 };

// What differs between the two legs in the port's operations.
struct LegTexts {
  // Noun for the message that take logs when the head of the queue is of another kind or
  // signature.
  const char* word;
  // A format string whose one %s receives the port name; a changed text must keep exactly that
  // placeholder.
  const char* not_started;
  // Has no placeholder and is itself printed through "%s", unlike the texts around it.
  const char* unbound_destination;
  const char* to_system;
  // This text and the next go to may_enqueue in the opposite order to the fields. Both are plain
  // strings, so the compiler would not notice a swap.
  const char* arrived_not_started;
  const char* discarded;
  int port_operation;
  int queue_operation;
  int mismatch_reason;
};
inline const LegTexts& leg_texts(Leg leg) {
  // The rows must stay in the order call, reply, since the return statement below selects them by
  // position, and each row must follow the field order of LegTexts.
  static const LegTexts texts[] = {
      {"call", "Calling a signature on port %s, which is not started.",
       "Unbound component reference in the to clause of call operation.",
       "Call cannot be sent to system on internal port %s.", "Port %s is not started but a call has arrived on it.",
       "A call that arrived on port %s has been discarded, because the port is not started.", PORT_OP_CALL,
       QUEUE_ENQUEUE_CALL, REASON_CALL_DOES_NOT_MATCH},
      {"reply", "Replying to a signature on port %s, which is not started.",
       "Unbound component reference in the to clause of reply operation.",
       "Reply cannot be sent to system on internal port %s.", "Port %s is not started but a reply has arrived on it.",
       "A reply that arrived on port %s has been discarded, because the port is not started.", PORT_OP_REPLY,
       QUEUE_ENQUEUE_REPLY, REASON_REPLY_DOES_NOT_MATCH},
  };
  return texts[leg == Leg::Call ? 0 : 1];
}

}  // namespace proc_detail

// What travels in one leg of a signature; every parameter has a slot, only those of the leg are
// logged and transferred.
template <class Desc, Leg L>
class SignatureParams : public proc_detail::Slots<typename proc_detail::values_of<typename Desc::params>::type> {
 public:
  using indices = proc_detail::travel_indices<Desc, L>;

  // "@M.Sig : { a := x }"
  void log() const {
    TTCN_Logger::log_event_str(Desc::name);
    TTCN_Logger::log_event_str(" : ");
    // The index arrives as an object whose type carries the number, which is why it can be used as
    // a template argument in field<i>().
    record_detail::log_fields(Desc::param_names, indices{}, [&](auto i) { this->template field<i>().log(); });
  }

  void encode_text(Text_Buf& text_buf) const {
    // Writes the values of the leg in declaration order and adds no names or indices, so the
    // receiver can read them only with the same parameter list in the same order.
    record_detail::for_each_index([&](auto i) { this->template field<i>().encode_text(text_buf); }, indices{});
  }
  void decode_text(Text_Buf& text_buf) {
    // Mirror of encode_text: it must visit the same indices in the same order. Slots outside the
    // leg are not touched and stay as constructed.
    record_detail::for_each_index([&](auto i) { this->template field<i>().decode_text(text_buf); }, indices{});
  }
};

// The template of a signature: one template per parameter; a call or reply is built from the
// templates of its leg (each must be a specific value) and matched against them.
template <class Desc, class Call, class Reply>
class SignatureTemplate : public proc_detail::Slots<typename proc_detail::values_of<typename Desc::params>::templates> {
  using templates = typename proc_detail::values_of<typename Desc::params>::templates;
  using Slots = proc_detail::Slots<templates>;
  using all_indices = std::make_index_sequence<std::tuple_size<templates>::value>;

 public:
  SignatureTemplate() {}
  // Takes exactly one argument per parameter, including those that travel in one leg only. The
  // test for more than zero keeps this constructor from competing with the default one when the
  // signature has no parameters.
  template <class... T,
            class = std::enable_if_t<sizeof...(T) == std::tuple_size<templates>::value && (sizeof...(T) > 0)>>
  explicit SignatureTemplate(const T&... par) : Slots{templates(par...)} {}

  // Uses only the templates of the in and inout parameters, so an out parameter's template may be
  // left unset when calling. The template object itself is not changed.
  Call create_call() const { return create<Call>(); }
  Reply create_reply() const { return create<Reply>(); }

  boolean match_call(const Call& match_value, boolean legacy = FALSE) const { return match_leg(match_value, legacy); }
  boolean match_reply(const Reply& match_value, boolean legacy = FALSE) const { return match_leg(match_value, legacy); }

  // Every parameter: "{ a := t, b := u }".
  void log() const {
    // Unlike the match reports, this covers both legs, because a template on its own does not know
    // which leg it will be used for.
    record_detail::log_fields(Desc::param_names, all_indices{}, [&](auto i) { this->template field<i>().log(); });
  }
  // The parameters of the leg, each as its template's match report.
  void log_match_call(const Call& match_value, boolean legacy = FALSE) const { log_match_leg(match_value, legacy); }
  void log_match_reply(const Reply& match_value, boolean legacy = FALSE) const { log_match_leg(match_value, legacy); }

 private:
  template <class Entity>
  Entity create() const {
    Entity entity;
    // The indices come from the entity type, so one body serves both legs. valueof raises a
    // dynamic error when a template is not a specific value, for example a wildcard, and then no
    // entity is returned.
    record_detail::for_each_index([&](auto i) { entity.template field<i>() = this->template field<i>().valueof(); },
                                  typename Entity::indices{});
    return entity;
  }
  template <class Entity>
  boolean match_leg(const Entity& match_value, boolean legacy) const {
    // The parameters of the other leg are not consulted: a reply can match even if the template of
    // an in parameter would reject everything.
    return record_detail::all_index(
        [&](auto i) { return (bool)this->template field<i>().match(match_value.template field<i>(), legacy); },
        typename Entity::indices{});
  }
  template <class Entity>
  void log_match_leg(const Entity& match_value, boolean legacy) const {
    record_detail::log_fields(Desc::param_names, typename Entity::indices{}, [&](auto i) {
      this->template field<i>().log_match(match_value.template field<i>(), legacy);
    });
  }
};

// Variables that receive the parameters of a leg (a NULL pointer: not stored).
template <class Desc, Leg L, class Seq = proc_detail::travel_indices<Desc, L>>
class SignatureRedirect;

// Separate case for a leg without parameters. In the general form an empty pointer list would give
// the second constructor the same signature as the default one, which does not compile.
template <class Desc, Leg L>
class SignatureRedirect<Desc, L, std::index_sequence<>> {
 public:
  template <class Entity>
  void set_parameters(const Entity&) const {}
};

template <class Desc, Leg L, size_t... I>
class SignatureRedirect<Desc, L, std::index_sequence<I...>> {
  typename proc_detail::values_of<typename Desc::params>::pointers ptrs;  // NULL outside the leg

 public:
  SignatureRedirect() : ptrs() {}
  // Expects one pointer per parameter of the leg, in declaration order. With InPar, OutPar,
  // InOutPar a reply redirect takes two pointers, stored at 1 and 2, and element 0 stays NULL from
  // the initialisation. The pointers are not owned and must outlive the receiving operation.
  SignatureRedirect(proc_detail::value_t<Desc, I>*... par) : ptrs() { ((std::get<I>(ptrs) = par), ...); }

  // Assigns through the stored pointers, so the redirect itself can be const. take calls it only
  // after a full match, so a failed attempt leaves the variables unchanged.
  template <class Entity>
  void set_parameters(const Entity& entity) const {
    ((std::get<I>(ptrs) != NULL ? (void)(*std::get<I>(ptrs) = entity.template field<I>()) : (void)0), ...);
  }
};

namespace proc_detail {

// Maps a leg to the class that carries it, so that send_leg, enqueue and take can be written once
// for both directions.
template <class Sig, Leg L>
using entity_t = std::conditional_t<L == Leg::Call, typename Sig::call_type, typename Sig::reply_type>;
template <class Sig, Leg L>
using redirect_t = std::conditional_t<L == Leg::Call, typename Sig::call_redirect, typename Sig::reply_redirect>;

}  // namespace proc_detail

// The root of every procedure port: one queue of the calls of the signatures Is and the replies
// of the signatures Os, in order of arrival.
template <class InList, class OutList>
class ProcPortCore;

template <class... Is, class... Os>
class ProcPortCore<In<Is...>, Out<Os...>> : public PORT {
  // The item owns its entity. As the pointer is untyped, item_selection is the only record of the
  // real class, and both must be set together; a wrong number would make take and destroy_entity
  // cast to the wrong type.
  struct proc_queue_item {
    int item_selection;  // calls of Is first, then replies of Os
    void* entity;
    component sender_component;
    proc_queue_item* next_item;
  };
  // Both are NULL when the queue is empty. Otherwise the tail is the last item reached from the
  // head, and its next_item is NULL.
  proc_queue_item *proc_queue_head, *proc_queue_tail;

  // Numbers the kinds of entity in one range. With In<A, B> and Out<C> a call of A is 0, a call of
  // B is 1 and a reply of C is 2. A signature present in both lists gets two different numbers.
  // destroy_entity counts in the same order, so the two must change together.
  template <class Sig, Leg L>
  static constexpr int selector_of() {
    if constexpr (L == Leg::Call)
      return index_of<Sig, Is...>::value;
    else
      return sizeof...(Is) + index_of<Sig, Os...>::value;
  }

 public:
  explicit ProcPortCore(const char* par_port_name)
      : PORT(par_port_name), proc_queue_head(NULL), proc_queue_tail(NULL) {}
  // The queue owns its items, so whatever has not been received is freed here.
  ~ProcPortCore() { clear_queue(); }

  // Removes item by item rather than dropping the list, so each entity is deleted by its real type
  // and proc_head_count keeps pace with proc_tail_count.
  void clear_queue() override {
    while (proc_queue_head != NULL) remove_proc_queue_head();
  }

  // Anchors for the using-declarations of the signature levels; the any-forms stay the runtime's.
  using PORT::getcall;
  using PORT::getreply;
  // The lowest signature level names these in a using-declaration, which needs a member of that
  // name in its base. Being deleted, they can never be called themselves.
  void call() = delete;
  void reply() = delete;
  void incoming_call() = delete;
  void incoming_reply() = delete;

 protected:
  // Sends the leg built from the template to a connected component.
  template <class Sig, Leg L>
  void send_leg(const typename Sig::template_type& leg_template, const COMPONENT& destination_component) {
    const proc_detail::LegTexts& texts = proc_detail::leg_texts(L);
    // TTCN_error does not return, so each check guards all that follows: nothing is built from the
    // template, logged or sent on a stopped port or to an unbound destination.
    if (!is_started) TTCN_error(texts.not_started, port_name);
    if (!destination_component.is_bound()) TTCN_error("%s", texts.unbound_destination);
    // Built before logging and encoding, so a template without a specific value stops the
    // operation before anything is logged or sent.
    proc_detail::entity_t<Sig, L> entity;
    if constexpr (L == Leg::Call)
      entity = leg_template.create_call();
    else
      entity = leg_template.create_reply();
    const TTCN_Logger::Severity log_sev =
        port_detail::sev((component)destination_component, TTCN_Logger::PORTEVENT_PMOUT, TTCN_Logger::PORTEVENT_PCOUT);
    if (TTCN_Logger::log_this_event(log_sev)) {
      // The TRUE collects the event as a string: entity.log() writes into it, and
      // end_event_log2str() closes it and hands the text to the port event. The same pairing
      // recurs in enqueue and take, and every begin needs its end.
      TTCN_Logger::begin_event(log_sev, TRUE);
      entity.log();
      TTCN_Logger::log_procport_send(port_name, texts.port_operation, destination_component, CHARSTRING(0, NULL),
                                     TTCN_Logger::end_event_log2str());
    }
    // Placed after the log event, so the attempted send appears in the log ahead of the error that
    // ends it.
    if (destination_component == SYSTEM_COMPREF) {
      (void)get_default_destination();
      // Past this line the destination is not the system component, which is why the code below
      // has only the route to a connected port.
      TTCN_error(texts.to_system, port_name);
    }
    // The signature name is put in first and the parameters after it, because the receiver selects
    // the signature by name before it can decode the parameters.
    Text_Buf text_buf;
    if constexpr (L == Leg::Call)
      PORT::prepare_call(text_buf, Sig::name);
    else
      PORT::prepare_reply(text_buf, Sig::name);
    entity.encode_text(text_buf);
    send_data(text_buf, destination_component);
  }

  // Puts a copy of an incoming call or reply at the tail of the queue.
  template <class Sig, Leg L>
  void enqueue(const proc_detail::entity_t<Sig, L>& incoming_par, component sender_component) {
    const proc_detail::LegTexts& texts = proc_detail::leg_texts(L);
    // Leaves without queuing or counting when the port state does not allow it.
    if (!port_detail::may_enqueue(is_started, is_halted, port_name, texts.discarded, texts.arrived_not_started)) return;
    // Raised before logging, so the log shows the number of this very item: the first one queued
    // is logged as 1.
    proc_tail_count++;
    if (TTCN_Logger::log_this_event(TTCN_Logger::PORTEVENT_PQUEUE)) {
      TTCN_Logger::begin_event(TTCN_Logger::PORTEVENT_PQUEUE, TRUE);
      TTCN_Logger::log_char(' ');
      incoming_par.log();
      TTCN_Logger::log_port_queue(texts.queue_operation, port_name, sender_component, proc_tail_count,
                                  CHARSTRING(0, NULL), TTCN_Logger::end_event_log2str());
    }
    proc_queue_item* new_item = new proc_queue_item;
    new_item->item_selection = selector_of<Sig, L>();
    // The queue needs its own copy, since the incoming object belongs to the caller and, for
    // decoded data, is a local of decode_one.
    new_item->entity = new proc_detail::entity_t<Sig, L>(incoming_par);
    new_item->sender_component = sender_component;
    new_item->next_item = NULL;
    // On an empty queue the new item becomes the head as well; otherwise it is linked behind the
    // old tail. The tail moves last because the old one is still needed for the link.
    if (proc_queue_tail == NULL)
      proc_queue_head = new_item;
    else
      proc_queue_tail->next_item = new_item;
    proc_queue_tail = new_item;
  }

  // getcall / getreply: takes the head of the queue when it is a leg L of Sig from a matching
  // sender that matches the template; stores its parameters and sender.
  template <class Sig, Leg L>
  alt_status take(const typename Sig::template_type& leg_template, const COMPONENT_template& sender_template,
                  const proc_detail::redirect_t<Sig, L>& param_ref, COMPONENT* sender_ptr) {
    const proc_detail::LegTexts& texts = proc_detail::leg_texts(L);
    // Everything below dereferences the head, so the empty case must be settled first.
    if (proc_queue_head == NULL) return port_detail::empty_queue(is_started, port_name);
    const component sender = proc_queue_head->sender_component;
    const TTCN_Logger::Severity unsucc =
        port_detail::sev(sender, TTCN_Logger::MATCHING_PMUNSUCC, TTCN_Logger::MATCHING_PCUNSUCC);
    // The checks run from sender to kind of entity to parameters, and the first failure decides
    // what is logged. Only the head is examined: a matching item behind it is not found until the
    // head has been taken.
    if (!sender_template.match(sender, FALSE)) {
      if (TTCN_Logger::log_this_event(unsucc)) {
        TTCN_Logger::begin_event(unsucc, TRUE);
        sender_template.log_match(sender, FALSE);
        TTCN_Logger::log_matching_failure(proc_detail::PORT_TYPE_PROCEDURE, port_name, sender,
                                          proc_detail::REASON_SENDER_DOES_NOT_MATCH, TTCN_Logger::end_event_log2str());
      }
      // The head stays in place on every ALT_NO, so another alternative can still take it.
      return ALT_NO;
    }
    // Must come before the cast below, which is valid only when the number proves that the entity
    // is this leg of this signature.
    if (proc_queue_head->item_selection != selector_of<Sig, L>()) {
      TTCN_Logger::log(unsucc,
                       "Matching on port %s failed: The first entity in the queue is not a %s for signature %s.",
                       port_name, texts.word, Sig::name);
      return ALT_NO;
    }
    // Refers into the queue item instead of copying it, so it must not be used after
    // remove_proc_queue_head.
    const proc_detail::entity_t<Sig, L>& entity =
        *static_cast<const proc_detail::entity_t<Sig, L>*>(proc_queue_head->entity);
    if (!match_leg<L>(leg_template, entity)) {
      if (TTCN_Logger::log_this_event(unsucc)) {
        TTCN_Logger::begin_event(unsucc, TRUE);
        log_match_leg<L>(leg_template, entity);
        TTCN_Logger::log_matching_failure(proc_detail::PORT_TYPE_PROCEDURE, port_name, sender, texts.mismatch_reason,
                                          TTCN_Logger::end_event_log2str());
      }
      return ALT_NO;
    }
    // Nothing has been written to the caller's variables up to here; from this point the operation
    // succeeds.
    param_ref.set_parameters(entity);
    if (sender_ptr != NULL) *sender_ptr = sender;
    TTCN_Logger::Severity log_sev =
        port_detail::sev(sender, TTCN_Logger::MATCHING_PMSUCCESS, TTCN_Logger::MATCHING_PCSUCCESS);
    if (TTCN_Logger::log_this_event(log_sev)) {
      TTCN_Logger::begin_event(log_sev, TRUE);
      log_match_leg<L>(leg_template, entity);
      TTCN_Logger::log_matching_success(proc_detail::PORT_TYPE_PROCEDURE, port_name, sender,
                                        TTCN_Logger::end_event_log2str());
    }
    log_sev = port_detail::sev(sender, TTCN_Logger::PORTEVENT_PMIN, TTCN_Logger::PORTEVENT_PCIN);
    if (TTCN_Logger::log_this_event(log_sev)) {
      TTCN_Logger::begin_event(log_sev, TRUE);
      entity.log();
      // The counter is advanced only on removal, so 1 is added to give this item's number. If two
      // items were taken before, both this event and the extraction event show 3.
      TTCN_Logger::log_procport_recv(port_name, texts.port_operation, sender, FALSE, TTCN_Logger::end_event_log2str(),
                                     proc_head_count + 1);
    }
    // Has to be last, because it deletes the entity that the redirect and the log events read
    // from.
    remove_proc_queue_head();
    return ALT_YES;
  }

  // A call or reply from a connected component: decoded and queued when its signature is ours.
  boolean process_call(const char* signature_name, Text_Buf& incoming_buf, component sender_component) override {
    // Calls are looked up among the signatures of In only, so a call of a signature that is just
    // in Out gives false and leaves the buffer unread.
    return decode_incoming<Leg::Call, Is...>(signature_name, incoming_buf, sender_component);
  }
  // The counterpart for Out: replies are accepted only for signatures this port can call.
  boolean process_reply(const char* signature_name, Text_Buf& incoming_buf, component sender_component) override {
    return decode_incoming<Leg::Reply, Os...>(signature_name, incoming_buf, sender_component);
  }

 private:
  // Requires a non-empty queue, which both callers check beforehand.
  void remove_proc_queue_head() {
    if (!destroy_entity(proc_queue_head->item_selection, proc_queue_head->entity))
      TTCN_error("Internal error: Invalid signature selector in the queue of port %s.", port_name);
    // Read before the delete, since the item is the only holder of the link to the rest of the
    // queue.
    proc_queue_item* next_item = proc_queue_head->next_item;
    delete proc_queue_head;
    proc_queue_head = next_item;
    // Without this the tail would point to a deleted item, and the next enqueue would link to it
    // instead of setting the head.
    if (next_item == NULL) proc_queue_tail = NULL;
    TTCN_Logger::log_port_queue(proc_detail::QUEUE_EXTRACT_OP, port_name, 0, ++proc_head_count, CHARSTRING(0, NULL),
                                CHARSTRING(0, NULL));
  }

  static bool destroy_entity(int selection, void* entity) {
    // Counts through the calls and then the replies while the folds run from left to right. With
    // In<A, B>, Out<C> and selection 2, A is compared with 0, B with 1 and C with 2, so the entity
    // is deleted as a reply of C. The || stops at the first hit, so it is deleted once; false
    // means that no number fitted.
    int i = 0;
    return ((selection == i++ ? (delete static_cast<typename Is::call_type*>(entity), true) : false) || ...) ||
           ((selection == i++ ? (delete static_cast<typename Os::reply_type*>(entity), true) : false) || ...);
  }

  template <Leg L, class Tmpl, class Entity>
  static boolean match_leg(const Tmpl& leg_template, const Entity& entity) {
    // if constexpr is needed here: the entity is the call or the reply class, and only the method
    // of that leg accepts it.
    if constexpr (L == Leg::Call)
      return leg_template.match_call(entity, FALSE);
    else
      return leg_template.match_reply(entity, FALSE);
  }
  template <Leg L, class Tmpl, class Entity>
  static void log_match_leg(const Tmpl& leg_template, const Entity& entity) {
    if constexpr (L == Leg::Call)
      leg_template.log_match_call(entity, FALSE);
    else
      leg_template.log_match_reply(entity, FALSE);
  }

  template <Leg L, class... Sigs>
  boolean decode_incoming(const char* signature_name, Text_Buf& incoming_buf, component sender_component) {
    (void)signature_name, (void)sender_component;  // a port without signatures of the leg reads neither
    // Tries the names in list order and stops at the first equal one. The result tells only that
    // the signature was recognised: it is true even if enqueue then discards the item. With no
    // signatures in the list the fold is false.
    return ((strcmp(signature_name, Sigs::name) == 0 ? (decode_one<Sigs, L>(incoming_buf, sender_component), true)
                                                     : false) ||
            ...);
  }
  template <class Sig, Leg L>
  void decode_one(Text_Buf& incoming_buf, component sender_component) {
    // Decoding comes before the check of the port state in enqueue, so the parameters are read
    // from the buffer even when the item is then dropped.
    proc_detail::entity_t<Sig, L> incoming_par;
    incoming_par.decode_text(incoming_buf);
    enqueue<Sig, L>(incoming_par, sender_component);
  }
};

// A signature whose calls the port takes: getcall, reply and the entry of incoming calls.
template <class Base, class Sig>
class AnswerLevel : public Base {
 public:
  using Base::Base;
  using Base::getcall;
  using Base::incoming_call;
  using Base::reply;

  // Each level adds overloads for one signature, and the using-declarations above keep those of
  // the lower levels visible; without them this getcall would hide the others. The template's type
  // selects the overload. The timestamp and index arguments are accepted but have no effect.
  alt_status getcall(const typename Sig::template_type& getcall_template, const COMPONENT_template& sender_template,
                     const typename Sig::call_redirect& param_ref, COMPONENT* sender_ptr, FLOAT* timestamp_redirect,
                     Index_Redirect* index_redirect) {
    (void)timestamp_redirect, (void)index_redirect;
    return this->template take<Sig, Leg::Call>(getcall_template, sender_template, param_ref, sender_ptr);
  }
  void reply(const typename Sig::template_type& reply_template, const COMPONENT& destination_component,
             FLOAT* timestamp_redirect = NULL) {
    (void)timestamp_redirect;
    // Only the out and inout templates of the reply are used. No record of an open call is
    // consulted, so the caller must name the right destination.
    this->template send_leg<Sig, Leg::Reply>(reply_template, destination_component);
  }
  void reply(const typename Sig::template_type& reply_template, FLOAT* timestamp_redirect = NULL) {
    // The COMPONENT wrapper matches the parameter of the three-argument overload, which then does
    // the work.
    reply(reply_template, COMPONENT(this->get_default_destination()), timestamp_redirect);
  }
  // Takes an already decoded call straight to the queue, whereas process_call starts from the
  // encoded buffer. Without a given sender the call counts as coming from the system component.
  void incoming_call(const typename Sig::call_type& incoming_par, component sender_component = SYSTEM_COMPREF) {
    this->template enqueue<Sig, Leg::Call>(incoming_par, sender_component);
  }
};

// A signature that the port calls: call, getreply and the entry of incoming replies.
template <class Base, class Sig>
class CallerLevel : public Base {
 public:
  using Base::Base;
  using Base::call;
  using Base::getreply;
  using Base::incoming_reply;

  void call(const typename Sig::template_type& call_template, const COMPONENT& destination_component,
            FLOAT* timestamp_redirect = NULL) {
    (void)timestamp_redirect;
    // Returns once the call is sent and does not wait for an answer; the reply arrives through the
    // queue and is picked up by getreply.
    this->template send_leg<Sig, Leg::Call>(call_template, destination_component);
  }
  void call(const typename Sig::template_type& call_template, FLOAT* timestamp_redirect = NULL) {
    // Used when no destination is given; the port's default one is looked up anew for every call.
    call(call_template, COMPONENT(this->get_default_destination()), timestamp_redirect);
  }
  alt_status getreply(const typename Sig::template_type& getreply_template, const COMPONENT_template& sender_template,
                      const typename Sig::reply_redirect& param_ref, COMPONENT* sender_ptr, FLOAT* timestamp_redirect,
                      Index_Redirect* index_redirect) {
    (void)timestamp_redirect, (void)index_redirect;
    // Calls and replies share one queue, so an unanswered call at its head keeps getreply from
    // succeeding until getcall has taken it.
    return this->template take<Sig, Leg::Reply>(getreply_template, sender_template, param_ref, sender_ptr);
  }
  void incoming_reply(const typename Sig::reply_type& incoming_par, component sender_component = SYSTEM_COMPREF) {
    // Same path as incoming_call, but the item gets a number from the Out range, so only getreply
    // of this signature can take it.
    this->template enqueue<Sig, Leg::Reply>(incoming_par, sender_component);
  }
};

// Left undefined for anything but an In list with an Out list, so swapped or bare arguments do not
// compile.
template <class InList, class OutList>
struct ProcedurePortSelect;
// Builds one inheritance chain: ProcPortCore at the root, the answering levels on it and the
// calling levels outermost. In<Reg>, Out<Reg> gives CallerLevel over AnswerLevel over the core.
// Either list may be empty, and the single root means that all levels share one queue.
template <class... Is, class... Os>
struct ProcedurePortSelect<In<Is...>, Out<Os...>> {
  using type = typename LevelChain<
      CallerLevel, typename LevelChain<AnswerLevel, ProcPortCore<In<Is...>, Out<Os...>>, Is...>::type, Os...>::type;
};

// Names the outermost level of the chain; it is constructed from the port name through the
// inherited constructors.
template <class InList, class OutList>
using ProcedurePort = typename ProcedurePortSelect<InList, OutList>::type;

}  // namespace typekit

#endif
