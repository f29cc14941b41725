// The two content parsers: when they run, which list texts they use online and offline (remote,
// stored or in use), what they store for offline starts, and the records they put in the holders;
// an empty list that has not arrived never replaces a stored one, and fetched documents may not point
// icons at local files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/GeneraContenido.h"
#include "content/GeneraContenidoVideos.h"
#include "engine/FieldText.h"
#include "support/CaseNames.h"
#include "support/CatalogueWorld.h"

using engine::Log;
using padshelf::GeneraContenido;
using padshelf::GeneraContenidoVideos;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A catalogue record is one line of eleven comma-separated fields: the id comes first, the name
// second, the icon link fifth, the category sixth and the VR flag last. The ids 1, 2, 3 and 9 let
// a case name the text that was used just by listing ids.
const std::string kGame =
    "1,Star Pilot,com.a.star,https://play.example/star,icons/star.png,Acción,PEGI_7,4.5,FREE,JUEGO,FALSE";
const std::string kVr =
    "2,Deep Dive,com.a.dive,https://play.example/dive,icons/dive.png,Aventura,PEGI_12,3,PAY,VR,TRUE";
const std::string kEmu =
    "3,Retro "
    "Box,com.a.retro,https://play.example/retro,icons/retro.png,Herramientas,PEGI_3,5,FREE,EMULATOR,FALSE";
const std::string kOther =
    "9,Other Game,com.a.other,https://play.example/other,icons/other.png,Arcade,PEGI_16,2,PAY,JUEGO,FALSE";

// Video records have seven fields, with the thumbnail link fifth and the kind of video last.
const std::string kPadVideo = "10,Pair a pad,https://v.example/10,yt10,thumbs/10.png,Pairing,GAMEPAD_VIDEO";
const std::string kEmuVideo =
    "11,Set up RetroArch,https://v.example/11,yt11,thumbs/11.png,Cores,EMULATOR_VIDEO";

// Adds the parsers to the shared world. A parser does its work in a frame, not at creation, so a
// case can still change the texts between adding one and calling Frames.
class GeneraContenidoTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  // The holder is attached before the callback runs, so a case may change it too. What the
  // callback sets counts as the text in use when the parser first runs.
  GeneraContenido* AddParser(const std::function<void(GeneraContenido&)>& scene = {}) {
    world->BeginSceneBuild();
    auto* parser = world->CreateObject("GeneraContenido")->AddComponent<GeneraContenido>();
    parser->plantillaContenido = holderObject;
    if (scene) scene(*parser);
    world->EndSceneBuild();
    return parser;
  }

  // The video records need a holder of their own, which this creates and hands back through the
  // reference. The caller's pointer is valid as soon as the call returns, but the holder stays
  // empty until a frame has run.
  GeneraContenidoVideos* AddVideoParser(padshelf::ContenidoPlantillaVideo*& videoHolder) {
    engine::GameObject* object = world->CreateTemplate("ContenidosVideo");
    videoHolder = object->AddComponent<padshelf::ContenidoPlantillaVideo>();
    world->BeginSceneBuild();
    auto* parser = world->CreateObject("GeneraContenidoVideos")->AddComponent<GeneraContenidoVideos>();
    parser->plantillaContenido = object;
    world->EndSceneBuild();
    return parser;
  }

  // Ids in holder order, so a comparison checks the order of the records as well as which ones
  // were kept.
  std::vector<std::string> HolderIds() const {
    std::vector<std::string> ids;
    for (const auto& r : holder->botonesContenido) ids.push_back(r.id);
    return ids;
  }

  // Writes the component's fields directly and leaves the service alone, so the service still does
  // not count these keys as published. An empty argument is a present but empty text, which
  // differs from no text.
  void SetRemote(const std::string& games, const std::string& vr, const std::string& emus) {
    remote->listaAppsNew = games;
    remote->listaVrNew = vr;
    remote->listaEmulatorsNew = emus;
  }
};

