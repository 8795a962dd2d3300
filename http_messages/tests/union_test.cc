// The union kind on HTTPMessage: choosing alternatives, copies, comparison, logging, configuration,
// text transfer, and the template's kinds, matching, match logs and restrictions.
#include <gtest/gtest.h>

#include <Param_Types.hh>

#include "HTTPmsg_Types.hh"
#include "samples.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;
using testkit::dynamic_error;
using testkit::log_match_text;
using testkit::log_text;

namespace {

// The log of samples::message_response() with its default status. It has to follow any change to
// samples::response(), and one test below replaces the status inside this text.
const char* const kResponseLog =
    "{ response := { client_id := omit, version_major := 1, version_minor := 1, statuscode := 200, statustext := "
    "\"OK\", header := { { header_name := \"Content-Type\", header_value := \"text/plain\" } }, body := \"hello\" } }";

// A text transfer buffer filled by `fill`.
template <class Fn>
void decode_from(HTTPMessage_template& t, Fn&& fill) {
  // The callback pushes raw integers, so a test can present input that the encoder would not
  // produce.
  Text_Buf buf;
  fill(buf);
  t.decode_text(buf);
}

// A configuration value whose identifier is a path of names, standing at the template's own name
// as a module's parameter hook hands it on.
Module_Param* with_path(const char* text, std::initializer_list<const char*> names) {
  Module_Param* mp = testkit::parse_param(text);
  Vector<char*> v;
  // The names are copied because the vector holds modifiable char pointers while the callers pass
  // constant literals.
  for (const char* n : names) v.push_back(mcopystr(n));
  mp->set_id(new Module_Param_Name(v));
  // The caller owns the returned parameter and has to delete it.
  return mp;
}

std::string set_with_path(HTTPMessage_template& t, const char* text, std::initializer_list<const char*> names) {
  Module_Param* mp = with_path(text, names);
  // dynamic_error catches what set_param raises and returns it as text, so the parameter is
  // deleted on the failing path too.
  std::string err = dynamic_error([&] {
    // Lives only inside the lambda, so its effect ends with this call even when set_param raises
    // an error.
    Ttcn_String_Parsing string_parsing;
    t.set_param(*mp);
  });
  delete mp;
  return testkit::param_error_text(err);
}

TEST(UnionValue, UnboundAndChoosing) {
  // A union is bound as soon as an alternative is chosen, but it is a value only when the content
  // of that alternative is complete.
  HTTPMessage m;
  EXPECT_FALSE(m.is_bound());
  EXPECT_FALSE(m.is_value());
  EXPECT_EQ(m.get_selection(), HTTPMessage::UNBOUND_VALUE);
  for (auto s : {HTTPMessage::ALT_response, HTTPMessage::ALT_request, HTTPMessage::ALT_response_binary,
                 HTTPMessage::ALT_request_binary, HTTPMessage::ALT_erronous_msg})
    EXPECT_FALSE(m.ischosen(s));
  EXPECT_EQ(log_text(m), "<unbound>");
  // Asking an unbound union about a real alternative simply gives false. Only UNBOUND_VALUE as the
  // argument is an error.
  EXPECT_EQ(dynamic_error([&] { m.ischosen(HTTPMessage::UNBOUND_VALUE); }),
            "Internal error: Performing ischosen() operation on an invalid field of union type "
            "@HTTPmsg_Types.HTTPMessage.");

  // Called for its side effect: the modifiable accessor chooses the alternative and leaves its
  // content unbound.
  m.request();
  EXPECT_TRUE(m.is_bound());
  EXPECT_FALSE(m.is_value());
  EXPECT_EQ(m.get_selection(), HTTPMessage::ALT_request);
  EXPECT_EQ(log_text(m), "{ request := <unbound> }");

  HTTPMessage r = samples::message_response();
  EXPECT_TRUE(r.is_value());
  EXPECT_EQ(log_text(r), kResponseLog);
  r.response();  // already chosen: keeps its fields
  EXPECT_EQ(log_text(r), kResponseLog);
  // Choosing another alternative discards the response with its fields; nothing is carried over.
  r.request();
  EXPECT_EQ(log_text(r), "{ request := <unbound> }");
  // The const reference selects the const accessor, which cannot choose an alternative and so
  // raises an error for one that is not selected.
  const HTTPMessage& cr = r;
  EXPECT_EQ(dynamic_error([&] { cr.response(); }),
            "Using non-selected field response in a value of union type @HTTPmsg_Types.HTTPMessage.");
  // The temporary is not const, so the accessor chooses the alternative. The const union below
  // makes the same call fail.
  EXPECT_EQ(dynamic_error([&] { HTTPMessage().erronous_msg(); }), "<no error>");
  EXPECT_EQ(dynamic_error([] {
              const HTTPMessage u;
              u.erronous_msg();
            }),
            "Using non-selected field erronous_msg in a value of union type @HTTPmsg_Types.HTTPMessage.");
}

TEST(UnionValue, CopyAndCompare) {
  HTTPMessage u;
  // For a union the copy constructor reports an "Assignment", the same text as the assignment
  // itself, whereas a record reports "Copying".
  EXPECT_EQ(dynamic_error([&] { HTTPMessage c(u); }),
            "Assignment of an unbound union value of type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([&] {
              HTTPMessage c = samples::message_request();
              c = u;
            }),
            "Assignment of an unbound union value of type @HTTPmsg_Types.HTTPMessage.");
  // No error although u is unbound: self-assignment is recognised before the source is examined.
  EXPECT_EQ(dynamic_error([&] { u = u; }), "<no error>");
  HTTPMessage chosen_only;
  chosen_only.request();
  // The union itself is bound here, so the error comes from copying the unbound HTTPRequest inside
  // it and names that type.
  EXPECT_EQ(dynamic_error([&] { HTTPMessage c(chosen_only); }),
            "Copying an unbound value of type @HTTPmsg_Types.HTTPRequest.");

  // A copy owns its alternative: changing it leaves the source alone.
  HTTPMessage a = samples::message_response();
  HTTPMessage b(a);
  b.response().statuscode() = 404;
  EXPECT_EQ((int)a.response().statuscode(), 200);
  EXPECT_FALSE(a == b);
  b = a;
  EXPECT_TRUE(a == b);

  EXPECT_EQ(dynamic_error([&] { (void)(u == a); }),
            "The left operand of comparison is an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([&] { (void)(a == u); }),
            "The right operand of comparison is an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  // Both operands are unbound, and the left one is blamed because it is tested first.
  EXPECT_EQ(dynamic_error([&] { (void)(u == u); }),
            "The left operand of comparison is an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  // Different alternatives are unequal without a look at their (here unbound) fields.
  HTTPMessage resp_unbound, req_unbound;
  // One field is set on each side and the others stay unbound, so a comparison of the fields could
  // run into an unbound one.
  resp_unbound.response().body() = CHARSTRING("x");
  req_unbound.request().body() = CHARSTRING("x");
  EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(resp_unbound == req_unbound); }), "<no error>");
  HTTPMessage v2 = samples::message_response();
  v2.response().version_major() = 2;
  EXPECT_TRUE(a != v2);
}

