// Messages of the base protocol and of the Update-Location exchange with their octets, laid out
// by hand from RFC 6733 and TS 29.272, and how Wireshark's dissector reads them.
#ifndef DIAMETER_TESTS_VECTORS_HH
#define DIAMETER_TESTS_VECTORS_HH

#include <string>
#include <vector>

#include "DIAMETER_Types.hh"

namespace diameter_test {

struct WireVector {
  const char* name;  // also the file name in the fuzz corpus
  DIAMETER_Types::PDU_DIAMETER value;
  std::string wire;
  const char* flags;                // tshark's reading of the header: "Flags: ..."
  const char* command;              // "Command Code: ..."
  std::vector<std::string> tshark;  // and of the AVPs: "AVP: ..." lines, two spaces per level of grouping
};

// CER, CEA, DWR, DWA, DPR, DPA, ULR, ULA (built once the runtime runs).
const std::vector<WireVector>& vectors();
const WireVector& vector(const std::string& name);

// Octets from hex digits; blanks between them are ignored.
std::string hex(const char* digits);
std::string bytes(const OCTETSTRING& o);
OCTETSTRING octets(const std::string& s);

// The ULA of the vectors with its Subscription-Data's children replaced (for matching tests).
DIAMETER_Types::PDU_DIAMETER with_subscription_data(const DIAMETER_Types::PDU_DIAMETER& ula,
                                                    const DIAMETER_Types::AVP_list& children);
// The children of the ULA's Subscription-Data.
DIAMETER_Types::AVP_list subscription_data(const DIAMETER_Types::PDU_DIAMETER& ula);

}  // namespace diameter_test

#endif
