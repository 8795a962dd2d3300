// DIAMETER_Types: the base protocol's messages (RFC 6733 section 5): capabilities exchange,
// device watchdog, disconnect peer.
#include "DIAMETER_Types.hh"

namespace DIAMETER_Types {

namespace {

// Assembles the Diameter messages with which peers open, watch and end a connection, and the
// templates that match the same messages on receipt. The ts_ functions start from identities, add
// what the command needs and wrap the list with ts_DIA_message under application id 0. The tr_
// functions demand only the AVPs named by identities_expected and leave others open. In both
// helpers a null result_code means a request. The caller supplies both message ids, and an answer
// has to carry those of its request for the peer to pair the two.
constexpr int vendor_id_ours = 0;
const char* const product_name = "HSS test suite";

// The list must already be bound, as its size is read to find the place of the new element.
void append(AVP_list& avps, const GenericAVP& avp) { avps[avps.size_of()] = avp; }

// Origin-Host and Origin-Realm, after the Result-Code of an answer.
AVP_list identities(const INTEGER* result_code, const CHARSTRING& origin_host, const CHARSTRING& origin_realm) {
  AVP_list avps =
      f_AVP_list({ts_AVP_text(avp::Origin_Host, origin_host), ts_AVP_text(avp::Origin_Realm, origin_realm)});
  // Result-Code is put in front by concatenation, so an answer reads Result-Code, Origin-Host,
  // Origin-Realm and then whatever the caller appends. The pointer is followed only when it is
  // set.
  return result_code ? f_AVP_list({ts_AVP_int(avp::Result_Code, *result_code)}) + avps : avps;
}

// The rest of a CER or CEA: the address, who we are, and the application.
void capabilities(AVP_list& avps, const AVP_Address& host_ip, const INTEGER_template& auth_app_id,
                  const INTEGER_template& vendor_app_id) {
  append(avps, ts_AVP_address(avp::Host_IP_Address, host_ip));
  append(avps, ts_AVP_int(avp::Vendor_Id, vendor_id_ours));
  append(avps, ts_AVP_text(avp::Product_Name, product_name));
  // One omit governs two AVPs: without a vendor application both Supported-Vendor-Id and
  // Vendor-Specific-Application-Id are left out. If auth_app_id is omitted too, the message names
  // no application.
  const bool vendor_app = !vendor_app_id.is_omit();
  if (vendor_app) append(avps, ts_AVP_int(avp::Supported_Vendor_Id, (int)vendor_3gpp));
  // valueof needs a specific number, so callers pass either a number or omit; a wildcard ends in a
  // runtime error.
  if (!auth_app_id.is_omit()) append(avps, ts_AVP_int(avp::Auth_Application_Id, auth_app_id.valueof()));
  // The vendor's application id travels inside the group next to the vendor it belongs to, apart
  // from the plain Auth-Application-Id above.
  if (vendor_app)
    append(avps, ts_AVP_grouped(avp::Vendor_Specific_Application_Id,
                                f_AVP_list({ts_AVP_int(avp::Vendor_Id, (int)vendor_3gpp),
                                            ts_AVP_int(avp::Auth_Application_Id, vendor_app_id.valueof())})));
}

// Origin-Host and Origin-Realm of any value, and the Result-Code of an answer.
AVP_list_template identities_expected(const INTEGER_template* result_code) {
  // ANY_VALUE leaves the text open but not the AVP's presence: a message without Origin-Host or
  // Origin-Realm does not match.
  const GenericAVP_template host = tr_AVP_text(avp::Origin_Host, ANY_VALUE);
  const GenericAVP_template realm = tr_AVP_text(avp::Origin_Realm, ANY_VALUE);
  // The superset form accepts further AVPs in any position, for example the Host-IP-Address and
  // Product-Name of a capabilities message.
  return result_code ? f_AVP_superset({tr_AVP_int(avp::Result_Code, *result_code), host, realm})
                     : f_AVP_superset({host, realm});
}

}  // namespace

PDU_DIAMETER_template ts_DIA_CER(const OCTETSTRING& hbh, const OCTETSTRING& ete, const CHARSTRING& origin_host,
                                 const CHARSTRING& origin_realm, const AVP_Address& host_ip,
                                 const INTEGER_template& auth_app_id, const INTEGER_template& vendor_app_id) {
  AVP_list avps = identities(nullptr, origin_host, origin_realm);
  capabilities(avps, host_ip, auth_app_id, vendor_app_id);
  return ts_DIA_message(true, false, cmd_capabilities_exchange, app_common_messages, hbh, ete, avps);
}

PDU_DIAMETER_template ts_DIA_CEA(const OCTETSTRING& hbh, const OCTETSTRING& ete, const INTEGER& result_code,
                                 const CHARSTRING& origin_host, const CHARSTRING& origin_realm,
                                 const AVP_Address& host_ip, const INTEGER_template& auth_app_id,
                                 const INTEGER_template& vendor_app_id) {
  AVP_list avps = identities(&result_code, origin_host, origin_realm);
  capabilities(avps, host_ip, auth_app_id, vendor_app_id);
  return ts_DIA_message(false, false, cmd_capabilities_exchange, app_common_messages, hbh, ete, avps);
}

PDU_DIAMETER_template ts_DIA_DWR(const OCTETSTRING& hbh, const OCTETSTRING& ete, const CHARSTRING& origin_host,
                                 const CHARSTRING& origin_realm) {
  return ts_DIA_message(true, false, cmd_device_watchdog, app_common_messages, hbh, ete,
                        identities(nullptr, origin_host, origin_realm));
}

PDU_DIAMETER_template ts_DIA_DWA(const OCTETSTRING& hbh, const OCTETSTRING& ete, const INTEGER& result_code,
                                 const CHARSTRING& origin_host, const CHARSTRING& origin_realm) {
  return ts_DIA_message(false, false, cmd_device_watchdog, app_common_messages, hbh, ete,
                        identities(&result_code, origin_host, origin_realm));
}

PDU_DIAMETER_template ts_DIA_DPR(const OCTETSTRING& hbh, const OCTETSTRING& ete, const CHARSTRING& origin_host,
                                 const CHARSTRING& origin_realm, const INTEGER& disconnect_cause) {
  AVP_list avps = identities(nullptr, origin_host, origin_realm);
  append(avps, ts_AVP_int(avp::Disconnect_Cause, disconnect_cause));
  return ts_DIA_message(true, false, cmd_disconnect_peer, app_common_messages, hbh, ete, avps);
}

PDU_DIAMETER_template ts_DIA_DPA(const OCTETSTRING& hbh, const OCTETSTRING& ete, const INTEGER& result_code,
                                 const CHARSTRING& origin_host, const CHARSTRING& origin_realm) {
  return ts_DIA_message(false, false, cmd_disconnect_peer, app_common_messages, hbh, ete,
                        identities(&result_code, origin_host, origin_realm));
}

PDU_DIAMETER_template tr_DIA_CER(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete) {
  return tr_DIA_message(true, cmd_capabilities_exchange, app_common_messages, hbh, ete, identities_expected(nullptr));
}

PDU_DIAMETER_template tr_DIA_CEA(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                 const INTEGER_template& result_code) {
  return tr_DIA_message(false, cmd_capabilities_exchange, app_common_messages, hbh, ete, identities_expected(&result_code));
}

PDU_DIAMETER_template tr_DIA_DWR(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete) {
  return tr_DIA_message(true, cmd_device_watchdog, app_common_messages, hbh, ete, identities_expected(nullptr));
}

PDU_DIAMETER_template tr_DIA_DWA(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                 const INTEGER_template& result_code) {
  return tr_DIA_message(false, cmd_device_watchdog, app_common_messages, hbh, ete, identities_expected(&result_code));
}

PDU_DIAMETER_template tr_DIA_DPR(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete) {
  return tr_DIA_message(true, cmd_disconnect_peer, app_common_messages, hbh, ete, identities_expected(nullptr));
}

PDU_DIAMETER_template tr_DIA_DPA(const OCTETSTRING_template& hbh, const OCTETSTRING_template& ete,
                                 const INTEGER_template& result_code) {
  return tr_DIA_message(false, cmd_disconnect_peer, app_common_messages, hbh, ete, identities_expected(&result_code));
}

}  // namespace DIAMETER_Types