// The last alternative named in the text is the one that remains. If the union already holds it,
// fields not named keep their content; otherwise they start unbound. This is why status 404 keeps
// the sample's other fields in one case and leaves them unbound in the next.
TEST(UnionValue, Configuration) {
  struct Case {
    // Configured in place, so it serves both as the starting value and as the result that is
    // logged.
    HTTPMessage start;
    const char* text;
    std::string error;
    // Also checked after errors. A wrong alternative name leaves the union untouched, but with a
    // wrong field name the alternative has been chosen already, so an unbound response remains.
    std::string log;
  } cases[] = {
      {HTTPMessage(), "{ response := { statuscode := 404 }, request := { method := \"GET\" } }", "<no error>",
       "{ request := { client_id := <unbound>, method := \"GET\", uri := <unbound>, version_major := <unbound>, "
       "version_minor := <unbound>, header := <unbound>, body := <unbound> } }"},
      {samples::message_response(), "{ response := { statuscode := 404 } }", "<no error>",
       "{ response := { client_id := omit, version_major := 1, version_minor := 1, statuscode := 404, statustext := "
       "\"OK\", header := { { header_name := \"Content-Type\", header_value := \"text/plain\" } }, body := "
       "\"hello\" } }"},
      {samples::message_request(), "{ response := { statuscode := 404 } }", "<no error>",
       "{ response := { client_id := <unbound>, version_major := <unbound>, version_minor := <unbound>, statuscode "
       ":= 404, statustext := <unbound>, header := <unbound>, body := <unbound> } }"},
      // An alternative left unbound unbinds the union; the one held before is gone.
      {HTTPMessage(), "{ erronous_msg := { } }", "<no error>", "<unbound>"},
      {samples::message_request(), "{ erronous_msg := { } }", "<no error>", "<unbound>"},
      {[] {
         HTTPMessage m;
         // This alternative already has content, so the empty list leaves it bound and the union
         // survives, unlike in the two cases above.
         m.erronous_msg() = samples::erronous("x");
         return m;
       }(),
       "{ erronous_msg := { } }", "<no error>", "{ erronous_msg := { client_id := omit, msg := \"x\" } }"},
      {samples::message_response(), "{ }", "<no error>", kResponseLog},
      {samples::message_response(), "{ { statuscode := 1 } }", "union value with field name was expected",
       kResponseLog},
      {samples::message_response(), "?", "union value with field name was expected", kResponseLog},
      {samples::message_response(), "{ Response := { statuscode := 1 } }",
       "Field Response does not exist in type @HTTPmsg_Types.HTTPMessage.", kResponseLog},
      {HTTPMessage(), "{ response := { nope := 1 } }",
       "Non existent field name in type @HTTPmsg_Types.HTTPResponse: nope", "{ response := <unbound> }"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(testkit::set_from_config(c.start, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(c.start), c.log) << c.text;
  }
}

TEST(UnionValue, TextTransfer) {
  for (const HTTPMessage& m : {samples::message_response(), samples::message_request(), [] {
                                 HTTPMessage b;
                                 // samples.hh has no union for the binary request, so one is built
                                 // here. Its body carries the byte 0x00 through the transfer.
                                 b.request_binary() = samples::request_binary();
                                 return b;
                               }()}) {
    HTTPMessage back;
    testkit::transfer(m, back);
    EXPECT_TRUE(back == m) << log_text(m);
  }
  // Decoding into a value that holds the same alternative replaces every field.
  HTTPMessage into = samples::message_response(404);
  testkit::transfer(samples::message_response(200), into);
  EXPECT_EQ(log_text(into), kResponseLog);

  // Kept outside the lambda so that its length can be read after the error.
  Text_Buf unbound_buf;
  EXPECT_EQ(dynamic_error([&] { HTTPMessage().encode_text(unbound_buf); }),
            "Text encoder: Encoding an unbound value of union type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_GT(unbound_buf.get_len(), 0);  // the selection 0 is already written

  // 0 is what an unbound union writes, while 6 and -1 name none of the five alternatives. The
  // decoder refuses all three.
  for (int bad : {0, 6, -1}) {
    Text_Buf buf;
    buf.push_int(bad);
    // Holds a complete request beforehand, so that a selector checked too late would show as lost
    // content.
    HTTPMessage kept = samples::message_request();
    EXPECT_EQ(dynamic_error([&] { kept.decode_text(buf); }),
              "Text decoder: Unrecognized union selector was received for type @HTTPmsg_Types.HTTPMessage.")
        << bad;
    EXPECT_TRUE(kept == samples::message_request());  // not cleaned first
  }
}

TEST(UnionValue, ImplicitOmit) {
  HTTPMessage m;
  m.erronous_msg().msg() = CHARSTRING("x");
  EXPECT_FALSE(m.is_value());
  // The call goes down into the chosen alternative and turns its unbound client_id into omit. That
  // completes the value, since msg is already set.
  m.set_implicit_omit();
  EXPECT_EQ(log_text(m), "{ erronous_msg := { client_id := omit, msg := \"x\" } }");
  HTTPMessage u;
  // Without a chosen alternative there is nothing to go into, and the call does not choose one.
  u.set_implicit_omit();
  EXPECT_FALSE(u.is_bound());
}

TEST(UnionTemplate, ChoosingAlternatives) {
  HTTPMessage_template any(ANY_VALUE);
  // Choosing an alternative makes the union template specific. The "?" passes down to the record,
  // so any complete response matches and a request no longer does.
  any.response();
  EXPECT_EQ(log_text(any), "{ response := ? }");
  EXPECT_TRUE(any.match(samples::message_response()));
  EXPECT_FALSE(any.match(samples::message_request()));
  HTTPMessage only_chosen;
  only_chosen.response();
  EXPECT_FALSE(any.match(only_chosen));  // "?" of the record needs a bound record

  HTTPMessage_template star(ANY_OR_OMIT);
  EXPECT_TRUE(star.match_omit());
  // Two conversions in one line: "*" becomes a specific union with response chosen, and that
  // record in turn becomes specific. Optional fields get "*", mandatory ones "?". The union no
  // longer accepts omit.
  star.response().statuscode() = 200;
  EXPECT_FALSE(star.match_omit());
  EXPECT_EQ(log_text(star),
            "{ response := { client_id := *, version_major := ?, version_minor := ?, statuscode := 200, statustext "
            ":= ?, header := ?, body := ? } }");
  EXPECT_TRUE(star.match(samples::message_response()));
  EXPECT_FALSE(star.match(samples::message_response(404)));

  // Another alternative replaces the template of the one chosen before with an uninitialized one.
  star.request();
  EXPECT_EQ(log_text(star), "{ request := <uninitialized template> }");
  EXPECT_EQ(dynamic_error([&] { star.match(samples::message_request()); }),
            "Matching an uninitialized/unsupported template of type @HTTPmsg_Types.HTTPRequest.");
  // The union template is specific and could be copied, but the uninitialized request inside it
  // cannot, so the error names HTTPRequest.
  EXPECT_EQ(dynamic_error([&] { HTTPMessage_template c(star); }),
            "Copying an uninitialized/unsupported template of type @HTTPmsg_Types.HTTPRequest.");

  // The ifpresent flag stays while the chosen alternative is asked for again.
  HTTPMessage_template ifp(samples::message_response());
  ifp.set_ifpresent();
  ifp.response().statuscode() = 404;
  // match_omit can only be true through the flag here, because the template itself is specific.
  EXPECT_TRUE(ifp.match_omit());

  // Const accessors never convert a template. They raise one error when the template is not
  // specific and another when a different alternative is chosen.
  const HTTPMessage_template& c_any = HTTPMessage_template(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { c_any.request(); }),
            "Accessing field request in a non-specific template of union type @HTTPmsg_Types.HTTPMessage.");
  const HTTPMessage_template resp(samples::message_response());
  EXPECT_EQ(dynamic_error([&] { resp.response_binary(); }),
            "Accessing non-selected field response_binary in a template of union type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([&] { resp.response(); }), "<no error>");
}

TEST(UnionTemplate, Matching) {
  const HTTPMessage unbound;
  // An unbound value matches no kind. Even the uninitialized template gives false without an
  // error, so the value is tested before the kind.
  for (template_sel k : {ANY_VALUE, ANY_OR_OMIT, OMIT_VALUE, UNINITIALIZED_TEMPLATE}) {
    HTTPMessage_template t;
    // A new template is already uninitialized, so that kind needs no assignment.
    if (k != UNINITIALIZED_TEMPLATE) t = k;
    EXPECT_EQ(dynamic_error([&] { EXPECT_FALSE(t.match(unbound)); }), "<no error>");
  }
  EXPECT_EQ(dynamic_error([] { HTTPMessage_template().match(samples::message_response()); }),
            "Matching an uninitialized template of union type @HTTPmsg_Types.HTTPMessage.");

  HTTPMessage binary;
  binary.response_binary() = samples::response_binary();
  HTTPMessage_template resp(samples::message_response());
  EXPECT_FALSE(resp.match(binary));
  // Different alternatives share no field to compare, so both sides are written whole although the
  // full form is asked for.
  EXPECT_EQ(log_match_text(resp, binary, true), log_text(binary) + " with " + log_text(resp) + " unmatched");

  HTTPMessage_template list;
  list.set_type(VALUE_LIST, 2);
  list.list_item(0) = samples::message_request();
  list.list_item(1) = samples::message_response();
  // One matching member is enough for a list, here the second. The complemented list below turns
  // this around and refuses what a member accepts.
  EXPECT_TRUE(list.match(samples::message_response()));
  EXPECT_FALSE(list.match(samples::message_response(404)));
  HTTPMessage_template comp;
  comp.set_type(COMPLEMENTED_LIST, 1);
  comp.list_item(0) = samples::message_response();
  EXPECT_TRUE(comp.match(samples::message_response(404)));
  EXPECT_FALSE(comp.match(samples::message_response()));

  // A list member that matches an omitted client_id only through the legacy flag.
  HTTPMessage_template member(ANY_VALUE);
  // Going through the accessors turns the "?" of the union and of the record into specific
  // templates, so the other fields accept the sample and client_id alone decides.
  member.response().client_id().set_type(VALUE_LIST, 1);
  member.response().client_id().list_item(0) = OMIT_VALUE;
  HTTPMessage_template outer;
  outer.set_type(VALUE_LIST, 1);
  outer.list_item(0) = member;
  EXPECT_FALSE(outer.match(samples::message_response()));
  EXPECT_TRUE(outer.match(samples::message_response(), TRUE));
  HTTPMessage_template conj;
  conj.set_type(CONJUNCTION_MATCH, 1);
  conj.list_item(0) = member;
  // The flag is given, but a conjunction does not pass it to its members.
  EXPECT_FALSE(conj.match(samples::message_response(), TRUE));

  // An implication accepts a value that fails its left side. One that passes has to match the
  // right side too, and no union value matches omit. So the response matches and the request does
  // not.
  HTTPMessage_template impl(new HTTPMessage_template(samples::message_request()), new HTTPMessage_template(OMIT_VALUE));
  EXPECT_TRUE(impl.match(samples::message_response()));
  EXPECT_FALSE(impl.match(samples::message_request()));
  EXPECT_EQ(log_text(impl), log_text(HTTPMessage_template(samples::message_request())) + " implies omit");
  // Shared by both failing encodes, since only the error texts matter and the content is never
  // read. conj is refused for its kind, although its member is set.
  Text_Buf buf;
  EXPECT_EQ(dynamic_error([&] { impl.encode_text(buf); }),
            "Text encoder: Encoding an uninitialized template of type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([&] { conj.encode_text(buf); }),
            "Text encoder: Encoding an uninitialized template of type @HTTPmsg_Types.HTTPMessage.");
}

TEST(UnionTemplate, IsChosen) {
  // Builds a value list with one member per given union, in the given order.
  auto list_of = [](std::initializer_list<HTTPMessage> members) {
    HTTPMessage_template t;
    t.set_type(VALUE_LIST, members.size());
    unsigned i = 0;
    for (const HTTPMessage& m : members) t.list_item(i++) = m;
    return t;
  };
  const HTTPMessage r = samples::message_response(), q = samples::message_request();
  // A list counts as chosen only if its members agree on the alternative: the one request among
  // two responses makes the answer false.
  EXPECT_FALSE(list_of({r, r, q}).ischosen(HTTPMessage::ALT_response));
  EXPECT_TRUE(list_of({r, r}).ischosen(HTTPMessage::ALT_response));
  EXPECT_TRUE(HTTPMessage_template(q).ischosen(HTTPMessage::ALT_request));
  // "?" could match a response, but no alternative has been chosen in it.
  EXPECT_FALSE(HTTPMessage_template(ANY_VALUE).ischosen(HTTPMessage::ALT_response));
  HTTPMessage_template comp;
  comp.set_type(COMPLEMENTED_LIST, 1);
  comp.list_item(0) = r;
  // The members of a complemented list say what is excluded, so a response among them does not
  // make response the chosen alternative.
  EXPECT_FALSE(comp.ischosen(HTTPMessage::ALT_response));
  HTTPMessage_template empty;
  empty.set_type(VALUE_LIST, 0);
  // An empty list has no member that could agree or disagree, so it is an error and not false.
  EXPECT_EQ(dynamic_error([&] { empty.ischosen(HTTPMessage::ALT_response); }),
            "Internal error: Performing ischosen() operation on a template of union type @HTTPmsg_Types.HTTPMessage "
            "containing an empty list.");
  // comp answers false for a real alternative, so the error comes from the argument, which is
  // tested whatever the kind.
  EXPECT_EQ(dynamic_error([&] { comp.ischosen(HTTPMessage::UNBOUND_VALUE); }),
            "Internal error: Performing ischosen() operation on an invalid field of union type "
            "@HTTPmsg_Types.HTTPMessage.");
}

TEST(UnionTemplate, ValueofAndConstruction) {
  HTTPMessage_template err;
  // The accessor chooses the alternative in the uninitialized template, and the assignment then
  // makes its content specific.
  err.erronous_msg() = samples::erronous("raw");
  HTTPMessage v = err.valueof();
  EXPECT_EQ(log_text(v), "{ erronous_msg := { client_id := omit, msg := \"raw\" } }");
  HTTPMessage_template any_alt(ANY_VALUE);
  // Leaves the record template at "?". The union is specific, so valueof reaches the record, whose
  // error names HTTP_erronous_msg.
  any_alt.erronous_msg();
  EXPECT_EQ(dynamic_error([&] { any_alt.valueof(); }),
            "Performing a valueof or send operation on a non-specific template of type "
            "@HTTPmsg_Types.HTTP_erronous_msg.");
  HTTPMessage_template empty_alt;
  // Specific, but with both fields uninitialized. Their valueof gives a record with no bound
  // field, which then cannot be assigned to the alternative of the result.
  empty_alt.erronous_msg().set_specific();
  EXPECT_EQ(dynamic_error([&] { empty_alt.valueof(); }),
            "Assignment of an unbound value of type @HTTPmsg_Types.HTTP_erronous_msg.");
  // valueof worked on this template before. The flag alone now makes it non-specific, and the
  // error names the union.
  err.set_ifpresent();
  EXPECT_EQ(dynamic_error([&] { err.valueof(); }),
            "Performing a valueof or send operation on a non-specific template of union type "
            "@HTTPmsg_Types.HTTPMessage.");

  // The extra parentheses keep the line from being read as the declaration of a function.
  EXPECT_EQ(dynamic_error([] { HTTPMessage_template t((HTTPMessage())); }),
            "Initializing a template with an unbound value of type @HTTPmsg_Types.HTTPMessage.");
  // Neither omitted nor present. Constructor and assignment both refuse it, each with its own
  // text, while an omitted field is accepted and becomes omit.
  OPTIONAL<HTTPMessage> unbound_opt;
  EXPECT_EQ(dynamic_error([&] { HTTPMessage_template t(unbound_opt); }),
            "Creating a template of union type @HTTPmsg_Types.HTTPMessage from an unbound optional field.");
  EXPECT_EQ(dynamic_error([&] {
              HTTPMessage_template t;
              t = unbound_opt;
            }),
            "Assignment of an unbound optional field to a template of union type @HTTPmsg_Types.HTTPMessage.");
  OPTIONAL<HTTPMessage> omitted(OMIT_VALUE);
  EXPECT_EQ(log_text(HTTPMessage_template(omitted)), "omit");
  EXPECT_EQ(dynamic_error([] { HTTPMessage_template u, c(u); }),
            "Copying an uninitialized template of union type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([] { HTTPMessage_template().set_type(SPECIFIC_VALUE, 1); }),
            "Internal error: Setting an invalid list for a template of union type @HTTPmsg_Types.HTTPMessage.");
  HTTPMessage_template two;
  two.set_type(VALUE_LIST, 2);
  // Two members allow the indexes 0 and 1, so 2 is the first one refused.
  EXPECT_EQ(dynamic_error([&] { two.list_item(2); }),
            "Internal error: Index overflow in a value list template of union type @HTTPmsg_Types.HTTPMessage.");
  EXPECT_EQ(dynamic_error([] { HTTPMessage_template(ANY_VALUE).list_item(0); }),
            "Internal error: Accessing a list element of a non-list template of union type "
            "@HTTPmsg_Types.HTTPMessage.");

  // The template of a value owns a copy: the value can change without it.
  HTTPMessage src = samples::message_response();
  HTTPMessage_template from(src);
  src.response().statuscode() = 500;
  EXPECT_TRUE(from.match(samples::message_response()));
  HTTPMessage_template partial_src;
  HTTPMessage partial;
  // One bound field makes the whole union bound, so a template can be made from it, unlike from
  // the unbound union above. The unbound fields become uninitialized templates.
  partial.response().statuscode() = 204;
  partial_src = partial;
  EXPECT_EQ(log_text(partial_src),
            "{ response := { client_id := <uninitialized template>, version_major := <uninitialized template>, "
            "version_minor := <uninitialized template>, statuscode := 204, statustext := <uninitialized template>, "
            "header := <uninitialized template>, body := <uninitialized template> } }");
  // Turns the uninitialized template of the optional client_id into omit, going through the chosen
  // alternative.
  partial_src.set_implicit_omit();
  EXPECT_EQ(log_text(partial_src.response().client_id()), "omit");
}

TEST(UnionTemplate, LogMatch) {
  HTTPMessage_template t(samples::message_response());
  // The compact path runs from the alternative to the field that failed, with a dot before each
  // name.
  EXPECT_EQ(log_match_text(t, samples::message_response(404), false), ".response.statuscode := 404 with 200 unmatched");
  EXPECT_EQ(log_match_text(t, samples::message_response(), false), " matched");
  // When the alternatives differ there is no path to follow, so even the compact form writes both
  // sides whole.
  EXPECT_EQ(log_match_text(t, samples::message_request(), false),
            log_text(samples::message_request()) + " with " + log_text(t) + " unmatched");
  const std::string full = log_match_text(t, samples::message_response(404), true);
  // 45 is the length of the expected prefix, cut inside the word "matched"; a change to the text
  // needs a new count.
  EXPECT_EQ(full.substr(0, 45), "{ response := { client_id := omit with omit m");
  EXPECT_NE(full.find(", statuscode := 404 with 200 unmatched, "), std::string::npos) << full;
  // The last two braces close the record and then the union.
  EXPECT_EQ(full.substr(full.size() - 4), " } }");
  EXPECT_EQ(log_match_text(HTTPMessage_template(ANY_VALUE), samples::message_request(), true),
            log_text(samples::message_request()) + " with ? matched");
  EXPECT_EQ(log_match_text(HTTPMessage_template(ANY_VALUE), HTTPMessage(), true), "<unbound> with ? unmatched");
}

TEST(UnionTemplate, Restrictions) {
  HTTPMessage_template any(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { any.check_restriction(TR_VALUE); }),
            "Restriction `value' on template of type @HTTPmsg_Types.HTTPMessage violated.");
  // The given name replaces the type in the message, but it does not let "?" pass as it lets omit
  // pass.
  EXPECT_EQ(dynamic_error([&] { any.check_restriction(TR_VALUE, "@Outer.T"); }),
            "Restriction `value' on template of type @Outer.T violated.");
  EXPECT_EQ(dynamic_error([&] { any.check_restriction(TR_PRESENT); }), "<no error>");
  HTTPMessage_template omit(OMIT_VALUE);
  // The flag does not disturb TR_OMIT on an omit template, while TR_PRESENT refuses it.
  omit.set_ifpresent();
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_OMIT); }), "<no error>");
  EXPECT_EQ(dynamic_error([&] { omit.check_restriction(TR_PRESENT); }),
            "Restriction `present' on template of type @HTTPmsg_Types.HTTPMessage violated.");
  // The alternative's template is checked with the union's name; its omitted client_id passes.
  HTTPMessage_template specific(samples::message_response());
  EXPECT_EQ(dynamic_error([&] { specific.check_restriction(TR_VALUE); }), "<no error>");
  // The violation now sits in a field of the alternative, yet the message names the union, because
  // that name is handed down with the check.
  specific.response().statuscode() = ANY_VALUE;
  EXPECT_EQ(dynamic_error([&] { specific.check_restriction(TR_VALUE); }),
            "Restriction `value' on template of type @HTTPmsg_Types.HTTPMessage violated.");
  // An uninitialized template passes the restriction without an error.
  EXPECT_EQ(dynamic_error([] { HTTPMessage_template().check_restriction(TR_VALUE); }), "<no error>");
}

