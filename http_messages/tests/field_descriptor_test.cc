// The field descriptors of HTTPmsg_Types: one per record field of built-in type, each with its exact
// name, the runtime's codings of its type and the field name as XML element name.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "HTTPmsg_Types.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;

namespace {

// Checks the field descriptors from one table, each row pairing a descriptor with the name,
// runtime type and element name it must have. Two tests compare the descriptors' members, a third
// sends a sample value through the runtime's XER codec, and the last compares the table itself
// with the field lists of the record macros, so a field without a row fails. Rows hold references,
// not copies, because the tests compare addresses: of the XER parts, and of the type descriptor
// when a sample is chosen.
struct FieldCase {
  const TTCN_Typedescriptor_t& descr;
  // The full name, module prefix included; the last test cuts the prefix off and uses the rest as
  // the key of the row.
  const char* name;
  const TTCN_Typedescriptor_t& type;  // the runtime's descriptor of the field's type
  // The bare element name, without the bracket and newline that the runtime stores after it.
  const char* xml;
};

// Holds 42 rows: the 47 fields of the records less four header lists and Send_failed.msg. Binding
// the references needs only the descriptors' addresses, so the table doesn't depend on the order
// in which other files are initialised.
const FieldCase kFields[] = {
    {HeaderLine_header_name_descr_, "@HTTPmsg_Types.HeaderLine.header_name", CHARSTRING_descr_, "header_name"},
    {HeaderLine_header_value_descr_, "@HTTPmsg_Types.HeaderLine.header_value", CHARSTRING_descr_, "header_value"},

    {HTTPResponse_client_id_descr_, "@HTTPmsg_Types.HTTPResponse.client_id", INTEGER_descr_, "client_id"},
    {HTTPResponse_version_major_descr_, "@HTTPmsg_Types.HTTPResponse.version_major", INTEGER_descr_, "version_major"},
    {HTTPResponse_version_minor_descr_, "@HTTPmsg_Types.HTTPResponse.version_minor", INTEGER_descr_, "version_minor"},
    {HTTPResponse_statuscode_descr_, "@HTTPmsg_Types.HTTPResponse.statuscode", INTEGER_descr_, "statuscode"},
    {HTTPResponse_statustext_descr_, "@HTTPmsg_Types.HTTPResponse.statustext", CHARSTRING_descr_, "statustext"},
    {HTTPResponse_body_descr_, "@HTTPmsg_Types.HTTPResponse.body", CHARSTRING_descr_, "body"},

    {HTTPRequest_client_id_descr_, "@HTTPmsg_Types.HTTPRequest.client_id", INTEGER_descr_, "client_id"},
    {HTTPRequest_method_descr_, "@HTTPmsg_Types.HTTPRequest.method", CHARSTRING_descr_, "method"},
    {HTTPRequest_uri_descr_, "@HTTPmsg_Types.HTTPRequest.uri", CHARSTRING_descr_, "uri"},
    {HTTPRequest_version_major_descr_, "@HTTPmsg_Types.HTTPRequest.version_major", INTEGER_descr_, "version_major"},
    {HTTPRequest_version_minor_descr_, "@HTTPmsg_Types.HTTPRequest.version_minor", INTEGER_descr_, "version_minor"},
    {HTTPRequest_body_descr_, "@HTTPmsg_Types.HTTPRequest.body", CHARSTRING_descr_, "body"},

    {HTTPResponse_binary_body_client_id_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.client_id", INTEGER_descr_,
     "client_id"},
    {HTTPResponse_binary_body_version_major_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.version_major",
     INTEGER_descr_, "version_major"},
    {HTTPResponse_binary_body_version_minor_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.version_minor",
     INTEGER_descr_, "version_minor"},
    {HTTPResponse_binary_body_statuscode_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.statuscode",
     INTEGER_descr_, "statuscode"},
    {HTTPResponse_binary_body_statustext_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.statustext",
     CHARSTRING_descr_, "statustext"},
    {HTTPResponse_binary_body_body_descr_, "@HTTPmsg_Types.HTTPResponse_binary_body.body", OCTETSTRING_descr_,
     "body"},

    {HTTPRequest_binary_body_client_id_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.client_id", INTEGER_descr_,
     "client_id"},
    {HTTPRequest_binary_body_method_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.method", CHARSTRING_descr_,
     "method"},
    {HTTPRequest_binary_body_uri_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.uri", CHARSTRING_descr_, "uri"},
    {HTTPRequest_binary_body_version_major_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.version_major",
     INTEGER_descr_, "version_major"},
    {HTTPRequest_binary_body_version_minor_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.version_minor",
     INTEGER_descr_, "version_minor"},
    {HTTPRequest_binary_body_body_descr_, "@HTTPmsg_Types.HTTPRequest_binary_body.body", OCTETSTRING_descr_,
     "body"},

    {HTTP_erronous_msg_client_id_descr_, "@HTTPmsg_Types.HTTP_erronous_msg.client_id", INTEGER_descr_,
     "client_id"},
    {HTTP_erronous_msg_msg_descr_, "@HTTPmsg_Types.HTTP_erronous_msg.msg", CHARSTRING_descr_, "msg"},

    {Connect_hostname_descr_, "@HTTPmsg_Types.Connect.hostname", CHARSTRING_descr_, "hostname"},
    {Connect_portnumber_descr_, "@HTTPmsg_Types.Connect.portnumber", INTEGER_descr_, "portnumber"},
    {Connect_use_ssl_descr_, "@HTTPmsg_Types.Connect.use_ssl", BOOLEAN_descr_, "use_ssl"},
    {Connect_result_client_id_descr_, "@HTTPmsg_Types.Connect_result.client_id", INTEGER_descr_, "client_id"},

    {Close_client_id_descr_, "@HTTPmsg_Types.Close.client_id", INTEGER_descr_, "client_id"},
    {Half_close_client_id_descr_, "@HTTPmsg_Types.Half_close.client_id", INTEGER_descr_, "client_id"},

    {Listen_local_hostname_descr_, "@HTTPmsg_Types.Listen.local_hostname", CHARSTRING_descr_, "local_hostname"},
    {Listen_portnumber_descr_, "@HTTPmsg_Types.Listen.portnumber", INTEGER_descr_, "portnumber"},
    {Listen_use_ssl_descr_, "@HTTPmsg_Types.Listen.use_ssl", BOOLEAN_descr_, "use_ssl"},
    {Listen_result_portnumber_descr_, "@HTTPmsg_Types.Listen_result.portnumber", INTEGER_descr_, "portnumber"},
    {Client_connected_hostname_descr_, "@HTTPmsg_Types.Client_connected.hostname", CHARSTRING_descr_, "hostname"},
    {Client_connected_portnumber_descr_, "@HTTPmsg_Types.Client_connected.portnumber", INTEGER_descr_,
     "portnumber"},
    {Client_connected_client_id_descr_, "@HTTPmsg_Types.Client_connected.client_id", INTEGER_descr_, "client_id"},

    {Send_failed_already_half_closed_descr_, "@HTTPmsg_Types.Send_failed.already_half_closed", BOOLEAN_descr_,
     "already_half_closed"},
};

// Everything of a descriptor but its name and XER part; and of a XER part all but the names.
auto codings(const TTCN_Typedescriptor_t& d) {
  // The coding members are pointers and compare by address, so a field descriptor must share the
  // runtime's coding tables; an equal copy of one would fail.
  return std::make_tuple(d.ber, d.raw, d.text, d.json, d.oer, d.oftype_descr, (int)d.asnbasetype);
}
auto xer_rest(const XERdescriptor_t& x) {
  return std::make_tuple(x.xer_bits, (int)x.whitespace, x.dfeValue, x.my_module, x.ns_index, x.nof_ns_uris,
                         x.ns_uris, x.oftype_descr, x.fractionDigits, (int)x.xsd_type);
}

// The exact name, and every coding but XER the runtime's descriptor of the field's type.
TEST(FieldDescriptors, NamesAndTheRuntimesCodings) {
  for (const FieldCase& f : kFields) {
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(f.descr.name, f.name);
    EXPECT_EQ(codings(f.descr), codings(f.type)) << f.name;
  }
}

// XER: the type's own, under the field name; the runtime's name check accepts it and nothing else.
TEST(FieldDescriptors, XmlElementName) {
  for (const FieldCase& f : kFields) {
    // The pointer is dereferenced below, so this check has to be fatal. It ends the whole test,
    // leaving later rows unchecked.
    ASSERT_NE(f.descr.xer, nullptr) << f.name;
    // If both descriptors shared one XER part, the field would carry the type's element name, and
    // the comparison at the end of the loop would compare an object with itself.
    ASSERT_NE(f.descr.xer, f.type.xer) << f.name;
    const XERdescriptor_t& x = *f.descr.xer;
    // The runtime keeps the closing bracket and a newline as part of an element name, so uri is
    // stored with length 5, not 3.
    const std::string tag = std::string(f.xml) + ">\n";
    // Index 0 is the name for basic XER, index 1 the one for extended XER; both must be the field
    // name.
    for (int exer = 0; exer < 2; exer++) {
      EXPECT_EQ(x.names[exer], tag) << f.name;
      EXPECT_EQ(x.namelens[exer], tag.size()) << f.name;
      EXPECT_TRUE(check_name(f.xml, x, exer)) << f.name;
      // Near misses on both sides: for uri, neither urix nor, in the next check, ur may pass. A
      // comparison of prefixes alone would let one of them through.
      EXPECT_FALSE(check_name((std::string(f.xml) + "x").c_str(), x, exer)) << f.name;
      EXPECT_FALSE(check_name(std::string(f.xml, strlen(f.xml) - 1).c_str(), x, exer)) << f.name;
    }
    EXPECT_EQ(xer_rest(x), xer_rest(*f.type.xer)) << f.name;
  }
}

// The runtime's XER codec, given a field descriptor, writes what it writes for the type itself
// under the field's element name, and reads it back.
template <class T>
std::string xer(const TTCN_Typedescriptor_t& descr, const T& value) {
  // The flavour XER_BASIC selects names[0], the entry from which xer_round_trip takes the type's
  // tag; the two must stay in step.
  TTCN_Buffer buf;
  value.encode(descr, buf, TTCN_EncDec::CT_XER, XER_BASIC);
  // The length is passed because the buffer's data has no terminating null.
  return std::string((const char*)buf.get_data(), buf.get_len());
}

// Works on its own copy of the text. An empty search string would match at every position and
// never end; the callers pass whole tags.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the search string
  // isn't replaced again: a to aa turns aba into aabaa and stops.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Encodes the value under the type's descriptor and under the field's, and expects the second text
// to be the first with its tags renamed. The content argument pins down the type's own encoding,
// so the two can't agree on a wrong text. T must be the class that belongs to f.type.
template <class T>
void xer_round_trip(const FieldCase& f, const T& value, const char* content) {
  // Drops the stored bracket and newline: INTEGER is kept with length 9, which leaves the 7
  // letters.
  const std::string tag(f.type.xer->names[0], f.type.xer->namelens[0] - 2);
  const std::string as_type = xer(f.type, value);
  // Searching backwards from position 0 tests for a prefix, so whatever follows the end tag, such
  // as a newline, is allowed. A failure leaves only this function, and the caller goes on with the
  // next row.
  ASSERT_EQ(as_type.rfind("<" + tag + ">" + content + "</" + tag + ">", 0), 0U) << as_type;
  const std::string xml = xer(f.descr, value);
  const std::string name = f.xml;
  // The brackets are part of the search string, so equal letters in the content stay untouched.
  // The end tag differs by its slash and needs the second replacement.
  const std::string expected = replace_all(as_type, "<" + tag + ">", "<" + name + ">");
  EXPECT_EQ(xml, replace_all(expected, "</" + tag + ">", "</" + name + ">")) << f.name;
  TTCN_Buffer buf;
  buf.put_s(xml.size(), (const unsigned char*)xml.data());
  T back;
  back.decode(f.descr, buf, TTCN_EncDec::CT_XER, XER_BASIC);
  // The bound check comes first because comparing an unbound value is an error in the runtime; the
  // && then skips the comparison.
  EXPECT_TRUE(back.is_bound() && back == value) << f.name;
}

TEST(FieldDescriptors, XerCodecUsesTheElementName) {
  for (const FieldCase& f : kFields) {
    // The address of the runtime descriptor decides which C++ class to use. The samples exercise
    // what is special to each type: a character to escape, a minus sign, an empty element, and a
    // zero byte, for which the octetstring gets an explicit length. A type without a branch fails
    // instead of being passed over.
    if (&f.type == &CHARSTRING_descr_)
      xer_round_trip(f, CHARSTRING("a<b"), "a&lt;b");
    else if (&f.type == &INTEGER_descr_)
      xer_round_trip(f, INTEGER(-42), "-42");
    else if (&f.type == &BOOLEAN_descr_)
      xer_round_trip(f, BOOLEAN(TRUE), "<true/>");
    else if (&f.type == &OCTETSTRING_descr_)
      xer_round_trip(f, OCTETSTRING(2, (const unsigned char*)"\x00\xff"), "00FF");
    else
      ADD_FAILURE() << f.name << ": no sample of its type";
  }
}

// The table holds every field of every record but those of a type of the module: the header lists,
// whose descriptors carry their names alone (their type has no coding), and Send_failed's union,
// which has no descriptor of its own.
TEST(FieldDescriptors, EveryFieldOfBuiltInType) {
  std::set<std::string> fields;
// Adds one name such as Close.client_id; the field number i that the lists supply isn't needed.
#define FIELD_NAME(i, f) fields.insert(record + #f);
// The record's name and its field list are separate arguments because the binary twins reuse the
// lists of the text records. The braces give each use its own variable record.
#define RECORD(R, FIELDS)              \
  {                                    \
    const std::string record = #R "."; \
    FIELDS(FIELD_NAME)                 \
  }
  // Records are listed by hand: a new one needs a line here as well as its rows in kFields.
  // Shutdown is absent because it has no fields.
  RECORD(HeaderLine, HeaderLine_FIELDS)
  RECORD(HTTPResponse, HTTPResponse_FIELDS)
  RECORD(HTTPRequest, HTTPRequest_FIELDS)
  RECORD(HTTPResponse_binary_body, HTTPResponse_FIELDS)
  RECORD(HTTPRequest_binary_body, HTTPRequest_FIELDS)
  RECORD(HTTP_erronous_msg, HTTP_erronous_msg_FIELDS)
  RECORD(Connect, Connect_FIELDS)
  RECORD(Connect_result, Connect_result_FIELDS)
  RECORD(Close, Close_FIELDS)
  RECORD(Half_close, Half_close_FIELDS)
  RECORD(Listen, Listen_FIELDS)
  RECORD(Listen_result, Listen_result_FIELDS)
  RECORD(Client_connected, Client_connected_FIELDS)
  RECORD(Send_failed, Send_failed_FIELDS)
#undef RECORD
#undef FIELD_NAME
  const std::tuple<const TTCN_Typedescriptor_t&, const char*> headers[] = {
      {HTTPResponse_header_descr_, "HTTPResponse.header"},
      {HTTPRequest_header_descr_, "HTTPRequest.header"},
      {HTTPResponse_binary_body_header_descr_, "HTTPResponse_binary_body.header"},
      {HTTPRequest_binary_body_header_descr_, "HTTPRequest_binary_body.header"},
  };
  for (const auto& [descr, field] : headers) {
    EXPECT_EQ(std::string(descr.name), std::string("@HTTPmsg_Types.") + field);
    EXPECT_EQ(descr.xer, nullptr) << field;
    // A count of 1 proves that the field was in the lists, and the same call removes it, leaving
    // only fields that need a row.
    EXPECT_EQ(fields.erase(field), 1U) << field;
  }
  EXPECT_EQ(fields.erase("Send_failed.msg"), 1U);

  std::set<std::string> described;
  for (const FieldCase& f : kFields) {
    const std::string name = f.name;
    // Must hold before the first 15 characters are cut off below, which turn
    // @HTTPmsg_Types.Close.client_id into Close.client_id.
    ASSERT_EQ(name.rfind("@HTTPmsg_Types.", 0), 0U) << name;
    // A set would swallow a repeated row silently, so the result of the insertion is checked.
    EXPECT_TRUE(described.insert(name.substr(strlen("@HTTPmsg_Types."))).second) << name << " twice";
  }
  // Equality works both ways: a field without a row and a row without a field both fail.
  EXPECT_EQ(described, fields);
}

}  // namespace
