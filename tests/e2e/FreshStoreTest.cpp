// The real padshelf binary after a good start on the bundled sample, with its preferences store then
// emptied or damaged: the next start, offline, moves the store aside with one line that says what starts
// as on a first run, asks for the policy again and still shows the whole catalogue and the videos,
// taken again from the activated document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CaseNames.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// One way to spoil the store between the two starts. The field apply is a plain function pointer,
// so the lambdas that fill it cannot capture anything.
struct StoreDamage {
  const char* name;
  void (*apply)(const fs::path& store);
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const StoreDamage& c, std::ostream* os) { *os << c.name; }

class FreshStoreTest : public testing::TestWithParam<StoreDamage> {
 protected:
  padshelf_test::RunResult Run(const std::string& network, const fs::path& data, const std::string& script) {
    const fs::path file = dir_.path() / "run.script";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the binary starts. A second run overwrites the first one's script.
    std::ofstream(file) << script;
    return padshelf_test::RunBinary(
        PADSHELF_BINARY, {"--headless", network, "--data-dir", data.string(), "--script", file.string()});
  }

  padshelf_test::TempDir dir_{"padshelf-e2e-fresh-store"};
};

TEST_P(FreshStoreTest, AnOfflineStartTakesTheCatalogueAgainFromTheActivatedDocument) {
  // Both starts share this folder, so the document activated online is still there for the offline
  // one.
  const fs::path data = dir_.path() / "data";
  auto good = Run("--online", data, R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
expect field GeneraContenido.totalContenido 62
)");
  ASSERT_EQ(good.status, 0) << good.output;
  GetParam().apply(data / "prefs.sqlite");

  // The policy was accepted in the first start, so reading 0 here shows that the answer went with
  // the old store.
  auto offline = Run("--offline", data, R"(
until shown /Canvas/pantallaPolitica 20
expect pref POLITICA 0
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
expect field GeneraContenido.totalContenido 62
expect field GeneraContenidoVideos.totalContenido 13
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect count AppGame 45
)");
  ASSERT_EQ(offline.status, 0) << offline.output;
  EXPECT_EQ(padshelf_test::CountOccurrences(offline.output, "ERROR: prefs: "), 1) << offline.output;
  // The match stops at the bracket, leaving the reason open for each kind of damage.
  EXPECT_THAT(offline.output, HasSubstr("prefs: the preferences store " + (data / "prefs.sqlite").string() +
                                        " could not be read ("));
  EXPECT_THAT(offline.output, HasSubstr("; moved it aside as " + (data / "prefs.sqlite.corrupt-").string()));
  EXPECT_THAT(offline.output,
              HasSubstr(" and started a fresh store, so coins, the policy answer and other settings start as "
                        "on a first run; the catalogue is taken again from the stored configuration\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, FreshStoreTest,
    testing::Values(StoreDamage{"CutToZeroBytes", [](const fs::path& store) { fs::resize_file(store, 0); }},
                    StoreDamage{"HeaderOverwritten",
                                [](const fs::path& store) {
                                  // Opening for both reading and writing does not truncate: only
                                  // the first 18 bytes change and the file keeps its length.
                                  std::fstream out(store, std::ios::binary | std::ios::in | std::ios::out);
                                  out << "not a store at all";
                                }},
                    StoreDamage{"CutMidPage",
                                [](const fs::path& store) {
                                  // The extra 1000 bytes keep the cut off a page boundary: 40960
                                  // bytes become 21480, which is five 4096-byte pages and 1000
                                  // bytes. A file under 2000 bytes would grow instead.
                                  fs::resize_file(store, fs::file_size(store) / 2 + 1000);
                                }}),
    padshelf_test::CaseNamer());

}  // namespace
