// Fuzz target of the Diameter decoder: arbitrary octets as one message. The decoder answers or
// refuses without a dynamic error; the length function agrees with it on every prefix; what it
// accepts encodes without error to as many octets, decodes back to the same value, and logs and
// matches the Update-Location answer's template without error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DIAMETER_ts29_272_Templates.hh"
#include "expected_data.hh"
#include "testkit/Runtime.hh"

using namespace DIAMETER_Types;

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
  fprintf(stderr, "%s: %s\n", what, detail.c_str());
  abort();
}

// The answer template of the suite's first test case.
const PDU_DIAMETER_template& ula_template() {
  static const unsigned char hbh[] = {0, 0, 3, 0xe8}, ete[] = {0, 0, 0x56, 0xcc};
  static const PDU_DIAMETER_template t = DIAMETER_ts29_272_Templates::tr_DIA_ULA(
      diameter_test::expected_ulr_ula(), OCTETSTRING(6, (const unsigned char*)"foobar"), ANY_VALUE, ANY_VALUE,
      OCTETSTRING(4, hbh), OCTETSTRING(4, ete));
  return t;
}

void run(const uint8_t* data, size_t size) {
  PDU_DIAMETER pdu;
  std::string error;
  const bool ok = dec_PDU_DIAMETER(data, size, pdu, error);
  if (ok != error.empty() || ok != (bool)pdu.is_bound()) finding("decoder's answer and error disagree", error);

  std::string len_error;
  const long whole = f_DIAMETER_message_len(data, size, len_error);
  if (ok && whole != (long)size) finding("length function disagrees with the decoder", std::to_string(whole));
  if (whole < 0 && ok) finding("length function refuses what the decoder accepts", len_error);
  for (size_t k = 0; k <= size && k <= 24; k++) {
    std::string e;
    const long part = f_DIAMETER_message_len(data, k, e);
    if (part != (k < 4 ? 0 : whole)) finding("length of a prefix differs", std::to_string(k));
  }
  if (!ok) return;

  const OCTETSTRING again = enc_PDU_DIAMETER(pdu);
  if ((size_t)again.lengthof() != size) finding("re-encoding changed the length", std::to_string(again.lengthof()));
  PDU_DIAMETER back;
  if (!dec_PDU_DIAMETER(again, back, error)) finding("re-encoded message refused", error);
  if (!(back == pdu)) finding("decoding the re-encoding gave another value", testkit::log_text(back));
  if (!(enc_PDU_DIAMETER(back) == again)) finding("encoding is not stable", "");

  (void)testkit::log_text(pdu);
  const PDU_DIAMETER_template& ula = ula_template();
  if (ula.match(pdu) != ula.match(back)) finding("matching differs on the same value", "");
  (void)testkit::log_match_text(ula, pdu, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  testkit::start_runtime((*argv)[0]);
  TTCN_Logger::close_file();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TTCN_TryBlock try_block;
    run(data, size);
  } catch (const TTCN_Error& e) {
    finding("dynamic error", e.get_message());
  }
  return 0;
}
