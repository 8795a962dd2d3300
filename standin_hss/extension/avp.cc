// Building and reading AVPs through freeDiameter's message API.
#include "avp.hh"

namespace standin {
namespace {

// Takes over `a` in either case: on success it belongs to the parent's tree, on failure it is
// freed here, so callers must not free it.
int append(msg_or_avp* parent, avp* a) {
  CHECK_FCT_DO(fd_msg_avp_add(parent, MSG_BRW_LAST_CHILD, a), {
    fd_msg_free(a);
    return __ret__;
  });
  return 0;
}

int add_value(msg_or_avp* parent, dict_object* model, avp_value* value) {
  avp* a = nullptr;
  CHECK_FCT(fd_msg_avp_new(model, 0, &a));
  // The AVP is not linked to a parent yet, so a failure here has to free it directly.
  CHECK_FCT_DO(fd_msg_avp_setvalue(a, value), {
    fd_msg_free(a);
    return __ret__;
  });
  return append(parent, a);
}

}  // namespace

int add_int(msg_or_avp* parent, dict_object* model, std::int64_t value) {
  dict_avp_data data{};
  CHECK_FCT(fd_dict_getval(model, &data));
  avp_value v{};
  // The dictionary's base type selects the union member to fill, so `value` must fit that type.
  switch (data.avp_basetype) {
    case AVP_TYPE_INTEGER32: v.i32 = static_cast<std::int32_t>(value); break;
    case AVP_TYPE_INTEGER64: v.i64 = value; break;
    case AVP_TYPE_UNSIGNED32: v.u32 = static_cast<std::uint32_t>(value); break;
    case AVP_TYPE_UNSIGNED64: v.u64 = static_cast<std::uint64_t>(value); break;
    default: LOG_E("standin-hss: AVP %s holds no integer", data.avp_name); return EINVAL;
  }
  return add_value(parent, model, &v);
}

int add_octets(msg_or_avp* parent, dict_object* model, const std::string& value) {
  avp_value v{};
  v.os.data = reinterpret_cast<uint8_t*>(const_cast<char*>(value.data()));  // copied by setvalue
  v.os.len = value.size();
  return add_value(parent, model, &v);
}

// `*group` serves as the parent for further add calls. Use it only when 0 is returned, since a
// failed append has already freed it.
int add_group(msg_or_avp* parent, dict_object* model, avp** group) {
  CHECK_FCT(fd_msg_avp_new(model, 0, group));
  return append(parent, *group);
}

std::string read_octets(msg* m, dict_object* model) {
  avp* a = nullptr;
  avp_hdr* h = nullptr;
  // The order matters: the header is read only once an AVP was found. A missing AVP and an empty
  // value both give "".
  if (fd_msg_search_avp(m, model, &a) || !a || fd_msg_avp_hdr(a, &h) || !h->avp_value) return "";
  return std::string(reinterpret_cast<const char*>(h->avp_value->os.data), h->avp_value->os.len);
}

}  // namespace standin
