// The bundled sample catalogue: a remote-configuration document with every key the app reads, lists
// that parse without a skipped piece and fill every category view, the edge cases it promises, and a
// picture file for every relative icon link.
#include <gtest/gtest.h>

#include <cctype>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CatalogueEnums.h"
#include "catalogue/CatalogueRules.h"
#include "content/Contenido.h"
#include "content/ListText.h"
#include "engine/Resources.h"

namespace {

// PADSHELF_SOURCE_DIR has to be defined by the build. kSample is derived from kSource, so the two
// definitions must stay in this order.
const std::filesystem::path kSource = PADSHELF_SOURCE_DIR;
const std::filesystem::path kSample = kSource / "assets" / "sample";

// A file that cannot be opened gives an empty string instead of an error. ExpectPicture counts on
// that to report a missing picture, while the JSON parser throws on the empty text. Binary mode
// keeps image bytes unchanged on systems that translate line ends.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SampleCatalogueTest : public ::testing::Test {
 protected:
  // Runs anew for each test, since googletest builds one fixture per test. Malformed JSON or a
  // document without "entries" throws here, so the test body never starts.
  SampleCatalogueTest() {
    const auto document = nlohmann::json::parse(ReadFile(kSample / "config.json"));
    entries = document.at("entries");
  }
  // Throws when the key is absent or its value is not a JSON string. The lists and cross_promotion
  // are documents stored as text inside such a string, which is why callers parse the result a
  // second time.
  std::string Text(const char* key) const { return entries.at(key).get<std::string>(); }
  // Joins the three lists in the order given, so a check over the result cannot tell which list a
  // record came from; only the skipped check names its key.
  std::vector<padshelf::Contenido> Catalogue() const {
    std::vector<padshelf::Contenido> all;
    for (const char* key : {"listaAppsNew", "listaVrNew", "listaEmulatorsNew"}) {
      auto parsed = padshelf::ParseListText<padshelf::Contenido>(Text(key));
      // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
      // function that returns one.
      EXPECT_EQ(parsed.scan.skipped, 0) << key;
      all.insert(all.end(), parsed.records.begin(), parsed.records.end());
    }
    return all;
  }
  // The file a relative picture link names decodes as an image.
  static void ExpectPicture(const std::string& link) {
    // An ASSERT here leaves only this helper, so a caller's loop goes on and reports every bad
    // link in one run. The prefix also keeps the path below kSample, since joining an absolute
    // path would replace kSample altogether.
    ASSERT_TRUE(link.starts_with("icons/")) << link;
    const std::string bytes = ReadFile(kSample / link);
    ASSERT_FALSE(bytes.empty()) << link << " is missing";
    auto texture =
        engine::Texture2D::DecodeImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), link);
    // Must stay ahead of the width check, which dereferences the texture.
    ASSERT_TRUE(texture) << link << ": " << texture.error().message;
    EXPECT_GT((*texture)->width(), 0);
  }

  nlohmann::json entries;
};

TEST_F(SampleCatalogueTest, HasEveryRemoteKeyAndTheAppsOwnVersion) {
  // Keys are matched letter for letter, capitals included (preguntasTxT beside preguntasTxtVivo),
  // so a spelling may change here only together with the document.
  const char* keys[] = {
      "videosSonId",
      "activarTiempoGenerico",
      "activarBotonShop",
      "monedasRewardShop",
      "frecuenciaNivelesPremio",
      "tiempoExtraComodin",
      "maximoPreguntas",
      "test",
      "publicidad_test",
      "minimoValorar",
      "monedasRecompensaNivel",
      "recompensaComodinQuitarUno",
      "recompensaComodinVer",
      "recompensaComodinTiempo",
      "precioComodinQuitar",
      "precioCompodinTiempo",
      "precioCompodinVer",
      "precioCorazones",
      "order",
      "cambiarOrden",
      "TextDisclaimerEng",
      "TextDisclaimerSpain",
      "urlUpdate",
      "version",
      "cross_promotion",
      "listaAppsNew",
      "listaVrNew",
      "listaEmulatorsNew",
      "listaVideosGamepad",
      "listaVideosEmulators",
      "preguntasTxT",
      "preguntasTxtVivo",
  };
  // Checks presence only: extra keys pass, and a value's type matters only where another test
  // reads it.
  for (const char* key : keys) EXPECT_TRUE(entries.contains(key)) << key;

  std::smatch match;
  // Needs to be a named string that outlives the match, because std::smatch keeps iterators into
  // the text it searched.
  const std::string cmake = ReadFile(kSource / "CMakeLists.txt");
  // The group takes digits and dots and stops at the first other character: "project(padshelf
  // VERSION 1.2.3 LANGUAGES CXX)" would give "1.2.3".
  ASSERT_TRUE(std::regex_search(cmake, match, std::regex(R"(project\(padshelf VERSION ([0-9.]+))")));
  EXPECT_EQ(Text("version"), match[1].str()) << "a different version would show the update screen";
  EXPECT_TRUE(Text("urlUpdate").find("/store/apps/details?id=") != std::string::npos);
}

