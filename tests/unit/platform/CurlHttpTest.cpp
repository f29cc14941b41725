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
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

#include "engine/Resources.h"
#include "platform/HttpImageCache.h"
#include "support/CaseNames.h"
#include "support/HostileLinks.h"
#include "support/LocalHttpServer.h"

namespace padshelf_test {
namespace {

using namespace platform;

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The limit on parallel transfers given to the service; the tests compare it with what the server
// saw.
constexpr int kCap = 3;
// 64 KiB is far above the small test pictures and below the bodies of the two huge routes.
constexpr std::size_t kMaxBytes = 64 * 1024;

// A picture of pure red, so that a decoded copy can be recognised by its size and one pixel.
std::vector<std::uint8_t> MakePng(int width, int height) {
  engine::Texture2D texture(width, height, "test");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture.SetPixel(x, y, {1.0f, 0.0f, 0.0f, 1.0f});
  }
  return texture.EncodeToPNG().value();
}

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Replaces a file that exists already, which the cache tests use to damage an entry in place.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sets up a picture folder, a loopback server and the service. Handlers run on the server's
// threads, so what they share with the test is atomic or under a mutex. A test that needs other
// settings replaces http_ through Make.
class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The names of parameterised tests contain a slash, which would otherwise become a subfolder.
    // The process id in the path keeps test processes running side by side apart.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ =
        std::filesystem::temp_directory_path() / ("padshelf-http-" + std::to_string(::getpid()) + "-" + name);
    // A folder left by an earlier run with the same process id would bring old files into the
    // test.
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
    // Holds its answer for 5 s unless the server stops, which is longer than the 400 ms allowed in
    // the failure cases and shorter than the usual 10 s.
    server_.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      ++slowSeen_;
      WaitFor([] { return false; }, 5s);
      res.set_content(AsString(png_), "image/png");
    });
    // Sends 256 KiB, four times the limit, with its length known from the start.
    server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4 * kMaxBytes, 'x'), "image/png");
    });
    // The same excess without an announced length: 8 KiB at a time up to about 1 MiB, so the limit
    // has to be applied while the bytes come in. A failed write means that the client has gone and
    // ends the answer.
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
      // The PNG signature and the header chunk end at byte 33, so 40 bytes leave the size readable
      // and the pixels missing.
      std::string cut = AsString(png_).substr(0, 40);  // a real header, then nothing
      res.set_content(cut, "image/png");
    });
    server_.Get("/bomb.png", [this](const httplib::Request&, httplib::Response& res) {
      std::string bytes = AsString(png_);
      // A PNG keeps width and height as two big-endian 32-bit numbers from byte 16; 0x000186a0 is
      // 100000. The explicit length 8 is needed because the literal contains zero bytes.
      bytes.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));  // claims 100000 x 100000
      res.set_content(bytes, "image/png");
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // The target is a real picture, so a redirect that was followed would show up as a loaded
    // icon.
    server_.Get("/to-icon-file", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(FileUrl(dir_ / "icons" / "a.png"));
    });
    server_.Get(R"(/img/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Several handlers can insert at once. Each client port stands for one connection, so the
        // size of the set tells how many were opened.
        std::lock_guard lock(portsMutex_);
        ports_.insert(req.remote_port);
      }
      ++seenImages_;
      const int now = ++active_;
      int seen = maxActive_.load();
      // Raises the maximum without a lock. A failed exchange reloads seen: if this thread has 2
      // and another has just stored 3, the loop ends and 3 stays.
      while (now > seen && !maxActive_.compare_exchange_weak(seen, now)) {
      }
      // Hold each answer a while, so transfers overlap whenever the client lets them.
      WaitFor([] { return false; }, 50ms);
      // Counted down before the answer leaves. Otherwise the client could start its next transfer
      // while this one still counted, and the maximum could exceed the cap.
      --active_;
      res.set_content(AsString(png_), "image/png");
    });
    // 8 x 8 pictures for the budget; a name that starts with "gated" is answered once the gate opens.
    server_.Get(R"(/px/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.matches[1].str().starts_with("gated")) WaitFor([this] { return gateOpen_.load(); }, 10s);
      res.set_content(AsString(smallPng_), "image/png");
      // Counted when the body is set, before the client has it. Tests that wait for this number
      // therefore go on draining for a while before they look.
      ++seenSmall_;
    });
    // The routes are in place before the server starts, and the service comes last.
    server_.Start();
    http_ = Make(TestSettings());
  }

  void TearDown() override {
    // The service goes first, so none of its transfers is running when the server stops; the
    // folder goes once neither can use it.
    http_.reset();
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }

  // Generous time limits, so a slow machine does not turn a normal transfer into a timeout.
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
    // Looking at stopping() lets a held handler return early, so the end of a test need not wait
    // for the whole hold. With a condition that stays false this is a plain delay.
    while (!done() && !server_.stopping() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(2ms);
    }
  }

  // Drives the main loop as the host does until `done`, for at most 20 s of wall time.
  bool RunUntil(const std::function<bool()>& done) {
    // Longer than the 10 s a transfer may take, so a transfer that hangs still ends as a failed
    // download within the wait.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      // Results reach the caller through the queue, so the condition is tested after the drain.
      http_->Poll();
      queue_.Drain();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  // Starts a download and drives the loop until it settles. Running out of time is reported but
  // does not stop the test, so callers check the state of the handle themselves.
  ImageDownload Fetch(const std::string& link) {
    ImageDownload download = http_->DownloadImage(link);
    EXPECT_TRUE(RunUntil([&] { return download.IsDone(); })) << "no answer for " << link;
    return download;
  }

  std::string FileUrl(const std::filesystem::path& path) const { return "file://" + path.string(); }

  const std::vector<std::uint8_t> png_ = MakePng(4, 3);
  const std::vector<std::uint8_t> smallPng_ = MakePng(8, 8);
  // An 8 x 8 picture at four bytes a pixel takes 256 bytes decoded. The budget tests count in this
  // unit, not in the size of the PNG file.
  static constexpr std::uint64_t kSmallBytes = 8 * 8 * 4;
  // Opened by a test to let the gated pictures through.
  std::atomic<bool> gateOpen_{false};
  std::atomic<int> seenSmall_{0};
  std::filesystem::path dir_;
  std::atomic<int> slowSeen_{0};
  std::atomic<int> active_{0};
  std::atomic<int> maxActive_{0};
  std::atomic<int> seenImages_{0};
  // Guards ports_, which the handlers fill.
  std::mutex portsMutex_;
  std::set<int> ports_;
  // Declared before http_, which works with this queue and so has to be destroyed first.
  engine::MainThreadQueue queue_;
  padshelf_test::LocalHttpServer server_;
  std::unique_ptr<CurlHttp> http_;
};

