// The real padshelf binary with the sample catalogue served over HTTP: an online start opens the
// catalogue and keeps its icons in the cache folder; the next start, offline, shows them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// The fixture serves the sample from a local server and counts icon requests, while the test runs
// the binary twice on the same data and cache folders. The online run must come first: it stores
// the policy answer and fills the cache that the offline run reads. The count taken between the
// runs is compared again at the end, which shows that the second run requested no icon.
constexpr const char* kFirstEntry =
    "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/"
    "EntradaCatalogo";

class IconCacheTest : public ::testing::Test {
 protected:
  IconCacheTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-icon-cache-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Set before Start, so no icon is served uncounted. The request for config.json has no /icons/
    // in its path and leaves the count alone.
    server_.server().set_file_request_handler([this](const httplib::Request& req, httplib::Response&) {
      if (req.path.find("/icons/") != std::string::npos) ++icons_;
    });
    server_.ServeDirectory("/sample", PADSHELF_SOURCE_DIR "/assets/sample");
    server_.Start();
  }
  ~IconCacheTest() override { fs::remove_all(dir_); }

  // `configUrl`: the address the start names, the served sample by default; empty: none.
  padshelf_test::RunResult Run(const std::string& network, const std::string& script,
                               const std::optional<std::string>& configUrl = std::nullopt) {
    const fs::path file = dir_ / "test.script";
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless", network,      "--data-dir", (dir_ / "data").string(),
                                  "--script",   file.string()};
    const std::string url = configUrl.value_or(server_.Url("/sample/config.json"));
    if (!url.empty()) args.insert(args.end(), {"--config-url", url});
    return padshelf_test::RunBinary(PADSHELF_BINARY, args, {"XDG_CACHE_HOME=" + (dir_ / "cache").string()});
  }

  // Opens the catalogue and waits until its first entry shows its icon.
  static std::string OpenCatalogue() {
    return "press /Canvas/pantallaMenu/MenuCatalogue\nwait 2\nexpect hidden " + std::string(kFirstEntry) +
           "/Contenido/Cargando\n";
  }
  static constexpr const char* kFirstStart = R"(until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
)";

  fs::path dir_;
  std::atomic<int> icons_{0};
  // Declared last and so destroyed first, while the counter its handler writes to still exists.
  padshelf_test::LocalHttpServer server_;
};

TEST_F(IconCacheTest, AnOfflineStartShowsTheIconsAnOnlineStartKept) {
  auto online = Run("--online", std::string(kFirstStart) + OpenCatalogue());
  ASSERT_EQ(online.status, 0) << online.output;
  const int fetched = icons_.load();
  EXPECT_GT(fetched, 0);
  EXPECT_FALSE(fs::is_empty(dir_ / "cache" / "padshelf" / "images"));

  auto offline = Run("--offline", "until shown /Canvas/pantallaMenu 20\n" + OpenCatalogue());
  ASSERT_EQ(offline.status, 0) << offline.output;
  EXPECT_THAT(offline.output, Not(HasSubstr("http: cannot download")));
  EXPECT_EQ(icons_.load(), fetched) << "icons were fetched offline";
}

// The activated document's relative icon links resolve against the address it came from, whatever
// address a later start names: offline starts with another address, or with none (the bundled
// sample's file), show the icons kept by the online start.
TEST_F(IconCacheTest, OfflineStartsNamingAnotherAddressShowTheActivatedDocumentsIcons) {
  auto online = Run("--online", std::string(kFirstStart) + OpenCatalogue());
  ASSERT_EQ(online.status, 0) << online.output;
  const int fetched = icons_.load();

  for (const std::string& other : {std::string("http://127.0.0.1:9/elsewhere/config.json"), std::string()}) {
    SCOPED_TRACE(other.empty() ? "no address" : other);
    auto offline = Run("--offline", "until shown /Canvas/pantallaMenu 20\n" + OpenCatalogue(), other);
    ASSERT_EQ(offline.status, 0) << offline.output;
    EXPECT_THAT(offline.output, Not(HasSubstr("http: cannot"))) << offline.output;
  }
  EXPECT_EQ(icons_.load(), fetched) << "icons were fetched offline";
}

}  // namespace
