// The real binary with SDL virtual pads, headless: the tester measures a resting stick's drift in
// the dump; a pad SDL does not know is mapped through the guided steps and, after a restart, moves
// the focus and presses buttons; buttons do nothing on the tester but a B held for a second; a
// damaged mapping file is moved aside and the app goes on; pads come and go while it is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// These are object paths in the scene. The tests append child names such as /PadView/MapPad to
// them, so renaming an object in the scene breaks the scripts built from them.
const std::string kTester = "/Canvas/popupPadTester";
const std::string kMenu = "/Canvas/pantallaMenu";

// Each line, the last included, ends in a newline, so the result can be joined directly to Press()
// or to another piece of script.
std::string Script(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Down and up are two script commands with no wait between them. A test that needs a button held
// writes the two commands itself with a wait in the middle.
std::string Press(const std::string& button) {
  return "pad button " + button + " 1\npad button " + button + " 0\n";
}

// GoogleTest builds a new fixture for each test, so tests share no files. Within one test all
// calls of Run() use the same data folder, which is what makes a second call a restart with the
// stored state.
class PadTesterTest : public ::testing::Test {
 protected:
  std::filesystem::path Data() const { return temp_.path() / "data"; }
  // Dumps lie beside the data folder, not in it, so they do not mix with the files the app keeps
  // there.
  std::filesystem::path DumpFile(const std::string& name) const { return temp_.path() / (name + ".json"); }
  padshelf_test::RunResult Run(const std::string& script, bool tester) {
    const std::filesystem::path file = temp_.path() / "test.script";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the binary starts. A later Run() in the same test overwrites it.
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless",    "--offline", "--data-dir",
                                  Data().string(), "--script",  file.string()};
    // With this option the tester is open from the start. Without it a script has to pass the
    // policy screen and the menu first.
    if (tester) args.push_back("--pad-tester");
    return padshelf_test::RunBinary(PADSHELF_BINARY, args);
  }
  // json::parse throws when the dump is missing or malformed, so the tests assert the run's status
  // first, which shows the binary's output instead of a parse error.
  json Dump(const std::string& name) const {
    std::ifstream in(DumpFile(name));
    return json::parse(in);
  }
  std::string Dumped(const std::string& name) const { return "dump " + DumpFile(name).string(); }

  padshelf_test::TempDir temp_{"padshelf-pad-tester"};
};

// One stick position with the values expected for it. `what` is also the name of the dump file, so
// two rows must not share it.
struct DriftRow {
  const char* what;
  std::vector<std::string> axes;  // pad axis NAME VALUE lines for the left stick
  // The length of the stick's offset, not its larger axis: for -0.12 and 0.16 it is sqrt(0.0144 +
  // 0.0256) = 0.2, hence 20.
  int percent;
  const char* verdict;
  int deadZone;
};

TEST_F(PadTesterTest, ARestingStickShowsItsDriftVerdictAndDeadZoneInTheDump) {
  const std::vector<DriftRow> rows = {
      {"centred", {}, 0, "fine", 0},
      {"tenPercentRight", {"leftx 0.1"}, 10, "slight", 13},
      {"diagonal", {"leftx -0.12", "lefty 0.16"}, 20, "drifting", 23},
      {"barelyOff", {"lefty 0.03"}, 3, "fine", 6},
  };
  std::string script = "pad attach xbox\n";
  for (const DriftRow& row : rows) {
    // Both axes go back to zero before each row. Otherwise "barelyOff", which sets lefty alone,
    // would keep the -0.12 that "diagonal" left on leftx.
    script += "pad axis leftx 0\npad axis lefty 0\n";
    for (const std::string& a : row.axes) script += "pad axis " + a + "\n";
    // The stick has to rest for a while to be measured. In the test with the moving stick it
    // changes every 0.5 s and gets no result.
    script += "wait 2.5\n" + Dumped(row.what) + "\n";
  }
  // All rows run in one process with the same pad attached, so each dump must also show that the
  // earlier measurement was replaced.
  auto run = Run(script, true);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const DriftRow& row : rows) {
    SCOPED_TRACE(row.what);
    const json pads = Dump(row.what)["pads"];
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]["kind"], "xbox");
    EXPECT_EQ(pads[0]["mapping"], "sdl");
    const json left = pads[0]["drift"]["left"];
    // The percentage may be off by one, since SDL carries axis values as 16-bit integers; the dead
    // zone below must match exactly.
    EXPECT_NEAR(left["percent"].get<int>(), row.percent, 1);
    EXPECT_EQ(left["verdict"], row.verdict);
    EXPECT_EQ(left["deadZone"], row.deadZone);
    EXPECT_EQ(pads[0]["drift"]["right"]["percent"], 0);
  }
}