TEST(UnionTemplate, Configuration) {
  // Both the fields not named and the optional one show that the start was "*". The request named
  // first in that text leaves no trace, as the last entry decides.
  const std::string any_response =
      "{ response := { client_id := *, version_major := ?, version_minor := ?, statuscode := 404, statustext := ?, "
      "header := ?, body := ? } }";
  struct Case {
    template_sel start;  // SPECIFIC_VALUE: a template of a response
    const char* text;
    std::string error;
    // After an error the starting template is expected unchanged. An empty list changes no
    // alternative either, but its ifpresent flag is still taken over.
    std::string log;
  } cases[] = {
      {ANY_OR_OMIT, "{ request := { method := \"GET\" }, response := { statuscode := 404 } }", "<no error>",
       any_response},
      {ANY_OR_OMIT, "{ Response := { } }", "Field Response does not exist in type @HTTPmsg_Types.HTTPMessage.", "*"},
      {SPECIFIC_VALUE, "{ } ifpresent", "<no error>", std::string(kResponseLog) + " ifpresent"},
      {ANY_VALUE, "{ { statuscode := 1 } }",
       "Type mismatch: union template was expected for type @HTTPmsg_Types.HTTPMessage instead of value list.", "?"},
      {ANY_VALUE, "\"text\"",
       "Type mismatch: union template was expected for type @HTTPmsg_Types.HTTPMessage instead of charstring.", "?"},
      {ANY_VALUE, "omit", "<no error>", "omit"},
      {ANY_VALUE, "({ erronous_msg := { msg := \"a\" } }, * ) ifpresent", "<no error>",
       "({ erronous_msg := { client_id := <uninitialized template>, msg := \"a\" } }, *) ifpresent"},
      {ANY_VALUE, "complement({ response := ? })", "<no error>", "complement({ response := ? })"},
      // Nothing cleans the alternative afterwards, even when its template stays uninitialized.
      {UNINITIALIZED_TEMPLATE, "{ erronous_msg := { } }", "<no error>", "{ erronous_msg := <uninitialized template> }"},
  };
  for (auto& c : cases) {
    HTTPMessage_template t;
    // SPECIFIC_VALUE cannot be assigned as a kind on its own here, so it stands for the sample
    // response; the wildcard kinds are assigned directly.
    if (c.start == SPECIFIC_VALUE)
      t = samples::message_response();
    else if (c.start != UNINITIALIZED_TEMPLATE)
      t = c.start;
    EXPECT_EQ(testkit::set_from_config(t, c.text), c.error) << c.text;
    EXPECT_EQ(log_text(t), c.log) << c.text;
  }
}

