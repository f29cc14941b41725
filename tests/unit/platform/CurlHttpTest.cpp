// Tests for the desktop image download service against a real HTTP server on 127.0.0.1.
#include "platform/CurlHttp.h"

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

#include "support/LocalHttpServer.h"

namespace padshelf_test {
namespace {

using namespace platform;

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kCap = 3;
constexpr std::size_t kMaxBytes = 64 * 1024;

std::vector<std::uint8_t> MakePng(int width, int height) {
  engine::Texture2D texture(width, height, "test");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture.SetPixel(x, y, {1.0f, 0.0f, 0.0f, 1.0f});
  }
  return texture.EncodeToPNG().value();
}

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ =
        std::filesystem::temp_directory_path() / ("padshelf-http-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "icons");
    WriteFile(dir_ / "icons" / "a.png", png_);

    server_.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(AsString(png_), "image/png");
    });
    server_.Get("/conf/icons/a.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(AsString(png_), "image/png");
    });
    server_.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      ++slowSeen_;
      WaitFor([] { return false; }, 5s);
      res.set_content(AsString(png_), "image/png");
    });
    server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4 * kMaxBytes, 'x'), "image/png");
    });
    server_.Get("/huge-chunked.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("image/png", [](std::size_t offset, httplib::DataSink& sink) {
        const std::string chunk(8 * 1024, 'x');
        if (!sink.write(chunk.data(), chunk.size())) return false;
        if (offset >= 16 * kMaxBytes) sink.done();
        return true;
      });
    });
    server_.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("this is not a picture", "image/png");
    });
    server_.Get("/broken.png", [this](const httplib::Request&, httplib::Response& res) {
      std::string cut = AsString(png_).substr(0, 40);  // a real header, then nothing
      res.set_content(cut, "image/png");
    });
    server_.Get("/bomb.png", [this](const httplib::Request&, httplib::Response& res) {
      std::string bytes = AsString(png_);
      bytes.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));  // claims 100000 x 100000
      res.set_content(bytes, "image/png");
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get(R"(/img/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(portsMutex_);
        ports_.insert(req.remote_port);
      }
      const int now = ++active_;
      int seen = maxActive_.load();
      while (now > seen && !maxActive_.compare_exchange_weak(seen, now)) {
      }
      // Hold each answer a while, so transfers overlap whenever the client lets them.
      WaitFor([] { return false; }, 50ms);
      --active_;
      res.set_content(AsString(png_), "image/png");
    });
    server_.Start();
    http_ = Make(TestSettings());
  }

  void TearDown() override {
    http_.reset();
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }

  static HttpSettings TestSettings() {
    HttpSettings settings;
    settings.maxParallel = kCap;
    settings.maxBytes = kMaxBytes;
    settings.connectTimeout = 5s;
    settings.totalTimeout = 10s;
    return settings;
  }

  std::unique_ptr<CurlHttp> Make(HttpSettings settings) {
    return std::make_unique<CurlHttp>(queue_, std::move(settings));
  }

  // Waits in the server for `done`, the limit, or the server stopping.
  void WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && !server_.stopping() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(2ms);
    }
  }

  // Drives the main loop as the host does until `done`, for at most 20 s of wall time.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      http_->Poll();
      queue_.Drain();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  ImageDownload Fetch(const std::string& link) {
    ImageDownload download = http_->DownloadImage(link);
    EXPECT_TRUE(RunUntil([&] { return download.IsDone(); })) << "no answer for " << link;
    return download;
  }

  std::string FileUrl(const std::filesystem::path& path) const { return "file://" + path.string(); }

  const std::vector<std::uint8_t> png_ = MakePng(4, 3);
  std::filesystem::path dir_;
  std::atomic<int> slowSeen_{0};
  std::atomic<int> active_{0};
  std::atomic<int> maxActive_{0};
  std::mutex portsMutex_;
  std::set<int> ports_;
  engine::MainThreadQueue queue_;
  padshelf_test::LocalHttpServer server_;
  std::unique_ptr<CurlHttp> http_;
};

void ExpectRedIcon(const ImageDownload& download) {
  ASSERT_TRUE(download.IsCompleted()) << download.error();
  const auto& texture = *download.result();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 3);
  EXPECT_FLOAT_EQ(texture->GetPixel(3, 2).r, 1.0f);
  EXPECT_FLOAT_EQ(texture->GetPixel(3, 2).g, 0.0f);
}

