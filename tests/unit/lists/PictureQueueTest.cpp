// The line of icon downloads over a catalogue list: a bounded number asked at once, the entries nearest
// the visible band first, none for entries out of reach, a far entry giving its picture back and
// taking it again when it comes near, and the room of decoded pictures going to the nearest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "lists/PictureQueue.h"
#include "support/CatalogueWorld.h"

using padshelf::AppGame;
using padshelf::PictureQueue;
using padshelf_test::Record;

namespace {

// Opens a catalogue list in a test world and plays the server by hand: the http double records the
// links asked for, and a test decides when each is completed, served or short of room. SetUp
// limits the queue, opens the list and runs a frame. Tests then scroll with Centre, run frames so
// the queue can react, and compare requests and shown textures with each entry's bandDistance. The
// near and far limits are read from the queue's settings, so the checks follow them if they
// change.
constexpr int kScreenHeight = 330;  // three cells of the test list's 110 in the band
constexpr int kEntries = 40;

class PictureQueueTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  void SetUp() override {
    Build();
    // Reference and screen are the same size, so one unit is one pixel and Centre can pass layout
    // distances straight to ScrollBy.
    world->SetReferenceResolution({540, kScreenHeight});
    world->SetScreenSize(540, kScreenHeight);
    // Set before the list opens, so the limit already holds when the entries first ask.
    queue().settings.maxRequests = 2;
    for (int i = 0; i < kEntries; ++i)
      records.push_back(Record(std::to_string(i), "game " + std::to_string(i)));
    holder->botonesContenido = records;
    MakePopup();
    OpenList();
    Frames(1);
  }

