// Names and template classes of the types that travel through ports and between components.
#ifndef TYPEKIT_TYPETRAITS_HH
#define TYPEKIT_TYPETRAITS_HH

#include <TTCN3.hh>

namespace typekit {

// Our own classes declare `template_type` and `type_name()`; the runtime's types are listed below.
template <class T>
struct TypeTraits {
  using Template = typename T::template_type;
  static const char* name() { return T::type_name(); }
};

#define TYPEKIT_BUILTIN_TRAITS(VALUE, NAME)              \
  template <>                                            \
  struct TypeTraits<VALUE> {                             \
    using Template = VALUE##_template;                   \
    static const char* name() { return NAME; }           \
  };
TYPEKIT_BUILTIN_TRAITS(INTEGER, "@integer")
TYPEKIT_BUILTIN_TRAITS(BOOLEAN, "@boolean")
TYPEKIT_BUILTIN_TRAITS(FLOAT, "@float")
TYPEKIT_BUILTIN_TRAITS(CHARSTRING, "@charstring")
TYPEKIT_BUILTIN_TRAITS(UNIVERSAL_CHARSTRING, "@universal charstring")
TYPEKIT_BUILTIN_TRAITS(OCTETSTRING, "@octetstring")
TYPEKIT_BUILTIN_TRAITS(HEXSTRING, "@hexstring")
TYPEKIT_BUILTIN_TRAITS(VERDICTTYPE, "@verdicttype")
// References of every component type are the runtime's one COMPONENT class.
TYPEKIT_BUILTIN_TRAITS(COMPONENT, "@component")
#undef TYPEKIT_BUILTIN_TRAITS

template <class T>
using template_of = typename TypeTraits<T>::Template;

// Index of T in a type list (compile-time error when absent).
template <class T, class... Ts>
struct index_of;
template <class T, class... Ts>
struct index_of<T, T, Ts...> {
  static constexpr int value = 0;
};
template <class T, class U, class... Ts>
struct index_of<T, U, Ts...> {
  static constexpr int value = 1 + index_of<T, Ts...>::value;
};

}  // namespace typekit

#endif
