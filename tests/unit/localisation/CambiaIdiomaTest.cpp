// Labels with their own translations: the language table and its fallbacks, following the stored
// language, the display types tried, and the device language written on the first start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/RichTextUI.h"
#include "engine/ui/TextMesh.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"
#include "support/CaseNames.h"
#include "support/LocalisationWorld.h"

using padshelf::CambiaIdioma;

namespace {

// Stored name -> the field (by its scene name) whose text it shows.
struct FieldCase {
  const char* language;
  const char* field;
};
// Twenty-one names lead to twenty fields, because "Chinese" and "ChineseSimplified" share textChn.
// From Dutch on, the field names begin with "tex" and lack the second "t"; they must be spelled
// exactly as registered.
constexpr FieldCase kFieldOfLanguage[] = {
    {"Spanish", "textEsp"},
    {"English", "textEng"},
    {"ChineseSimplified", "textChn"},
    {"Chinese", "textChn"},
    {"German", "textDeu"},
    {"French", "textFra"},
    {"Greek", "textGre"},
    {"Indonesian", "textIna"},
    {"Italian", "textIta"},
    {"Japanese", "textJpn"},
    {"Korean", "textKor"},
    {"Polish", "textPol"},
    {"Dutch", "texPra"},
    {"Portuguese", "texPrt"},
    {"Romanian", "texRou"},
    {"Russian", "texRus"},
    {"Swedish", "texSwe"},
    {"Thai", "texTha"},
    {"Turkish", "texTur"},
    {"ChineseTraditional", "texTwn"},
    {"Ukrainian", "texUkr"},
};

// Adds labels with recognisable translations to the shared localisation world: since each
// translation is its own field's name, the text on show tells which field was chosen.
class CambiaIdiomaTest : public ::testing::Test, protected padshelf_test::LocalisationWorld {
 protected:
  // A label whose every translation field holds its own field name, set through the scene's names.
  CambiaIdioma* Translated(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::Text* text = Label(name, parent);
    auto* label = text->gameObject().AddComponent<CambiaIdioma>();
    const engine::TypeDesc& type = label->type();
    // The prefix is "tex", not "text", so that names such as texPra are filled too. The cast holds
    // only while each registered field with this prefix is a std::string; one of another type
    // would be overwritten as if it were a string.
    for (const auto& field : type.fields)
      if (field.name.starts_with("tex")) *static_cast<std::string*>(field.access(label)) = field.name;
    return label;
  }
  // Reads the Text on the label's own object, which must exist, and not the object that
  // objetoTexto points to.
  static std::string Shown(const CambiaIdioma* label) {
    return label->gameObject().GetComponent<engine::Text>()->text;
  }
};

TEST_F(CambiaIdiomaTest, EachStoredNameShowsItsOwnFieldAndOthersShowEnglish) {
  CambiaIdioma* label = Translated("Label");
  StoreLanguage("English");
  Frame();
  // The label stays the same for the whole loop, so each row also proves a switch away from the
  // language before it.
  for (const auto& c : kFieldOfLanguage) {
    StoreLanguage(c.language);
    Frame();
    EXPECT_EQ(Shown(label), c.field) << c.language;
  }
  // Names outside the table, and near misses of names in it, fall back to English.
  for (const char* other :
       {"Czech", "Unknown", "", "spanish", "English ", "SerboCroatian", "Chinese Simplified"}) {
    StoreLanguage(other);
    Frame();
    EXPECT_EQ(Shown(label), "textEng") << "stored: \"" << other << "\"";
  }
}

TEST_F(CambiaIdiomaTest, EmptyTranslationFallsBackToEnglishAndEmptyEnglishShowsNothing) {
  CambiaIdioma* label = Translated("Label");
  label->textFra.clear();
  StoreLanguage("French");
  Frame();
  EXPECT_EQ(Shown(label), "textEng");

  label->textEng.clear();
  // Clearing a field does not change the stored language, and a frame rewrites the text only on
  // such a change, so the rewrite is asked for directly.
  label->CambiaTextos();
  EXPECT_EQ(Shown(label), "");
  // Czech has no field and falls back to the now empty English text, giving an empty label; German
  // afterwards still finds its own text.
  StoreLanguage("Czech");
  Frame();
  EXPECT_EQ(Shown(label), "");
  StoreLanguage("German");
  Frame();
  EXPECT_EQ(Shown(label), "textDeu");
}

TEST_F(CambiaIdiomaTest, TitleWithOnlyEnglishShowsItInEveryLanguage) {
  auto* title = Label("Title")->gameObject().AddComponent<CambiaIdioma>();
  StoreLanguage("Spanish");
  Frame();
  for (std::string_view language : padshelf::localisation::kLanguageNames) {
    StoreLanguage(std::string(language));
    // The English text differs in each pass, so text left over from the previous language cannot
    // satisfy the check.
    title->textEng = "GAMES Z-A " + std::string(language);
    title->CambiaTextos();
    EXPECT_EQ(Shown(title), title->textEng);
    Frame();
    EXPECT_EQ(Shown(title), title->textEng);
  }
}

TEST_F(CambiaIdiomaTest, EveryLabelFollowsAChangeWithinOneFrameAndWritesOnlyThen) {
  StoreLanguage("English");
  std::vector<CambiaIdioma*> labels;
  for (int i = 0; i < 5; ++i) labels.push_back(Translated("Label" + std::to_string(i)));
  Frame();
  for (auto* label : labels) EXPECT_EQ(Shown(label), "textEng");

  // Text written by someone else stays while the language is unchanged.
  labels[0]->gameObject().GetComponent<engine::Text>()->text = "edited";
  // The language is the same as in the previous frame, so the label does not write and "edited"
  // survives.
  Frame();
  EXPECT_EQ(Shown(labels[0]), "edited");

  StoreLanguage("Japanese");
  Frame();
  for (auto* label : labels) {
    EXPECT_EQ(Shown(label), "textJpn");
    EXPECT_EQ(label->idiomaNuevo, "Japanese");
    EXPECT_EQ(label->idiomaKey, "English") << "idiomaKey is read only at start or at an external change";
  }
}

TEST_F(CambiaIdiomaTest, HiddenLabelCatchesUpWhenShownAgain) {
  StoreLanguage("English");
  engine::GameObject* panel = world.CreateObject("Panel");
  CambiaIdioma* label = Translated("Label", panel);
  Frame();
  panel->SetActive(false);
  StoreLanguage("Korean");
  Frame();
  Frame();
  EXPECT_EQ(Shown(label), "textEng");
  // The two frames before this did not reach the hidden label. Activating it brings the text up to
  // date without a further frame.
  panel->SetActive(true);
  EXPECT_EQ(Shown(label), "textKor") << "shown again, it is right before the next frame is drawn";
  Frame();
  EXPECT_EQ(Shown(label), "textKor");
}

TEST_F(CambiaIdiomaTest, LabelFirstShownLateStartsInTheStoredLanguage) {
  StoreLanguage("English");
  engine::GameObject* popup = world.CreateObject("Popup");
  // The parent is hidden before the label is created, so the label has not started when the
  // English frame passes. It reads the language when it first becomes active, which is why
  // idiomaKey ends as "Thai".
  popup->SetActive(false);
  CambiaIdioma* label = Translated("Label", popup);
  Frame();
  StoreLanguage("Thai");
  Frame();
  popup->SetActive(true);
  Frame();
  EXPECT_EQ(Shown(label), "texTha");
  EXPECT_EQ(label->idiomaKey, "Thai");
  EXPECT_EQ(label->keyIdioma, "IDIOMA");
}

TEST_F(CambiaIdiomaTest, ExternalChangeAppliesAtOnce) {
  StoreLanguage("English");
  CambiaIdioma* label = Translated("Label");
  Frame();
  StoreLanguage("Polish");
  // No frame follows the store, so this call alone reads the new language, rewrites the text and
  // sets both idiomaKey and idiomaNuevo.
  label->CambiaIdiomaExterno();
  EXPECT_EQ(Shown(label), "textPol");
  EXPECT_EQ(label->idiomaKey, "Polish");
  EXPECT_EQ(label->idiomaNuevo, "Polish");
}

TEST_F(CambiaIdiomaTest, TextGoesToTheFirstDisplayTypeInOrder) {
  struct Case {
    const char* name;
    void (*add)(engine::GameObject&);
    const char* expectedType;  // the display that receives the text; none: nothing happens
  };
  // The cases pin Text before RichText, and both TextMesh and RichText before RichTextUI. In each
  // pair the display that should lose is added first, so picking the first component on the object
  // would fail.
  const Case cases[] = {
      {"MeshBeforeRichUI",
       [](engine::GameObject& o) {
         o.AddComponent<engine::RichTextUI>();
         o.AddComponent<engine::TextMesh>();
       },
       "TextMesh"},
      {"RichBeforeRichUI",
       [](engine::GameObject& o) {
         o.AddComponent<engine::RichTextUI>();
         o.AddComponent<engine::RichText>();
       },
       "RichText"},
      {"UiLabelFirst",
       [](engine::GameObject& o) {
         o.AddComponent<engine::RichText>();
         o.AddComponent<engine::Text>();
       },
       "Text"},
      {"RichUIAlone", [](engine::GameObject& o) { o.AddComponent<engine::RichTextUI>(); }, "RichTextUI"},
      {"NoDisplay", [](engine::GameObject&) {}, nullptr},
  };
  for (const auto& c : cases) {
    engine::GameObject* target = world.CreateObject(c.name);
    c.add(*target);
    // The label sits on a separate object and reaches the displays through objetoTexto, so the
    // target holds nothing but the displays under test.
    auto* label = world.CreateObject(std::string("Switch") + c.name)->AddComponent<CambiaIdioma>();
    label->objetoTexto = target;
    label->IdiomaCambia("hola");
    for (const auto& component : target->components()) {
      const auto* display = dynamic_cast<const engine::TextDisplay*>(component.get());
      ASSERT_NE(display, nullptr);
      // The null test comes first because a null expectedType must not be compared with a name.
      // The other displays on the target have to stay empty, so writing to all of them would fail.
      const bool chosen = c.expectedType && component->type().name == c.expectedType;
      EXPECT_EQ(display->text, chosen ? "hola" : "") << c.name << ": " << component->type().name;
    }
  }
}

TEST_F(CambiaIdiomaTest, TargetDefaultsToOwnObjectButAGoneTargetReceivesNothing) {
  StoreLanguage("Italian");
  CambiaIdioma* own = Translated("Own");
  Frame();
  // Nobody set a target on this label, so the first frame filled in its own object.
  EXPECT_EQ(own->objetoTexto.get(), &own->gameObject());
  EXPECT_EQ(Shown(own), "textIta");

  CambiaIdioma* pointing = Translated("Pointing");
  engine::Text* other = Label("Other");
  pointing->objetoTexto = &other->gameObject();
  Frame();
  EXPECT_EQ(other->text, "textIta");
  EXPECT_EQ(Shown(pointing), "");

  // From here on `other` dangles and must not be read. The label's target was set once and is now
  // gone, which differs from never having been set: the language is still followed, but no text is
  // written.
  world.DestroyImmediate(&other->gameObject());
  StoreLanguage("Greek");
  Frame();
  EXPECT_EQ(Shown(pointing), "") << "a destroyed target is not replaced by the own object";
  EXPECT_EQ(pointing->idiomaNuevo, "Greek");
}

TEST_F(CambiaIdiomaTest, WithoutPreferencesLabelsShowEnglishAndSaySoOnce) {
  // This world is separate from the fixture's and is given no preferences store. The Spanish text
  // set below shows that English is chosen on purpose and not for want of another translation.
  engine::World bare{registry};
  auto* first = bare.CreateObject("A")->AddComponent<engine::Text>();
  auto* second = bare.CreateObject("B")->AddComponent<engine::Text>();
  for (auto* text : {first, second}) {
    auto* label = text->gameObject().AddComponent<CambiaIdioma>();
    label->textEng = "Play";
    label->textEsp = "Jugar";
  }
  bare.Tick(1.0f / 60);
  bare.Tick(1.0f / 60);
  EXPECT_EQ(first->text, "Play");
  EXPECT_EQ(second->text, "Play");
  int lines = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.text.find("localisation: no preferences store") != std::string::npos) ++lines;
  // Two labels over two frames share a single message, so the notice is not repeated per label or
  // per frame.
  EXPECT_EQ(lines, 1);
}

