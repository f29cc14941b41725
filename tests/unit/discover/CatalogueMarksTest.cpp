// The marks across starts of the app on a real preferences file: favourites through restarts and
// catalogue updates, the recently opened list's order and cap, new entries over three starts and
// their expiry, records that change lists, what a start with unchanged lists reads and stores, and
// the repair of corrupt stored lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "discover/DiscoverKeys.h"
#include "shell/StoredKeys.h"
#include "support/CaseNames.h"
#include "support/DiscoverWorld.h"

using padshelf_test::ListOf;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;

int DiscoverLogLines(const std::string& start) {
  int n = 0;
  for (const auto& line : engine::Log::Lines()) n += line.text.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

class CatalogueMarksTest : public testing::Test, public padshelf_test::DiscoverWorld {
 protected:
  std::vector<std::string> NewOf(const std::vector<std::string>& ids) const {
    std::vector<std::string> fresh;
    for (const auto& id : ids)
      if (marks->IsNew(id)) fresh.push_back(id);
    return fresh;
  }
};

TEST_F(CatalogueMarksTest, FavouritesSurviveRestartsAndAnUpdateThatDropsTheirRecord) {
  Start(ListOf({"1", "2", "3"}));
  EXPECT_TRUE(marks->ToggleFavourite("2"));
  EXPECT_TRUE(marks->ToggleFavourite("3"));
  EXPECT_TRUE(marks->ToggleFavourite("1"));
  EXPECT_FALSE(marks->ToggleFavourite("1"));  // unmarked again

  // The maker's update drops record 3: its mark is kept, silently.
  Start(ListOf({"2", "4"}));
  EXPECT_TRUE(marks->IsFavourite("2"));
  EXPECT_TRUE(marks->IsFavourite("3"));
  EXPECT_FALSE(marks->IsFavourite("1"));
  EXPECT_EQ(Stored(padshelf::keys::kFavourites), "2\n3");

  // Record 3 returns, and with it its mark; an offline start reads the same.
  Start(ListOf({"2", "3", "4"}));
  Start(std::nullopt, /*online=*/false);
  EXPECT_TRUE(marks->IsFavourite("3"));
  EXPECT_EQ(Stored(padshelf::keys::kFavourites), "2\n3");
  EXPECT_EQ(DiscoverLogLines("discover: the stored"), 0);
}

TEST_F(CatalogueMarksTest, RecentlyOpenedIsNewestFirstWithoutRepeatsAndCappedAcrossARestart) {
  Start(ListOf({"1"}));
  for (int i = 0; i < 35; ++i) marks->RecordOpened("id" + std::to_string(i));
  marks->RecordOpened("id20");  // opened again: first, once
  Start(ListOf({"1"}));
  const auto& recent = marks->RecentlyOpened();
  ASSERT_EQ(recent.size(), 30u);
  EXPECT_EQ(recent[0], "id20");
  EXPECT_EQ(recent[1], "id34");
  EXPECT_EQ(recent[29], "id5");  // id0..id4 fell off the end
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "id20"), 1);
}

TEST_F(CatalogueMarksTest, NewSinceTheLastVisitOverThreeStarts) {
  // A first start marks nothing new.
  Start(ListOf({"1", "2", "3"}));
  EXPECT_THAT(NewOf({"1", "2", "3"}), IsEmpty());
  EXPECT_FALSE(store->HasKey(padshelf::keys::kNewEntries));

  // Two records arrive (one replaces a record that left).
  clock.Advance(kDay);
  Start(ListOf({"1", "3", "4", "2", "5"}));
  EXPECT_THAT(NewOf({"1", "2", "3", "4", "5"}), ElementsAre("4", "5"));
  EXPECT_EQ(DiscoverLogLines("discover: 2 catalogue entries are new"), 1);

  // The same text again: nothing more is new, and the two stay new.
  clock.Advance(kDay);
  Start(ListOf({"1", "3", "4", "2", "5"}));
  EXPECT_THAT(NewOf({"1", "2", "3", "4", "5"}), ElementsAre("4", "5"));
  EXPECT_EQ(DiscoverLogLines("discover: "), 0);

  // Offline, the stored lists are this start's: nothing more either.
  Start(std::nullopt, /*online=*/false);
  EXPECT_THAT(NewOf({"1", "2", "3", "4", "5"}), ElementsAre("4", "5"));
}

