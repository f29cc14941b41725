// The renderer's textures of budgeted pictures: counted in the picture's budget while kept, destroyed
// the frame after the picture is given back, large pictures drawn small uploaded small; and, with the
// desktop download service against a local server, a picture waits while a renderer's copies fill
// the budget.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/HeadlessRenderer.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "engine/ui/RawImage.h"
#include "platform/CurlHttp.h"
#include "support/LocalHttpServer.h"
#include "support/SuiteFonts.h"

using namespace engine;

namespace {

// Counts what is charged to it.
struct CountingBudget final : PixelBudget {
  void Charge(std::uint64_t bytes) override { held += bytes; }
  void Give(std::uint64_t bytes) override { held -= bytes; }
  std::uint64_t held = 0;
};

// A picture whose left half is red and right half blue.
std::shared_ptr<Texture2D> Halves(int side) {
  auto t = std::make_shared<Texture2D>(side, side, "halves");
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) t->SetPixel(x, y, x < side / 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  return t;
}

class PictureTextureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts); }

  void SetUp() override {
    RegisterEngineTypes(registry);
    world = std::make_unique<World>(registry);
    world->SetReferenceResolution({200, 200});
    world->SetScreenSize(200, 200);
    auto created = desktop::HeadlessRenderer::Create({}, fonts);
    ASSERT_TRUE(created) << created.error().message;
    headless = std::move(*created);
  }
  void TearDown() override {
    headless.reset();
    world.reset();
  }

  // A raw image at a rectangle in screen pixels (origin bottom-left).
  RawImage* Picture(Rect r, std::shared_ptr<Texture2D> texture) {
    GameObject* o = world->CreateObject("picture");
    o->rect().SetAnchorMin({0, 0});
    o->rect().SetAnchorMax({0, 0});
    o->rect().SetPivot({0, 0});
    o->rect().SetAnchoredPosition({r.x, r.y});
    o->rect().SetSizeDelta({r.width, r.height});
    auto* raw = o->AddComponent<RawImage>();
    raw->texture = std::move(texture);
    return raw;
  }

  void Render() { headless->Render(*world); }
  Color At(int x, int y) const {
    const Texture2D* frame = headless->Frame();
    return frame ? frame->GetPixel(x, frame->height() - 1 - y) : Color{};
  }
  desktop::Renderer::Stats Stats() { return headless->renderer().stats(); }

  static inline desktop::FontLibrary* fonts = nullptr;
  TypeRegistry registry;
  std::unique_ptr<World> world;
  std::unique_ptr<desktop::HeadlessRenderer> headless;
};

struct ReleaseCase {
  const char* name;
  int side;            // of the picture
  bool whole;          // drawn whole; otherwise its right half only
  std::uint64_t most;  // most texture bytes the renderer may keep for it
};

TEST_F(PictureTextureTest, AGivenBackPictureReleasesItsTextureAndItsChargeByTheNextFrame) {
  const std::vector<ReleaseCase> cases = {
      {"small, drawn whole", 64, true, 64 * 64 * 4},
      // 2048 x 2048 drawn at 100 x 100: at most every 8 x 8 block in one pixel, 256 x 256 kept.
      {"large, drawn whole", 2048, true, 256 * 256 * 4},
      {"large, drawn in part", 2048, false, 2048ull * 2048 * 4},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto budget = std::make_shared<CountingBudget>();
    auto picture = Halves(c.side);
    picture->SetBudget(budget);
    RawImage* raw = Picture({50, 50, 100, 100}, picture);
    if (!c.whole) raw->uvRect = UVRect{0.5f, 0, 0.5f, 1};
    const std::size_t before = Stats().cachedTextures;
    Render();
    const Color left = At(60, 100), right = At(140, 100);
    EXPECT_EQ(Stats().cachedTextures, before + 1);
    EXPECT_GT(budget->held, 0u);
    EXPECT_LE(budget->held, c.most);
    EXPECT_EQ(budget->held, Stats().textureBytes) << "only the picture's texture is kept";
    EXPECT_NEAR(left.r, c.whole ? 1 : 0, 0.02);
    EXPECT_NEAR(left.b, c.whole ? 0 : 1, 0.02);
    EXPECT_NEAR(right.b, 1, 0.02);

    raw->texture.reset();  // the entry gives its picture back
    picture.reset();
    Render();
    EXPECT_EQ(budget->held, 0u);
    EXPECT_EQ(Stats().textureBytes, 0u);
    EXPECT_EQ(Stats().cachedTextures, before);
    world->DestroyImmediate(&raw->gameObject());
  }
}

