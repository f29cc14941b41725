// The picture budget over a real list: 200 entries whose icons are distinct pictures at the pixel cap
// (4096 x 4096), served by a local HTTP server through the desktop download service with its disk
// cache. The decoded bytes never pass the budget, the entries in the band show their pictures (also
// when the room is held by entries just outside it), and a far entry's picture comes back from the
// disk cache when it is near again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "lists/PictureQueue.h"
#include "platform/CurlHttp.h"
#include "support/CatalogueWorld.h"
#include "support/LocalHttpServer.h"

using padshelf::AppGame;
using padshelf_test::Record;

namespace {

constexpr int kScreenHeight = 330;  // three cells of the test list's 110 in the band
constexpr int kEntries = 200;
constexpr int kSide = 4096;

// One capped picture of one colour: a few kilobytes of PNG, 64 MiB decoded.
const std::string& CappedPng() {
  static const std::string png = [] {
    const auto bytes = engine::Texture2D(kSide, kSide, "capped").EncodeToPNG().value();
    return std::string(bytes.begin(), bytes.end());
  }();
  return png;
}

class PictureBudgetTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  void SetUp() override {
    cache_ = std::filesystem::temp_directory_path() / ("padshelf-budget-" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache_);
    server_.Get(R"(/p/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
      }
      res.set_header("Cache-Control", "max-age=3600");
      res.set_content(CappedPng(), "image/png");
    });
    server_.Start();

    Build();
    world->SetReferenceResolution({540, kScreenHeight});
    world->SetScreenSize(540, kScreenHeight);
    platform::HttpSettings settings;
    settings.cacheFolder = cache_;
    budget_ = settings.pictureBudgetBytes;
    curl_ = std::make_unique<platform::CurlHttp>(world->mainThread(), settings);
    world->Provide<platform::Http>(curl_.get());
    for (int i = 0; i < kEntries; ++i) {
      padshelf::Contenido record = Record(std::to_string(i), "game " + std::to_string(i));
      record.urlIcon = server_.Url("/p/" + std::to_string(i) + ".png");
      holder->botonesContenido.push_back(record);
    }
    MakePopup();
    OpenList();
  }

  void TearDown() override {
    curl_.reset();  // its threads post to the world's queue
    world.reset();
    server_.Stop();
    std::filesystem::remove_all(cache_);
  }

  std::vector<AppGame*> Entries() const {
    std::vector<AppGame*> entries;
    for (const auto& ref : ListBuilder()->botonesEnPantalla) entries.push_back(ref.get());
    return entries;
  }
  bool BandShowsItsPictures() const {
    for (AppGame* e : Entries())
      if (e->bandDistance() == 0 && !e->IconImage->texture) return false;
    return true;
  }
  // Decoded bytes of the distinct pictures the entries show.
  std::uint64_t ShownBytes() const {
    std::set<const engine::Texture2D*> shown;
    for (AppGame* e : Entries())
      if (e->IconImage->texture) shown.insert(e->IconImage->texture.get());
    std::uint64_t bytes = 0;
    for (const engine::Texture2D* t : shown)
      bytes += std::uint64_t(t->width()) * std::uint64_t(t->height()) * 4;
    return bytes;
  }
  // Runs frames at the pace of real work until `done`, for at most 60 s; every frame the shown
  // pictures must fit the budget.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      Frames(1);
      EXPECT_LE(ShownBytes(), budget_);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Centre(AppGame* entry) {
    const engine::Rect r = entry->rect().computed();
    manager->plantillaMuestra->GetComponentInChildren<engine::ScrollRect>(true)->ScrollBy(
        {0, kScreenHeight / 2.0f - (r.y + r.height / 2)});
  }
  int Hits(const std::string& link) {
    std::lock_guard lock(mutex_);
    return hits_[link.substr(link.find("/p/"))];
  }
  int AllHits() {
    std::lock_guard lock(mutex_);
    int all = 0;
    for (const auto& [path, count] : hits_) all += count;
    return all;
  }

  std::filesystem::path cache_;
  padshelf_test::LocalHttpServer server_;
  std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::unique_ptr<platform::CurlHttp> curl_;
  std::uint64_t budget_ = 0;
};

TEST_F(PictureBudgetTest, TwoHundredCappedPicturesStayWithinTheBudgetAndTheBandShowsItsOwn) {
  ASSERT_EQ(budget_, 256u * 1024u * 1024u) << "the default budget";
  ASSERT_TRUE(RunUntil([&] { return BandShowsItsPictures(); })) << "the band's pictures did not arrive";
  const padshelf::PictureQueueSettings& line = padshelf::PictureQueue::Of(*world)->settings;
  int near = 0;
  for (AppGame* e : Entries()) near += e->bandDistance() <= line.nearScreens ? 1 : 0;
  // Besides the entries near the band, only the first few made, before the list was placed.
  EXPECT_LE(AllHits(), line.grantsOnAsking + near) << "pictures far from the band were downloaded";
  AppGame* first = nullptr;
  for (AppGame* e : Entries())
    if (e->bandDistance() == 0) first = e;
  ASSERT_NE(first, nullptr);

  // Far down the list: the band's new entries get room from the pictures the old ones give back.
  Centre(Entries()[kEntries / 2]);
  ASSERT_TRUE(RunUntil([&] { return BandShowsItsPictures(); })) << "no room was given back";
  EXPECT_GT(first->bandDistance(), line.farScreens);
  EXPECT_EQ(first->IconImage->texture, nullptr) << "a far entry keeps its picture";

  // Back again: the first picture comes from the disk cache, not from the server.
  Centre(first);
  ASSERT_TRUE(RunUntil([&] { return first->IconImage->texture != nullptr; }));
  EXPECT_EQ(Hits(first->iconUrl), 1);
  EXPECT_LE(curl_->pictureUse().peak, budget_) << "decoded pictures went past the budget";
  EXPECT_LE(curl_->pictureUse().bytes, budget_);
}

// A screen at a time, the entries that leave the band stay near and keep their pictures: the room
// they take must go to the band's new entries.
TEST_F(PictureBudgetTest, ScrollingAScreenAtATimeTheBandTakesTheRoomOfEntriesThatStayNear) {
  ASSERT_TRUE(RunUntil([&] { return BandShowsItsPictures(); }));
  auto* view = manager->plantillaMuestra->GetComponentInChildren<engine::ScrollRect>(true);
  // The list opens at its end; each step shows the screen before.
  for (int step = 1; step <= 6; ++step) {
    view->ScrollBy({0, float(kScreenHeight)});
    ASSERT_TRUE(RunUntil([&] { return BandShowsItsPictures(); }))
        << "screen " << step << ": the band waits for room held by entries outside it";
  }
  EXPECT_LE(curl_->pictureUse().peak, budget_);
}

}  // namespace