TEST_F(CatalogueMarksTest, MarksMadeBeforeTheParserStillMarkTheNewRecords) {
  Start(ListOf({"1"}));
  marksBeforeParser = true;
  Start(ListOf({"1", "2"}));
  EXPECT_THAT(NewOf({"1", "2"}), ElementsAre("2"));
}

TEST_F(CatalogueMarksTest, AnEntryStaysNewUntilOpenedOrFourteenDaysPass) {
  Start(ListOf({"1"}));
  Start(ListOf({"1", "2", "3"}));
  ASSERT_THAT(NewOf({"2", "3"}), ElementsAre("2", "3"));

  marks->RecordOpened("3");
  EXPECT_THAT(NewOf({"2", "3"}), ElementsAre("2"));

  clock.Advance(14 * kDay - 1000);
  EXPECT_THAT(NewOf({"2"}), ElementsAre("2"));
  clock.Advance(1000);
  EXPECT_THAT(NewOf({"2"}), IsEmpty());
  // The next start drops the expired mark from the store.
  Start(ListOf({"1", "2", "3"}));
  EXPECT_EQ(Stored(padshelf::keys::kNewEntries), "");
}

TEST_F(CatalogueMarksTest, AListThatOnlyEverWasEmptyMakesNothingNew) {
  Start("");
  Start(ListOf({"1", "2"}));
  EXPECT_THAT(NewOf({"1", "2"}), IsEmpty());
}

// Which records a second start marks new when records change lists: the lists of both starts.
struct ListChange {
  const char* name;
  std::vector<std::string> games, vr, gamesAfter, vrAfter;
  std::vector<std::string> fresh;
};
void PrintTo(const ListChange& c, std::ostream* os) { *os << c.name; }

const ListChange kListChanges[] = {
    {"AddedToOneListWhileAnUnchangedListHoldsIt", {"1", "2"}, {}, {"1", "2"}, {"2"}, {}},
    {"MovedToAnotherList", {"1", "2"}, {"3"}, {"1"}, {"2", "3"}, {}},
    {"NewToEveryList", {"1"}, {"3"}, {"1"}, {"3", "4"}, {"4"}},
    {"NewToAnUnchangedListsText", {"1"}, {"3"}, {"1", "4"}, {"3"}, {"4"}},
};

class RecordsChangingLists : public CatalogueMarksTest, public testing::WithParamInterface<ListChange> {};

TEST_P(RecordsChangingLists, AreNewOnlyWhenNoListHeldThem) {
  const ListChange& c = GetParam();
  Start(ListOf(c.games), true, ListOf(c.vr));
  Start(ListOf(c.gamesAfter), true, ListOf(c.vrAfter));
  EXPECT_EQ(NewOf({"1", "2", "3", "4"}), c.fresh);
}

INSTANTIATE_TEST_SUITE_P(Lists, RecordsChangingLists, testing::ValuesIn(kListChanges),
                         padshelf_test::CaseNamer());

// Counts the reads and stores of each key on the way to the real store.
class CountingPreferences final : public platform::Preferences {
 public:
  explicit CountingPreferences(platform::Preferences& store) : store_(store) {}
  mutable std::map<std::string, int> reads;
  std::map<std::string, int> stores;

