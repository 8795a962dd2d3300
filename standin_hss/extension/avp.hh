// Building AVPs: one call per AVP, the value's type taken from the dictionary.
#pragma once

#include <cstdint>
#include <string>

#include "fd.hh"

namespace standin {

// Appends to the message or grouped AVP a new AVP holding an integer (any of the four integer types).
int add_int(msg_or_avp* parent, dict_object* model, std::int64_t value);
// Appends an AVP holding octets (OctetString, UTF8String, DiameterIdentity).
int add_octets(msg_or_avp* parent, dict_object* model, const std::string& value);
// Appends an empty grouped AVP and returns it for its members.
int add_group(msg_or_avp* parent, dict_object* model, avp** group);

// Reads the first AVP of that model as octets: empty when absent.
std::string read_octets(msg* m, dict_object* model);

}  // namespace standin
