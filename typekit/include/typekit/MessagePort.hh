// Message port machinery shared by every message port type: the incoming queue, send forms,
// typed and any-message receive, check-receive and trigger, and delivery from connected components.
//
//   using Base = typekit::MessagePort<typekit::In<A, B>, typekit::Out<C, A>, typekit::PortMode::Provider>;
//
// In Provider mode every outgoing type gets a pure virtual outgoing_send (the test-port side);
// in Internal mode a send to the test system is a dynamic error.
#ifndef TYPEKIT_MESSAGEPORT_HH
#define TYPEKIT_MESSAGEPORT_HH

#include <cstring>

#include <TTCN3.hh>

#include "typekit/TypeTraits.hh"

namespace typekit {

// Empty tag types that only carry a type list as a template argument. The order of the types in In
// matters: a type's position becomes the selector stored with each queued message.
template <class... Ts>
struct In {};
template <class... Ts>
struct Out {};

// Chosen at compile time: Internal picks the partial specialization of OutLevel that implements
// outgoing_send itself, Provider the one that leaves it pure virtual.
enum class PortMode { Provider, Internal };

namespace port_detail {

// Codes of the logger's port events.
enum { QUEUE_ENQUEUE_MSG = 0, QUEUE_EXTRACT_MSG = 4 };
// The values index the table in recv_texts and are handed to the logger as the operation code, so
// they have to stay in step with both.
enum RecvOp { RECEIVE_OP = 0, CHECK_RECEIVE_OP = 1, TRIGGER_OP = 2 };
enum { PORT_TYPE_MESSAGE = 0, REASON_MESSAGE_DOES_NOT_MATCH = 2 };

// The peer is the sender on receive and the destination on send; the system component and ordinary
// components are logged under different severities.
inline TTCN_Logger::Severity sev(component peer, TTCN_Logger::Severity system, TTCN_Logger::Severity comp) {
  return peer == SYSTEM_COMPREF ? system : comp;
}

// The answer of a receiving operation on an empty queue: wait while the port is started.
inline alt_status empty_queue(boolean is_started, const char* port_name) {
  // ALT_MAYBE keeps the alternative open, since a message can still arrive. A port that is not
  // started gets ALT_NO, but only when its queue is empty: messages already queued can still be
  // received after the port has stopped being started.
  if (is_started) return ALT_MAYBE;
  TTCN_Logger::log(TTCN_Logger::MATCHING_PROBLEM,
                   "Matching on port %s failed: Port is not started and the queue is empty.", port_name);
  return ALT_NO;
}

// Whether what arrived may be queued: a halted port discards it with a warning, a port that was
// never started refuses it.
inline bool may_enqueue(boolean is_started, boolean is_halted, const char* port_name, const char* discarded_text,
                        const char* not_started_text) {
  if (is_started) return true;
  // TTCN_error throws, so the warning and the false result below are reached only for a halted
  // port.
  if (!is_halted) TTCN_error(not_started_text, port_name);
  TTCN_warning(discarded_text, port_name);
  return false;
}

// The mismatch texts are printf formats: sender_mismatch takes the port name, type_mismatch the
// port name and then the type name. A changed text must keep its placeholders in that order.
struct RecvTexts {
  const char* star_template;
  const char* sender_mismatch;
  const char* type_mismatch;
};
inline const RecvTexts& recv_texts(RecvOp op) {
  static const RecvTexts texts[] = {
      {"Receive operation using '*' as matching template",
       "Matching on port %s failed: Sender of the first message in the queue does not match the from clause: ",
       "Matching on port %s failed: Type of the first message in the queue is not %s."},
      {"Check-receive operation using '*' as matching template",
       "Matching on port %s failed: Sender of the first message in the queue does not match the from clause: ",
       "Matching on port %s failed: Type of the first message in the queue is not %s."},
      {"Trigger operation using '*' as matching template",
       "Matching on port %s will drop a message: Sender of the first message in the queue does not match the from clause: ",
       "Matching on port %s will drop a message: Type of the first message in the queue is not %s."},
  };
  // No range check: op has to be one of the three RecvOp values, whose order matches the rows
  // above.
  return texts[op];
}

}  // namespace port_detail

// The root of every message port: the queue of the incoming types Ts, selected by index.
template <class InList>
class PortCore;

// Messages enter through enqueue, either from an incoming_message call or decoded by
// process_message, and are stored as heap copies with their type erased to a selector. The receive
// forms look only at the head of the queue: check_head tests emptiness and sender, then type and
// value are tested if a typed form was used. A match removes the head except in check-receive; a
// mismatch leaves it in place except in trigger, which drops it.
template <class... Ts>
class PortCore<In<Ts...>> : public PORT {
 protected:
  struct msg_queue_item : public msg_queue_item_base {
    int item_selection;
    // Owned by the item and allocated as the type that item_selection names. It has to be deleted
    // through that type, because deleting a void pointer would not run the destructor.
    void* message;
    component sender_component;
  };

