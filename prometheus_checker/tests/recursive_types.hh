// A record that holds, through a union, an unordered list of itself: a grouped item is a set of items.
#ifndef PROMETHEUS_CHECKER_TESTS_RECURSIVE_TYPES_HH
#define PROMETHEUS_CHECKER_TESTS_RECURSIVE_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Record.hh"
#include "typekit/SetOf.hh"
#include "typekit/Union.hh"

namespace Tree_Types {

class Item;
class Items_template;
extern const TTCN_Typedescriptor_t Item_descr_;
TYPEKIT_LIST_DESCRIPTOR(Items_descr_, "@Tree_Types.Items", Item_descr_);

// The list comes first: it needs its element type only where its operations are instantiated.
struct Items_desc {
  static constexpr const char* name = "@Tree_Types.Items";
  using element_type = Item;
  using template_type = Items_template;
  static const TTCN_Typedescriptor_t& descr() { return Items_descr_; }
};
class Items : public typekit::SetOfValue<Items, Items_desc> {
 public:
  using ListValue::ListValue;
  using ListValue::operator=;
  static const Item UNBOUND_ELEM;
};
class Items_template : public typekit::SetOfTemplate<Items_template, Items> {
 public:
  using SetOfTemplate::SetOfTemplate;
  using SetOfTemplate::operator=;
};

#define Item_data_ALTERNATIVES(F) F(1, num) F(2, group)
TYPEKIT_UNION(Item_data, "@Tree_Types.Item_data", Item_data_ALTERNATIVES, INTEGER, Items)

#define Item_FIELDS(F) F(0, code) F(1, data)
TYPEKIT_RECORD(Item, "@Tree_Types.Item", Item_FIELDS, INTEGER, Item_data)

TYPEKIT_NAME_DESCRIPTOR(Item_data_descr_, "@Tree_Types.Item_data");
inline const TTCN_Typedescriptor_t Item_descr_ = {"@Tree_Types.Item", NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                                 TTCN_Typedescriptor_t::DONTCARE};
inline const Item Items::UNBOUND_ELEM;

}  // namespace Tree_Types

#endif