  bool HasKey(const std::string& key) const override {
    ++reads[key];
    return store_.HasKey(key);
  }
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override {
    return store_.GetInt(key, defaultValue);
  }
  void SetInt(const std::string& key, std::int32_t value) override {
    ++stores[key];
    store_.SetInt(key, value);
  }
  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    ++reads[key];
    return store_.GetString(key, defaultValue);
  }
  std::optional<std::string> FindString(const std::string& key) const override {
    ++reads[key];
    return store_.FindString(key);
  }
  void SetString(const std::string& key, const std::string& value) override {
    ++stores[key];
    store_.SetString(key, value);
  }
  void DeleteKey(const std::string& key) override {
    ++stores[key];
    store_.DeleteKey(key);
  }
  void DeleteAll() override {
    ++stores["*"];
    store_.DeleteAll();
  }
  void Save() override { store_.Save(); }
  bool WriteTogether(const std::function<void()>& writes) override { return store_.WriteTogether(writes); }
  std::vector<platform::PreferenceEntry> Entries() const override { return store_.Entries(); }

 private:
  platform::Preferences& store_;
};

TEST_F(CatalogueMarksTest, AStartWithTheLastVisitsListsReadsEachListOnceAndStoresNothing) {
  const std::string games = ListOf({"1", "2", "3"});
  Start(ListOf({"1", "2"}));
  Start(games);
  std::unique_ptr<CountingPreferences> counted;
  const auto plain = provide;
  provide = [&](engine::World& w) {
    plain(w);
    counted = std::make_unique<CountingPreferences>(*store);
    w.Provide<platform::Preferences>(counted.get());
  };
  for (const bool online : {true, false}) {
    Start(games, online);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->reads[padshelf::keys::kListaAppsNew], 1) << (online ? "online" : "offline");
    EXPECT_THAT(counted->stores, IsEmpty()) << (online ? "online" : "offline");
    EXPECT_THAT(NewOf({"1", "2", "3"}), ElementsAre("3"));
  }
  world.reset();  // before the store it was given
}

// ---- repair of stored lists ----

struct RepairCase {
  const char* name;
  const char* key;
  std::string stored;
  std::string repaired;  // what the store holds after the start
};
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

std::string Lines(int from, int to, const std::string& suffix = "") {
  std::string text;
  for (int i = from; i < to; ++i) text += (text.empty() ? "" : "\n") + ("id" + std::to_string(i)) + suffix;
  return text;
}

const RepairCase kRepairCases[] = {
    {"FavouritesBadAndRepeatedEntries", padshelf::keys::kFavourites,
     "a\n\nb,c\nd\te\na\n" + std::string(300, 'x') + "\nf", "a\nf"},
    {"FavouritesWithANul", padshelf::keys::kFavourites, std::string("a\nb\0c\nd", 7), "a\nd"},
    {"RecentOverItsCap", padshelf::keys::kRecentlyOpened, Lines(0, 500), Lines(0, 30)},
    {"NewMarksWithBadTimes", padshelf::keys::kNewEntries,
     "a\t1704067200\nb\nc\tsoon\nd\t-"
     "5\ne\t99999999999999999999\nf\t1704067200x\na\t1704067200\ng\t1704067200",
     "a\t1704067200\ng\t1704067200"},
    {"FavouritesOverItsCap", padshelf::keys::kFavourites, Lines(0, 10005), Lines(0, 10000)},
};

class StoredListRepair : public CatalogueMarksTest, public testing::WithParamInterface<RepairCase> {};

TEST_P(StoredListRepair, DropsBadEntriesCapsTheLengthAndLogsOnce) {
  const RepairCase& c = GetParam();
  {
    auto opened = platform::SqlitePreferences::Open(StorePath());
    ASSERT_TRUE(opened);
    (*opened)->SetString(c.key, c.stored);
  }
  Start(ListOf({"1"}));
  EXPECT_EQ(Stored(c.key), c.repaired);
  EXPECT_EQ(DiscoverLogLines("discover: the stored"), 1);

  Start(ListOf({"1"}));  // the repaired list reads clean
  EXPECT_EQ(Stored(c.key), c.repaired);
  EXPECT_EQ(DiscoverLogLines("discover: the stored"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredListRepair, testing::ValuesIn(kRepairCases),
                         padshelf_test::CaseNamer());

}  // namespace