  PictureQueue& queue() { return *PictureQueue::Of(*world); }
  std::vector<AppGame*> Entries() const {
    std::vector<AppGame*> entries;
    for (const auto& ref : ListBuilder()->botonesEnPantalla) entries.push_back(ref.get());
    return entries;
  }
  AppGame* EntryFor(const std::string& link) const {
    for (AppGame* e : Entries())
      if (e->iconUrl == link) return e;
    return nullptr;
  }
  engine::ScrollRect* View() const {
    return manager->plantillaMuestra->GetComponentInChildren<engine::ScrollRect>(true);
  }
  // Moves the list so that the entry at `index` lies in the middle of the band.
  void Centre(int index) {
    const engine::Rect r = Entries()[static_cast<std::size_t>(index)]->rect().computed();
    const float middle = r.y + r.height / 2;
    // The shift is the band's middle less the entry's: an entry centred at y = 50 has to move up
    // by 165 - 50 = 115.
    View()->ScrollBy({0, kScreenHeight / 2.0f - middle});
    Frames(3);  // the pass, the downloads let go, the refill
  }
  std::vector<std::string> RequestedSince(std::size_t from) const {
    const auto& all = http.requested();
    // The start is capped at the end of the list, so a position past it gives an empty result and
    // not an invalid range.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  // The links of the `count` entries nearest the band that show no picture and are not in `but`.
  std::vector<std::string> NearestWithout(std::size_t count, const std::vector<std::string>& but) const {
    std::vector<AppGame*> without;
    for (AppGame* e : Entries())
      if (!e->IconImage->texture && std::find(but.begin(), but.end(), e->iconUrl) == but.end())
        without.push_back(e);
    // Entries inside the band all have distance 0; the stable sort keeps those in list order.
    std::stable_sort(without.begin(), without.end(),
                     [](AppGame* a, AppGame* b) { return a->bandDistance() < b->bandDistance(); });
    std::vector<std::string> links;
    for (std::size_t i = 0; i < count && i < without.size(); ++i) links.push_back(without[i]->iconUrl);
    return links;
  }
  static std::shared_ptr<engine::Texture2D> Picture() { return std::make_shared<engine::Texture2D>(2, 2); }

  std::vector<padshelf::Contenido> records;
};

TEST_F(PictureQueueTest, AsksForABoundedNumberNearestTheBandFirst) {
  Centre(20);
  EXPECT_EQ(queue().inFlight(), 2);
  // The two downloads in flight are the last two links recorded, so the comparison starts there.
  const std::size_t before = http.requested().size() - 2;
  std::vector<std::string> asked = RequestedSince(before);
  EXPECT_THAT(asked, testing::UnorderedElementsAreArray(NearestWithout(2, {}))) << "not the nearest";
  for (const std::string& link : asked) ASSERT_TRUE(http.Complete(link, Picture()));
  Frames(3);
  EXPECT_THAT(RequestedSince(before + 2), testing::UnorderedElementsAreArray(NearestWithout(2, asked)));
  EXPECT_EQ(http.pending(), 2u) << "more asked at once than the line allows";
}

TEST_F(PictureQueueTest, EntriesOutOfReachAreNotAskedFor) {
  // With room for every entry in the line, distance is the one thing left that can hold a request
  // back.
  queue().settings.maxRequests = kEntries;
  Centre(20);
  // Several rounds, because completed downloads may be followed by new requests.
  for (int round = 0; round < 3; ++round) {
    for (const std::string& link : http.requested()) http.Complete(link, Picture());
    Frames(3);
  }
  for (AppGame* e : Entries()) {
    const bool near = e->bandDistance() <= queue().settings.nearScreens;
    EXPECT_EQ(e->IconImage->texture != nullptr, near) << e->iconUrl << " at " << e->bandDistance();
  }
}

TEST_F(PictureQueueTest, AFarEntryGivesItsPictureBackAndTakesItAgainWhenNear) {
  Centre(20);
  AppGame* entry = Entries()[20];
  auto picture = Picture();
  ASSERT_TRUE(http.Complete(entry->iconUrl, picture));
  Frames(2);
  ASSERT_EQ(entry->IconImage->texture, picture);

  Centre(35);
  // The step from entry 20 to 35 is fifteen rows, at least 1650 pixels or five screens; this makes
  // sure it really passes the far limit.
  ASSERT_GT(entry->bandDistance(), queue().settings.farScreens);
  EXPECT_EQ(entry->IconImage->texture, nullptr) << "a far entry keeps its picture";
  // The test's own pointer is the one reference left, so neither the entry nor the queue keeps the
  // decoded picture alive.
  EXPECT_EQ(picture.use_count(), 1) << "something still holds the far entry's picture";

  http.Serve(entry->iconUrl, picture);
  const std::size_t before = http.requested().size();
  Centre(20);
  // Asking, answering and showing may take several frames; the loop ends early once the picture is
  // back.
  for (int i = 0; i < 5 && entry->IconImage->texture != picture; ++i) {
    http.Poll();
    Frames(1);
  }
  EXPECT_EQ(entry->IconImage->texture, picture);
  EXPECT_THAT(RequestedSince(before), testing::Contains(entry->iconUrl));
  // The loading sign must be gone again once the picture is shown for the second time.
  EXPECT_FALSE(entry->objetoLoading->activeSelf());
}

TEST_F(PictureQueueTest, APictureThatWaitsForRoomTakesItFromHoldersFartherFromTheBand) {
  queue().settings.maxRequests = kEntries;
  Centre(20);
  // One picture serves all entries, since the test looks at who holds a texture and not at which.
  auto picture = Picture();
  std::vector<AppGame*> holders;
  for (AppGame* e : Entries())
    if (http.Complete(e->iconUrl, picture)) holders.push_back(e);
  Frames(2);
  ASSERT_GT(holders.size(), 3u) << "the band and its near entries hold pictures";

  const float wanted = 0.4f;  // a picture that close to the band waits for room
  http.WantRoom(wanted);
  const std::size_t before = http.requested().size();
  Frames(3);
  int gaveBack = 0;
  for (AppGame* e : holders) {
    // Strictly farther: an entry at exactly the wanted distance keeps its picture.
    const bool farther = e->bandDistance() > wanted;
    gaveBack += farther ? 1 : 0;
    EXPECT_EQ(e->IconImage->texture != nullptr, !farther) << e->iconUrl << " at " << e->bandDistance();
  }
  ASSERT_GT(gaveBack, 0);
  // If those that gave way asked again at once, they would compete for the very room they had just
  // freed.
  EXPECT_THAT(RequestedSince(before), testing::IsEmpty()) << "asked again while a nearer picture waits";

  // No entry is farther away than infinity, so nobody has to give way any longer.
  http.WantRoom(std::numeric_limits<float>::infinity());  // it found its room
  for (AppGame* e : holders) http.Serve(e->iconUrl, picture);
  for (int i = 0; i < 5; ++i) {
    http.Poll();
    Frames(1);
  }
  for (AppGame* e : holders)
    EXPECT_EQ(e->IconImage->texture, picture) << e->iconUrl << " did not take it again";
  // One request for each picture given back; entries that kept theirs must not ask again.
  EXPECT_EQ(RequestedSince(before).size(), static_cast<std::size_t>(gaveBack));
}

TEST_F(PictureQueueTest, FarEntriesWaitOutsideTheLineAlsoWhenShownAgainAndAskOnceNear) {
  queue().settings.maxRequests = kEntries;
  Centre(5);
  // Everything within reach is granted; only the entries between reach and the far limit may wait.
  const auto waitingAtMost = [&] {
    // Counted afresh at each call, since the distances change with scrolling and filtering.
    std::size_t between = 0;
    for (AppGame* e : Entries())
      between += e->bandDistance() > queue().settings.nearScreens &&
                 e->bandDistance() <= queue().settings.farScreens;
    return between;
  };
  EXPECT_LE(queue().waiting(), waitingAtMost()) << "far entries wait in the line";

  std::vector<engine::GameObject*> far;
  // Entries 30 to 39 lie far below the centred entry 5, so showing them again must not put them in
  // the line.
  for (int i = 30; i < kEntries; ++i) far.push_back(&Entries()[i]->gameObject());
  world->SetActiveMany(far, false);  // a filter hides them, then shows them again
  Frames(2);
  world->SetActiveMany(far, true);
  Frames(2);
  EXPECT_LE(queue().waiting(), waitingAtMost()) << "far entries shown again wait in the line";

  const std::size_t before = http.requested().size();
  Centre(35);
  EXPECT_THAT(RequestedSince(before), testing::Contains(Entries()[35]->iconUrl))
      << "a far entry did not ask once near";
}

TEST_F(PictureQueueTest, ADownloadUnderWayIsLetGoWhenItsEntryGoesFar) {
  queue().settings.maxRequests = kEntries;
  const std::size_t before = http.requested().size();
  Centre(20);
  // None of these is completed, so all are still under way when the list moves on.
  const std::vector<std::string> asked = RequestedSince(before);
  ASSERT_FALSE(asked.empty());
  const std::size_t releasedBefore = http.released();
  Centre(35);
  // Each open download must be let go exactly once, neither kept nor released twice.
  EXPECT_EQ(http.released(), releasedBefore + asked.size());
  for (const auto& line : engine::Log::Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << "letting a download go is no error: " << line.text;
  Centre(20);
  // Two requests for each link: the one let go and the one made on coming back. A third would mean
  // a repeated request.
  for (const std::string& link : asked)
    EXPECT_EQ(std::count(http.requested().begin(), http.requested().end(), link), 2) << link;
}

}  // namespace