TEST_F(CurlHttpTest, DownloadsAnImageAndCountsItAsPendingWorkUntilDelivered) {
  ImageDownload download = http_->DownloadImage(server_.Url("/icon.png"));
  EXPECT_FALSE(download.IsDone()) << "settled inside the call, not through the main-thread queue";
  EXPECT_TRUE(queue_.HasPendingWork());
  ASSERT_TRUE(RunUntil([&] { return download.IsDone(); }));
  ExpectRedIcon(download);
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(CurlHttpTest, DecodesPngJpegAndWebp) {
  // A 3 x 2 lossless WebP made with libwebp.
  const std::vector<std::uint8_t> webp = {0x52, 0x49, 0x46, 0x46, 0x1e, 0x00, 0x00, 0x00, 0x57, 0x45,
                                          0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x11, 0x00, 0x00, 0x00,
                                          0x2f, 0x02, 0x40, 0x00, 0x00, 0x07, 0x50, 0x8f, 0x22, 0x97,
                                          0xa7, 0xff, 0x81, 0x88, 0xe8, 0x7f, 0x00, 0x00};
  WriteFile(dir_ / "c.webp", webp);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 7, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(IMG_SaveJPG(surface, (dir_ / "b.jpg").c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);

  const struct {
    std::string file;
    int width, height;
  } cases[] = {{"icons/a.png", 4, 3}, {"b.jpg", 5, 7}, {"c.webp", 3, 2}};
  for (const auto& c : cases) {
    ImageDownload download = Fetch(FileUrl(dir_ / c.file));
    ASSERT_TRUE(download.IsCompleted()) << c.file << ": " << download.error();
    EXPECT_EQ((*download.result())->width(), c.width) << c.file;
    EXPECT_EQ((*download.result())->height(), c.height) << c.file;
  }
}

struct FailureCase {
  const char* path;
  const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.path; }

class CurlHttpFailureTest : public CurlHttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CurlHttpFailureTest, FaultsWithATextThatNamesTheLink) {
  HttpSettings settings = TestSettings();
  settings.totalTimeout = 400ms;
  http_ = Make(settings);
  const std::string link = server_.Url(GetParam().path);
  ImageDownload download = Fetch(link);
  ASSERT_TRUE(download.IsFaulted());
  EXPECT_THAT(download.error(), StartsWith("http: "));
  EXPECT_THAT(download.error(), HasSubstr(link));
  EXPECT_THAT(download.error(), HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurlHttpFailureTest,
    ::testing::Values(FailureCase{"/missing.png", "HTTP 404"}, FailureCase{"/slow.png", "timed out"},
                      FailureCase{"/huge.png", "too large"}, FailureCase{"/huge-chunked.png", "too large"},
                      FailureCase{"/text.png", "not an image"},
                      FailureCase{"/broken.png", "could not be decoded"},
                      FailureCase{"/bomb.png", "100000 x 100000 pixels"},
                      FailureCase{"/loop", "redirect loop"}, FailureCase{"/to-file", "refused"}));

TEST_F(CurlHttpTest, FaultsWhenNothingListens) {
  padshelf_test::LocalHttpServer closed;
  closed.Start();
  const std::string link = closed.Url("/icon.png");
  closed.Stop();
  ImageDownload download = Fetch(link);
  ASSERT_TRUE(download.IsFaulted());
  EXPECT_THAT(download.error(), StartsWith("http: connection failure for '" + link));
}

TEST_F(CurlHttpTest, AnUnreachableNetworkFailsAtOnceUntilItIsBack) {
  bool reachable = false;
  HttpSettings settings = TestSettings();
  settings.networkReachable = [&] { return reachable; };
  http_ = Make(settings);
  ImageDownload offline = Fetch(server_.Url("/icon.png"));
  ASSERT_TRUE(offline.IsFaulted());
  EXPECT_THAT(offline.error(), HasSubstr("the network is unreachable"));
  reachable = true;
  EXPECT_TRUE(Fetch(server_.Url("/icon.png")).IsCompleted());
}

TEST_F(CurlHttpTest, RefusesOtherSchemesWithoutFetching) {
  for (const std::string link : {"ftp://127.0.0.1/icon.png", "javascript:alert(1)", "gopher://127.0.0.1/x"}) {
    ImageDownload download = Fetch(link);
    ASSERT_TRUE(download.IsFaulted()) << link;
    EXPECT_THAT(download.error(), StartsWith("http: refused")) << link;
    EXPECT_THAT(download.error(), HasSubstr(link));
  }
}

TEST_F(CurlHttpTest, ManyImagesStayUnderTheParallelCapAndReuseConnections) {
  std::vector<ImageDownload> downloads;
  for (int i = 0; i < 20; ++i)
    downloads.push_back(http_->DownloadImage(server_.Url("/img/" + std::to_string(i) + ".png")));
  ASSERT_TRUE(RunUntil(
      [&] { return std::all_of(downloads.begin(), downloads.end(), [](auto& d) { return d.IsDone(); }); }));
  for (const auto& download : downloads) ExpectRedIcon(download);
  EXPECT_LE(maxActive_.load(), kCap);
  EXPECT_GE(maxActive_.load(), 2) << "downloads ran one at a time";
  std::lock_guard lock(portsMutex_);
  EXPECT_LE(ports_.size(), static_cast<std::size_t>(kCap)) << "a new connection per image";
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(CurlHttpTest, ResolvesRelativeLinksAgainstTheBase) {
  HttpSettings overHttp = TestSettings();
  overHttp.baseLink = server_.Url("/conf/remote.json");
  http_ = Make(overHttp);
  ExpectRedIcon(Fetch("icons/a.png"));
  ExpectRedIcon(Fetch("/icon.png"));

  HttpSettings overFile = TestSettings();
  overFile.baseLink = FileUrl(dir_ / "remote.json");
  http_ = Make(overFile);
  ExpectRedIcon(Fetch("icons/a.png"));
  ExpectRedIcon(Fetch(server_.Url("/icon.png")));  // an absolute link ignores the base
}

TEST_F(CurlHttpTest, ReadsOnlyExistingPlainFiles) {
  ExpectRedIcon(Fetch(FileUrl(dir_ / "icons" / "a.png")));
  const struct {
    std::filesystem::path path;
    const char* error;
  } cases[] = {{dir_ / "icons" / "none.png", "No such file"},
               {dir_ / "icons", "not a regular file"},
               {"/dev/zero", "not a regular file"}};
  for (const auto& c : cases) {
    ImageDownload download = Fetch(FileUrl(c.path));
    ASSERT_TRUE(download.IsFaulted()) << c.path;
    EXPECT_THAT(download.error(), StartsWith("http: cannot read '" + FileUrl(c.path)));
    EXPECT_THAT(download.error(), HasSubstr(c.error));
  }
}

TEST_F(CurlHttpTest, ReleasingCancelsTheDownloadAndFreesItsSlot) {
  std::vector<ImageDownload> slow;
  for (int i = 0; i < kCap; ++i) slow.push_back(http_->DownloadImage(server_.Url("/slow.png")));
  ImageDownload next = http_->DownloadImage(server_.Url("/icon.png"));
  ASSERT_TRUE(RunUntil([&] { return slowSeen_.load() == kCap; }));
  EXPECT_FALSE(next.IsDone());

  for (auto& download : slow) download.Release();
  for (const auto& download : slow) EXPECT_TRUE(download.IsCancelled());
  ASSERT_TRUE(RunUntil([&] { return next.IsDone(); }));
  ExpectRedIcon(next);
  for (const auto& download : slow) EXPECT_TRUE(download.IsCancelled()) << "delivered after release";
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(CurlHttpTest, DestroyingTheServiceCancelsTasksAndDropsPostedDeliveries) {
  ImageDownload download = http_->DownloadImage(server_.Url("/icon.png"));
  ImageDownload waiting = http_->DownloadImage(server_.Url("/slow.png"));
  // Let the transfer and decode finish without draining, so the delivery sits in the queue.
  const auto end = std::chrono::steady_clock::now() + 300ms;
  while (std::chrono::steady_clock::now() < end) {
    http_->Poll();
    std::this_thread::sleep_for(1ms);
  }
  http_.reset();
  EXPECT_TRUE(download.IsCancelled());
  EXPECT_TRUE(waiting.IsCancelled());
  queue_.Drain();
  EXPECT_TRUE(download.IsCancelled());
  EXPECT_FALSE(queue_.HasPendingWork());
  download.Release();  // after the service is gone: nothing happens
}

}  // namespace
}  // namespace padshelf_test
