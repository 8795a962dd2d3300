// Pieces of a module's registration with the runtime.
#ifndef TYPEKIT_MODULE_HH
#define TYPEKIT_MODULE_HH

#include <TTCN3.hh>

#include <cstring>
#include <functional>

#define TYPEKIT_PASTE2(a, b) a##b
#define TYPEKIT_PASTE(a, b) TYPEKIT_PASTE2(a, b)

// The runtime version check of a module: ties it to the runtime it was built against.
#define TYPEKIT_VERSION_CHECKER(name)                                                           \
  static const RuntimeVersionChecker name(                                                      \
      current_runtime_version.TYPEKIT_PASTE(requires_major_version_, TTCN3_MAJOR),              \
      current_runtime_version.TYPEKIT_PASTE(requires_minor_version_, TTCN3_MINOR),              \
      current_runtime_version.TYPEKIT_PASTE(requires_patch_level_, TTCN3_PATCHLEVEL),           \
      current_runtime_version.TYPEKIT_PASTE(requires_runtime_, 1))

// Defines `module_object` of module NAME, with its 16-octet build stamp CHECKSUM and its hooks
// (NULL where the module has none), and the module's runtime version check.
#define TYPEKIT_MODULE_OBJECT(NAME, CHECKSUM, PRE_INIT, POST_INIT, SET_PARAM, LOG_PARAM, INIT_COMP, INIT_PORT, \
                              START_PTC, CONTROL)                                                             \
  TTCN_Module module_object(NAME, __DATE__, __TIME__, CHECKSUM, PRE_INIT, NULL, 0U, 4294967295U, 4294967295U, \
                            4294967295U, NULL, 0LU, NULL, POST_INIT, SET_PARAM, NULL, LOG_PARAM, INIT_COMP,   \
                            INIT_PORT, START_PTC, CONTROL);                                                   \
  TYPEKIT_VERSION_CHECKER(ver_checker)

// A type descriptor that carries only the type's name.
#define TYPEKIT_NAME_DESCRIPTOR(object, type_name) \
  const TTCN_Typedescriptor_t object = {type_name, NULL, NULL, NULL, NULL, NULL, NULL, NULL, TTCN_Typedescriptor_t::DONTCARE}

// The descriptor of a list type: its name and its element type's descriptor.
#define TYPEKIT_LIST_DESCRIPTOR(object, type_name, element_descr)                                 \
  const TTCN_Typedescriptor_t object = {type_name, NULL, NULL, NULL, NULL, NULL, NULL, &element_descr, \
                                        TTCN_Typedescriptor_t::DONTCARE}

// The descriptor of a record field of built-in type: the field's qualified name and the codings
// of the type's runtime descriptor (CHARSTRING_descr_, INTEGER_descr_, ...). Given an XML element
// name, its XER part is the type's under that name.
//   TYPEKIT_FIELD_DESCRIPTOR(R_f_descr_, "@M.R.f", INTEGER_descr_);
//   TYPEKIT_FIELD_DESCRIPTOR(R_f_descr_, "@M.R.f", INTEGER_descr_, "f");
#define TYPEKIT_FIELD_DESCRIPTOR(object, qualified_name, ...)                                   \
  const TTCN_Typedescriptor_t object = TYPEKIT_FIELD_PICK(__VA_ARGS__, TYPEKIT_FIELD_WITH_XML, \
                                                          TYPEKIT_FIELD_AS_TYPE, )(qualified_name, __VA_ARGS__)
#define TYPEKIT_FIELD_PICK(a, b, form, ...) form
#define TYPEKIT_FIELD_AS_TYPE(qualified_name, type_descr) \
  typekit::field_descriptor(qualified_name, type_descr, (type_descr).xer)
#define TYPEKIT_FIELD_WITH_XML(qualified_name, type_descr, xml_name)                              \
  typekit::field_descriptor(qualified_name, type_descr, [] {                                      \
    static const XERdescriptor_t xer = typekit::element_xer(*(type_descr).xer, xml_name ">\n"); \
    return &xer;                                                                                  \
  }())

// A parameter default: an object of the module, unbound until post-initialisation sets it,
// read by other modules through the const reference NAME; the module writes NAME##_object.
#define TYPEKIT_DEFVAL(TYPE, NAME) \
  static TYPE NAME##_object;       \
  const TYPE& NAME = NAME##_object;

namespace typekit {

// A field's descriptor: its name, the type's codings, XER the given one.
inline TTCN_Typedescriptor_t field_descriptor(const char* name, const TTCN_Typedescriptor_t& type,
                                              const XERdescriptor_t* xer) {
  return {name, type.ber, type.raw, type.text, xer, type.json, type.oer, type.oftype_descr, type.asnbasetype};
}

// The XER part of TYPE under another element name; CLOSING_TAG is the name followed by ">\n",
// as the runtime writes its own.
template <size_t N>
XERdescriptor_t element_xer(const XERdescriptor_t& type, const char (&closing_tag)[N]) {
  const unsigned short len = N - 1;
  return {{closing_tag, closing_tag}, {len, len}, type.xer_bits, type.whitespace, type.dfeValue, type.my_module,
          type.ns_index, type.nof_ns_uris, type.ns_uris, type.oftype_descr, type.fractionDigits, type.xsd_type};
}

// A module parameter: its name, how the configuration sets its object and how it logs.
struct ModulePar {
  template <class T>
  ModulePar(const char* par_name, T& object)
      : name(par_name), set([&object](Module_Param& p) { object.set_param(p); }), log([&object] { object.log(); }) {}
  const char* name;
  std::function<void(Module_Param&)> set;
  std::function<void()> log;
};

// Registers the parameters by name (pre-initialisation).
template <size_t N>
void add_moduleparams(TTCN_Module& module, const ModulePar (&params)[N]) {
  for (const ModulePar& p : params) module.add_modulepar(p.name);
}

// The parameter hook: sets the parameter of that name; false for any other.
template <size_t N>
boolean set_moduleparam(Module_Param& param, const ModulePar (&params)[N]) {
  const char* const name = param.get_id()->get_current_name();  // the path stands at the parameter
  for (const ModulePar& p : params)
    if (!strcmp(name, p.name)) {
      p.set(param);
      return TRUE;
    }
  return FALSE;
}

// The log hook: "name := value" for each, separated by ", ".
template <size_t N>
void log_moduleparams(const ModulePar (&params)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (i) TTCN_Logger::log_event_str(", ");
    TTCN_Logger::log_event_str(params[i].name);
    TTCN_Logger::log_event_str(" := ");
    params[i].log();
  }
}

}  // namespace typekit

#endif
