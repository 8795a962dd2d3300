// An unordered list whose element type holds the list: built, compared, matched, logged and
// transferred like any other.
#include <gtest/gtest.h>

#include "recursive_types.hh"
#include "testkit/Runtime.hh"

using namespace Tree_Types;
using testkit::log_match_text;
using testkit::log_text;

namespace {

// Calling num() on the data field is what selects that alternative of the union, so a leaf never
// holds a group or a chain.
Item leaf(int code, int num) {
  Item i;
  i.code() = INTEGER(code);
  i.data().num() = INTEGER(num);
  return i;
}

// Assigning NULL_VALUE first binds the list as empty, so a call with no members gives an empty
// group and not an unbound one. Each pass then writes one past the current end, which grows the
// list by one element.
Item group(int code, std::initializer_list<Item> members) {
  Item i;
  i.code() = INTEGER(code);
  Items& g = i.data().group();
  g = NULL_VALUE;
  for (const Item& m : members) g[g.size_of()] = m;
  return i;
}

// Code 0 is only scaffolding for the temporary Item. The list is returned by value, so the copy is
// made before that temporary dies.
Items items(std::initializer_list<Item> members) { return group(0, members).data().group(); }

TEST(RecursiveLists, ValuesCompareWhateverTheOrderAtEveryLevel) {
  const Items a = items({group(2, {leaf(1, 10), leaf(1, 11)}), leaf(3, 30)});
  const Items b = items({leaf(3, 30), group(2, {leaf(1, 11), leaf(1, 10)})});
  const Items c = items({leaf(3, 30), group(2, {leaf(1, 11), leaf(1, 12)})});
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(log_text(a),
            "{ { code := 2, data := { group := { { code := 1, data := { num := 10 } }, { code := 1, data := { num := 11 } "
            "} } } }, { code := 3, data := { num := 30 } } }");
  EXPECT_STREQ(a.get_descriptor()->oftype_descr->name, "@Tree_Types.Item");

  Items back;
  testkit::transfer(a, back);
  // Logs follow stored order while == ignores it, so equal logs show that the transfer also kept
  // the order of elements.
  EXPECT_EQ(log_text(back), log_text(a));
  EXPECT_TRUE(back == b);
  Items copy = a;
  copy[0].data().group()[1].data().num() = INTEGER(12);  // writing goes through private copies
  EXPECT_TRUE(a == b);
  EXPECT_EQ(log_text(copy[0]), "{ code := 2, data := { group := { { code := 1, data := { num := 10 } }, { code := 1, "
                               "data := { num := 12 } } } } }");
}

TEST(RecursiveLists, SupersetAgainstNestedGroups) {
  // A group holding at least the leaf 1/11, among anything else.
  Item_template grouped;
  grouped.code() = 2;
  Items_template& members = grouped.data().group();
  members.set_type(SUPERSET_MATCH, 1);
  members.set_item(0) = leaf(1, 11);
  Items_template t;
  t.set_type(SUPERSET_MATCH, 1);
  t.set_item(0) = grouped;
  EXPECT_EQ(log_text(t), "superset({ code := 2, data := { group := superset({ code := 1, data := { num := 11 } }) } })");
  const Items a = items({leaf(3, 30), group(2, {leaf(1, 10), leaf(1, 11)})});
  const Items c = items({leaf(3, 30), group(2, {leaf(1, 10), leaf(1, 12)})});
  // Leaf 3/30 is surplus in the outer list and 1/10 in the inner one, and a superset tolerates
  // both. In c no leaf equals 1/11, so the nested superset fails and the outer item finds no
  // partner.
  EXPECT_TRUE(t.match(a));
  EXPECT_FALSE(t.match(c));

  Items_template got;
  testkit::transfer(t, got);
  EXPECT_EQ(log_text(got), log_text(t));
  EXPECT_TRUE(got.match(a));
  EXPECT_FALSE(got.match(c));

  // Below a field the match path leads the report of the list that did not match.
  const Item g = group(2, {leaf(1, 12)});
  // The compact report leaves out the code field because it matched; the full report below shows
  // it as well.
  EXPECT_EQ(log_match_text(grouped, g, false),
            ".data.group:={ { code := 1, data := { num := 12 } } } with superset({ code := 1, data := { num := 11 } }) "
            "unmatched");
  EXPECT_EQ(log_match_text(grouped, g, true),
            "{ code := 2 with 2 matched, data := { group := { { code := 1, data := { num := 12 } } } with superset({ "
            "code := 1, data := { num := 11 } }) unmatched } }");
}

// The ordered list of the same element: order counts, permutations match.
TEST(RecursiveLists, OrderedTwin) {
  Item chained;
  chained.code() = INTEGER(4);
  ItemSeq& seq = chained.data().chain();
  seq[0] = leaf(1, 10);
  seq[1] = group(2, {leaf(1, 11)});
  Item reversed = chained;
  // With two elements, rotating by one swaps them. The rotation yields a new list, so seq, which
  // still refers into chained, keeps its order and can be matched again below.
  reversed.data().chain() = seq >>= 1;
  EXPECT_FALSE(chained == reversed);
  EXPECT_EQ(log_text(reversed), "{ code := 4, data := { chain := { { code := 2, data := { group := { { code := 1, data "
                                ":= { num := 11 } } } } }, { code := 1, data := { num := 10 } } } } }");
  ItemSeq_template either;
  either[0] = leaf(1, 10);
  either[1] = ANY_VALUE;
  // The range covers indexes 0 and 1, so the leaf may stand in either position while ? takes the
  // other.
  either.add_permutation(0, 1);
  EXPECT_TRUE(either.match(seq));
  EXPECT_TRUE(either.match(reversed.data().chain()));
  Item back;
  testkit::transfer(reversed, back);
  EXPECT_TRUE(back == reversed);
}

}  // namespace