  template <class T>
  static constexpr int selector_of() {
    // For In<A, B>, A has to give 0 and B 1, because destroy_message and log_any count through Ts
    // from zero to find the type again.
    return index_of<T, Ts...>::value;
  }

 public:
  explicit PortCore(const char* par_port_name) : PORT(par_port_name) {
    msg_queue_head = NULL;
    msg_queue_tail = NULL;
  }
  // The queue has to be emptied at this level, where the message types are still known; the PORT
  // base knows nothing of the selectors.
  ~PortCore() { clear_queue(); }

  // receive / check-receive / trigger of any message.
  alt_status receive(const COMPONENT_template& sender_template = any_compref, COMPONENT* sender_ptr = NULL,
                     FLOAT* timestamp_redirect = NULL, Index_Redirect* index_redirect = NULL) {
    (void)timestamp_redirect, (void)index_redirect;
    return any_receive(port_detail::RECEIVE_OP, sender_template, sender_ptr);
  }
  alt_status check_receive(const COMPONENT_template& sender_template = any_compref, COMPONENT* sender_ptr = NULL,
                           FLOAT* timestamp_redirect = NULL, Index_Redirect* index_redirect = NULL) {
    (void)timestamp_redirect, (void)index_redirect;
    return any_receive(port_detail::CHECK_RECEIVE_OP, sender_template, sender_ptr);
  }
  alt_status trigger(const COMPONENT_template& sender_template = any_compref, COMPONENT* sender_ptr = NULL,
                     FLOAT* timestamp_redirect = NULL, Index_Redirect* index_redirect = NULL) {
    (void)timestamp_redirect, (void)index_redirect;
    return any_receive(port_detail::TRIGGER_OP, sender_template, sender_ptr);
  }

  // Each dropped message also advances msg_head_count and is logged as extracted, so the numbering
  // of later messages stays in line with msg_tail_count.
  void clear_queue() {
    while (msg_queue_head != NULL) remove_msg_queue_head();
  }

  // Anchors for the using-declarations of the type levels.
  void incoming_message() = delete;
  // The first OutLevel has a using-declaration for Base::send, which needs a declaration to refer
  // to. Being deleted, it cannot be called by mistake.
  void send() = delete;

