// The catalogue's fixed tables.
#include "catalogue/CatalogueRules.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace padshelf {
namespace {

// Answers fixed questions about the catalogue by comparing a view, a category text, a kind or an
// age code with constants. LookUpCategoryText is the shared base: IsInCategory uses it to accept
// records and CategoryTexts to list the texts, so the two cannot disagree about a single-category
// view. kOtherCategories plays the same double part for the Others view. Nothing here changes
// after it is built, and the functions can be called in any order. The texts handed out are
// literals, except that KindDisplayName may return its own argument.
constexpr std::string_view kGameType = "JUEGO";

// The one category text of each single-category view.
std::optional<std::string_view> LookUpCategoryText(TIPO_CATE filtro) {
  // The category texts are the Spanish ones the records carry, accents included, so "Accion" would
  // not match "Acción".
  switch (filtro) {
    case TIPO_CATE::Action:
      return "Acción";
    case TIPO_CATE::Adventure:
      return "Aventura";
    case TIPO_CATE::Arcade:
      return "Arcade";
    case TIPO_CATE::Card:
      return "Cartas";
    case TIPO_CATE::Casual:
      return "Casual";
    case TIPO_CATE::Puzzle:
      return "Puzles";
    case TIPO_CATE::Racing:
      return "Carreras";
    case TIPO_CATE::RolePlaying:
      return "Juegos de rol";
    case TIPO_CATE::Simulation:
      return "Simulación";
    case TIPO_CATE::Sports:
      return "Deportes";
    case TIPO_CATE::Strategy:
      return "Estrategia";
    default:
      return std::nullopt;
  }
}

// The categories the Others view lists (a list of what it includes, not of what it leaves out).
constexpr std::array<std::string_view, 11> kOtherCategories = {
    "Cartas",         "Puzles",          "Simulation",   "Simulación",
    "Casual",         "Palabras",        "Educativos",   "Preguntas y respuestas",
    "Sala de juegos", "Entretenimiento", "Herramientas",
};

// First matching row wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kCategoryNames = {{
    {"Cartas", "Cards"},
    {"Puzles", "Puzzles"},
    {"Simulation", "Simulation"},
    {"Simulación", "Simulation"},
    {"Casual", "Casual"},
    {"Palabras", "Words"},
    {"Educativos", "Educational"},
    {"Preguntas y respuestas", "Questions and answers"},
    {"Sala de juegos", "Game room"},
    {"Entretenimiento", "Entertainment"},
    {"Herramientas", "Tools"},
    {"Acción", "Action"},
    {"Aventura", "Adventure"},
    {"Arcade", "Arcade"},
    {"Carreras", "Racing"},
    {"Juegos de rol", "Role playing"},
    {"Deportes", "Sports"},
    {"Estrategia", "Strategy"},
}};

}  // namespace

bool IsInCategory(TIPO_CATE filtro, std::string_view cate, std::string_view tipo) {
  switch (filtro) {
    case TIPO_CATE::Todos:
      return tipo == kGameType;
    // The VR and emulator views go by kind only; the category text is ignored.
    case TIPO_CATE::TodosVR:
      return tipo == "VR";
    case TIPO_CATE::TodosEmulators:
      return tipo == "EMULATOR";
    case TIPO_CATE::Others:
      return tipo == kGameType &&
             std::find(kOtherCategories.begin(), kOtherCategories.end(), cate) != kOtherCategories.end();
    default: {
      const auto texto = LookUpCategoryText(filtro);
      // texto is tested before it is read, so a filter without a category text accepts nothing.
      return texto && cate == *texto && tipo == kGameType;
    }
  }
}

// The single-category views say nothing about the kind, so the caller's current one comes back
// unchanged.
TIPO_APP PickAppType(TIPO_CATE filtro, TIPO_APP actual) {
  switch (filtro) {
    case TIPO_CATE::Todos:
    case TIPO_CATE::Others:
      return TIPO_APP::JUEGO;
    case TIPO_CATE::TodosVR:
      return TIPO_APP::VR;
    case TIPO_CATE::TodosEmulators:
      return TIPO_APP::EMULATOR;
    default:
      return actual;
  }
}

std::string_view LookUpFilterSuffix(TIPO_CATE filtro, TIPO_ORDEN orden) {
  switch (filtro) {
    case TIPO_CATE::Todos:
      switch (orden) {
        case TIPO_ORDEN::NOMBRE_AZ:
          return "TodosNameAZ";
        case TIPO_ORDEN::NOMBRE_ZA:
          return "TodosNameZA";
        case TIPO_ORDEN::PEGI_MAS_MENOS:
          return "TodosPegiMasMenos";
        case TIPO_ORDEN::PEGI_MENOS_MAS:
          return "TodosPegiMenosMas";
        case TIPO_ORDEN::VALORACION_MAS_MENOS:
          return "TodosValMasMenos";
        case TIPO_ORDEN::VALORACION_MENOS_MAS:
          return "TodosValMenosMas";
        // NINGUNO lands here and gets the plain suffix.
        default:
          return "Todos";
      }
    case TIPO_CATE::Action:
      return "Action";
    case TIPO_CATE::Adventure:
      return "Adventure";
    case TIPO_CATE::Arcade:
      return "Arcade";
    case TIPO_CATE::Card:
      return "Card";
    case TIPO_CATE::Casual:
      return "Casual";
    case TIPO_CATE::Puzzle:
      return "Puzzle";
    case TIPO_CATE::Racing:
      return "Racing";
    case TIPO_CATE::RolePlaying:
      return "RolePlaying";
    case TIPO_CATE::Simulation:
      return "Simulation";
    case TIPO_CATE::Sports:
      return "Sports";
    case TIPO_CATE::Strategy:
      return "Strategy";
    case TIPO_CATE::TodosVR:
      return "TodosVR";
    case TIPO_CATE::TodosEmulators:
      return "TodosEmulators";
    case TIPO_CATE::Others:
      return "Others";
  }
  // Every enumerator has returned by now; this serves only a value cast from outside the
  // enumeration.
  return "Todos";
}