TEST_F(GeneraContenidoTest, WaitsForTheStartUpCheckThenParsesOnce) {
  Build();
  // The start-up check is held open, and the texts are already there, so nothing else can explain
  // the parser's waiting.
  shell->inicioTerminado = false;
  SetRemote(kGame, "", kEmu);
  GeneraContenido* parser = AddParser();
  Frames(3);
  // This flag marks that the parse has begun, so it separates a parser that waits from one that
  // ran and found no records.
  EXPECT_FALSE(parser->empieza);
  EXPECT_TRUE(holder->botonesContenido.empty());

  shell->inicioTerminado = true;
  Frames(1);
  EXPECT_TRUE(parser->empieza);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "3"));

  // Later remote texts and frames change nothing: the parse ran once.
  SetRemote(kOther, kOther, kOther);
  // The new texts would have given three records with id 9; five more frames must not bring a
  // second parse.
  Frames(5);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "3"));
  EXPECT_EQ(parser->contenidoList.size(), 2u);
}

// The joined text, the pieces and the records view one shared text; the state dump and `expect
// field` read them as the texts they hold.
TEST_F(GeneraContenidoTest, FieldsThatViewTheListTextReadAsTexts) {
  Build();
  SetRemote(kGame, "", kEmu);
  GeneraContenido* parser = AddParser();
  Frames(1);
  // Three lists are joined with tabs, so an empty middle list leaves two tabs side by side.
  EXPECT_EQ(engine::FieldValueText(*parser, "listaTodo").value(), kGame + "\t\t" + kEmu);
  // A list is written as JSON-like text, and the empty piece must appear in it as an empty string,
  // not vanish.
  EXPECT_EQ(engine::FieldValueText(*parser, "questions").value(),
            "[\"" + kGame + "\",\"\",\"" + kEmu + "\"]");
  const std::string records = engine::FieldValueText(*holder, "botonesContenido").value();
  EXPECT_THAT(records,
              HasSubstr("\"cate\":\"Acción\",\"esVr\":\"FALSE\",\"game\":\"Star Pilot\",\"id\":\"1\""));
  // No icon has been loaded at this point, so the image reads as null.
  EXPECT_THAT(records, HasSubstr("\"game\":\"Retro Box\",\"id\":\"3\",\"image\":null"));
}

TEST_F(GeneraContenidoTest, JoinsThreeListsIntoPiecesWithTheEmptyMiddleOne) {
  Build();
  SetRemote(kGame, "", kEmu);
  GeneraContenido* parser = AddParser();
  Frames(1);
  EXPECT_EQ(parser->listaTodo, kGame + "\t\t" + kEmu);
  EXPECT_THAT(parser->questions, ElementsAre(kGame, "", kEmu));
  // The total counts pieces, not records: two games and the empty middle piece make 3, while the
  // holder gets two records.
  EXPECT_EQ(parser->totalContenido, 3);
  // The parser's own list and the holder must agree record by record, since other code reads the
  // holder.
  EXPECT_EQ(parser->contenidoList, holder->botonesContenido);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "3"));
}

// Which text of a list is used online with the remote configuration, and what is stored.
struct OnlineCase {
  // Each row combines what an earlier start stored with what the scene holds, against a remote
  // text that is the same for all rows.
  const char* name;
  std::optional<std::string> stored;  // under "listaAppsNew" before the start
  std::optional<std::string> inUse;   // the scene's text
  std::string expectInUse;
  bool expectWrite;
};
void PrintTo(const OnlineCase& c, std::ostream* os) { *os << c.name; }

class OnlineRule : public GeneraContenidoTest, public testing::WithParamInterface<OnlineCase> {};