 protected:
  // Puts a copy of the message at the tail of the queue.
  template <class T>
  void enqueue(const T& incoming_par, component sender_component) {
    if (!port_detail::may_enqueue(
            is_started, is_halted, port_name,
            "A message that arrived on port %s has been discarded, because the port is not started.",
            "Port %s is not started but a message has arrived on it."))
      return;
    // Counted only after the check above, so a discarded message uses up no number, and before
    // logging, so the event shows the new message's own number.
    msg_tail_count++;
    if (TTCN_Logger::log_this_event(TTCN_Logger::PORTEVENT_MQUEUE)) {
      // With TRUE the event is collected as text; end_event_log2str below closes it and passes the
      // text to log_port_queue. The two calls must stay paired.
      TTCN_Logger::begin_event(TTCN_Logger::PORTEVENT_MQUEUE, TRUE);
      TTCN_Logger::log_event(" %s : ", TypeTraits<T>::name());
      incoming_par.log();
      TTCN_Logger::log_port_queue(port_detail::QUEUE_ENQUEUE_MSG, port_name, sender_component, msg_tail_count,
                                  CHARSTRING(0, NULL), TTCN_Logger::end_event_log2str());
    }
    msg_queue_item* new_item = new msg_queue_item;
    new_item->item_selection = selector_of<T>();
    // The queue keeps its own copy, so the caller's message may go away as soon as enqueue
    // returns.
    new_item->message = new T(incoming_par);
    new_item->sender_component = sender_component;
    append_to_msg_queue(new_item);
  }

  void remove_msg_queue_head() {
    // The queue must not be empty, as the head is dereferenced untested. Callers have either
    // tested it themselves or passed check_head.
    msg_queue_item* my_head = static_cast<msg_queue_item*>(msg_queue_head);
    if (!destroy_message(my_head->item_selection, my_head->message))
      TTCN_error("Internal error: Invalid message selector in the queue of port %s.", port_name);
    // Read before the delete, as the link is part of the item being freed.
    msg_queue_item_base* next_item = msg_queue_head->next_item;
    delete my_head;
    msg_queue_head = next_item;
    // Otherwise the tail would still point to the freed item when the next message is appended.
    if (next_item == NULL) msg_queue_tail = NULL;
    // The increment comes first, so the number equals the msg_head_count + 1 logged by the receive
    // that led here: with a count of 4, both events show 5.
    TTCN_Logger::log_port_queue(port_detail::QUEUE_EXTRACT_MSG, port_name, 0, ++msg_head_count, CHARSTRING(0, NULL),
                                CHARSTRING(0, NULL));
  }