TEST(UnionTemplate, ConfigurationByPath) {
  // The path names the alternative chosen already: only its field changes, the flag stays.
  HTTPMessage_template t(samples::message_response());
  t.set_ifpresent();
  // The first name is the template's own, and the second picks the alternative to which the list
  // is then applied.
  EXPECT_EQ(set_with_path(t, "{ statuscode := 404 }", {"tmpl", "response"}), "<no error>");
  std::string expected = kResponseLog;
  // 17 is the length of "statuscode := 200".
  expected.replace(expected.find("statuscode := 200"), 17, "statuscode := 404");
  EXPECT_EQ(log_text(t), expected + " ifpresent");
  // Another alternative replaces the chosen one, as its modifiable accessor does.
  EXPECT_EQ(set_with_path(t, "{ method := \"GET\" }", {"tmpl", "request"}), "<no error>");
  // The expected text has no ifpresent at its end: the flag set earlier was lost when the
  // alternative changed.
  EXPECT_EQ(log_text(t),
            "{ request := { client_id := <uninitialized template>, method := \"GET\", uri := <uninitialized template>, "
            "version_major := <uninitialized template>, version_minor := <uninitialized template>, header := "
            "<uninitialized template>, body := <uninitialized template> } }");
  // A name that is a number is taken as an array index, which a union has no use for, so it gets
  // its own error instead of "not found".
  EXPECT_EQ(set_with_path(t, "{ }", {"tmpl", "0"}),
            "Unexpected array index in module parameter, expected a valid field name for union template type "
            "`@HTTPmsg_Types.HTTPMessage'");
  EXPECT_EQ(set_with_path(t, "{ }", {"tmpl", "reply"}),
            "Field `reply' not found in union template type `@HTTPmsg_Types.HTTPMessage'");
  // A path that ends at the template itself is an ordinary configuration value.
  EXPECT_EQ(set_with_path(t, "?", {"tmpl"}), "<no error>");
  EXPECT_EQ(log_text(t), "?");
}

