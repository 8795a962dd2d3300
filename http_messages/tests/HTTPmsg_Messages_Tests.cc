// Test module HTTPmsg_Messages_Tests: every message type of HTTPmsg_Types travels between two
// components, as a value over a connected port and as a template argument of a started function,
// and matches there. TC_messages passes only if all do; TC_messages_mismatch sends one value that
// its template refuses and must fail.
#include <TTCN3.hh>
#include <string>

#include "HTTPmsg_Types.hh"
#include "samples.hh"
#include "testkit/Testcase.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Start.hh"

namespace HTTPmsg_Messages_Tests {

using namespace HTTPmsg_Types;
using typekit::template_of;

// For each type: the value sent, the template the checking component gets, a value it refuses.
template <class T>
struct Case;

// Each specialization offers the same three static functions, which Messages calls by name, so a
// type added to MESSAGE_TYPES without one does not compile. tmpl must match value and must refuse
// near_miss, or check reports a failure.
template <>
struct Case<HTTPResponse> {
  static HTTPResponse value() { return samples::response(); }
  static HTTPResponse_template tmpl() {
    HTTPResponse_template t(value());
    // set_type gives the list its two slots and must come first, since list_item raises an error
    // on a template that is not a list. The sample has to carry 204 or 200; the near miss with 404
    // is in neither slot.
    t.statuscode().set_type(VALUE_LIST, 2);
    t.statuscode().list_item(0) = 204;
    t.statuscode().list_item(1) = 200;
    return t;
  }
  static HTTPResponse near_miss() { return samples::response(404); }
};
template <>
struct Case<HTTPRequest> {
  static HTTPRequest value() { return samples::request(); }
  static HTTPRequest_template tmpl() {
    // Naming a field of an any-value template makes it a specific one whose other fields still
    // accept anything, so just the uri decides: "/metrics" matches and "/other" does not.
    HTTPRequest_template t(ANY_VALUE);
    t.uri() = CHARSTRING("/metrics");
    return t;
  }
  static HTTPRequest near_miss() { return samples::request("/other"); }
};
template <>
struct Case<HTTPResponse_binary_body> {
  static HTTPResponse_binary_body value() { return samples::response_binary(); }
  static HTTPResponse_binary_body_template tmpl() { return HTTPResponse_binary_body_template(value()); }
  static HTTPResponse_binary_body near_miss() {
    HTTPResponse_binary_body v = value();
    // One octet is appended, so the body differs in length as well as in content. The first
    // argument is the octet count, and the cast is needed because a string literal is made of
    // plain char.
    v.body() = v.body() + OCTETSTRING(1, (const unsigned char*)"\x80");
    return v;
  }
};
template <>
struct Case<HTTPRequest_binary_body> {
  static HTTPRequest_binary_body value() { return samples::request_binary(); }
  static HTTPRequest_binary_body_template tmpl() {
    HTTPRequest_binary_body_template t(value());
    // The header is left open while the rest stays pinned to the sample. The near miss therefore
    // changes client_id, as a changed header would still match.
    t.header() = ANY_VALUE;
    return t;
  }
  static HTTPRequest_binary_body near_miss() {
    HTTPRequest_binary_body v = value();
    v.client_id() = 1;
    return v;
  }
};
template <>
struct Case<HTTP_erronous_msg> {
  static HTTP_erronous_msg value() { return samples::erronous(); }
  static HTTP_erronous_msg_template tmpl() {
    HTTP_erronous_msg_template t;
    // A default-constructed template is uninitialized, so the fields are set here one by one:
    // client_id must be absent and msg may be anything but "x", which is exactly what the near
    // miss carries.
    t.client_id() = OMIT_VALUE;
    t.msg().set_type(COMPLEMENTED_LIST, 1);
    t.msg().list_item(0) = CHARSTRING("x");
    return t;
  }
  static HTTP_erronous_msg near_miss() { return samples::erronous("x"); }
};
template <>
struct Case<HTTPMessage> {
  static HTTPMessage value() { return samples::message_request(); }
  static HTTPMessage_template tmpl() {
    HTTPMessage_template t;
    // The sample request matches through the second item, which selects the request alternative
    // and reuses the uri template. The near miss is a response, so that item cannot take it, and
    // it has to differ from the sample response in the first item.
    t.set_type(VALUE_LIST, 2);
    t.list_item(0) = samples::message_response();
    t.list_item(1).request() = Case<HTTPRequest>::tmpl();
    return t;
  }
  static HTTPMessage near_miss() { return samples::message_response(500); }
};
template <>
struct Case<Connect> {
  static Connect value() { return samples::connect(); }
  static Connect_template tmpl() {
    Connect_template t(ANY_VALUE);
    t.hostname() = CHARSTRING("localhost");
    return t;
  }
  static Connect near_miss() { return Connect(CHARSTRING("remote"), INTEGER(8080), BOOLEAN(FALSE)); }
};
template <>
struct Case<Connect_result> {
  static Connect_result value() { return samples::connect_result(); }
  static Connect_result_template tmpl() {
    Connect_result_template t;
    // A complemented list accepts what it does not name, so any client_id but -1 passes.
    t.client_id().set_type(COMPLEMENTED_LIST, 1);
    t.client_id().list_item(0) = -1;
    return t;
  }
  static Connect_result near_miss() { return Connect_result(INTEGER(-1)); }
};
template <>
struct Case<Close> {
  static Close value() { return samples::close(); }
  static Close_template tmpl() { return Close_template(value()); }
  static Close near_miss() { return Close(INTEGER(3)); }
};
template <>
struct Case<Half_close> {
  static Half_close value() { return samples::half_close(); }
  static Half_close_template tmpl() {
    Half_close_template t;
    // The two items are alternatives and their order does not affect the result: 8 or 7 matches,
    // the near miss 9 does not.
    t.client_id().set_type(VALUE_LIST, 2);
    t.client_id().list_item(0) = 8;
    t.client_id().list_item(1) = 7;
    return t;
  }
  static Half_close near_miss() { return Half_close(INTEGER(9)); }
};
template <>
struct Case<Listen> {
  static Listen value() { return samples::listen(); }
  static Listen_template tmpl() {
    Listen_template t(ANY_VALUE);
    // The port number alone decides here, so the near miss with port 1 is refused whatever its
    // other fields hold. TC_messages_mismatch sends that near miss.
    t.portnumber() = 8080;
    return t;
  }
  static Listen near_miss() { return Listen(CHARSTRING("localhost"), INTEGER(1), BOOLEAN(TRUE)); }
};
template <>
struct Case<Listen_result> {
  static Listen_result value() { return samples::listen_result(); }
  static Listen_result_template tmpl() { return Listen_result_template(value()); }
  static Listen_result near_miss() { return Listen_result(INTEGER(0)); }
};
template <>
struct Case<Client_connected> {
  static Client_connected value() { return samples::client_connected(); }
  static Client_connected_template tmpl() {
    Client_connected_template t(value());
    t.hostname() = ANY_VALUE;
    return t;
  }
  static Client_connected near_miss() { return Client_connected(CHARSTRING("127.0.0.1"), INTEGER(40000), INTEGER(3)); }
};
template <>
struct Case<Shutdown> {
  static Shutdown value() { return samples::shutdown(); }
  static Shutdown_template tmpl() { return Shutdown_template(NULL_VALUE); }
  // An empty record has a single bound value, so the only thing left to refuse is an unbound one.
  // It can be matched but not encoded, so index 13, this type's place in the list, is no use as
  // `spoil`.
  static Shutdown near_miss() { return Shutdown(); }
};
template <>
struct Case<Send_failed> {
  static Send_failed value() { return samples::send_failed(); }
  static Send_failed_template tmpl() {
    Send_failed_template t(ANY_VALUE);
    t.msg().request() = samples::request();
    return t;
  }
  static Send_failed near_miss() { return Send_failed(samples::message_response(), BOOLEAN(TRUE)); }
};

// The order of this list fixes the order of sending, of checking and of the echoes, and the index
// that `spoil` counts from 0. Inserting a type before Listen moves it away from index 10, which
// TC_messages_mismatch relies on.
#define MESSAGE_TYPES                                                                                           \
  HTTPResponse, HTTPRequest, HTTPResponse_binary_body, HTTPRequest_binary_body, HTTP_erronous_msg, HTTPMessage, \
      Connect, Connect_result, Close, Half_close, Listen, Listen_result, Client_connected, Shutdown, Send_failed

using Messages_PT =
    typekit::MessagePort<typekit::In<MESSAGE_TYPES>, typekit::Out<MESSAGE_TYPES>, typekit::PortMode::Internal>;

// The one port of both component types.
static Messages_PT P("P");

// A TTCN-3 verdict can only get worse, so a PASS set later by the same component does not hide
// this FAIL. It does not end the function; callers return by themselves.
static void fail(const std::string& reason) { TTCN_Runtime::setverdict(FAIL, reason.c_str()); }

// The parameter default that post-initialisation took from the configured tsp_socket_debugging.
static bool default_configured() {
  // is_bound is asked first because converting an unbound value to boolean raises a dynamic error,
  // which would hide the reason given below.
  if (dec_HTTPMessage_socket_debugging_defval.is_bound() && (boolean)dec_HTTPMessage_socket_debugging_defval)
    return true;
  fail("dec_HTTPMessage_socket_debugging_defval does not follow tsp_socket_debugging");
  return false;
}

// Both sides of the test, expanded from one type list: run and its helpers act on the MTC, f_check
// and check on the started component. Sharing the pack keeps sender and receiver in step.
template <class... Ts>
struct Messages {
  // Checking side: the next message must be a T that matches the received template and equals
  // the sent value, while the template refuses the near miss; then it goes back to the MTC.
  template <class T>
  static bool check(const template_of<T>& t) {
    const char* const name = typekit::TypeTraits<T>::name();
    T got;
    // The order of the branches matters: the second accepts any T and would hide a match if it
    // came first. It takes a T the template refused, so that a mismatch is reported at once
    // instead of after 30 seconds.
    const int branch =
        testkit::alt({[&] { return P.receive(t, &got, any_compref, NULL, NULL, NULL); },
                      [&] { return P.receive(template_of<T>(ANY_VALUE), &got, any_compref, NULL, NULL, NULL); }},
                     30.0, name);
    if (branch < 0) return false;
    if (branch == 1) {
      fail(std::string(name) + " did not match its template");
      return false;
    }
    // Matching is not enough, as several templates leave fields open; equality also catches a
    // change in a field the template ignores.
    if (!(got == Case<T>::value())) {
      fail(std::string(name) + " changed on the way");
      return false;
    }
    // The template itself was encoded and decoded on its way here, so this shows that it still
    // refuses what it should, for instance 404 against the list of 204 and 200.
    if (t.match(Case<T>::near_miss())) {
      fail(std::string("the template of ") + name + " matches its near miss");
      return false;
    }
    P.send(got, COMPONENT(MTC_COMPREF), NULL);
    return true;
  }