// The stick jumps between -0.3 and 0.3 six times, 3 s in all, longer than the 2.5 s that are
// enough at rest. The dump must then have no "left" entry at all, not one with zero.
TEST_F(PadTesterTest, AStickThatKeepsMovingIsNotMeasured) {
  std::string script = "pad attach playstation\n";
  for (int i = 0; i < 6; ++i)
    script += "pad axis leftx " + std::string(i % 2 ? "0.3" : "-0.3") + "\nwait 0.5\n";
  auto run = Run(script + Dumped("moving") + "\n", true);
  ASSERT_EQ(run.status, 0) << run.output;
  const json pad = Dump("moving")["pads"][0];
  EXPECT_EQ(pad["kind"], "playstation");
  EXPECT_FALSE(pad["drift"].contains("left"));
}

// The steps of the guided mapping for the unknown virtual pad: raw inputs, a skip where empty.
std::string MapUnknownPad() {
  // The position in this list decides which control an input is given to, so it must follow the
  // app's order of steps: the first four become a, b, x and y, the fifth is skipped and the sixth
  // is start. An entry added or dropped shifts all those after it.
  const std::vector<std::string> steps = {"b3", "b1", "b0", "b2",  "", "b9", "",    "b4",  "b5", "", "",
                                          "b6", "b7", "b8", "b10", "", "",   "-a0", "-a1", "",   ""};
  std::string out = "press " + kTester + "/PadView/MapPad\nframes 2\n";
  // "-a0" becomes `pad axis a0 -1` and then `pad axis a0 0`. The return to zero keeps the axis
  // from still being pushed when the next step begins.
  for (const std::string& s : steps) {
    if (s.empty())
      out += "press " + kTester + "/PadView/SkipStep\nframes 1\n";
    else if (s[0] == '-')
      out += "pad axis " + s.substr(1) + " -1\npad axis " + s.substr(1) + " 0\n";
    else
      out += Press(s);
  }
  return out;
}

// Three runs on one data folder: the first accepts the policy and finds the pad unusable, the
// second maps it, and the third starts afresh and reaches the menu without the policy screen.
TEST_F(PadTesterTest, AnUnknownPadMappedThroughTheStepsWorksLikeAKnownOneAfterARestart) {
  const std::string toMenu =
      Script({"until shown /Canvas/pantallaPolitica 20", "press /Canvas/pantallaPolitica/PolicyAccept",
              "until shown " + kMenu + " 10", "frames 2", "pad attach unknown", "frames 2"});
  // Before: the app cannot use it.
  auto before = Run(toMenu + Dumped("unmapped") + "\n", false);
  ASSERT_EQ(before.status, 0) << before.output;
  EXPECT_EQ(Dump("unmapped")["pads"][0]["mapping"], "none");
  EXPECT_TRUE(Dump("unmapped")["focus"].is_null());

  auto mapped =
      Run("pad attach unknown\nframes 2\n" + MapUnknownPad() + "frames 2\n" + Dumped("mapped") + "\n", true);
  ASSERT_EQ(mapped.status, 0) << mapped.output;
  EXPECT_EQ(Dump("mapped")["pads"][0]["mapping"], "user");
  std::ifstream file(Data() / "gamecontrollerdb.txt");
  std::stringstream text;
  text << file.rdbuf();
  // The commas at both ends make whole entries match. start following y directly also shows that
  // the skipped step between them wrote no entry.
  EXPECT_NE(text.str().find(",a:b3,b:b1,x:b0,y:b2,start:b9,"), std::string::npos) << text.str();
  // The steps pushed the axes to -1 only, yet the whole axis is stored, without a sign.
  EXPECT_NE(text.str().find(",leftx:a0,lefty:a1,"), std::string::npos) << text.str();

  // Attaching the mapped pad must put the focus on the first menu entry. Down and up then cancel
  // out, so A opens the popup of MenuCatalogue.
  auto after =
      Run(Script({"until shown " + kMenu + " 20", "frames 2", "pad attach unknown", "frames 2",
                  "expect focus " + kMenu + "/MenuCatalogue"}) +
              Press("dpdown") + "expect focus " + kMenu + "/MenuVideos\n" + Press("dpup") + Press("a") +
              "frames 2\nexpect shown /Canvas/popupAppGames\n" + Dumped("restarted") + "\n",
          false);
  ASSERT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(Dump("restarted")["pads"][0]["mapping"], "user");
}

TEST_F(PadTesterTest, OnTheTesterButtonsDoNothingButBHeldForASecondLeaves) {
  // B held for 0.5 s must leave the tester open and 1.1 s must close it, so the two holds lie on
  // either side of the one-second limit.
  auto run =
      Run(Script({"until shown /Canvas/pantallaPolitica 20", "press /Canvas/pantallaPolitica/PolicyAccept",
                  "until shown " + kMenu + " 10", "pad attach xbox", "frames 2",
                  "press " + kMenu + "/MenuPadTester/MenuPadTesterButton", "frames 2",
                  "expect shown " + kTester, Dumped("open")}) +
              Press("a") + Press("dpdown") + Press("start") + "pad button b 1\nwait 0.5\npad button b 0\n" +
              "frames 2\nexpect shown " + kTester + "\npad button b 1\nwait 1.1\npad button b 0\nframes 3\n" +
              "expect hidden " + kTester + "\nexpect shown " + kMenu + "\n",
          false);
  ASSERT_EQ(run.status, 0) << run.output;
  const json help = Dump("open")["help"];
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0]["button"], "B");
  EXPECT_EQ(help[0]["action"], "Hold to leave");
}