// An assignment list without entries (only a program can build one) assigns nothing.
TEST(UnionConfiguration, EmptyAssignmentListChangesNothing) {
  // Built directly, so no text is parsed. Value and template each get their own parameter, and
  // set_param must cope with having no last entry.
  Module_Param_Assignment_List value_param, template_param;
  HTTPMessage v = samples::message_response();
  EXPECT_EQ(dynamic_error([&] { v.set_param(value_param); }), "<no error>");
  EXPECT_EQ(log_text(v), kResponseLog);
  HTTPMessage_template t(ANY_VALUE);
  EXPECT_EQ(dynamic_error([&] { t.set_param(template_param); }), "<no error>");
  EXPECT_EQ(log_text(t), "?");
}

TEST(UnionTemplate, TextTransfer) {
  HTTPMessage_template any_alt(ANY_VALUE);
  // Chooses the alternative from "?", so the body is specific and the other fields stay open.
  any_alt.request_binary().body() = samples::all_bytes();
  HTTPMessage_template list;
  list.set_type(COMPLEMENTED_LIST, 2);
  list.list_item(0) = samples::message_request();
  list.list_item(1) = OMIT_VALUE;
  // Together the members and this flag make the transfer cover a list, a specific member, an omit
  // member and ifpresent.
  list.set_ifpresent();
  for (const HTTPMessage_template* t : {&any_alt, &list}) {
    HTTPMessage_template back;
    testkit::transfer(*t, back);
    // The logs are compared because they show kind, members and flag at once.
    EXPECT_EQ(log_text(back), log_text(*t));
  }
  HTTPMessage binary;
  binary.request_binary() = samples::request_binary();
  HTTPMessage_template back;
  testkit::transfer(any_alt, back);
  // The body has to equal the 256 bytes sent, 0x00 included. The sample's client_id is omitted, so
  // that field must still accept omit after the transfer.
  EXPECT_TRUE(back.match(binary));
}