TEST_P(OnlineRule, AdoptsTheRemoteTextUnlessTheStoredTextIsInUse) {
  const OnlineCase& c = GetParam();
  Build();
  if (c.stored) prefs.SetString("listaAppsNew", *c.stored);
  // Drops the write made by the setup, so the log holds just what the parser writes.
  prefs.ClearWrites();
  SetRemote(kGame, kVr, kEmu);
  GeneraContenido* parser = AddParser([&](GeneraContenido& p) { p.listaAppsNew = c.inUse; });
  Frames(1);
  EXPECT_EQ(parser->listaAppsNew, c.expectInUse);
  // The stored value may be dereferenced here because the rows that expect no write all have one.
  // A new row without a stored text must expect a write.
  EXPECT_EQ(prefs.GetString("listaAppsNew"), c.expectWrite ? kGame : *c.stored);
  bool wrote = false;
  // The write log is checked apart from the value, since writing the same text again would leave
  // the value unchanged and go unnoticed.
  for (const auto& w : prefs.writes()) wrote = wrote || w.key == "listaAppsNew";
  EXPECT_EQ(wrote, c.expectWrite);
}

// The remote text is left aside only when the stored text equals the one in use. That holds for
// two empty texts as well, so the last row stays empty although the remote configuration offers a
// game. A stored text with nothing in use is no match, and the remote one is taken.
INSTANTIATE_TEST_SUITE_P(Cases, OnlineRule,
                         testing::Values(OnlineCase{"NothingStored", std::nullopt, std::nullopt, kGame, true},
                                         OnlineCase{"StoredButNoTextInUse", kOther, std::nullopt, kGame,
                                                    true},
                                         OnlineCase{"StoredDiffersFromInUse", kOther, kVr, kGame, true},
                                         OnlineCase{"StoredEqualsInUse", kOther, kOther, kOther, false},
                                         OnlineCase{"EmptyStoredEqualsEmptyInUse", "", "", "", false}),
                         padshelf_test::CaseNamer());

TEST_F(GeneraContenidoTest, EachListHasItsOwnKeyAndRemoteField) {
  Build();
  // Three different texts, so a list read from a neighbour's field or stored under a neighbour's
  // key would show.
  SetRemote(kGame, kVr, kEmu);
  GeneraContenido* parser = AddParser();
  Frames(1);
  EXPECT_EQ(parser->listaVR, kVr);
  EXPECT_EQ(parser->listaEmulators, kEmu);
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kGame);
  EXPECT_EQ(prefs.GetString("listaVrNew"), kVr);
  EXPECT_EQ(prefs.GetString("listaEmulatorsNew"), kEmu);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "2", "3"));
}

TEST_F(GeneraContenidoTest, OfflineStartUsesTheStoredTexts) {
  Build();
  prefs.SetString("listaAppsNew", kOther);
  prefs.SetString("listaVrNew", kVr);
  // The remote fields hold texts too, and the scene has one, so the result shows that the stored
  // texts win over both while offline.
  SetRemote(kGame, kGame, kGame);
  SetOnline(false);
  prefs.ClearWrites();
  GeneraContenido* parser = AddParser([](GeneraContenido& p) { p.listaAppsNew = kGame; });
  Frames(1);
  EXPECT_EQ(parser->listaAppsNew, kOther);
  EXPECT_EQ(parser->listaVR, kVr);
  EXPECT_EQ(parser->listaEmulators, "");  // no key: the empty text
  EXPECT_THAT(HolderIds(), ElementsAre("9", "2"));
  // An offline start only reads. Writing here could replace a good stored list with the empty text
  // used for the missing key.
  EXPECT_TRUE(prefs.writes().empty());
}

TEST_F(GeneraContenidoTest, FirstStartOfflineLeavesTheCatalogueEmpty) {
  Build();
  SetOnline(false);
  GeneraContenido* parser = AddParser();
  Frames(2);
  EXPECT_TRUE(parser->empieza);
  // Three empty texts still join to two tabs and split into three pieces, so the total is 3 with
  // no record at all. Code that asks whether the catalogue is empty must look at the records.
  EXPECT_EQ(parser->listaTodo, "\t\t");
  EXPECT_EQ(parser->totalContenido, 3);
  EXPECT_TRUE(holder->botonesContenido.empty());
}

