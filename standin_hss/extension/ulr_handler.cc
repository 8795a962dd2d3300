// Update-Location: the ULA with Subscription-Data, DIAMETER_ERROR_USER_UNKNOWN, or the test modes.
#include "ulr_handler.hh"

#include "avp.hh"
#include "connections.hh"
#include "subscription.hh"

namespace standin {
namespace {

constexpr int kDiameterSuccess = 2001;
constexpr int kErrorUserUnknown = 5001;  // TS 29.272 7.4.3, an Experimental-Result of vendor 3GPP
constexpr int kUlaSeparationIndication = 1;

// The request is consumed without an answer.
int drop(msg** m, disp_action* act) {
  // The pointer is cleared after the free because the dispatcher passes a message on to the next
  // handler only while there is one. With null, DISP_ACT_CONT ends the processing.
  fd_msg_free(*m);
  *m = nullptr;
  *act = DISP_ACT_CONT;
  return 0;
}

// Takes the place of Result-Code: the code is only meaningful together with the vendor identifier
// in the same group.
int add_experimental_result(msg* answer, const Dictionary& d, int code) {
  avp* result = nullptr;
  CHECK_FCT(add_group(answer, d.experimental_result, &result));
  CHECK_FCT(add_int(result, d.vendor_id, kVendor3gpp));
  return add_int(result, d.experimental_result_code, code);
}

// Turns the request into its ULA.
int answer(msg** m, const Dictionary& d, const Subscriber* s) {
  // From here on *m is the answer and no longer the request, so whatever is needed from the ULR
  // must be read before this call.
  CHECK_FCT(fd_msg_new_answer_from_req(fd_g_config->cnf_dict, m, 0));
  CHECK_FCT(add_s6a_application_id(*m, d));
  // A null subscriber means the IMSI is not provisioned. The answer gets either Result-Code or
  // Experimental-Result, never both.
  if (s) {
    CHECK_FCT(add_int(*m, d.result_code, kDiameterSuccess));
  } else {
    CHECK_FCT(add_experimental_result(*m, d, kErrorUserUnknown));
  }
  CHECK_FCT(add_int(*m, d.auth_session_state, kNoStateMaintained));
  // The 0 leaves out Origin-State-Id; Origin-Host and Origin-Realm are added.
  CHECK_FCT(fd_msg_add_origin(*m, 0));
  if (s) {
    CHECK_FCT(add_int(*m, d.ula_flags, kUlaSeparationIndication));
    CHECK_FCT(add_subscription_data(*m, d, *s));
  }
  return 0;
}

// `opaque` is the context handed over in register_ulr_handler.
int on_ulr(msg** m, avp*, session*, void* opaque, disp_action* act) {
  auto& ctx = *static_cast<UlrContext*>(opaque);
  const std::string imsi = read_octets(*m, ctx.dict.user_name);
  // Counted ahead of the switch, so a ULR that is dropped on purpose still moves the received
  // counter while the sent counter stays.
  ctx.metrics.count_ulr();
  switch (ctx.config.ulr_reply) {
    case UlrReply::NONE:
      LOG_N("standin-hss: ULR for %s left unanswered", imsi.c_str());
      return drop(m, act);
    case UlrReply::CLOSE:
      LOG_N("standin-hss: ULR for %s: closing the connection", imsi.c_str());
      // Needs the request to find its connection, so it comes before drop frees the message. The
      // same order holds for the CLR case.
      close_connection_of(*m);
      return drop(m, act);
    case UlrReply::CLR:
      LOG_N("standin-hss: ULR for %s: Cancel-Location-Request in place of the ULA", imsi.c_str());
      send_cancel_location(ctx.dict, *m, imsi);
      return drop(m, act);
    case UlrReply::ULA:
      break;
  }
  const Subscriber* s = ctx.config.find(imsi);
  // A failure returns here, before the ULA is counted.
  CHECK_FCT(answer(m, ctx.dict, s));
  // Counted before the answer leaves, so a poll made once it arrived sees it.
  ctx.metrics.count_ula();
  LOG_N("standin-hss: ULR for %s: ULA %s", imsi.c_str(), s ? "2001" : "5001 DIAMETER_ERROR_USER_UNKNOWN");
  *act = DISP_ACT_SEND;
  return 0;
}

}  // namespace

int register_ulr_handler(UlrContext* ctx, disp_hdl** handle) {
  disp_when when{};
  when.app = ctx->dict.s6a;
  when.command = ctx->dict.ulr;
  CHECK_FCT(fd_disp_register(&on_ulr, DISP_HOW_CC, &when, ctx, handle));
  // Announces S6a to peers as an authentication application (1) and not as an accounting one (0).
  return fd_disp_app_support(ctx->dict.s6a, ctx->dict.vendor_3gpp, 1, 0);
}

}  // namespace standin