TEST_F(PadTesterTest, APadsOwnDeadZoneSetOnTheTesterIsKeptAndUsedForFocusMoves) {
  std::string raise;
  for (int i = 0; i < 8; ++i) raise += "press " + kTester + "/PadView/DeadZoneUp\n";
  // `key back` leaves the tester before the stick is tried on the menu. The axis returns to zero
  // between 0.7 and 0.95, so the second push starts from rest.
  auto run =
      Run(Script({"until shown /Canvas/pantallaPolitica 20", "press /Canvas/pantallaPolitica/PolicyAccept",
                  "until shown " + kMenu + " 10", "pad attach xbox", "frames 2",
                  "press " + kMenu + "/MenuPadTester/MenuPadTesterButton", "frames 2"}) +
              raise + "frames 1\n" + Dumped("raised") + "\nkey back\nframes 2\nexpect hidden " + kTester +
              "\nexpect focus " + kMenu + "/MenuCatalogue\n" +
              // Past the usual half of the travel but inside this pad's 90 %: no move.
              "pad axis lefty 0.7\nframes 2\nexpect focus " + kMenu + "/MenuCatalogue\npad axis lefty 0\n" +
              "pad axis lefty 0.95\nframes 2\nexpect focus " + kMenu + "/MenuVideos\n",
          false);
  ASSERT_EQ(run.status, 0) << run.output;
  const json raised = Dump("raised");
  // The preference key ends in the pad's GUID, which keeps the value apart from that of other
  // kinds of pad.
  const std::string key = "padshelf.padDeadZone." + raised["pads"][0]["guid"].get<std::string>();
  EXPECT_EQ(raised["prefs"][key], 90);
}

TEST_F(PadTesterTest, ADamagedMappingFileIsMovedAsideAndNothingOfItIsLoaded) {
  // The app has not run yet, and an ofstream does not create missing folders.
  std::filesystem::create_directories(Data());
  // The first line is good and names the unknown pad: it must not be loaded either.
  std::ofstream(Data() / "gamecontrollerdb.txt")
      << "ff006100091200000200000000007600,padshelf virtual unknown pad,a:b3,platform:Linux,\n"
      << "this is not a mapping\n";
  // The order of attaching fixes the indexes below: the unknown pad is 0 and the xbox pad is 1,
  // which must still work through SDL's own mapping.
  auto run = Run("pad attach unknown\npad attach xbox\nframes 2\n" + Dumped("damaged") + "\n", true);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists(Data() / "gamecontrollerdb.txt"));
  EXPECT_TRUE(std::filesystem::exists(Data() / "gamecontrollerdb.txt.damaged"));
  const json d = Dump("damaged");
  ASSERT_EQ(d["pads"].size(), 2u);
  EXPECT_EQ(d["pads"][0]["mapping"], "none");
  EXPECT_EQ(d["pads"][1]["mapping"], "sdl");
  bool said = false;
  for (const auto& line : d["log"])
    said = said || line.get<std::string>().find("pad: the mapping file") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(PadTesterTest, PadsComeAndGoWhileTheTesterIsOpenAndAnUnplugDuringMappingStoresNothing) {
  // One step is answered with b3 before the pad goes, so there is a partly filled mapping that
  // must not reach the file.
  auto run = Run(Script({"frames 2", "expect shown " + kTester + "/NoPad", "pad attach unknown", "frames 2",
                         "expect hidden " + kTester + "/NoPad", "press " + kTester + "/PadView/MapPad",
                         "frames 1", "pad button b3 1", "pad button b3 0", "pad detach", "frames 2",
                         "expect shown " + kTester + "/NoPad", Dumped("gone")}),
                 true);
  ASSERT_EQ(run.status, 0) << run.output;
  const json gone = Dump("gone");
  EXPECT_TRUE(gone["pads"].empty());
  EXPECT_FALSE(std::filesystem::exists(Data() / "gamecontrollerdb.txt"));
  bool said = false;
  for (const auto& line : gone["log"])
    said = said ||
           line.get<std::string>().find("pad: the pad was unplugged during its mapping") != std::string::npos;
  EXPECT_TRUE(said) << gone["log"].dump();
}

TEST_F(PadTesterTest, AMappingStepWithoutAnyInputSaysSo) {
  // The wait has to outlast the time a step allows before it reports silence. "Press A" must still
  // be shown, as silence does not move on to the next step.
  auto run = Run(Script({"pad attach unknown", "frames 2", "press " + kTester + "/PadView/MapPad",
                         "wait 10.5", Dumped("silent")}),
                 true);
  ASSERT_EQ(run.status, 0) << run.output;
  // If no object has the message's path this stays empty and both checks below fail.
  std::string message;
  const json silent = Dump("silent");
  for (const auto& o : silent["objects"])
    if (o["path"] == kTester + "/PadMessage") message = o["texts"].dump();
  EXPECT_NE(message.find("Press A"), std::string::npos) << message;
  EXPECT_NE(message.find("Nothing arrives from this pad"), std::string::npos) << message;
}

}  // namespace