TEST_F(GeneraContenidoTest, OnlineWithoutRemoteConfigurationKeepsTheTextsInUse) {
  // Without the component the parser cannot tell what the server says, so it neither takes the
  // stored list nor overwrites it.
  Build(/*withRemote=*/false);
  prefs.SetString("listaAppsNew", kOther);
  GeneraContenido* parser = AddParser([](GeneraContenido& p) { p.listaAppsNew = kGame; });
  Frames(1);
  EXPECT_EQ(parser->listaAppsNew, kGame);
  // The list stays without a value, which is not the same as the empty text an offline start gives
  // it.
  EXPECT_EQ(parser->listaVR, std::nullopt);
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kOther);
  EXPECT_THAT(HolderIds(), ElementsAre("1"));
}

TEST_F(GeneraContenidoTest, ShortPiecesAreSkippedWithOneLogLineAndTheRestKept) {
  Build();
  // Split at tabs and line ends this makes six pieces: the first game, an empty one, the other
  // game, another empty one, the broken line and the emulator. Three are skipped, the first of
  // them piece 2, which counts as having one field.
  SetRemote(kGame + "\n\n" + kOther + "\n", "broken,line", kEmu);
  AddParser();
  // Several frames pass so that a message repeated per frame would be counted.
  Frames(4);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "9", "3"));
  int lines = 0;
  for (const auto& line : Log::Lines()) {
    // Other messages may be in the log, so only those of the skip report are counted and examined.
    if (line.text.find("content: catalogue lists: skipped") == std::string::npos) continue;
    ++lines;
    EXPECT_THAT(line.text, HasSubstr("skipped 3 pieces of 6"));
    EXPECT_THAT(line.text, HasSubstr("(first: piece 2, 1 field)"));
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(GeneraContenidoTest, ALaterInstanceRemovesItself) {
  Build();
  GeneraContenido* first = AddParser();
  GeneraContenido* second = AddParser();
  // The Ref is taken while the second object still exists; its plain pointer must not be used
  // after the frame.
  engine::Ref<engine::GameObject> secondObject = &second->gameObject();
  Frames(1);
  EXPECT_EQ(GeneraContenido::instance(), first);
  EXPECT_FALSE(secondObject);
}

TEST_F(GeneraContenidoTest, VideoParserFollowsTheSameRulesWithItsTwoLists) {
  Build();
  // Stored and used emulator texts are equal, so the longer remote list must be ignored. The
  // gamepad list has nothing stored and takes the remote text.
  prefs.SetString("listaVideosEmulators", kEmuVideo);
  remote->listaVideosGamepad = kPadVideo;
  remote->listaVideosEmulators = kPadVideo + "\n" + kEmuVideo;
  padshelf::ContenidoPlantillaVideo* videos = nullptr;
  GeneraContenidoVideos* parser = AddVideoParser(videos);
  parser->listaVideosEmulators = kEmuVideo;  // the stored text is in use: the remote one is not taken
  Frames(1);
  // Two lists need one tab. Had the remote emulator list been taken, the text would hold three
  // records and the total would be 3, not 2.
  EXPECT_EQ(parser->listaVideoTodo, kPadVideo + "\t" + kEmuVideo);
  EXPECT_EQ(prefs.GetString("listaVideosGamepad"), kPadVideo);
  EXPECT_EQ(prefs.GetString("listaVideosEmulators"), kEmuVideo);
  ASSERT_EQ(videos->botonesContenido.size(), 2u);
  EXPECT_EQ(videos->botonesContenido[0].tipoVideo, "GAMEPAD_VIDEO");
  EXPECT_EQ(videos->botonesContenido[1].idYoutubeLink, "yt11");
  EXPECT_EQ(parser->totalContenido, 2);
}

TEST_F(GeneraContenidoTest, VideoParserOfflineReadsBothStoredTexts) {
  Build();
  prefs.SetString("listaVideosGamepad", kPadVideo);
  SetOnline(false);
  padshelf::ContenidoPlantillaVideo* videos = nullptr;
  GeneraContenidoVideos* parser = AddVideoParser(videos);
  Frames(1);
  EXPECT_EQ(parser->listaVideosGamepad, kPadVideo);
  // Offline a key that was never stored gives the empty text, as for the catalogue lists.
  EXPECT_EQ(parser->listaVideosEmulators, "");
  ASSERT_EQ(videos->botonesContenido.size(), 1u);
  EXPECT_EQ(videos->botonesContenido[0].id, "10");
}

// A write that fails between the list texts (a full disk) keeps every stored text of the earlier
// document, so an offline start never mixes two documents; this run goes on with the new texts.
TEST_F(GeneraContenidoTest, TheListTextsAreStoredAllOrNothing) {
  Build();
  prefs.SetString("listaAppsNew", kOther);
  prefs.SetString("listaVrNew", kOther);
  prefs.SetString("listaEmulatorsNew", kOther);
  SetRemote(kGame, kVr, kEmu);
  // The second write fails after the first has gone through, so the first must be undone for the
  // old lists to stay together.
  prefs.FailWrite(2);
  GeneraContenido* parser = AddParser();
  Frames(1);
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kOther);
  EXPECT_EQ(prefs.GetString("listaVrNew"), kOther);
  EXPECT_EQ(prefs.GetString("listaEmulatorsNew"), kOther);
  // Failing to store does not change what this run shows; the new texts are in use all the same.
  EXPECT_EQ(parser->listaVR, kVr);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "2", "3"));

  padshelf::ContenidoPlantillaVideo* videos = nullptr;
  // One video list has an earlier text and the other has none, so undoing must restore the first
  // and leave no key behind for the second.
  prefs.SetString("listaVideosGamepad", kEmuVideo);
  remote->listaVideosGamepad = kPadVideo;
  remote->listaVideosEmulators = kEmuVideo;
  // The failure is armed again for the video parser, which stores its pair of lists in a step of
  // its own.
  prefs.FailWrite(2);
  AddVideoParser(videos);
  Frames(1);
  EXPECT_EQ(prefs.GetString("listaVideosGamepad"), kEmuVideo);
  EXPECT_FALSE(prefs.HasKey("listaVideosEmulators"));
}

}  // namespace