// Each received kind, count or selection leaves the template safe to destroy before the error.
TEST(UnionTemplate, DecodingBadInput) {
  struct Case {
    const char* what;
    // Pushes the kind, then a second integer that belongs to the part common to the kinds, then
    // the selection or the list count. A case may stop early to cut the input short.
    std::function<void(Text_Buf&)> fill;
    std::string error;
  } cases[] = {
      {"selection naming no alternative",
       [](Text_Buf& b) {
         b.push_int(SPECIFIC_VALUE);
         b.push_int(0);
         b.push_int(9);
       },
       "Text decoder: Unrecognized union selector was received for a template of type @HTTPmsg_Types.HTTPMessage."},
      {"selection 0",
       [](Text_Buf& b) {
         b.push_int(SPECIFIC_VALUE);
         b.push_int(0);
         b.push_int(0);
       },
       "Text decoder: Unrecognized union selector was received for a template of type @HTTPmsg_Types.HTTPMessage."},
      {"unsupported kind",
       [](Text_Buf& b) {
         b.push_int(STRING_PATTERN);
         b.push_int(0);
       },
       "Text decoder: Unrecognized selector was received in a template of type @HTTPmsg_Types.HTTPMessage."},
      {"input that ends after the kind", [](Text_Buf& b) { b.push_int(SPECIFIC_VALUE); },
       "Text decoder: Decoding of integer failed."},
      {"input that ends before the selection",
       [](Text_Buf& b) {
         b.push_int(SPECIFIC_VALUE);
         b.push_int(0);
       },
       "Text decoder: Decoding of integer failed."},
      {"list count beyond the input",
       [](Text_Buf& b) {
         b.push_int(VALUE_LIST);
         b.push_int(0);
         // Nothing follows this count in the buffer, so a million members cannot be there; the
         // count is refused before they are read.
         b.push_int(1000000);
       },
       "Text decoder: Invalid number of list members was received for a template of type "
       "@HTTPmsg_Types.HTTPMessage."},
  };
  for (auto& c : cases) {
    // Starts with content, so the check after the error also shows that the old response is gone
    // and not merely left in place.
    HTTPMessage_template t(samples::message_response());
    EXPECT_EQ(dynamic_error([&] { decode_from(t, c.fill); }), c.error) << c.what;
    EXPECT_EQ(t.get_selection(), UNINITIALIZED_TEMPLATE) << c.what;
    t = samples::message_request();  // usable again
    EXPECT_TRUE(t.match(samples::message_request()));
  }
  // Input that ends inside the alternative: the runtime's error; the alternative stays owned.
  HTTPMessage_template t;
  // Only the presence of an error is tested here, because its text comes from decoding the content
  // of the alternative.
  EXPECT_NE(dynamic_error([&] {
              decode_from(t, [](Text_Buf& b) {
                b.push_int(SPECIFIC_VALUE);
                b.push_int(0);
                // A valid selection with nothing after it: the alternative is chosen before its
                // content is read. The template therefore stays specific after the error, where a
                // bad selection leaves it uninitialized.
                b.push_int(HTTPMessage::ALT_response);
              });
            }),
            "<no error>");
  EXPECT_EQ(log_text(t), "{ response := <uninitialized template> }");
}

}  // namespace