  // Typed receive of the incoming type T (value template tm).
  template <class T>
  alt_status typed_receive(port_detail::RecvOp op, const template_of<T>& value_template, T* value_ptr,
                           const COMPONENT_template& sender_template, COMPONENT* sender_ptr) {
    const port_detail::RecvTexts& texts = port_detail::recv_texts(op);
    // Tested before the queue is looked at, so a '*' template is an error even when no message is
    // waiting.
    if (value_template.get_selection() == ANY_OR_OMIT) TTCN_error("%s", texts.star_template);
    msg_queue_item* my_head;
    // my_head is set only when the result is ALT_UNCHECKED; any other result is already the final
    // answer.
    alt_status early = check_head(op, sender_template, my_head);
    if (early != ALT_UNCHECKED) return early;
    const component sender = my_head->sender_component;
    // Only the head is compared, with no search behind it. With A then B queued on In<A, B>,
    // receiving B compares 0 with 1 and gives ALT_NO; a trigger drops A and gives ALT_REPEAT, so
    // the next attempt meets B.
    if (my_head->item_selection != selector_of<T>()) {
      TTCN_Logger::log(port_detail::sev(sender, TTCN_Logger::MATCHING_MMUNSUCC, TTCN_Logger::MATCHING_MCUNSUCC),
                       texts.type_mismatch, port_name, TypeTraits<T>::name());
      return drop_or_no(op);
    }
    // The cast is valid because the selector was just compared. The reference points into the
    // queue item, so it must not be used once the head has been removed.
    const T& message = *static_cast<const T*>(my_head->message);
    if (!value_template.match(message, FALSE)) {
      const TTCN_Logger::Severity log_sev =
          port_detail::sev(sender, TTCN_Logger::MATCHING_MMUNSUCC, TTCN_Logger::MATCHING_MCUNSUCC);
      if (TTCN_Logger::log_this_event(log_sev)) {
        TTCN_Logger::begin_event(log_sev, TRUE);
        // Collects the explanation of the mismatch, which log_matching_failure then reports
        // together with port and sender.
        value_template.log_match(message, FALSE);
        TTCN_Logger::log_matching_failure(port_detail::PORT_TYPE_MESSAGE, port_name, sender,
                                          port_detail::REASON_MESSAGE_DOES_NOT_MATCH,
                                          TTCN_Logger::end_event_log2str());
      }
      return drop_or_no(op);
    }
    // The redirects are written only after sender, type and value have all matched; a failed
    // attempt leaves the caller's variables untouched.
    if (value_ptr != NULL) *value_ptr = message;
    if (sender_ptr != NULL) *sender_ptr = sender;
    TTCN_Logger::Severity log_sev =
        port_detail::sev(sender, TTCN_Logger::MATCHING_MMSUCCESS, TTCN_Logger::MATCHING_MCSUCCESS);
    if (TTCN_Logger::log_this_event(log_sev)) {
      TTCN_Logger::begin_event(log_sev, TRUE);
      value_template.log_match(message, FALSE);
      TTCN_Logger::log_matching_success(port_detail::PORT_TYPE_MESSAGE, port_name, sender,
                                        TTCN_Logger::end_event_log2str());
    }
    // A successful receive gives two events, each with its own severity filter: the match above
    // and the reception here.
    log_sev = port_detail::sev(sender, TTCN_Logger::PORTEVENT_MMRECV, TTCN_Logger::PORTEVENT_MCRECV);
    if (TTCN_Logger::log_this_event(log_sev)) {
      TTCN_Logger::begin_event(log_sev, TRUE);
      TTCN_Logger::log_event(": %s : ", TypeTraits<T>::name());
      message.log();
      TTCN_Logger::log_msgport_recv(port_name, op, sender, CHARSTRING(0, NULL), TTCN_Logger::end_event_log2str(),
                                    msg_head_count + 1);
    }
    // Must come last, since message refers into the item freed here. Check-receive leaves the
    // message for a later operation.
    if (op != port_detail::CHECK_RECEIVE_OP) remove_msg_queue_head();
    return ALT_YES;
  }

  // A message from a connected component: decoded and queued when its type is ours.
  boolean process_message(const char* message_type, Text_Buf& incoming_buf, component sender_component,
                          OCTETSTRING&) {
    // Gives false, with the buffer unread, when the name belongs to none of the incoming types.
    return decode_incoming<Ts...>(message_type, incoming_buf, sender_component);
  }

 private:
  // Empty queue and sender checks shared by every receive form; ALT_UNCHECKED means go on.
  alt_status check_head(port_detail::RecvOp op, const COMPONENT_template& sender_template,
                        msg_queue_item*& my_head) {
    // Returns with my_head unset, so callers must test the result before using it.
    if (msg_queue_head == NULL) return port_detail::empty_queue(is_started, port_name);
    my_head = static_cast<msg_queue_item*>(msg_queue_head);
    // The sender is tested before type and value, so a message that fails on several counts is
    // reported as a sender mismatch.
    if (!sender_template.match(my_head->sender_component, FALSE)) {
      const TTCN_Logger::Severity log_sev =
          port_detail::sev(my_head->sender_component, TTCN_Logger::MATCHING_MMUNSUCC, TTCN_Logger::MATCHING_MCUNSUCC);
      if (TTCN_Logger::log_this_event(log_sev)) {
        TTCN_Logger::begin_event(log_sev);
        TTCN_Logger::log_event(port_detail::recv_texts(op).sender_mismatch, port_name);
        sender_template.log_match(my_head->sender_component, FALSE);
        TTCN_Logger::end_event();
      }
      return drop_or_no(op);
    }
    return ALT_UNCHECKED;
  }