namespace {

// An empty remote text replaces a stored list only when the maker published it.
struct ArrivalCase {
  // The remote field alone cannot say whether an empty text was published or is just a fallback,
  // so a row gives the field and the activated value separately.
  const char* name;
  std::optional<std::string> remote;     // the remote configuration's listaVrNew
  std::optional<std::string> published;  // the activated value of "listaVrNew", when there is one
  std::optional<std::string> stored;     // under "listaVrNew" before the start
  std::string expectInUse;
  std::string expectStored;
};
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class EmptyRemoteList : public GeneraContenidoTest, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(EmptyRemoteList, ReplacesTheStoredListOnlyWhenPublished) {
  const ArrivalCase& c = GetParam();
  // The activated value is set before Build, because the component reads what earlier runs
  // activated when it is created.
  if (c.published) remoteService.SetActiveValue("listaVrNew", *c.published);
  Build();
  if (c.stored) prefs.SetString("listaVrNew", *c.stored);
  SetRemote(kGame, "", kEmu);
  // SetRemote can only give a present text, so the field is assigned again here to allow a row
  // without any value.
  remote->listaVrNew = c.remote;
  GeneraContenido* parser = AddParser();
  Frames(1);
  EXPECT_EQ(parser->listaVR, c.expectInUse);
  EXPECT_EQ(prefs.GetString("listaVrNew"), c.expectStored);
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kGame) << "the other lists are taken as ever";
  // The message belongs to the rows where a stored list survived because nothing had arrived. With
  // nothing stored there is nothing to keep, and no line is expected.
  const bool kept = c.expectInUse == kVr && c.stored;
  EXPECT_EQ(Log::Contains("content: no value of \"listaVrNew\" has arrived"), kept);
}

