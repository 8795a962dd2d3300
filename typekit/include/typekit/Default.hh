// Default altsteps: an altstep's one-evaluation function, with its arguments, activated on the
// component. The runtime tries every activated default in each alternative (Alt.hh) after the
// branches, until the default is deactivated or the component's behaviour ends. This runtime's
// call_altstep has no first-pass flag: the alternative that tries the defaults holds it (Alt.hh).
//
//   alt_status as_Tguard_instance(boolean first_pass);          // typekit::evaluate_once(...)
//   DEFAULT guard = typekit::activate("as_Tguard", as_Tguard_instance);
//   DEFAULT other = typekit::activate("as_other", as_other_instance, INTEGER(3));
//
// A module that names its default class derives from AltstepDefault:
//   class as_Tguard_Default : public typekit::AltstepDefault<> { using AltstepDefault::AltstepDefault; };
#ifndef TYPEKIT_DEFAULT_HH
#define TYPEKIT_DEFAULT_HH

#include <tuple>

#include <TTCN3.hh>

#include "typekit/Alt.hh"

namespace typekit {

template <class... Params>
class AltstepDefault : public Default_Base {
 public:
  using Instance = alt_status (*)(boolean first_pass, const Params&...);

  // Constructing the object activates it (the runtime's default base does that and logs it).
  AltstepDefault(const char* altstep_name, Instance instance, const Params&... args)
      : Default_Base(altstep_name), instance_(instance), args_(args...) {}

  // One evaluation, told whether this is the first pass of the alternative that tries it.
  alt_status call_altstep() override {
    const boolean first = first_pass();
    return std::apply([&](const Params&... a) { return instance_(first, a...); }, args_);
  }

 private:
  Instance instance_;
  std::tuple<Params...> args_;  // copies, as the activation took them
};

namespace default_detail {
template <class T>
struct as_given {
  using type = T;
};
}  // namespace default_detail

// Activates the altstep `altstep_name` as a default; the result is its reference. The arguments
// take the instance's parameter types.
template <class... Params>
Default_Base* activate(const char* altstep_name, alt_status (*instance)(boolean, const Params&...),
                       const typename default_detail::as_given<Params>::type&... args) {
  return new AltstepDefault<Params...>(altstep_name, instance, args...);
}

}  // namespace typekit

#endif
