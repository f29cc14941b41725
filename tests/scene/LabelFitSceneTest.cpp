// Every translation of every label of the real scene and its templates, laid out in the label's box at
// the 540 x 960 reference with the renderer's own request: the texts that do not fit are listed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/FontLibrary.h"
#include "desktop/LabelLayout.h"
#include "desktop/TextLayout.h"
#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDisplay.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"
#include "support/SceneHarness.h"
#include "support/SuiteFonts.h"

namespace {

namespace fs = std::filesystem;
using padshelf::localisation::kLanguageCount;
using padshelf::localisation::kLanguageNames;

// English text -> the twenty texts in slot order, from every table under assets/i18n/.
std::map<std::string, std::vector<std::string>> ReadTables() {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& file : fs::directory_iterator(padshelf_test::SceneHarness::AssetsDir() / "i18n")) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    // With exceptions turned off, a file that is not valid JSON gives a discarded value. That is
    // no object, so the next line skips the file instead of ending the test run.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object() || !table.contains("fields") || !table.contains("labels")) continue;
    const auto& fields = table["fields"];
    for (const auto& [english, texts] : table["labels"].items()) {
      // Starts with an empty text for every language. A table with fewer fields than languages
      // leaves the later slots empty, and Misfits passes over those.
      std::vector<std::string> row(kLanguageCount);
      for (std::size_t slot = 0; slot < row.size() && slot < fields.size(); ++slot) {
        // A language missing from the row falls back to the English text, so the label is still
        // checked with a text.
        row[slot] = texts.value(fields[slot].get<std::string>(), english);
      }
      // emplace keeps an existing row: when two tables share an English text, the one read first
      // counts, and the directory order is not specified.
      out.emplace(english, std::move(row));
    }
  }
  return out;
}

