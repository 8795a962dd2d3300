// DIAMETER_Types: the dictionary's entries and their lookup by code and vendor.
#include "Dictionary.hh"

namespace DIAMETER_Types {

namespace avp {
// Expands the dictionary list twice, once into the named entries and once into a table of pointers
// to them, which find_avp searches. Since both come from one list, a new row reaches the names and
// the lookup together.
#define DIAMETER_AVP_DEFINE(ID, NAME, CODE, VENDOR, TYPE, M) \
  extern const AvpDef ID = {CODE, VENDOR, NAME, AvpType::TYPE, M};
DIAMETER_AVPS(DIAMETER_AVP_DEFINE)
#undef DIAMETER_AVP_DEFINE
}  // namespace avp

namespace {
#define DIAMETER_AVP_ENTRY(ID, NAME, CODE, VENDOR, TYPE, M) &avp::ID,
const AvpDef* const entries[] = {DIAMETER_AVPS(DIAMETER_AVP_ENTRY)};
#undef DIAMETER_AVP_ENTRY
}  // namespace

const AvpDef* find_avp(uint32_t code, uint32_t vendor) {
  // A linear scan in which both keys must agree: code 13 is found with vendor 10415, but with
  // vendor 0 the answer is NULL.
  for (const AvpDef* def : entries)
    if (def->code == code && def->vendor == vendor) return def;
  return nullptr;
}

const char* type_name(AvpType type) {
  switch (type) {
    case AvpType::Unsigned32: return "Unsigned32";
    case AvpType::Unsigned64: return "Unsigned64";
    case AvpType::Integer32: return "Integer32";
    case AvpType::Integer64: return "Integer64";
    case AvpType::OctetString: return "OctetString";
    case AvpType::UTF8String: return "UTF8String";
    case AvpType::DiameterIdentity: return "DiameterIdentity";
    case AvpType::DiameterURI: return "DiameterURI";
    case AvpType::Enumerated: return "Enumerated";
    case AvpType::Address: return "Address";
    case AvpType::Grouped: return "Grouped";
  }
  // Reached only by a number that is none of the enumerators. With no default case above,
  // compilers can warn when a new type lacks its name.
  return "?";
}

}  // namespace DIAMETER_Types
