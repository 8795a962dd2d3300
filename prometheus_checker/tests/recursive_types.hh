// A record that holds, through a union, lists of itself: a grouped item is a set of items, a
// chained one an ordered list of them.
#ifndef PROMETHEUS_CHECKER_TESTS_RECURSIVE_TYPES_HH
#define PROMETHEUS_CHECKER_TESTS_RECURSIVE_TYPES_HH

#include <TTCN3.hh>

#include "typekit/Module.hh"
#include "typekit/Record.hh"
#include "typekit/RecordOf.hh"
#include "typekit/SetOf.hh"
#include "typekit/Union.hh"

namespace Tree_Types {

class Item;
extern const TTCN_Typedescriptor_t Item_descr_;
TYPEKIT_LIST_DESCRIPTOR(Items_descr_, "@Tree_Types.Items", Item_descr_);
TYPEKIT_LIST_DESCRIPTOR(ItemSeq_descr_, "@Tree_Types.ItemSeq", Item_descr_);

// The list comes first: it needs its element type only where its operations are instantiated.
TYPEKIT_SET_OF(Items, "@Tree_Types.Items", Item)

// The ordered twin, declared the same way.
TYPEKIT_RECORD_OF(ItemSeq, "@Tree_Types.ItemSeq", Item)

#define Item_data_ALTERNATIVES(F) F(1, num) F(2, group) F(3, chain)
TYPEKIT_UNION(Item_data, "@Tree_Types.Item_data", Item_data_ALTERNATIVES, INTEGER, Items, ItemSeq)

#define Item_FIELDS(F) F(0, code) F(1, data)
TYPEKIT_RECORD(Item, "@Tree_Types.Item", Item_FIELDS, INTEGER, Item_data)

TYPEKIT_NAME_DESCRIPTOR(Item_data_descr_, "@Tree_Types.Item_data");
inline const TTCN_Typedescriptor_t Item_descr_ = {"@Tree_Types.Item", NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                                 TTCN_Typedescriptor_t::DONTCARE};
inline const Item Items::UNBOUND_ELEM;
inline const Item ItemSeq::UNBOUND_ELEM;

}  // namespace Tree_Types

#endif
