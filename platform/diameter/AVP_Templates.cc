// DIAMETER_Types: AVPs as we send them and as we expect them, by the dictionary's entries.
#include <arpa/inet.h>

#include "DIAMETER_Types.hh"
#include "Wire.hh"

namespace DIAMETER_Types {

namespace {

using wire::number;

// Builds Diameter AVPs and messages in two forms: values to send (ts_) and templates that received
// ones must match (tr_). The AVP builders let of_kind refuse a dictionary entry whose type does
// not suit the function, put the value under the fitting data alternative, and leave code, vendor
// and flags to sent or expected. Lists of AVPs are then wrapped by ts_DIA_message or
// tr_DIA_message. Kind sorts the dictionary's types by the sort of value a builder takes for them.
enum class Kind { Integer, Octets, Text, Address, Grouped };

// Types that take the same C++ value fall together, so Enumerated counts as an integer and
// DiameterURI as text.
Kind kind_of(AvpType type) {
  switch (type) {
    case AvpType::Unsigned32:
    case AvpType::Unsigned64:
    case AvpType::Integer32:
    case AvpType::Integer64:
    case AvpType::Enumerated:
      return Kind::Integer;
    case AvpType::OctetString:
      return Kind::Octets;
    case AvpType::UTF8String:
    case AvpType::DiameterIdentity:
    case AvpType::DiameterURI:
      return Kind::Text;
    case AvpType::Address:
      return Kind::Address;
    case AvpType::Grouped:
      break;
  }
  return Kind::Grouped;
}

// The dictionary entry, checked to have data of `kind`.
const AvpDef& of_kind(const AvpDef& def, Kind kind) {
  // Indexed by the numeric value of Kind, so the order here must follow the enum and a new Kind
  // needs its text at the same position.
  static const char* const kind_names[] = {"an integer", "octets", "text", "an address", "grouped"};
  if (kind_of(def.type) != kind)
    TTCN_error("Internal error: AVP %u (%s) is of type %s, not %s.", def.code, def.name, type_name(def.type),
               kind_names[(int)kind]);
  return def;
}

// Vendor 0 in the dictionary stands for no vendor. The V flag and vendor_id are derived from that
// one test, because the encoder refuses an AVP in which they disagree.
GenericAVP sent(const AvpDef& def, const AVP_Data& data) {
  const bool v = def.vendor != 0;
  GenericAVP avp;
  avp.code() = number(def.code);
  avp.flags() = AVP_Flags(v, def.mandatory, false);
  if (v)
    avp.vendor_id() = number(def.vendor);
  else
    avp.vendor_id() = OMIT_VALUE;
  avp.data() = data;
  return avp;
}

// Code, vendor and V flag are fixed by the entry, while M and P may have either value, so a peer
// that sets M differently from the dictionary still matches.
GenericAVP_template expected(const AvpDef& def, const AVP_Data_template& data) {
  const bool v = def.vendor != 0;
  GenericAVP_template t;
  t.code() = number(def.code);
  t.flags().v() = BOOLEAN(v);
  t.flags().m() = ANY_VALUE;
  t.flags().p() = ANY_VALUE;
  // An entry without a vendor demands that vendor_id be absent; leaving it open would let a
  // vendor's AVP with the same code through.
  if (v)
    t.vendor_id() = number(def.vendor);
  else
    t.vendor_id() = OMIT_VALUE;
  t.data() = data;
  return t;
}

// Data (a value or a template) of alternative S.
template <class Data, int S, class V>
Data data_of(const V& v) {
  Data d;
  // The template keyword is required because Data is itself a template parameter; without it the <
  // would be parsed as a comparison.
  d.template alternative<S>() = v;
  return d;
}

// The data alternative of an integer type, on a value or a template.
template <class Data, class Int>
Data integer_data(const AvpDef& def, const Int& value) {
  Data d;
  // The alternative must be the one that the decoder fills for the same type, or an expected
  // template would not match a decoded AVP. Enumerated shares integer32 with Integer32 on both
  // sides.
  switch (def.type) {
    case AvpType::Unsigned32:
      d.unsigned32() = value;
      break;
    case AvpType::Unsigned64:
      d.unsigned64() = value;
      break;
    case AvpType::Integer64:
      d.integer64() = value;
      break;
    default:
      d.integer32() = value;
  }
  return d;
}

}  // namespace

// The two arguments may be evaluated in either order, so integer_data can run on an entry that
// of_kind is about to refuse. Its default branch copes with that, and the error still comes before
// sent is entered.
GenericAVP ts_AVP_int(const AvpDef& def, const INTEGER& value) {
  return sent(of_kind(def, Kind::Integer), integer_data<AVP_Data>(def, value));
}
GenericAVP ts_AVP_octets(const AvpDef& def, const OCTETSTRING& value) {
  return sent(of_kind(def, Kind::Octets), data_of<AVP_Data, AVP_Data::ALT_octets>(value));
}
GenericAVP ts_AVP_text(const AvpDef& def, const UNIVERSAL_CHARSTRING& value) {
  return sent(of_kind(def, Kind::Text), data_of<AVP_Data, AVP_Data::ALT_text>(value));
}
GenericAVP ts_AVP_address(const AvpDef& def, const AVP_Address& value) {
  return sent(of_kind(def, Kind::Address), data_of<AVP_Data, AVP_Data::ALT_address>(value));
}
GenericAVP ts_AVP_grouped(const AvpDef& def, const AVP_list& children) {
  return sent(of_kind(def, Kind::Grouped), data_of<AVP_Data, AVP_Data::ALT_grouped>(children));
}

// The value may be a wildcard or a range; it sits under the alternative of the entry's type, so a
// match needs that alternative as well as a fitting number.
GenericAVP_template tr_AVP_int(const AvpDef& def, const INTEGER_template& value) {
  return expected(of_kind(def, Kind::Integer), integer_data<AVP_Data_template>(def, value));
}
GenericAVP_template tr_AVP_octets(const AvpDef& def, const OCTETSTRING_template& value) {
  return expected(of_kind(def, Kind::Octets), data_of<AVP_Data_template, AVP_Data::ALT_octets>(value));
}
GenericAVP_template tr_AVP_text(const AvpDef& def, const UNIVERSAL_CHARSTRING_template& value) {
  return expected(of_kind(def, Kind::Text), data_of<AVP_Data_template, AVP_Data::ALT_text>(value));
}
GenericAVP_template tr_AVP_address(const AvpDef& def, const AVP_Address_template& value) {
  return expected(of_kind(def, Kind::Address), data_of<AVP_Data_template, AVP_Data::ALT_address>(value));
}
// The children are used as given, so a plain list admits no additional AVPs; the overload below
// and f_AVP_superset_of are the tolerant forms.
GenericAVP_template tr_AVP_grouped(const AvpDef& def, const AVP_list_template& children) {
  return expected(of_kind(def, Kind::Grouped), data_of<AVP_Data_template, AVP_Data::ALT_grouped>(children));
}

GenericAVP_template tr_AVP_grouped(const AvpDef& def, std::initializer_list<GenericAVP_template> children) {
  return tr_AVP_grouped(def, f_AVP_superset(children));
}

// Matches a list that has a separate element for each item, whatever else it holds and in whatever
// order. Two equal items therefore need two matching AVPs, and no items at all match even an empty
// list.
AVP_list_template f_AVP_superset(std::initializer_list<GenericAVP_template> items) {
  AVP_list_template t;
  // The type and item count come first, since set_item can only address places that set_type has
  // made.
  t.set_type(SUPERSET_MATCH, (unsigned int)items.size());
  int i = 0;
  for (const GenericAVP_template& item : items) t.set_item(i++) = item;
  return t;
}

AVP_list_template f_AVP_superset_of(const AVP_list_template& children) {
  // Only a specific list has elements to copy. A wildcard or an existing superset is passed
  // through unchanged.
  if (children.get_selection() != SPECIFIC_VALUE) return children;
  AVP_list_template t;
  t.set_type(SUPERSET_MATCH, (unsigned int)children.n_elem());
  for (int i = 0; i < children.n_elem(); i++) t.set_item(i) = children[i];
  return t;
}

AVP_list f_AVP_list(std::initializer_list<GenericAVP> avps) {
  // NULL_VALUE makes the list empty but bound. A default-constructed list would stay unbound when
  // there are no AVPs, and the encoder refuses that.
  AVP_list list(NULL_VALUE);
  // Writing to the index equal to the size extends the list by one.
  for (const GenericAVP& avp : avps) list[list.size_of()] = avp;
  return list;
}

PDU_DIAMETER ts_DIA_message(bool request, bool proxiable, int command_code, const INTEGER& application_id,
                            const OCTETSTRING& hbh, const OCTETSTRING& ete, const AVP_list& avps) {
  // Protocol version 1, with the E and T flags clear. The message length is no field here: the
  // encoder works it out.
  return PDU_DIAMETER(1, Command_Flags(request, proxiable, false, false), command_code, application_id, hbh, ete,
                      avps);
}

PDU_DIAMETER_template tr_DIA_message(bool request, int command_code, const INTEGER_template& application_id,
                                     const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                     const AVP_list_template& avps) {
  PDU_DIAMETER_template t;
  t.version() = 1;
  t.flags().r() = BOOLEAN(request);
  // P, E and T are left open, so an answer with the error flag set still matches; only R separates
  // request from answer.
  t.flags().p() = ANY_VALUE;
  t.flags().e() = ANY_VALUE;
  t.flags().t() = ANY_VALUE;
  t.command_code() = command_code;
  t.application_id() = application_id;
  t.hop_by_hop_id() = hbh;
  t.end_to_end_id() = ete;
  t.avps() = avps;
  return t;
}

AVP_Address f_DIAMETER_address(const CHARSTRING& text) {
  if (!text.is_bound()) TTCN_error("f_DIAMETER_address: the address is unbound.");
  unsigned char octets[16];
  if (inet_pton(AF_INET, (const char*)text, octets) == 1) return AVP_Address(1, OCTETSTRING(4, octets));
  if (inet_pton(AF_INET6, (const char*)text, octets) == 1) return AVP_Address(2, OCTETSTRING(16, octets));
  TTCN_error("f_DIAMETER_address: \"%s\" is not an IPv4 or IPv6 address.", (const char*)text);
}

UNIVERSAL_CHARSTRING f_DIAMETER_utf8(const OCTETSTRING& octets) {
  if (!octets.is_bound()) TTCN_error("f_DIAMETER_utf8: the octets are unbound.");
  UNIVERSAL_CHARSTRING text;
  // Conversion covers the whole input or fails; TTCN_error does not return, so a partly converted
  // text does not reach the caller.
  if (!wire::from_utf8((const unsigned char*)octets, octets.lengthof(), text))
    TTCN_error("f_DIAMETER_utf8: the octets are not valid UTF-8.");
  return text;
}

}  // namespace DIAMETER_Types