  alt_status drop_or_no(port_detail::RecvOp op) {
    // Receive and check-receive leave the unmatched message at the head. Trigger removes it and
    // asks through ALT_REPEAT for a new evaluation against the next one.
    if (op != port_detail::TRIGGER_OP) return ALT_NO;
    remove_msg_queue_head();
    return ALT_REPEAT;
  }

  // There is no value template here, so a head message of any incoming type is accepted once its
  // sender matches.
  alt_status any_receive(port_detail::RecvOp op, const COMPONENT_template& sender_template, COMPONENT* sender_ptr) {
    msg_queue_item* my_head;
    alt_status early = check_head(op, sender_template, my_head);
    if (early != ALT_UNCHECKED) return early;
    const component sender = my_head->sender_component;
    if (sender_ptr != NULL) *sender_ptr = sender;
    TTCN_Logger::log(port_detail::sev(sender, TTCN_Logger::MATCHING_MMSUCCESS, TTCN_Logger::MATCHING_MCSUCCESS),
                     "Matching on port %s succeeded.", port_name);
    const TTCN_Logger::Severity log_sev =
        port_detail::sev(sender, TTCN_Logger::PORTEVENT_MMRECV, TTCN_Logger::PORTEVENT_MCRECV);
    if (TTCN_Logger::log_this_event(log_sev)) {
      TTCN_Logger::begin_event(log_sev, TRUE);
      // False means the selector fits none of Ts, which enqueue cannot produce.
      if (!log_any(my_head->item_selection, my_head->message)) TTCN_error("Internal error: unknown message");
      TTCN_Logger::log_msgport_recv(port_name, op, sender, CHARSTRING(0, NULL), TTCN_Logger::end_event_log2str(),
                                    msg_head_count + 1);
    }
    if (op != port_detail::CHECK_RECEIVE_OP) remove_msg_queue_head();
    return ALT_YES;
  }

  // The fold compares the selector with 0, 1, 2 and so on, and stops at the first hit. For In<A,
  // B> and selector 1, the A step fails and moves i to 1, then the B step deletes the message as a
  // B and gives true. A selector out of range gives false and deletes nothing.
  static bool destroy_message(int selection, void* message) {
    int i = 0;
    return ((selection == i++ ? (delete static_cast<Ts*>(message), true) : false) || ...);
  }

  // Uses the same counting as destroy_message; both depend on the order of Ts.
  static bool log_any(int selection, const void* message) {
    int i = 0;
    return ((selection == i++ ? (TTCN_Logger::log_event(": %s: ", TypeTraits<Ts>::name()),
                                 static_cast<const Ts*>(message)->log(), true)
                              : false) ||
            ...);
  }

  template <class... Us>
  boolean decode_incoming(const char* message_type, Text_Buf& incoming_buf, component sender_component) {
    // The names are compared in list order and the fold stops at the first equal one, so the
    // buffer is decoded at most once.
    return ((strcmp(message_type, TypeTraits<Us>::name()) == 0
                 ? (decode_one<Us>(incoming_buf, sender_component), true)
                 : false) ||
            ...);
  }
  template <class T>
  void decode_one(Text_Buf& incoming_buf, component sender_component) {
    // A temporary: enqueue makes the copy that stays in the queue, and applies the same started
    // and halted checks as for other arrivals.
    T incoming_par;
    incoming_par.decode_text(incoming_buf);
    enqueue(incoming_par, sender_component);
  }
};

// One incoming type: its typed receive forms and its enqueuing entry points.
template <class Base, class T>
class InLevel : public Base {
 public:
  using Base::Base;
  using Base::incoming_message;
  using Base::receive;
  using Base::check_receive;
  using Base::trigger;