TEST_F(SampleCatalogueTest, FillsEveryViewAndCarriesTheEdgeCases) {
  const auto records = Catalogue();
  EXPECT_GE(records.size(), 60u);
  // The bounds repeat the numeric range of TIPO_CATE, so a view added after 14 is not covered
  // until both loops in this test are extended.
  for (int view = 0; view <= 14; ++view) {
    const auto filtro = static_cast<padshelf::TIPO_CATE>(view);
    int accepted = 0;
    for (const auto& r : records) accepted += padshelf::IsInCategory(filtro, r.cate, r.tipo) ? 1 : 0;
    EXPECT_GT(accepted, 0) << "view " << view << " would be empty";
  }
  // Sets of the distinct values found, so that each promised value below needs just one record
  // anywhere in the three lists.
  std::set<std::string> pegi, pago, tipo, cate, valoracion, vr;
  for (const auto& r : records) {
    pegi.insert(r.pegi);
    pago.insert(r.pago);
    tipo.insert(r.tipo);
    cate.insert(r.cate);
    valoracion.insert(r.valoracion);
    vr.insert(r.esVr);
  }
  for (const char* code : {"PEGI_3", "PEGI_7", "PEGI_12", "PEGI_16", "PEGI_18"})
    EXPECT_TRUE(pegi.count(code)) << code;
  for (const char* kind : {"FREE", "PAY"}) EXPECT_TRUE(pago.count(kind)) << kind;
  for (const char* kind : {"JUEGO", "VR", "EMULATOR"}) EXPECT_TRUE(tipo.count(kind)) << kind;
  for (const char* flag : {"TRUE", "FALSE"}) EXPECT_TRUE(vr.count(flag)) << flag;
  // Both spellings must occur, and they are compared byte by byte, so the accented letter has to
  // be encoded the same way here and in the document.
  EXPECT_TRUE(cate.count("Simulation") && cate.count("Simulación"));
  // Ratings are text: as strings "10" sorts before "9.5", as numbers after it.
  EXPECT_TRUE(valoracion.count("10") && valoracion.count("9.5"));
  // A category no named view accepts: the game shows under all games only.
  bool unknown = false;
  // Starts at view 1, so a game that only view 0 accepts counts as unknown. One such game is
  // enough, because unknown stays true once set while named begins again for each record.
  for (const auto& r : records) {
    if (r.tipo != "JUEGO") continue;
    bool named = false;
    for (int view = 1; view <= 14; ++view)
      named = named || padshelf::IsInCategory(static_cast<padshelf::TIPO_CATE>(view), r.cate, r.tipo);
    unknown = unknown || !named;
  }
  EXPECT_TRUE(unknown);
}

TEST_F(SampleCatalogueTest, EveryPictureLinkIsARelativeFileThatDecodes) {
  for (const auto& r : Catalogue()) ExpectPicture(r.urlIcon);
  for (const auto& [key, kind] : {std::pair{"listaVideosGamepad", "GAMEPAD_VIDEO"},
                                  std::pair{"listaVideosEmulators", "EMULATOR_VIDEO"}}) {
    auto parsed = padshelf::ParseListText<padshelf::ContenidoVideo>(Text(key));
    EXPECT_EQ(parsed.scan.skipped, 0) << key;
    // Without this an empty list would pass, as the loop below would check nothing.
    EXPECT_FALSE(parsed.records.empty()) << key;
    for (const auto& v : parsed.records) {
      // One record carries its kind in lower case on purpose (it is listed nowhere).
      std::string lower(kind);
      // The cast to unsigned char is needed because std::tolower is undefined for negative values.
      // GAMEPAD_VIDEO becomes gamepad_video, and a mix of cases matches neither form.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(v.tipoVideo == kind || v.tipoVideo == lower) << v.id;
      ExpectPicture(v.urlVideoIcon);
    }
  }
  const auto promotion = nlohmann::json::parse(Text("cross_promotion"));
  ASSERT_FALSE(promotion.at("crossItems").empty());
  int withoutIcon = 0;  // one game has no icon link on purpose
  for (const auto& item : promotion.at("crossItems")) {
    EXPECT_FALSE(item.at("game").get<std::string>().empty());
    EXPECT_TRUE(item.at("urlPlayStore").get<std::string>().starts_with("https://"));
    // Only an absent key counts as having no icon. An empty link goes to ExpectPicture and fails
    // its prefix check.
    if (item.contains("urlIcon"))
      ExpectPicture(item.at("urlIcon").get<std::string>());
    else
      ++withoutIcon;
  }
  EXPECT_EQ(withoutIcon, 1);
}

}  // namespace