// The second and third rows differ in one thing, the published value: the empty remote text leaves
// the stored list alone in one and clears it in the other.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyRemoteList,
                         testing::Values(ArrivalCase{"NotArrived", std::nullopt, std::nullopt, kVr, kVr, kVr},
                                         ArrivalCase{"UnpublishedEmptyText", "", std::nullopt, kVr, kVr, kVr},
                                         ArrivalCase{"PublishedEmpty", "", "", kVr, "", ""},
                                         ArrivalCase{"NothingStored", std::nullopt, std::nullopt,
                                                     std::nullopt, "", ""},
                                         ArrivalCase{"PublishedList", kOther, kOther, kVr, kOther, kOther}),
                         padshelf_test::CaseNamer());

TEST_F(GeneraContenidoTest, AFirstStartWaitsForThisRunsValuesThenParsesOnce) {
  using Op = platform::doubles::FakeRemoteConfig::Operation;
  using Answer = platform::doubles::FakeRemoteConfig::Answer;
  // Must be set before Build. With earlier values present the parser would not wait at all, as
  // there would be something to read.
  earlierRemoteValues = false;
  Build();
  remoteService.SetRemoteValue("listaAppsNew", kGame);
  // A stored list exists, but online it must neither be shown nor overwritten while the first
  // values are awaited.
  prefs.SetString("listaAppsNew", kOther);
  GeneraContenido* parser = AddParser();
  Frames(3);
  ASSERT_TRUE(remote->AwaitingFirstValues());
  EXPECT_FALSE(parser->empieza);
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kOther);

  // The tasks are settled one by one, with frames between them for the routine to start the next;
  // Settle reports whether a task was there to settle.
  ASSERT_TRUE(remoteService.Settle(Op::CheckDependencies, Answer::Complete));
  Frames(2);
  ASSERT_TRUE(remoteService.Settle(Op::Fetch, Answer::Complete));
  Frames(2);
  EXPECT_FALSE(parser->empieza) << "activate has not finished";
  ASSERT_TRUE(remoteService.Settle(Op::Activate, Answer::Complete));
  Frames(2);
  EXPECT_TRUE(parser->empieza);
  // The fetched game is shown alone, so the single parse used the new values and the stored id 9
  // never reached the holder.
  EXPECT_THAT(HolderIds(), ElementsAre("1"));
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kGame);
}