  static void f_check(const template_of<Ts>&... templates) {
    if (!default_configured()) return;
    // The fold runs from left to right and stops at the first failed check, so later messages are
    // neither received nor echoed.
    if ((check<Ts>(templates) && ...)) TTCN_Runtime::setverdict(PASS);
  }

  static bool start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
    // The arguments are decoded in the order of Ts, which has to be the order in which run passes
    // the templates to start_function.
    return typekit::run_started<template_of<Ts>...>(function_name, "f_check", function_arguments,
                                                    [](const auto&... t) { f_check(t...); });
  }

  // Sends every value; the one at index `spoil`, if any, is replaced by its near miss.
  static void send_all(const COMPONENT& to, int spoil) {
    // The comma fold evaluates from left to right, so i is the index of the type being sent. With
    // `spoil` at 10 the eleventh message is the near miss; with -1 none is.
    int i = 0;
    ((P.send(i++ == spoil ? Case<Ts>::near_miss() : Case<Ts>::value(), to, NULL)), ...);
  }

  // True only when the echo equals the value sent, as the template is built from that value.
  template <class T>
  static bool echoed() {
    return testkit::alt(
               {[&] { return P.receive(template_of<T>(Case<T>::value()), NULL, any_compref, NULL, NULL, NULL); }}, 30.0,
               typekit::TypeTraits<T>::name()) == 0;
  }