  // value_ptr may be null, but it has to be passed on as a T*, as its type lets the compiler
  // deduce T for typed_receive.
  alt_status receive(const template_of<T>& value_template, T* value_ptr, const COMPONENT_template& sender_template,
                     COMPONENT* sender_ptr, FLOAT* timestamp_redirect, Index_Redirect* index_redirect) {
    (void)timestamp_redirect, (void)index_redirect;
    return this->typed_receive(port_detail::RECEIVE_OP, value_template, value_ptr, sender_template, sender_ptr);
  }
  alt_status check_receive(const template_of<T>& value_template, T* value_ptr,
                           const COMPONENT_template& sender_template, COMPONENT* sender_ptr,
                           FLOAT* timestamp_redirect, Index_Redirect* index_redirect) {
    (void)timestamp_redirect, (void)index_redirect;
    return this->typed_receive(port_detail::CHECK_RECEIVE_OP, value_template, value_ptr, sender_template,
                               sender_ptr);
  }
  alt_status trigger(const template_of<T>& value_template, T* value_ptr, const COMPONENT_template& sender_template,
                     COMPONENT* sender_ptr, FLOAT* timestamp_redirect, Index_Redirect* index_redirect) {
    (void)timestamp_redirect, (void)index_redirect;
    return this->typed_receive(port_detail::TRIGGER_OP, value_template, value_ptr, sender_template, sender_ptr);
  }

  void incoming_message(const T& incoming_par, component sender_component) {
    this->enqueue(incoming_par, sender_component);
  }
  // Without a sender the message counts as coming from the test system, which also selects the
  // system severities when it is received.
  inline void incoming_message(const T& incoming_par) { incoming_message(incoming_par, SYSTEM_COMPREF); }
};

// One level per type over Base, the last type's level the most derived: each level adds its
// overloads to the scope of the ones before.
template <template <class, class> class Level, class Base, class... Ts>
struct LevelChain {
  using type = Base;
};
// Wraps Base in one level and recurses on the rest: for A, B the result is Level<Level<Base, A>,
// B>. An empty list gives Base itself through the primary template.
template <template <class, class> class Level, class Base, class T, class... Rest>
struct LevelChain<Level, Base, T, Rest...> {
  using type = typename LevelChain<Level, Level<Base, T>, Rest...>::type;
};

// Send forms of one outgoing type; Provider mode leaves outgoing_send to the subclass.
template <class Base, class T, PortMode Mode>
class OutLevel : public Base {
 public:
  using Base::Base;
  using Base::send;