// ---- the first start: the device language ----

struct FirstStartCase {
  const char* device;
  const char* shown;
};
// GoogleTest finds this by argument-dependent lookup and prints the device name for a parameter
// instead of its raw bytes.
void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.device; }
// The device names in use are distinct and made of letters alone, as GoogleTest requires of names
// for parameterised tests.
std::string CaseName(const FirstStartCase& c) { return c.device; }

// Inherits the label helpers from CambiaIdiomaTest and takes the device and expected field from
// the parameter.
class FirstStartTest : public CambiaIdiomaTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStartTest, DeviceLanguageIsStoredAndShown) {
  // The device language is set before the shell exists and the test stores no choice, so the shell
  // finds this value in the first frame. That same frame must also bring the label into line.
  device.language = GetParam().device;
  auto* shell = AddShell();
  CambiaIdioma* label = Translated("Label");
  Frame();
  // The device name is stored unchanged even when no translation exists: "Czech" is kept as it is,
  // and only the label falls back to English.
  EXPECT_EQ(prefs.GetString("IDIOMA"), GetParam().device);
  EXPECT_EQ(shell->idiomaDispositivo, GetParam().device);
  EXPECT_EQ(Shown(label), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstStartTest,
                         ::testing::Values(FirstStartCase{"Czech", "textEng"},
                                           FirstStartCase{"Chinese", "textChn"},
                                           FirstStartCase{"ChineseSimplified", "textChn"},
                                           FirstStartCase{"ChineseTraditional", "texTwn"},
                                           FirstStartCase{"Dutch", "texPra"},
                                           FirstStartCase{"Unknown", "textEng"}),
                         padshelf_test::CaseNamer());

TEST_F(CambiaIdiomaTest, StoredChoiceWinsOverDeviceAndShellChangesAreFollowed) {
  StoreLanguage("Spanish");
  device.language = "German";
  auto* shell = AddShell();
  CambiaIdioma* label = Translated("Label");
  Frame();
  EXPECT_EQ(Shown(label), "textEsp") << "a stored choice is not replaced by the device language";

  // The shell call replaces the earlier choice, and the label picks up the new language on the
  // next frame without being told by the shell.
  shell->CambiandoIdioma("Ukrainian");
  Frame();
  EXPECT_EQ(Shown(label), "texUkr");
  EXPECT_EQ(shell->idioma, "Ukrainian");
}

}  // namespace