TEST_F(PictureTextureTest, AHeadlessFrameThatDrawsNothingStillReleasesAGivenBackPicture) {
  auto budget = std::make_shared<CountingBudget>();
  auto picture = Halves(64);
  picture->SetBudget(budget);
  RawImage* raw = Picture({50, 50, 100, 100}, picture);
  Render();  // a screenshot, say
  ASSERT_GT(budget->held, 0u);
  raw->texture.reset();
  picture.reset();
  headless->RenderCameras(*world);  // what every headless frame draws
  EXPECT_EQ(budget->held, 0u);
}

TEST_F(PictureTextureTest, ALargePictureDrawnSmallIsUploadedAgainWhenItIsDrawnInPart) {
  auto picture = Halves(2048);
  RawImage* raw = Picture({50, 50, 100, 100}, picture);
  Render();
  const std::uint64_t small = Stats().textureBytes;
  EXPECT_LE(small, 256u * 256 * 4);
  raw->uvRect = UVRect{0.5f, 0, 0.5f, 1};
  Render();
  EXPECT_EQ(Stats().textureBytes, 2048ull * 2048 * 4);
  EXPECT_NEAR(At(60, 100).b, 1, 0.02) << "the right half fills the image";
  EXPECT_NEAR(At(60, 100).r, 0, 0.02);
}

// ---- With the download service: the renderer's copies take room in the budget of decoded pictures.

constexpr int kSide = 64;
constexpr std::uint64_t kPictureBytes = kSide * kSide * 4;

TEST_F(PictureTextureTest, APictureWaitsWhileARenderersCopiesFillTheBudgetAndDecodesOnceTheyGo) {
  const std::vector<std::uint8_t> png = Halves(kSide)->EncodeToPNG().value();
  padshelf_test::LocalHttpServer server;
  server.Get(R"(/px/(\w+)\.png)", [&png](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  server.Start();
  MainThreadQueue queue;
  platform::HttpSettings settings;
  // Room for two decoded pictures, or for one picture with its texture.
  settings.pictureBudgetBytes = 2 * kPictureBytes;
  platform::CurlHttp http(queue, settings);
  std::vector<float> heard;
  http.OnRoomWanted([&](float rank) { heard.push_back(rank); });
  auto runUntil = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      http.Poll();
      queue.Drain();
      Render();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };

  platform::ImageDownload first = http.DownloadImage(server.Url("/px/first.png"), 0);
  ASSERT_TRUE(runUntil([&] { return first.IsDone(); }));
  ASSERT_TRUE(first.IsCompleted()) << first.error();
  RawImage* raw = Picture({0, 0, kSide, kSide}, *first.result());
  Render();
  EXPECT_EQ(http.pictureUse().bytes, 2 * kPictureBytes) << "the picture and its texture";

  platform::ImageDownload second = http.DownloadImage(server.Url("/px/second.png"), 1);
  ASSERT_TRUE(runUntil([&] { return !heard.empty() || second.IsDone(); }));
  EXPECT_FALSE(second.IsDone()) << "decoded while the first picture's texture filled the budget";
  EXPECT_EQ(heard, std::vector<float>{1.0f});

  raw->texture.reset();  // the entry gives its picture back
  first = platform::ImageDownload();
  ASSERT_TRUE(runUntil([&] { return second.IsDone(); }));
  EXPECT_TRUE(second.IsCompleted()) << second.error();
  EXPECT_EQ(http.pictureUse().bytes, kPictureBytes) << "the second picture alone";
  EXPECT_EQ(http.pictureUse().peak, 2 * kPictureBytes);
}

}  // namespace