// Icon links of a document fetched over http or https may not name local files; a document read
// from a file may.
struct IconCase {
  // A row names where the service reads its document and, if it differs, where the activated
  // values came from, with the answer expected for a local icon.
  const char* name;
  std::string address;
  bool refused;
  std::optional<std::string> activeAddress = std::nullopt;  // where the activated values came from
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class LocalIcons : public GeneraContenidoTest, public testing::WithParamInterface<IconCase> {};

TEST_P(LocalIcons, AreRefusedForADocumentFetchedOverHttp) {
  const IconCase& c = GetParam();
  // Both addresses are set before Build, so they are in place when the configuration and the
  // parsers start.
  remoteService.address = c.address;
  remoteService.activeAddress = c.activeAddress;
  Build();
  // The scheme is in capitals here and in small letters in the video list, since schemes are
  // compared without regard to case.
  const std::string local =
      "4,Local,com.a.local,https://play.example/local,FILE:///home/u/icon.png,Arcade,PEGI_3,4,FREE,VR,TRUE";
  SetRemote(kGame, kVr + "\n" + local, kEmu);
  padshelf::ContenidoPlantillaVideo* videos = nullptr;
  GeneraContenido* parser = AddParser();
  GeneraContenidoVideos* videoParser = AddVideoParser(videos);
  remote->listaVideosGamepad = "12,Local,https://v.example/12,yt12,file:///tmp/t.png,Local,GAMEPAD_VIDEO";
  Frames(1);
  // A refused icon costs the record its link, not its place: all four records remain, with the
  // local one at index 2 after the game and the first VR title.
  ASSERT_EQ(holder->botonesContenido.size(), 4u);
  EXPECT_EQ(holder->botonesContenido[0].urlIcon, "icons/star.png");
  EXPECT_EQ(holder->botonesContenido[2].urlIcon, c.refused ? "" : "FILE:///home/u/icon.png");
  // The parser's own copy must lose the link too, or code reading that list could still open the
  // file.
  EXPECT_EQ(parser->contenidoList[2].urlIcon, holder->botonesContenido[2].urlIcon);
  ASSERT_EQ(videos->botonesContenido.size(), 1u);
  EXPECT_EQ(videos->botonesContenido[0].urlVideoIcon, c.refused ? "" : "file:///tmp/t.png");
  // The message counts records from 1 within their own list, so the local title is record 2 of
  // listaVrNew although it is the third in the holder.
  EXPECT_EQ(Log::Contains("content: \"listaVrNew\" record 2 points its icon at FILE:///home/u/icon.png"),
            c.refused);
  EXPECT_EQ(Log::Contains("content: \"listaVideosGamepad\" record 1 points its icon at file:///tmp/t.png"),
            c.refused);
  EXPECT_EQ(prefs.GetString("listaVrNew"), kVr + "\n" + local) << "the published text is kept as it is";
  // One video piece and the empty emulator list make two pieces, while the holder has one record.
  EXPECT_EQ(videoParser->totalContenido, 2);
}

// The last two rows set the two addresses against each other: the origin of the activated values
// decides, not the address the app was started with. Without an address nothing is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalIcons,
    testing::Values(IconCase{"Https", "https://config.example/padshelf.json", true},
                    IconCase{"Http", "http://127.0.0.1:8080/config.json", true},
                    IconCase{"File", "file:///usr/share/padshelf/config.json", false},
                    IconCase{"NoAddress", "", false},
                    IconCase{"ActivatedFromHttpsStartedFromAFile", "file:///usr/share/padshelf/config.json",
                             true, "https://config.example/padshelf.json"},
                    IconCase{"ActivatedFromAFileStartedFromHttps", "https://config.example/padshelf.json",
                             false, "file:///usr/share/padshelf/config.json"}),
    padshelf_test::CaseNamer());

}  // namespace

namespace {

TEST_F(GeneraContenidoTest, TheFallbacksOfAnUnavailableServiceDoNotWipeTheStoredLists) {
  // The check completes but reports an invalid service, so the component applies its fallbacks,
  // among them an empty text for each list.
  remoteService.SetAnswer(platform::doubles::FakeRemoteConfig::Operation::CheckDependencies,
                          platform::doubles::FakeRemoteConfig::Answer::Complete);
  remoteService.SetDependencyStatus(platform::DependencyStatus::UnavailableInvalid);
  remoteService.SetActiveValue("listaVrNew", kVr);
  Build();
  prefs.SetString("listaVrNew", kVr);
  // The fallbacks must be in place before the parser is added; otherwise it would read the earlier
  // run's list and the case would prove nothing.
  Frames(2);
  ASSERT_EQ(remote->listaVrNew, "") << "the fallback";
  GeneraContenido* parser = AddParser();
  Frames(1);
  // An earlier run did publish this key, yet the empty text now in the field is the fallback, so
  // it must not count as a published empty list.
  EXPECT_EQ(parser->listaVR, kVr);
  EXPECT_EQ(prefs.GetString("listaVrNew"), kVr);
  EXPECT_THAT(HolderIds(), ElementsAre("2"));
}

}  // namespace