// A linear search over eighteen rows. "Simulation" and "Simulación" both give "Simulation", so the
// English name cannot be turned back into one category text.
std::optional<std::string_view> LookUpCategoryName(std::string_view cate) {
  for (const auto& [texto, nombre] : kCategoryNames)
    if (texto == cate) return nombre;
  return std::nullopt;
}

// The list is built on the first call and kept for the rest of the program, so the returned span
// stays valid.
std::span<const std::string_view> CategoryTexts() {
  static const std::vector<std::string_view> texts = [] {
    std::vector<std::string_view> out;
    // Relies on Action to Strategy being consecutive values, 1 to 11; an enumerator moved out of
    // that range would drop from this first part.
    for (int v = static_cast<int>(TIPO_CATE::Action); v <= static_cast<int>(TIPO_CATE::Strategy); ++v)
      if (const auto texto = LookUpCategoryText(static_cast<TIPO_CATE>(v))) out.push_back(*texto);
    // "Cartas", "Puzles", "Simulación" and "Casual" are already in from the loop above, so seven
    // of the eleven are added, which makes eighteen texts.
    for (std::string_view texto : kOtherCategories)
      if (std::find(out.begin(), out.end(), texto) == out.end()) out.push_back(texto);
    return out;
  }();
  return texts;
}

// For another kind, such as "EMULATOR", the result views the caller's own text and is valid only
// as long as that text is.
std::string_view KindDisplayName(std::string_view tipo) {
  if (tipo == kGameType) return "GAME";
  if (tipo == "VR") return "VR GAME";
  return tipo;
}

// The padding makes text order follow age: "PEGI_3" sorts after "PEGI_12", but "PEGI_03" sorts
// before it. ComputeViewOrder sorts by this code.
std::optional<RecognisedPegi> RecognisePegi(std::string_view pegi) {
  if (pegi == "PEGI_3") return RecognisedPegi{"PEGI_03", 0};
  if (pegi == "PEGI_7") return RecognisedPegi{"PEGI_07", 1};
  if (pegi == "PEGI_12") return RecognisedPegi{"PEGI_12", 2};
  if (pegi == "PEGI_16") return RecognisedPegi{"PEGI_16", 3};
  if (pegi == "PEGI_18") return RecognisedPegi{"PEGI_18", 4};
  return std::nullopt;
}

std::string_view LookUpCategoryTitle(TIPO_CATE filtro) {
  switch (filtro) {
    case TIPO_CATE::Todos:
      return "ALL GAMES";
    case TIPO_CATE::TodosVR:
      return "ALL APPS VR";
    case TIPO_CATE::TodosEmulators:
      return "ALL EMULATORS";
    case TIPO_CATE::Action:
      return "ACTIONS GAMES";
    case TIPO_CATE::Adventure:
      return "ADVENTURE GAMES";
    case TIPO_CATE::Arcade:
      return "ARCADE GAMES";
    case TIPO_CATE::Casual:
      return "CASUAL GAMES";
    case TIPO_CATE::Racing:
      return "RACING GAMES";
    case TIPO_CATE::RolePlaying:
      return "ROLE PLAYING GAMES";
    case TIPO_CATE::Sports:
      return "SPORTS GAMES";
    case TIPO_CATE::Strategy:
      return "STRATEGY GAMES";
    case TIPO_CATE::Others:
      return "OTHERS GAMES";
    case TIPO_CATE::Card:
      return "CARD GAMES";
    case TIPO_CATE::Puzzle:
      return "PUZZLE GAMES";
    case TIPO_CATE::Simulation:
      return "SIMULATION GAMES";
  }
  return "ALL GAMES";
}

std::optional<std::string_view> LookUpOrderTitle(TIPO_ORDEN orden) {
  switch (orden) {
    case TIPO_ORDEN::NOMBRE_AZ:
      return kTitleNameAZ;
    case TIPO_ORDEN::NOMBRE_ZA:
      return kTitleNameZA;
    case TIPO_ORDEN::PEGI_MENOS_MAS:
      return kTitlePegiLowHigh;
    case TIPO_ORDEN::PEGI_MAS_MENOS:
      return kTitlePegiHighLow;
    case TIPO_ORDEN::VALORACION_MAS_MENOS:
      return kTitleRatingHighLow;
    case TIPO_ORDEN::VALORACION_MENOS_MAS:
      return kTitleRatingLowHigh;
    // Named rather than left to a default, so a compiler that checks switches over enumerations
    // can point out a newly added order.
    case TIPO_ORDEN::NINGUNO:
      break;
  }
  return std::nullopt;
}

}  // namespace padshelf