  static void run(int spoil) {
    COMPONENT vc = TTCN_Runtime::create_component("HTTPmsg_Messages_Tests", "PTC_CT", "checker", NULL, FALSE);
    // The ports are connected before the first send, which would otherwise have no destination.
    // The messages may arrive before f_check asks for them, as they wait in the port's queue.
    TTCN_Runtime::connect_port(self, "P", vc, "P");
    typekit::start_function(vc, "HTTPmsg_Messages_Tests", "f_check", Case<Ts>::tmpl()...);
    send_all(vc, spoil);
    // With a spoiled value the peer stops there, so for index 10 ten echoes come back and the rest
    // never do; waiting for them would run into the timeout. The PASS below then covers the MTC
    // alone, and the peer's FAIL decides the test case, whose verdict is the worst of its
    // components.
    if (spoil < 0) {
      if (!(echoed<Ts>() && ...)) return;
      if (!default_configured()) return;
    }
    if (!testkit::done(vc, 30.0)) return;
    TTCN_Runtime::setverdict(PASS);
  }
};
using All = Messages<MESSAGE_TYPES>;
#undef MESSAGE_TYPES

static const unsigned char module_checksum[] = {0x48, 0x4d, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static void post_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);

// The runtime finds the module by this name, so create_component and start_function must use the
// same one. The hooks are declared above because the object refers to them before they are
// defined.
TTCN_Module module_object("HTTPmsg_Messages_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U,
                          4294967295U, 4294967295U, 4294967295U, NULL, 0LU, NULL, post_init_module, NULL, NULL, NULL,
                          init_comp_type, NULL, All::start_ptc_function, NULL);

static verdicttype testcase_TC_messages(boolean has_timer, double timer_value) {
  return testkit::run_testcase("HTTPmsg_Messages_Tests", "TC_messages", "MTC_CT", has_timer, timer_value,
                               [] { All::run(-1); });
}

// The Listen value (index 10) is replaced by one that its template refuses.
static verdicttype testcase_TC_messages_mismatch(boolean has_timer, double timer_value) {
  return testkit::run_testcase("HTTPmsg_Messages_Tests", "TC_messages_mismatch", "MTC_CT", has_timer, timer_value,
                               [] { All::run(10); });
}

static void pre_init_module() {
  HTTPmsg_Types::module_object.pre_init_module();
  module_object.add_testcase_nonpard("TC_messages", testcase_TC_messages);
  module_object.add_testcase_nonpard("TC_messages_mismatch", testcase_TC_messages_mismatch);
  module_object.add_function("f_check", (genericfunc_t)&All::f_check, NULL);
}

// Passed on to the types module because default_configured depends on a default that is set during
// this step.
static void post_init_module() { HTTPmsg_Types::module_object.post_init_module(); }

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {&P});
}

}  // namespace HTTPmsg_Messages_Tests
