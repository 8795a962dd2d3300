// The component-type and system-port hooks of a module, from one table of its component types:
// bases initialised by module and type name (root first), own ports activated, own variables
// set; ports of the test system started with the runtime's safe start.
//
//   static void clear_http_CT() { g_http_pars.clean_up(); }
//   static const std::vector<typekit::ComponentType> component_types = {
//       {"http_CT", {}, {&HTTP}, clear_http_CT},
//       {"Checker_CT", {{"HTTP_Adapter", "http_CT"}}, {}, set_checker_vars, {&HTTP_Adapter::HTTP}},
//   };
//   static boolean init_comp_type(const char* t, boolean bases) { return typekit::init_comp_type(component_types, t, bases); }
#ifndef TYPEKIT_COMPONENTTYPE_HH
#define TYPEKIT_COMPONENTTYPE_HH

#include <cstring>
#include <utility>
#include <vector>

#include <TTCN3.hh>

namespace typekit {

// A component type by the module that declares it and its name.
struct TypeRef {
  const char* module;
  const char* type;
};

struct ComponentType {
  const char* name;
  std::vector<TypeRef> bases;  // every base type, root first
  std::vector<PORT*> ports;    // own ports
  void (*init_variables)();    // own component variables to their initial state, or nullptr
  std::vector<PORT*> base_ports;  // the bases' ports: started too when the type is the test system's

  ComponentType(const char* type_name, std::vector<TypeRef> base_types, std::vector<PORT*> own_ports,
                void (*variables)() = nullptr, std::vector<PORT*> inherited_ports = {})
      : name(type_name), bases(std::move(base_types)), ports(std::move(own_ports)), init_variables(variables),
        base_ports(std::move(inherited_ports)) {}
};

inline const ComponentType* find_type(const std::vector<ComponentType>& types, const char* name) {
  for (const ComponentType& t : types)
    if (!strcmp(t.name, name)) return &t;
  return nullptr;
}

// init_comp_type: false for a type that is not in the table.
inline boolean init_comp_type(const std::vector<ComponentType>& types, const char* component_type,
                              boolean init_base_comps) {
  const ComponentType* t = find_type(types, component_type);
  if (t == nullptr) return FALSE;
  if (init_base_comps)
    for (const TypeRef& base : t->bases) Module_List::initialize_component(base.module, base.type, FALSE);
  for (PORT* p : t->ports) p->activate_port(FALSE);
  if (t->init_variables != nullptr) t->init_variables();
  return TRUE;
}

// init_system_port: starts the port `port_name` of a type of the table; false for any other pair.
inline boolean init_system_port(const std::vector<ComponentType>& types, const char* component_type,
                                const char* port_name) {
  const ComponentType* t = find_type(types, component_type);
  if (t == nullptr) return FALSE;
  for (const std::vector<PORT*>* ports : {&t->ports, &t->base_ports})
    for (PORT* p : *ports)
      if (!strcmp(p->get_name(), port_name)) {
        p->safe_start();
        return TRUE;
      }
  return FALSE;
}

}  // namespace typekit

#endif