namespace {

// A store started afresh (emptied or damaged) has lost the lists, not the document they came from:
// offline each parser takes the published lists of the stored document again and stores them; a list
// the document does not publish stays empty, and a stored list is used as ever.
TEST_F(GeneraContenidoTest, OfflineAFreshStoreTakesTheStoredDocumentsListsAgain) {
  // Four of the five lists are published by the stored document; listaEmulatorsNew is left out to
  // show what happens to a list the document lacks.
  remoteService.SetActiveValue("listaAppsNew", kGame);
  remoteService.SetActiveValue("listaVrNew", kVr);
  remoteService.SetActiveValue("listaVideosGamepad", kPadVideo);
  remoteService.SetActiveValue("listaVideosEmulators", kEmuVideo);
  Build();
  // A stored text different from the document's, so the result tells which one was used.
  prefs.SetString("listaVideosEmulators", kPadVideo);
  SetOnline(false);
  GeneraContenido* parser = AddParser();
  padshelf::ContenidoPlantillaVideo* videos = nullptr;
  AddVideoParser(videos);
  Frames(1);
  EXPECT_THAT(HolderIds(), ElementsAre("1", "2"));
  EXPECT_EQ(parser->listaEmulators, "");
  // The lists are written back, so the next offline start finds them without needing the document.
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kGame);
  EXPECT_EQ(prefs.GetString("listaVrNew"), kVr);
  // The missing list is empty for this run but gets no key, so the store does not claim a list
  // that was never published.
  EXPECT_FALSE(prefs.HasKey("listaEmulatorsNew"));
  ASSERT_EQ(videos->botonesContenido.size(), 2u);
  // The first record comes from the document's gamepad list and the second from the stored
  // emulator text, so both have id 10. Taking the document's emulator list would have given 11.
  EXPECT_EQ(videos->botonesContenido[1].id, "10") << "the stored emulator videos stay in use";
  EXPECT_EQ(prefs.GetString("listaVideosEmulators"), kPadVideo);
  EXPECT_TRUE(
      Log::Contains("content: the preferences store holds no catalogue lists, so they are taken again"));
}

// Values copied after the parse (a document that answered late) come from another document than the
// lists shown: this run keeps the lists it began with, and the stored lists become the new
// document's, so the next start shows one document's values and lists.
TEST_F(GeneraContenidoTest, ALateDocumentsListsAreStoredForTheNextStart) {
  using Op = platform::doubles::FakeRemoteConfig::Operation;
  using Answer = platform::doubles::FakeRemoteConfig::Answer;
  // The earlier document and the store agree on the old lists, and the parser can start at once
  // because earlier values are there to read.
  remoteService.SetActiveValue("listaAppsNew", kOther);
  remoteService.SetActiveValue("listaVrNew", kOther);
  Build();
  prefs.SetString("listaAppsNew", kOther);
  prefs.SetString("listaVrNew", kOther);
  remoteService.SetRemoteValue("listaAppsNew", kGame);
  remoteService.SetRemoteValue("listaVrNew", kVr);
  remoteService.SetRemoteValue("listaEmulatorsNew", kEmu);
  GeneraContenido* parser = AddParser();
  Frames(1);
  ASSERT_TRUE(parser->empieza);
  // Two old lists with the same record give id 9 twice.
  EXPECT_THAT(HolderIds(), ElementsAre("9", "9"));
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kOther);

  ASSERT_TRUE(remoteService.Settle(Op::CheckDependencies, Answer::Complete));
  Frames(2);
  ASSERT_TRUE(remoteService.Settle(Op::Fetch, Answer::Complete));
  Frames(2);
  // The fetch alone changes nothing in the store. Storing lists this early could pair them with
  // values that are never activated.
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kOther) << "stored before the values were copied";
  ASSERT_TRUE(remoteService.Settle(Op::Activate, Answer::Complete));
  Frames(2);
  ASSERT_TRUE(remote->updateValues);
  // The holder keeps the records this run began with, although the store below already has the new
  // document's lists.
  EXPECT_THAT(HolderIds(), ElementsAre("9", "9"));
  EXPECT_EQ(prefs.GetString("listaAppsNew"), kGame);
  EXPECT_EQ(prefs.GetString("listaVrNew"), kVr);
  EXPECT_EQ(prefs.GetString("listaEmulatorsNew"), kEmu);
  EXPECT_TRUE(Log::Contains("content: the remote configuration's values arrived after the catalogue lists"));

  // The earlier writes are dropped so that further frames must show an empty log; a parser that
  // stored its lists again in each frame would fail here.
  prefs.ClearWrites();
  Frames(3);
  EXPECT_TRUE(prefs.writes().empty()) << "stored once";
}

}  // namespace