// The assertions in here leave just this helper; the calling test goes on.
void ExpectRedIcon(const ImageDownload& download) {
  ASSERT_TRUE(download.IsCompleted()) << download.error();
  const auto& texture = *download.result();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 3);
  // The last pixel of a 4 x 3 picture, so a decode that stopped early or mixed up the rows' length
  // is likely to show.
  EXPECT_FLOAT_EQ(texture->GetPixel(3, 2).r, 1.0f);
  EXPECT_FLOAT_EQ(texture->GetPixel(3, 2).g, 0.0f);
}

TEST_F(CurlHttpTest, DownloadsAnImageAndCountsItAsPendingWorkUntilDelivered) {
  ImageDownload download = http_->DownloadImage(server_.Url("/icon.png"));
  EXPECT_FALSE(download.IsDone()) << "settled inside the call, not through the main-thread queue";
  EXPECT_TRUE(queue_.HasPendingWork());
  // Delivery happens on the drain inside RunUntil, and only then does the pending work end.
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
  // The sizes 4 x 3, 5 x 7 and 3 x 2 all differ, so width and height cannot be swapped unnoticed,
  // nor one file taken for another.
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

// A route of the test server and the part of the error text that must tell its failure from the
// others.
struct FailureCase {
  const char* name;
  const char* path;
  const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.path; }

class CurlHttpFailureTest : public CurlHttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CurlHttpFailureTest, FaultsWithATextThatNamesTheLink) {
  HttpSettings settings = TestSettings();
  // Below the 5 s of the slow route, so that case ends as a timeout soon.
  settings.totalTimeout = 400ms;
  http_ = Make(settings);
  const std::string link = server_.Url(GetParam().path);
  ImageDownload download = Fetch(link);
  ASSERT_TRUE(download.IsFaulted());
  // The text has three parts the callers can rely on: the http prefix, the link as it was asked
  // for, and the cause.
  EXPECT_THAT(download.error(), StartsWith("http: "));
  EXPECT_THAT(download.error(), HasSubstr(link));
  EXPECT_THAT(download.error(), HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Answers, CurlHttpFailureTest,
                         ::testing::Values(FailureCase{"Missing", "/missing.png", "HTTP 404"},
                                           FailureCase{"Slow", "/slow.png", "timed out"},
                                           FailureCase{"TooLarge", "/huge.png", "too large"},
                                           FailureCase{"TooLargeChunked", "/huge-chunked.png", "too large"},
                                           FailureCase{"NotAnImage", "/text.png", "not an image"},
                                           FailureCase{"Undecodable", "/broken.png", "could not be decoded"},
                                           FailureCase{"DecompressionBomb", "/bomb.png",
                                                       "100000 x 100000 pixels"},
                                           FailureCase{"RedirectLoop", "/loop", "redirect loop"},
                                           FailureCase{"RedirectToAFile", "/to-file", "refused"}),
                         CaseNamer());

TEST_F(CurlHttpTest, FaultsWhenNothingListens) {
  const padshelf_test::RefusingPort closed;
  const std::string link = closed.Url("/icon.png");
  ImageDownload download = Fetch(link);
  ASSERT_TRUE(download.IsFaulted());
  EXPECT_THAT(download.error(), StartsWith("http: connection failure for '" + link));
}

TEST_F(CurlHttpTest, AnUnreachableNetworkFailsAtOnceUntilItIsBack) {
  bool reachable = false;
  HttpSettings settings = TestSettings();
  // The function reads the local variable, so flipping it later changes the answer without a new
  // service.
  settings.networkReachable = [&] { return reachable; };
  http_ = Make(settings);
  ImageDownload offline = Fetch(server_.Url("/icon.png"));
  ASSERT_TRUE(offline.IsFaulted());
  EXPECT_THAT(offline.error(), HasSubstr("the network is unreachable"));
  reachable = true;
  // The earlier failure for this link must not be remembered: the same request now goes out and
  // succeeds.
  EXPECT_TRUE(Fetch(server_.Url("/icon.png")).IsCompleted());
}

TEST_F(CurlHttpTest, RefusesOtherSchemesWithoutFetching) {
  // Each scheme is turned down with a text that says refused, not with a connection failure, which
  // is what a real attempt would give.
  for (const std::string link : {"ftp://127.0.0.1/icon.png", "javascript:alert(1)", "gopher://127.0.0.1/x"}) {
    ImageDownload download = Fetch(link);
    ASSERT_TRUE(download.IsFaulted()) << link;
    EXPECT_THAT(download.error(), StartsWith("http: refused")) << link;
    EXPECT_THAT(download.error(), HasSubstr(link));
  }
}

TEST_F(CurlHttpTest, ManyImagesStayUnderTheParallelCapAndReuseConnections) {
  // Twenty different links for three slots. As the server holds each answer 50 ms, transfers
  // overlap, and the maximum it saw has to lie between 2 and 3.
  std::vector<ImageDownload> downloads;
  for (int i = 0; i < 20; ++i)
    downloads.push_back(http_->DownloadImage(server_.Url("/img/" + std::to_string(i) + ".png")));
  ASSERT_TRUE(RunUntil(
      [&] { return std::all_of(downloads.begin(), downloads.end(), [](auto& d) { return d.IsDone(); }); }));
  for (const auto& download : downloads) ExpectRedIcon(download);
  EXPECT_LE(maxActive_.load(), kCap);
  EXPECT_GE(maxActive_.load(), 2) << "downloads ran one at a time";
  // The handlers write this set from the server's threads, so it is read under the same lock.
  std::lock_guard lock(portsMutex_);
  EXPECT_LE(ports_.size(), static_cast<std::size_t>(kCap)) << "a new connection per image";
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(CurlHttpTest, ResolvesRelativeLinksAgainstTheBase) {
  HttpSettings overHttp = TestSettings();
  // The last part of the base is dropped: icons/a.png becomes /conf/icons/a.png, while /icon.png
  // starts again at the server's root.
  overHttp.baseLink = server_.Url("/conf/remote.json");
  http_ = Make(overHttp);
  ExpectRedIcon(Fetch("icons/a.png"));
  ExpectRedIcon(Fetch("/icon.png"));

  HttpSettings overFile = TestSettings();
  // Beside a file the same relative link leads to the icons folder in dir_.
  overFile.baseLink = FileUrl(dir_ / "remote.json");
  http_ = Make(overFile);
  ExpectRedIcon(Fetch("icons/a.png"));
  ExpectRedIcon(Fetch(server_.Url("/icon.png")));  // an absolute link ignores the base
}

// However a local file link is spelled, a document fetched over http may not point an icon at it,
// and one read from a file may; the file is a real picture, so a link that got through would show.
class CurlHttpHostileLinkTest : public CurlHttpTest,
                                public ::testing::WithParamInterface<padshelf_test::HostileLink> {};

TEST_P(CurlHttpHostileLinkTest, IsReadAsTheLocalFileRuleReadsIt) {
  const HostileLink& row = GetParam();
  // Writes the path of the real picture in this row's spelling.
  const std::string link = HostileLinkTo(row, (dir_ / "icons" / "a.png").string());
  HttpSettings overHttp = TestSettings();
  overHttp.baseLink = server_.Url("/conf/remote.json");
  http_ = Make(overHttp);
  ImageDownload refused = Fetch(link);
  ASSERT_TRUE(refused.IsFaulted()) << "a local picture was shown beside an http document";
  EXPECT_THAT(refused.error(), StartsWith("http: "));
  // Both kinds fail beside an http document; the reason differs. A spelling that reads as a local
  // file is forbidden by name, the others are no links at all.
  EXPECT_THAT(refused.error(), HasSubstr(row.local ? "may not point at local files" : "is not a valid link"));

  HttpSettings overFile = TestSettings();
  overFile.baseLink = FileUrl(dir_ / "remote.json");
  http_ = Make(overFile);
  ImageDownload beside = Fetch(link);
  // The same link beside a file document: the local spellings now load the picture, and the
  // invalid ones stay invalid, so the refusal above came from the base.
  if (row.local) {
    ExpectRedIcon(beside);
  } else {
    ASSERT_TRUE(beside.IsFaulted());
    EXPECT_THAT(beside.error(), HasSubstr("is not a valid link"));
  }
}

INSTANTIATE_TEST_SUITE_P(Spellings, CurlHttpHostileLinkTest, ::testing::ValuesIn(HostileLinks()),
                         CaseNamer());

TEST_F(CurlHttpTest, BesideAnHttpDocumentATrimmedWebLinkLoadsAndNoRedirectReachesAFile) {
  HttpSettings overHttp = TestSettings();
  overHttp.baseLink = server_.Url("/conf/remote.json");
  http_ = Make(overHttp);
  // Spaces and the line end around a link are trimmed before it is read.
  ExpectRedIcon(Fetch("  " + server_.Url("/icon.png") + "\r\n"));
  // The link itself is a permitted web link; it is the server's answer that leads to the file, so
  // the rule has to hold for redirects too.
  ImageDownload redirected = Fetch(server_.Url("/to-icon-file"));
  ASSERT_TRUE(redirected.IsFaulted()) << "a redirect reached a local picture";
  EXPECT_THAT(redirected.error(), StartsWith("http: refused"));
}

// The base can follow the document in use: it is asked at each request.
TEST_F(CurlHttpTest, ACurrentBaseLinkIsAskedAtEachRequest) {
  // The server has no picture under /none/, so a request resolved against this base would fail.
  std::string base = server_.Url("/none/remote.json");
  HttpSettings settings = TestSettings();
  settings.baseLink = server_.Url("/none/remote.json");
  settings.currentBaseLink = [&] { return base; };
  http_ = Make(settings);
  // Changed after the service was made. The picture loads only if the function is asked now, and
  // if its answer goes before baseLink.
  base = server_.Url("/conf/remote.json");
  ExpectRedIcon(Fetch("icons/a.png"));
  // The next change goes from a web base to a file base, and the following request already uses
  // it.
  base = FileUrl(dir_ / "remote.json");
  ExpectRedIcon(Fetch("icons/a.png"));
}

// A local file needs no network: offline it is read, and a missing one says so, never that the network
// is unreachable (with or without the disk cache).
TEST_F(CurlHttpTest, OfflineLocalFilesAreReadAndAMissingOneIsNamed) {
  for (const bool withCache : {false, true}) {
    SCOPED_TRACE(withCache ? "with a disk cache" : "without a disk cache");
    HttpSettings settings = TestSettings();
    // Reports no network for the whole round; file links have to work regardless.
    settings.networkReachable = [] { return false; };
    if (withCache) settings.cacheFolder = dir_ / "cache";
    http_ = Make(settings);
    ExpectRedIcon(Fetch(FileUrl(dir_ / "icons" / "a.png")));
    ImageDownload missing = Fetch(FileUrl(dir_ / "icons" / "none.png"));
    ASSERT_TRUE(missing.IsFaulted());
    EXPECT_THAT(missing.error(), StartsWith("http: cannot read '" + FileUrl(dir_ / "icons" / "none.png")));
    EXPECT_THAT(missing.error(), HasSubstr("No such file"));
    // A message about the network would send the reader after the wrong cause.
    EXPECT_THAT(missing.error(), testing::Not(HasSubstr("network")));
  }
}

TEST_F(CurlHttpTest, ReadsOnlyExistingPlainFiles) {
  ExpectRedIcon(Fetch(FileUrl(dir_ / "icons" / "a.png")));
  // A missing file, a folder and a device. The device can be opened but has no end, so the kind of
  // file must be checked before its content is read.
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
  // Takes every slot. The differing queries make these separate links, as requests for one link
  // would share a single download.
  for (int i = 0; i < kCap; ++i)
    slow.push_back(http_->DownloadImage(server_.Url("/slow.png?n=" + std::to_string(i))));
  ImageDownload next = http_->DownloadImage(server_.Url("/icon.png"));
  ASSERT_TRUE(RunUntil([&] { return slowSeen_.load() == kCap; }));
  // All slots are held by slow transfers, so the fourth request has not begun to get its answer.
  EXPECT_FALSE(next.IsDone());

  for (auto& download : slow) download.Release();
  // Releasing takes effect in the call itself, without a turn of the queue.
  for (const auto& download : slow) EXPECT_TRUE(download.IsCancelled());
  ASSERT_TRUE(RunUntil([&] { return next.IsDone(); }));
  ExpectRedIcon(next);
  for (const auto& download : slow) EXPECT_TRUE(download.IsCancelled()) << "delivered after release";
  // The cancelled downloads must not leave work counted, or a host that waits for the queue would
  // not come to rest.
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(CurlHttpTest, DestroyingTheServiceCancelsTasksAndDropsPostedDeliveries) {
  // One download has time to finish and wait in the queue, while the other is still held by the
  // server; the service's end has to settle both.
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
  // A delivery posted before the end may still be in the queue. Running it now must neither touch
  // the service that is gone nor complete the cancelled download.
  queue_.Drain();
  EXPECT_TRUE(download.IsCancelled());
  EXPECT_FALSE(queue_.HasPendingWork());
  download.Release();  // after the service is gone: nothing happens
}

// ---- One picture per link.

TEST_F(CurlHttpTest, RequestsForOneLinkShareOneDownloadAndOnePictureUntilNoneShowsIt) {
  const std::string link = server_.Url("/img/1.png");
  // A weak pointer watches the picture without keeping it alive.
  std::weak_ptr<engine::Texture2D> shared;
  {
    ImageDownload first = http_->DownloadImage(link);
    ImageDownload second = http_->DownloadImage(link);
    ASSERT_TRUE(RunUntil([&] { return first.IsDone() && second.IsDone(); }));
    ExpectRedIcon(first);
    ExpectRedIcon(second);
    // Compares the pointers: both requests hold the same picture, not two equal ones.
    EXPECT_EQ(*first.result(), *second.result());
    EXPECT_EQ(ports_.size(), 1u) << "two downloads for one link";
    shared = *first.result();

    // While an entry still shows it, a later request gets the same picture without a transfer.
    std::shared_ptr<engine::Texture2D> shown = *first.result();
    // With both handles emptied, shown is the last holder in the test, as an entry on the screen
    // would be.
    first = ImageDownload();
    second = ImageDownload();
    ImageDownload third = Fetch(link);
    EXPECT_EQ(*third.result(), shown);
    EXPECT_EQ(seenImages_.load(), 1);
  }
  EXPECT_TRUE(shared.expired()) << "the picture outlived every entry that showed it";
  ExpectRedIcon(Fetch(link));
  // Once nothing held the picture it was freed, so the new request had to go to the server a
  // second time.
  EXPECT_EQ(seenImages_.load(), 2);
}

// ---- The budget of decoded pictures.

TEST_F(CurlHttpTest, APictureThatDoesNotFitWaitsUntilOneIsLetGo) {
  HttpSettings settings = TestSettings();
  // Room for exactly two decoded pictures, 512 bytes.
  settings.pictureBudgetBytes = 2 * kSmallBytes;
  http_ = Make(settings);
  ImageDownload first = http_->DownloadImage(server_.Url("/px/1.png"));
  ImageDownload second = http_->DownloadImage(server_.Url("/px/2.png"));
  ASSERT_TRUE(RunUntil([&] { return first.IsDone() && second.IsDone(); }));
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  // The use equals the full budget, so the third picture cannot fit while both handles live.
  EXPECT_EQ(http_->pictureUse().bytes, 2 * kSmallBytes);

  ImageDownload third = http_->DownloadImage(server_.Url("/px/3.png"));
  // The server has answered the third request. The loop after it gives the decode threads about
  // 100 ms in which they could wrongly go past the budget.
  ASSERT_TRUE(RunUntil([&] { return seenSmall_.load() == 3; }));
  for (int i = 0; i < 50; ++i) {
    queue_.Drain();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(third.IsDone()) << "decoded past the budget";
  // A picture that waits for room still counts as pending work.
  EXPECT_TRUE(queue_.HasPendingWork());

  first = ImageDownload();  // nothing holds the first picture any more
  ASSERT_TRUE(RunUntil([&] { return third.IsDone(); }));
  EXPECT_TRUE(third.IsCompleted()) << third.error();
  EXPECT_EQ(http_->pictureUse().bytes, 2 * kSmallBytes);
  // The peak shows that the limit was kept at every moment, also while one picture replaced
  // another.
  EXPECT_EQ(http_->pictureUse().peak, 2 * kSmallBytes);
}

TEST_F(CurlHttpTest, ThePictureRankedFirstTakesTheRoomWhicheverArrivesFirst) {
  HttpSettings settings = TestSettings();
  // Room for one picture, so the two requests compete. The lower rank goes first: near has 0, far
  // has 3.
  settings.pictureBudgetBytes = kSmallBytes;
  http_ = Make(settings);
  ImageDownload near = http_->DownloadImage(server_.Url("/px/gatednear.png"), 0);
  ImageDownload far = http_->DownloadImage(server_.Url("/px/far.png"), 3);
  ASSERT_TRUE(RunUntil([&] { return seenSmall_.load() == 1; }));  // the far one is in
  for (int i = 0; i < 50; ++i) {
    queue_.Drain();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(far.IsDone()) << "took the room the nearer picture is on its way for";
  // Lets the nearer picture arrive, and it takes the room that was kept for it.
  gateOpen_ = true;
  ASSERT_TRUE(RunUntil([&] { return near.IsDone(); }));
  EXPECT_TRUE(near.IsCompleted()) << near.error();
  // The near handle still holds its picture, so the far one waits on until the handle is emptied.
  EXPECT_FALSE(far.IsDone());
  near = ImageDownload();
  ASSERT_TRUE(RunUntil([&] { return far.IsDone(); }));
  EXPECT_TRUE(far.IsCompleted()) << far.error();
}

TEST_F(CurlHttpTest, ANewRankTakesEffectOnTheWay) {
  HttpSettings settings = TestSettings();
  settings.pictureBudgetBytes = kSmallBytes;
  http_ = Make(settings);
  ImageDownload first = http_->DownloadImage(server_.Url("/px/gatedfirst.png"), 0);
  ImageDownload moved = http_->DownloadImage(server_.Url("/px/moved.png"), 3);
  // -1 now comes before the 0 of the gated picture, so this one no longer has to leave the room
  // free and can be decoded while the other is still on its way.
  moved.Rerank(-1);  // its entry came nearer than the other's
  ASSERT_TRUE(RunUntil([&] { return moved.IsDone(); }));
  EXPECT_TRUE(moved.IsCompleted()) << moved.error();
  gateOpen_ = true;
  // The second answer belongs to the gated picture. Its bytes are there, but moved holds the only
  // room.
  ASSERT_TRUE(RunUntil([&] { return seenSmall_.load() == 2; }));
  for (int i = 0; i < 50; ++i) {
    queue_.Drain();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(first.IsDone()) << "decoded past the budget";
  moved = ImageDownload();
  ASSERT_TRUE(RunUntil([&] { return first.IsDone(); }));
  EXPECT_TRUE(first.IsCompleted()) << first.error();
}

TEST_F(CurlHttpTest, TheRankThatWaitsForRoomIsHeardUntilItFits) {
  HttpSettings settings = TestSettings();
  settings.pictureBudgetBytes = kSmallBytes;
  http_ = Make(settings);
  std::vector<float> heard;
  // Collects each report, so the test can check the order and that nothing is said while nothing
  // waits.
  http_->OnRoomWanted([&](float rank) { heard.push_back(rank); });
  // Takes the whole budget. It fits at once, so no wish for room may be heard.
  ImageDownload held = Fetch(server_.Url("/px/held.png"));
  ASSERT_TRUE(held.IsCompleted()) << held.error();
  EXPECT_THAT(heard, testing::IsEmpty()) << "nothing waited";

  ImageDownload waiting = http_->DownloadImage(server_.Url("/px/waiting.png"), 2);
  ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
  // A single report with the rank of the waiting picture; the later ones are 1 after the new rank
  // and infinity when the wait is over.
  EXPECT_THAT(heard, testing::ElementsAre(2.0f));
  // A new rank while the decode threads sleep on the waiting picture wakes them to look again.
  waiting.Rerank(1);
  ASSERT_TRUE(RunUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard.back(), 1.0f);
  // The better rank alone makes no room: the picture still waits for held.
  EXPECT_FALSE(waiting.IsDone());

  held = ImageDownload();  // the holder gives its picture back
  ASSERT_TRUE(RunUntil([&] { return waiting.IsDone(); }));
  EXPECT_TRUE(waiting.IsCompleted()) << waiting.error();
  ASSERT_TRUE(RunUntil([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard.back(), std::numeric_limits<float>::infinity()) << "none waits any more";
}

TEST_F(CurlHttpTest, APictureLargerThanTheWholeBudgetFails) {
  HttpSettings settings = TestSettings();
  // One byte less than the picture's 256. No release could ever make room for it, so it has to
  // fail instead of waiting.
  settings.pictureBudgetBytes = kSmallBytes - 1;
  http_ = Make(settings);
  ImageDownload download = Fetch(server_.Url("/px/1.png"));
  ASSERT_TRUE(download.IsFaulted());
  EXPECT_THAT(download.error(), HasSubstr("picture budget"));
  EXPECT_THAT(download.error(), HasSubstr("/px/1.png"));
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(CurlHttpTest, ReleasingOneOfTwoRequestsForALinkKeepsTheOther) {
  const std::string link = server_.Url("/img/2.png");
  ImageDownload kept = http_->DownloadImage(link);
  ImageDownload released = http_->DownloadImage(link);
  // Withdraws one of two requests for a shared download; the transfer has to go on for the other,
  // and only the withdrawn one ends as cancelled.
  released.Release();
  ASSERT_TRUE(RunUntil([&] { return kept.IsDone(); }));
  ExpectRedIcon(kept);
  EXPECT_TRUE(released.IsCancelled());
}

TEST_F(CurlHttpTest, ASlotIsFreeTheMomentItsTransferEndsWithoutTheMainLoop) {
  HttpSettings settings = TestSettings();
  // With one slot, four finished requests prove that the slot was handed on three times.
  settings.maxParallel = 1;
  http_ = Make(settings);
  std::vector<ImageDownload> downloads;
  for (int i = 0; i < 4; ++i)
    downloads.push_back(http_->DownloadImage(server_.Url("/img/" + std::to_string(10 + i) + ".png")));
  // Neither Poll nor the main-thread queue runs: the worker goes from one transfer to the next.
  WaitFor([&] { return seenImages_.load() == 4; }, 5s);
  // Counted at the server, so it shows progress although nothing has been delivered to the test
  // yet.
  EXPECT_EQ(seenImages_.load(), 4);
  // The transfers came one after another; a slot was not given away before its transfer had ended.
  EXPECT_EQ(maxActive_.load(), 1);
  queue_.Drain();
  ASSERT_TRUE(RunUntil(
      [&] { return std::all_of(downloads.begin(), downloads.end(), [](auto& d) { return d.IsDone(); }); }));
  for (const auto& download : downloads) ExpectRedIcon(download);
}

// ---- The disk cache, across starts of the service.

class CurlHttpCacheTest : public CurlHttpTest {
 protected:
  // What the server saw for one path: full answers, 304 answers, and requests that carried a
  // condition. A condition that does not match counts under conditional and bodies.
  struct Seen {
    int bodies = 0;
    int notModified = 0;
    int conditional = 0;
  };

  void SetUp() override {
    CurlHttpTest::SetUp();
    // Inside the test's folder, so TearDown removes it along with the rest.
    cacheDir_ = dir_ / "cache";
    Serve("/etag.png", {{"ETag", "\"v1\""}, {"Cache-Control", "no-cache"}});
    Serve("/modified.png", {{"Last-Modified", kModified}, {"Cache-Control", "max-age=0"}});
    Serve("/fresh.png", {{"ETag", "\"f\""}, {"Cache-Control", "public, max-age=3600"}});
    Serve("/nostore.png", {{"ETag", "\"n\""}, {"Cache-Control", "no-store"}});
    for (const char* path : {"/a.png", "/b.png", "/c.png"}) Serve(path, {{"ETag", "\"same\""}});
    // Replaces the service without a cache that the base class made.
    http_ = Make(CacheSettings());
  }

  static constexpr const char* kModified = "Wed, 21 Oct 2026 07:28:00 GMT";

  void Serve(const std::string& path, std::vector<std::pair<std::string, std::string>> headers) {
    // The handler outlives this call, so it keeps its own copies of the path and the headers.
    cacheServer_.Get(path, [this, path, headers](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seenMutex_);
      Seen& seen = seen_[path];
      const bool conditional = req.has_header("If-None-Match") || req.has_header("If-Modified-Since");
      seen.conditional += conditional;
      // Set before the comparison, which reads the path's ETag and date back from the answer; a
      // 304 carries them too.
      for (const auto& [name, value] : headers) res.set_header(name, value);
      // Presence is tested first, because a missing header reads as an empty text and would equal
      // the empty ETag of a path that has none.
      const bool same = (req.has_header("If-None-Match") &&
                         req.get_header_value("If-None-Match") == res.get_header_value("ETag")) ||
                        (req.has_header("If-Modified-Since") &&
                         req.get_header_value("If-Modified-Since") == res.get_header_value("Last-Modified"));
      if (same) {
        ++seen.notModified;
        res.status = 304;
        return;
      }
      ++seen.bodies;
      res.set_content(AsString(png_), "image/png");
    });
  }

  void StartServer() {
    // Started at the first link and once only, when the routes are known; until then the port is
    // 0.
    if (!cacheServer_.stopping() && cacheServer_.port() == 0) cacheServer_.Start();
  }

  HttpSettings CacheSettings(std::function<bool()> reachable = {}) {
    HttpSettings settings = TestSettings();
    settings.cacheFolder = cacheDir_;
    // Read on each call, so a test can change the limit and have it used from the next Restart.
    settings.cacheMaxBytes = cacheLimit_;
    settings.networkReachable = std::move(reachable);
    return settings;
  }

  // A new start of the service on the same cache folder (the old one finishes its cache writes).
  void Restart(std::function<bool()> reachable = {}) {
    // The old service has to be gone before Make runs. In a plain assignment the new one would be
    // built first, and two would work on one folder.
    http_.reset();
    http_ = Make(CacheSettings(std::move(reachable)));
  }

  std::string Link(const std::string& path) {
    // The link contains the port, so the server has to be running before it is written.
    StartServer();
    return cacheServer_.Url(path);
  }

  Seen SeenFor(const std::string& path) {
    std::lock_guard lock(seenMutex_);
    // Returns a copy made under the lock; a path that was not asked for yet gives zeros.
    return seen_[path];
  }

  std::vector<std::filesystem::path> CacheFiles(const std::string& ending) const {
    std::vector<std::filesystem::path> files;
    // The iterator throws if the folder does not exist, so a test that removed it needs a Restart
    // before calling this.
    for (const auto& item : std::filesystem::directory_iterator(cacheDir_))
      if (item.path().filename().string().ends_with(ending)) files.push_back(item.path());
    return files;
  }

  std::filesystem::path cacheDir_;
  // 1 MiB is room for many of the small pictures, so nothing is pushed out unless a test lowers
  // the limit.
  std::uint64_t cacheLimit_ = 1 << 20;
  padshelf_test::LocalHttpServer cacheServer_;
  std::mutex seenMutex_;
  std::map<std::string, Seen> seen_;
};

TEST_F(CurlHttpCacheTest, LaterStartsAskTheServerAsTheAnswersHeadersSay) {
  const struct {
    const char* path;
    int bodies, conditional, notModified;
  } cases[] = {
      {"/etag.png", 1, 2, 2},      // no-cache + ETag: If-None-Match, a 304 serves the stored body
      {"/modified.png", 1, 2, 2},  // max-age=0 + Last-Modified: If-Modified-Since
      {"/fresh.png", 1, 0, 0},     // max-age=3600: used without asking
      {"/nostore.png", 3, 0, 0},   // no-store: never kept
  };
  for (const auto& c : cases) {
    // Three starts with one request each. The first brings a body in each row, so at most the two
    // later ones can be conditional.
    for (int start = 0; start < 3; ++start) {
      ExpectRedIcon(Fetch(Link(c.path)));
      Restart();
    }
    const Seen seen = SeenFor(c.path);
    EXPECT_EQ(seen.bodies, c.bodies) << c.path;
    EXPECT_EQ(seen.conditional, c.conditional) << c.path;
    EXPECT_EQ(seen.notModified, c.notModified) << c.path;
  }
  // Four links were fetched and three of them may be kept.
  EXPECT_EQ(CacheFiles(".img").size(), 3u) << "a no-store answer was kept, or another one was not";
}

TEST_F(CurlHttpCacheTest, OfflineTheCachedImagesShowAndOthersFail) {
  ExpectRedIcon(Fetch(Link("/etag.png")));
  // The new start reports no network and has just the folder to work with, though this entry is
  // marked no-cache and would normally be checked first.
  Restart([] { return false; });
  ExpectRedIcon(Fetch(Link("/etag.png")));
  // The count stays at the one body of the first start; a check with the server would have added a
  // 304.
  EXPECT_EQ(SeenFor("/etag.png").bodies + SeenFor("/etag.png").notModified, 1) << "asked the server offline";
  // Not fetched before, so there is no copy to show and the network's state becomes the error.
  ImageDownload other = Fetch(Link("/a.png"));
  ASSERT_TRUE(other.IsFaulted());
  EXPECT_THAT(other.error(), HasSubstr("the network is unreachable"));
  EXPECT_THAT(other.error(), HasSubstr(Link("/a.png")));
}

TEST_F(CurlHttpCacheTest, TheLeastRecentlyUsedEntryGoesAtTheSizeLimit) {
  ExpectRedIcon(Fetch(Link("/a.png")));
  Restart();
  // Measures a stored entry, which is larger than the picture by its header.
  const std::uint64_t entry = std::filesystem::file_size(CacheFiles(".img").at(0));
  // Two and a half entries: two fit, and the third pushes one out. The three links are equally
  // long, so their entries are about the same size.
  cacheLimit_ = entry * 5 / 2;  // room for two
  Restart();
  ExpectRedIcon(Fetch(Link("/b.png")));
  // Keeps the times of use apart, so that the order of the entries is clear.
  std::this_thread::sleep_for(20ms);
  Restart();
  ExpectRedIcon(Fetch(Link("/a.png")));  // used again: b is now the oldest
  std::this_thread::sleep_for(20ms);
  ExpectRedIcon(Fetch(Link("/c.png")));
  Restart();
  // Counted before b is fetched again, because that fetch changes the folder once more.
  EXPECT_EQ(CacheFiles(".img").size(), 2u);
  ExpectRedIcon(Fetch(Link("/b.png")));
  EXPECT_EQ(SeenFor("/b.png").bodies, 2) << "the least recently used entry was kept";
  // One body and one 304: the entry for a was used again from the disk, and this use saved it from
  // being dropped.
  EXPECT_EQ(SeenFor("/a.png").bodies, 1);
  EXPECT_EQ(SeenFor("/a.png").notModified, 1);
}

TEST_F(CurlHttpCacheTest, ADamagedOrHalfWrittenEntryIsDroppedAndFetchedAgain) {
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 10); }},
      {"a byte changed", [](std::string& bytes) { bytes.back() ^= 0x5a; }},
      {"no header", [](std::string& bytes) { bytes = "\x89PNG garbage"; }},
      {"empty", [](std::string& bytes) { bytes.clear(); }},
  };
  int bodies = 0;
  for (const auto& c : cases) {
    ExpectRedIcon(Fetch(Link("/etag.png")));
    // Ends the service, so the entry is completely written before the test changes it.
    http_.reset();
    ++bodies;
    const auto file = CacheFiles(".img").at(0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    c.damage(bytes);
    WriteFile(file, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // A write a crash cut short leaves only its temporary file.
    WriteFile(file.parent_path() / ("." + file.filename().string() + ".tmp-AbC123"), {1, 2, 3});

    http_ = Make(CacheSettings());
    // Starting the service on the folder is enough to clear the leftover away, before anything is
    // fetched.
    EXPECT_TRUE(CacheFiles(".tmp-AbC123").empty()) << c.name;
    ImageDownload again = Fetch(Link("/etag.png"));
    ExpectRedIcon(again);
    // Each case costs two bodies, the first download and the one after the damage, so the server's
    // count goes 2, 4, 6, 8.
    ++bodies;
    EXPECT_EQ(SeenFor("/etag.png").bodies, bodies) << c.name;
    // The ETag of a damaged entry must not be sent: a 304 would leave the service without a usable
    // body.
    EXPECT_EQ(SeenFor("/etag.png").conditional, 0) << c.name << ": revalidated a damaged entry";
    again = ImageDownload();
    Restart();
    // The next case starts from an empty folder, so its first fetch is a full one again and
    // exactly one entry is found.
    std::filesystem::remove_all(cacheDir_);
    Restart();
  }
}

TEST_F(CurlHttpCacheTest, ACachedCopyIsCheckedAsADownloadIs) {
  std::string bomb = AsString(png_);
  bomb.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));  // claims 100000 x 100000
  // Each body is stored correctly but breaks a rule for downloads. 128 KiB is twice the download
  // limit and still fits the 1 MiB cache, so the store accepts it.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {{"too many pixels", bomb},
               {"too large", std::string(2 * kMaxBytes, 'x')},
               {"not an image", "plain text"}};
  int bodies = 0;
  for (const auto& c : cases) {
    // The test writes to the folder through its own cache object, so the service must not be using
    // it.
    http_.reset();
    CachedImage planted;
    planted.link = Link("/fresh.png");
    planted.etag = "\"f\"";
    // Fresh without end, so the copy would be shown without asking the server; it can be rejected
    // only by looking at its body.
    planted.freshUntil = std::numeric_limits<std::int64_t>::max();
    planted.body.assign(c.body.begin(), c.body.end());
    ASSERT_EQ(HttpImageCache(cacheDir_, cacheLimit_).Store(planted), std::nullopt) << c.name;
    http_ = Make(CacheSettings());
    ExpectRedIcon(Fetch(Link("/fresh.png")));
    // One more full answer per case: the planted copy was given up and the picture downloaded.
    EXPECT_EQ(SeenFor("/fresh.png").bodies, ++bodies) << c.name << ": the planted copy was used";
    http_.reset();  // the worker may still be storing the download
    std::filesystem::remove_all(cacheDir_);
  }
}

TEST_F(CurlHttpCacheTest, ALinkWithAPasswordIsNotKeptOnDisk) {
  std::string link = Link("/fresh.png");
  // Puts a user name and password before the host. The path is the one that may be reused for an
  // hour, so the second body proves that no copy was kept.
  link.insert(link.find("127.0.0.1"), "reader:secret@");
  ExpectRedIcon(Fetch(link));
  Restart();
  EXPECT_TRUE(CacheFiles(".img").empty());
  ExpectRedIcon(Fetch(link));
  EXPECT_EQ(SeenFor("/fresh.png").bodies, 2);
}

TEST(CacheControlTest, ReadsTheDirectivesThatMatter) {
  // Names are read without regard to case, and a quoted number counts. A negative or unreadable
  // max-age gives no value, which is different from 0; other directives such as public are passed
  // over.
  const struct {
    const char* header;
    bool noStore, noCache;
    std::optional<std::int64_t> maxAge;
  } cases[] = {{"", false, false, std::nullopt},
               {"no-store", true, false, std::nullopt},
               {"No-Cache, max-age=60", false, true, 60},
               {"public,max-age=\"3600\"", false, false, 3600},
               {"max-age=-5, private", false, false, std::nullopt},
               {"max-age=abc", false, false, std::nullopt}};
  for (const auto& c : cases) {
    const CacheControl control = ParseCacheControl(c.header);
    EXPECT_EQ(control.noStore, c.noStore) << c.header;
    EXPECT_EQ(control.noCache, c.noCache) << c.header;
    EXPECT_EQ(control.maxAge, c.maxAge) << c.header;
  }
}

}  // namespace
}  // namespace padshelf_test
