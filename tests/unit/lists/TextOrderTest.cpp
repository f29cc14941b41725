// The culture-aware order of the list sorts: collation by locale, stable order with equal keys
// in their previous order both ways, absent keys before every text, ratings compared as texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/TextOrder.h"

using padshelf::TextOrder;
using testing::ElementsAre;

namespace {

std::vector<std::size_t> Order(const TextOrder& order, const std::vector<std::optional<std::string>>& keys,
                               bool descending) {
  std::vector<const std::string*> pointers;
  for (const auto& k : keys) pointers.push_back(k ? &*k : nullptr);
  return order.StableOrder(pointers, descending);
}

TEST(TextOrder, SpanishCollationPlacesAccentsAndEnye) {
  const TextOrder es("es");
  EXPECT_EQ(es.localeName(), "es");
  EXPECT_LT(es.Compare("ábaco", "abeja"), 0);
  EXPECT_LT(es.Compare("abeja", "Águila"), 0);
  EXPECT_LT(es.Compare("nube", "ñu"), 0);
  EXPECT_LT(es.Compare("ñu", "oso"), 0);
  EXPECT_LT(es.Compare("zorro", "Zorro"), 0);  // case only breaks ties
  EXPECT_LT(es.SortKey("nube"), es.SortKey("ñu"));
}

TEST(TextOrder, RatingsCompareAsTextsNotNumbers) {
  const TextOrder root("");
  EXPECT_EQ(root.localeName(), "root");
  EXPECT_LT(root.Compare("10", "9.5"), 0);
  EXPECT_LT(root.Compare("", "0"), 0);
  EXPECT_LT(root.Compare("4.5", "5"), 0);
}

TEST(TextOrder, EqualKeysKeepTheirOrderEitherWayAndAbsentKeysComeFirst) {
  const TextOrder es("es");
  // 0 b, 1 a, 2 b, 3 absent, 4 a, 5 absent
  const std::vector<std::optional<std::string>> keys = {"b", "a", "b", std::nullopt, "a", std::nullopt};
  EXPECT_THAT(Order(es, keys, false), ElementsAre(3, 5, 1, 4, 0, 2));
  EXPECT_THAT(Order(es, keys, true), ElementsAre(0, 2, 1, 4, 3, 5));
}

TEST(TextOrder, AnyBytesGetAKey) {
  const TextOrder es("es");
  const std::string nul("a\0b", 3);
  EXPECT_FALSE(es.SortKey("\xff\xfe").empty());
  EXPECT_NE(es.SortKey(nul), es.SortKey("a"));
  EXPECT_EQ(es.Compare("\xc3", "\xc3"), 0);
}

TEST(TextOrder, AnUnknownLocaleFallsBackToItsLanguageOrRoot) {
  const TextOrder odd("zz_ZZ");
  EXPECT_FALSE(odd.localeName().empty());
  EXPECT_LT(odd.Compare("a", "b"), 0);
}

}  // namespace