class LabelFitSceneTest : public ::testing::Test {
 protected:
  // The fonts are loaded once for the whole suite and shared by its tests, while tables_ and
  // shown_ are new for each test.
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts); }

  // The twenty texts each label can show: its own translations, or a table's row for its English text.
  void Collect(engine::GameObject& object) {
    for (const auto& component : object.components()) {
      if (auto* change = dynamic_cast<padshelf::CambiaIdioma*>(component.get())) {
        // The component may translate a label on another object; without a target it is the label
        // on its own object.
        engine::GameObject* target = change->objetoTexto.get() ? change->objetoTexto.get() : &object;
        if (auto* label = target->GetComponent<engine::TextDisplay>()) {
          // The texts are stored under the label and not under the component, so two components on
          // one label share an entry and the later one overwrites it.
          std::vector<std::string>& texts = shown_[label];
          texts.resize(kLanguageCount);
          for (int slot = 0; slot < kLanguageCount; ++slot) {
            const std::string& text = change->TextOf(slot);
            // A slot without a translation is measured with the English text.
            texts[slot] = text.empty() ? change->TextOf(padshelf::localisation::kEnglishSlot) : text;
          }
        }
      }
    }
    // A label's own translations win over a table's row. This holds in either order: if a
    // component further down targets a label that already has a row, the code above replaces every
    // slot.
    if (auto* label = object.GetComponent<engine::TextDisplay>(); label && !shown_.contains(label)) {
      // The lookup is by the text the label holds now, so it has to be the English one here. A
      // label with neither its own translations nor a row is left out.
      if (auto row = tables_.find(label->text); row != tables_.end()) shown_[label] = row->second;
    }
    for (engine::GameObject* child : object.children()) Collect(*child);
  }

  // What the screen draws: the canvas and every template (loaded here when the scene has not yet).
  static std::vector<engine::GameObject*> LoadTrees(padshelf_test::SceneHarness& app) {
    engine::Assets assets(engine::Assets::Settings::UnderRoot(padshelf_test::SceneHarness::AssetsDir()));
    for (const auto& file : fs::directory_iterator(padshelf_test::SceneHarness::AssetsDir() / "prefabs")) {
      // The template's name is the file name without its extension.
      EXPECT_TRUE(engine::LoadPrefab(app.world(), assets, file.path().stem().string()));
    }
    // The canvas is listed beside the templates because it is the live scene and not one of them.
    // The pointers belong to the harness's world and are good only while it lives.
    std::vector<engine::GameObject*> trees{app.Object("/Canvas")};
    trees.insert(trees.end(), app.world().templates().begin(), app.world().templates().end());
    return trees;
  }

  // Every label laid out at the reference size: hidden screens and pop-ups are laid out only when
  // shown, so everything is shown first.
  void CollectDrawnLabels(padshelf_test::SceneHarness& app) {
    // The order matters: the size and the visibility must be set before UpdateLayout, since
    // Misfits later reads the boxes that this layout leaves behind.
    app.world().SetScreenSize(540, 960);
    const std::vector<engine::GameObject*> trees = LoadTrees(app);
    for (engine::GameObject* tree : trees) ShowAll(*tree);
    app.world().UpdateLayout();
    for (engine::GameObject* tree : trees) Collect(*tree);
  }

  // Works from the parent down, so that every object ends up active within an active tree; a child
  // set active under a hidden parent would still not be shown.
  static void ShowAll(engine::GameObject& object) {
    object.SetActive(true);
    for (engine::GameObject* child : object.children()) ShowAll(*child);
  }

  // One line per text that does not fit its label's box.
  std::vector<std::string> Misfits() {
    desktop::TextLayout layout(*fonts);
    std::vector<std::string> out;
    for (const auto& [label, texts] : shown_) {
      // The box is read once per label and used for every language, since the label itself is
      // never given the other texts.
      const engine::Rect box = label->gameObject().rect().worldRect();
      for (int slot = 0; slot < kLanguageCount; ++slot) {
        if (texts[slot].empty()) continue;
        // A separate Text takes over the label's settings, so trying a translation does not change
        // the scene or its layout.
        engine::Text copy;
        copy.font = label->font;
        copy.fontSize = label->fontSize;
        copy.fontStyle = label->fontStyle;
        copy.lineSpacing = label->lineSpacing;
        copy.alignment = label->alignment;
        copy.bestFit = label->bestFit;
        copy.minSize = label->minSize;
        copy.maxSize = label->maxSize;
        copy.horizontalOverflow = label->horizontalOverflow;
        copy.verticalOverflow = label->verticalOverflow;
        copy.text = texts[slot];
        const std::string language(kLanguageNames[static_cast<std::size_t>(slot)]);
        // The box sides are rounded to the nearest whole number, so a width of 100.6 is laid out
        // as 101 and not cut down to 100.
        const auto request = desktop::RequestForLabel(copy, static_cast<int>(std::lround(box.width)),
                                                      static_cast<int>(std::lround(box.height)), 1, language);
        const auto result = layout.Layout(request);
        // A text passes only if it fits and nothing was truncated. A cut word alone does not fail
        // it; it is only mentioned in the line of a text that failed.
        if (result->fits && !result->truncated) continue;
        std::ostringstream line;
        line << label->gameObject().Path() << " [" << language << "] \"" << texts[slot] << "\" in "
             << box.width << "x" << box.height << ": size " << result->size << ", " << result->lines.size()
             << " lines" << (result->cutWord ? ", a word cut" : "")
             << (result->truncated ? ", truncated" : "") << (!result->fits ? ", does not fit" : "");
        out.push_back(line.str());
      }
    }
    return out;
  }

  static desktop::FontLibrary* fonts;
  std::map<std::string, std::vector<std::string>> tables_ = ReadTables();
  // The keys point into the harness's world, so Misfits must run before the test's harness is
  // destroyed.
  std::map<const engine::TextDisplay*, std::vector<std::string>> shown_;
};

desktop::FontLibrary* LabelFitSceneTest::fonts = nullptr;

TEST_F(LabelFitSceneTest, EveryTranslationFitsItsLabel) {
  padshelf_test::SceneHarness app;
  app.LaunchToMenu();
  // Fills shown_ and the layout that Misfits reads; without this call the list of misfits would be
  // empty and the test would pass without checking anything.
  CollectDrawnLabels(app);
  const std::vector<std::string> misfits = Misfits();
  // All misfits are joined into one message, so that a single run shows every text to be
  // shortened.
  std::ostringstream report;
  for (const std::string& line : misfits) report << line << "\n";
  EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:\n" << report.str();
}

TEST_F(LabelFitSceneTest, NoLabelIsBelowTheMinimumSize) {
  padshelf_test::SceneHarness app;
  app.LaunchToMenu();
  const int floor = desktop::LabelFitSettings{}.minimumSize;
  std::vector<std::string> small;
  // A std::function, because the lambda calls itself by name, which one declared with auto could
  // not do.
  const std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
    if (auto* label = object.GetComponent<engine::TextDisplay>()) {
      // A best-fit label has to meet the minimum twice, since its text may shrink from fontSize
      // down to minSize.
      if (label->fontSize < floor || (label->bestFit && label->minSize < floor))
        small.push_back(object.Path());
    }
    for (engine::GameObject* child : object.children()) visit(*child);
  };
  // Nothing has to be shown or laid out here: the sizes are settings of the label and can be read
  // on hidden objects too.
  for (engine::GameObject* tree : LoadTrees(app)) visit(*tree);
  EXPECT_THAT(small, testing::IsEmpty());
}

}  // namespace