  // The other send forms end up here, so the started and bound checks, the logging and the choice
  // of route are kept in one place.
  void send(const T& send_par, const COMPONENT& destination_component, FLOAT* timestamp_redirect) {
    (void)timestamp_redirect;
    if (!this->is_started) TTCN_error("Sending a message on port %s, which is not started.", this->port_name);
    if (!destination_component.is_bound())
      TTCN_error("Unbound component reference in the to clause of send operation.");
    const TTCN_Logger::Severity log_sev = port_detail::sev((component)destination_component,
                                                           TTCN_Logger::PORTEVENT_MMSEND,
                                                           TTCN_Logger::PORTEVENT_MCSEND);
    if (TTCN_Logger::log_this_event(log_sev)) {
      TTCN_Logger::begin_event(log_sev, TRUE);
      TTCN_Logger::log_event(" %s : ", TypeTraits<T>::name());
      send_par.log();
      TTCN_Logger::log_msgport_send(this->port_name, destination_component, TTCN_Logger::end_event_log2str());
    }
    // Messages to the system go to outgoing_send as typed values; messages to another component
    // are encoded into a buffer.
    if (destination_component == SYSTEM_COMPREF) {
      (void)this->get_default_destination();
      to_system(send_par);
    } else {
      Text_Buf text_buf;
      // The type name goes in ahead of the value; the receiving port compares it in
      // decode_incoming, so both ends must use the same name for the type.
      PORT::prepare_message(text_buf, TypeTraits<T>::name());
      send_par.encode_text(text_buf);
      this->send_data(text_buf, destination_component);
    }
  }
  void send(const T& send_par, unsigned int destination_count, const COMPONENT* destination_components,
            FLOAT* timestamp_redirect) {
    // One full send per destination, in array order. An error partway leaves the earlier ones
    // sent, and a count of zero does nothing, not even the started check.
    for (unsigned int i = 0; i < destination_count; i++)
      send(send_par, destination_components[i], timestamp_redirect);
  }
  void send(const T& send_par, bool broadcast, FLOAT* timestamp_redirect) {
    if (!broadcast) {
      // The explicit COMPONENT is needed: component is a plain integer type, which would convert
      // to bool more readily and select this same overload again.
      send(send_par, COMPONENT(this->get_default_destination()), timestamp_redirect);
      return;
    }
    if (!this->is_started) TTCN_error("Sending a message on port %s, which is not started.", this->port_name);
    // This runtime has no broadcast delivery.
    TTCN_error("Broadcast send on port %s is not supported by this runtime.", this->port_name);
  }
  void send(const template_of<T>& send_par, const COMPONENT& destination_component, FLOAT* timestamp_redirect) {
    const T send_par_value(send_par.valueof());
    send(send_par_value, destination_component, timestamp_redirect);
  }
  void send(const template_of<T>& send_par, unsigned int destination_count, const COMPONENT* destination_components,
            FLOAT* timestamp_redirect) {
    // The template is turned into a value once, before the loop, so all destinations get the same
    // value.
    const T send_par_value(send_par.valueof());
    send(send_par_value, destination_count, destination_components, timestamp_redirect);
  }
  void send(const template_of<T>& send_par, bool broadcast, FLOAT* timestamp_redirect) {
    const T send_par_value(send_par.valueof());
    send(send_par_value, broadcast, timestamp_redirect);
  }

 protected:
  // One overload per outgoing type. A subclass has to override each of them before it can be
  // instantiated.
  virtual void outgoing_send(const T& send_par) = 0;

 private:
  // Name lookup at this level finds the overload for T, and the virtual call then reaches the
  // subclass's implementation.
  void to_system(const T& send_par) { outgoing_send(send_par); }
};

// Derives from the Provider level to reuse its send forms and only fills in the pure virtual, so
// an internal port needs no subclass to be instantiated.
template <class Base, class T>
class OutLevel<Base, T, PortMode::Internal> : public OutLevel<Base, T, PortMode::Provider> {
 public:
  using OutLevel<Base, T, PortMode::Provider>::OutLevel;

 protected:
  // Reached from send after its checks and its log event, so the attempted send is already in the
  // log when the error is raised.
  void outgoing_send(const T&) override {
    TTCN_error("Message cannot be sent to system on internal port %s.", this->port_name);
  }
};

// Binds Mode, since LevelChain expects a level template with just two parameters, Base and T.
template <PortMode Mode>
struct OutLevels {
  template <class Base, class T>
  using level = OutLevel<Base, T, Mode>;
};

template <class InList, class OutList, PortMode Mode>
struct MessagePortSelect;
// The incoming levels are stacked on PortCore first and the outgoing ones on top. In<A, B> with
// Out<C> becomes OutLevel<InLevel<InLevel<PortCore<In<A, B>>, A>, B>, C, Mode>.
template <class... Ins, class... Outs, PortMode Mode>
struct MessagePortSelect<In<Ins...>, Out<Outs...>, Mode> {
  using type = typename LevelChain<OutLevels<Mode>::template level,
                                   typename LevelChain<InLevel, PortCore<In<Ins...>>, Ins...>::type, Outs...>::type;
};

// With the default Provider mode and at least one outgoing type the result is abstract and serves
// only as a base class.
template <class InList, class OutList, PortMode Mode = PortMode::Provider>
using MessagePort = typename MessagePortSelect<InList, OutList, Mode>::type;

}  // namespace typekit

#endif
