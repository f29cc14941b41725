// RemoteConfigMain: the dependency check, the step-wise defaults/fetch/activate/copy routine, the typed
// reads with their fallbacks, the "order" splitting, the unavailable service, the singleton, the values
// of an earlier run read from creation on and how long a first start waits for this run's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>

#include "config/ConfigTypes.h"
#include "config/RemoteConfigMain.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "support/CaseNames.h"
#include "support/HostileLinks.h"

using engine::Log;
using padshelf::RemoteConfigMain;
using platform::DependencyStatus;
using platform::doubles::FakeRemoteConfig;
using testing::ElementsAre;
using Op = platform::doubles::FakeRemoteConfig::Operation;
using Answer = platform::doubles::FakeRemoteConfig::Answer;

namespace {

// Keeps the log's order but drops the other levels, so a case can compare the complete list of
// informational lines without warnings or errors getting in.
std::vector<std::string> InfoLines() {
  std::vector<std::string> out;
  for (const auto& line : Log::Lines())
    if (line.level == engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

// Drives RemoteConfigMain with a scripted service. Each service task is given its answer in
// advance or left pending and settled by the test, so a case can stop the routine between any two
// of its steps.
class RemoteConfigTest : public ::testing::Test {
 protected:
  // The component types must be registered before the first world is built on the registry. Echo
  // is turned off because many cases provoke log lines.
  RemoteConfigTest() {
    Log::SetEcho(false);
    engine::RegisterEngineTypes(registry);
    padshelf::RegisterConfigTypes(registry);
    Reset();
  }

  // A fresh world and service, for tables of cases.
  void Reset() {
    // The world goes first because it still holds plain pointers to the old service; replacing the
    // service before it would leave the world pointing at a destroyed object.
    world.reset();
    remote = std::make_unique<FakeRemoteConfig>();
    world = std::make_unique<engine::World>(registry);
    world->Provide<platform::RemoteConfig>(remote.get());
    world->Provide<platform::Device>(&device);
    // The log is shared by the whole process, so it is cleared last, after the old world is gone.
    // Lines from an earlier case would otherwise satisfy a later check.
    Log::Clear();
  }

  // Every service task settles at once, successfully.
  void AnswerEverything(Answer answer = Answer::Complete) {
    // These four are the calls the routine makes, in its order. With all of them answered in
    // advance, a few frames carry it through to the copied values.
    for (Op op : {Op::CheckDependencies, Op::SetDefaults, Op::Fetch, Op::Activate})
      remote->SetAnswer(op, answer);
  }

  // The callback runs after the component is added and before the scene build ends, so what it
  // sets counts as the scene's own values. That timing matters: the defaults registered with the
  // service are taken from these fields.
  RemoteConfigMain* Create(const std::function<void(RemoteConfigMain&)>& scene = {}) {
    world->BeginSceneBuild();
    auto* object = world->CreateObject("RemoteConfig");
    auto* config = object->AddComponent<RemoteConfigMain>();
    if (scene) scene(*config);
    world->EndSceneBuild();
    return config;
  }

  // Each tick is 0.02 seconds of app time. The routine advances at most one step per tick, so the
  // counts in the cases are the steps they allow plus some slack.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->Tick(0.02f);
  }

  // Members are destroyed in reverse order: the world goes before the service, the device and the
  // registry it refers to. Keep the world last.
  engine::TypeRegistry registry;
  platform::doubles::FakeDevice device;
  std::unique_ptr<FakeRemoteConfig> remote;
  std::unique_ptr<engine::World> world;
};

TEST_F(RemoteConfigTest, RoutineTakesOneStepPerFrameAndWaitsForEachTask) {
  remote->SetAnswer(Op::CheckDependencies, Answer::Complete);
  // The defaults task is held back to show that the routine waits for it. The fetch and the
  // activation are settled by hand further down for the same reason.
  remote->SetAnswer(Op::SetDefaults, Answer::Pending);
  remote->SetRemoteValue("minimoValorar", "4");
  auto* config = Create();

  Frames(1);  // start: check settled, continuation registers the defaults
  EXPECT_THAT(remote->calls(), ElementsAre(Op::CheckDependencies, Op::SetDefaults));
  Frames(3);
  EXPECT_EQ(remote->calls().size(), 2u) << "fetch waits for the defaults task";

  // A cancelled task lets the routine go on just as a completed one does. Waiting for success
  // alone would stall it here for good.
  remote->Settle(Op::SetDefaults, Answer::Cancel);  // any outcome counts as finished
  Frames(1);
  ASSERT_EQ(remote->calls().back(), Op::Fetch);
  // An expiry of zero seconds makes any cached document count as stale, so each start asks the
  // server again.
  EXPECT_THAT(remote->fetchExpiries(), ElementsAre(std::chrono::seconds(0)));
  Frames(3);
  EXPECT_EQ(remote->calls().back(), Op::Fetch) << "activate waits for the fetch";

  remote->Settle(Op::Fetch, Answer::Complete);
  Frames(1);
  ASSERT_EQ(remote->calls().back(), Op::Activate);
  // The flag rises only after the values are copied, so readers that wait for it never see a
  // half-finished run.
  EXPECT_FALSE(config->updateValues);

  remote->Settle(Op::Activate, Answer::Complete);
  Frames(1);
  // The server's text "4" arrives as the number 4 in the same frame that raises the flag.
  EXPECT_TRUE(config->updateValues);
  EXPECT_EQ(config->minimoValorar, 4);
}

TEST_F(RemoteConfigTest, FaultedFetchStillActivatesAndCopiesPreviousValuesOrDefaults) {
  AnswerEverything();
  remote->SetAnswer(Op::Fetch, Answer::Fail);
  // An active value is one an earlier run already activated; a remote value reaches the component
  // only through a successful fetch. Giving the same key both shows which one was read.
  remote->SetActiveValue("listaAppsNew", "activated earlier");
  remote->SetRemoteValue("listaAppsNew", "never fetched");
  // No server value exists for this key, so 77 travels from the field into the registered defaults
  // and back through the typed read.
  auto* config = Create([](RemoteConfigMain& c) { c.precioCorazones = 77; });

  // Six frames are enough for check, defaults, fetch, activation and copy, one step at a time.
  Frames(6);
  EXPECT_THAT(remote->calls(), ElementsAre(Op::CheckDependencies, Op::SetDefaults, Op::Fetch, Op::Activate));
  EXPECT_TRUE(config->updateValues);
  EXPECT_EQ(config->listaAppsNew, "activated earlier");
  EXPECT_EQ(config->precioCorazones, 77) << "the scene's value is the registered default";
  EXPECT_EQ(config->videosSonId, "") << "a key nobody defined reads back its empty default";
}

TEST_F(RemoteConfigTest, DefaultsCoverEveryKeyFromTheCurrentFieldValues) {
  AnswerEverything();
  // These fields cover the three kinds of default: plain text, a list joined into text, and a
  // number.
  Create([](RemoteConfigMain& c) {
    // The field is named moreGames but its key is cross_promotion. The last check of this case
    // makes sure the field's name is not registered as a key as well.
    c.moreGames = "[promo]";
    c.order = {"b", "a"};
    c.monedasRewardShop = 250;
  });
  // One frame is enough: the check is settled already, and its continuation registers the defaults
  // within the same frame.
  Frames(1);
  const auto& defaults = remote->lastDefaults();
  // The total guards against a forgotten key. Adding a key to the component means changing this
  // number too.
  EXPECT_EQ(defaults.size(), 32u);
  EXPECT_EQ(platform::ConfigDefaultText(defaults.at("cross_promotion")), "[promo]");
  // The list {"b", "a"} is joined with a single space and keeps its order; nothing sorts it.
  EXPECT_EQ(platform::ConfigDefaultText(defaults.at("order")), "b a");
  // Numbers are registered as 64-bit integers although the fields are int, so std::get must ask
  // for std::int64_t or it throws.
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("monedasRewardShop")), 250);
  // The scene did not set this field, so the registered default is the field's own initial value.
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("frecuenciaNivelesPremio")), 10);
  EXPECT_EQ(platform::ConfigDefaultText(defaults.at("version")), "") << "no text registers the empty text";
  EXPECT_EQ(defaults.count("moreGames"), 0u);
}

// Number keys: the server's text, truncated toward zero, or the registered default when it is not a
// number within the 32-bit range.
TEST_F(RemoteConfigTest, NumberKeysTruncateTowardZeroAndFallBackOnBadValues) {
  // Every row has its own key and field, so one document can carry them all and a single run
  // checks the whole table. The last member says whether the value is refused, which must also
  // leave a log line naming the key.
  struct Case {
    const char* key;
    const char* text;
    int RemoteConfigMain::*field;
    int expected;
    bool fallsBack;
  };
  // The rows sit on the edges. "-2.9" gives -2, where rounding down would give -3. "-2147483648.7"
  // is cut to the smallest int and is still in range, while "2147483648" is one above the largest
  // and falls back to 20. Spaces around a number are accepted, trailing words as in "3 coins" are
  // not, and neither are the empty text or "inf".
  const Case cases[] = {
      {"recompensaComodinVer", "2.9", &RemoteConfigMain::recompensaComodinVer, 2, false},
      {"recompensaComodinTiempo", "-2.9", &RemoteConfigMain::recompensaComodinTiempo, -2, false},
      {"precioCorazones", " 150 ", &RemoteConfigMain::precioCorazones, 150, false},
      {"precioComodinQuitar", "2147483647", &RemoteConfigMain::precioComodinQuitar, INT_MAX, false},
      {"precioCompodinVer", "-2147483648.7", &RemoteConfigMain::precioCompodinVer, INT_MIN, false},
      {"monedasRewardShop", "lots", &RemoteConfigMain::monedasRewardShop, 200, true},
      {"frecuenciaNivelesPremio", "", &RemoteConfigMain::frecuenciaNivelesPremio, 10, true},
      {"tiempoExtraComodin", "2147483648", &RemoteConfigMain::tiempoExtraComodin, 20, true},
      {"activarBotonShop", "-1e12", &RemoteConfigMain::activarBotonShop, 1, true},
      {"minimoValorar", "3 coins", &RemoteConfigMain::minimoValorar, 0, true},
      {"maximoPreguntas", "inf", &RemoteConfigMain::maximoPreguntas, 0, true},
  };
  AnswerEverything();
  for (const auto& c : cases) remote->SetRemoteValue(c.key, c.text);
  auto* config = Create();
  Frames(6);
  // Without the copied values, the rows expecting a default could pass for the wrong reason, so
  // the test stops here.
  ASSERT_TRUE(config->updateValues);
  for (const auto& c : cases) {
    EXPECT_EQ(config->*c.field, c.expected) << c.key << " = \"" << c.text << "\"";
    // The quotes keep the key whole in the search, so a longer key that contains it cannot match.
    const std::string named = std::string("key \"") + c.key + "\"";
    // The comparison works both ways: a refused value must be logged and an accepted one must not
    // be.
    EXPECT_EQ(Log::Contains(named), c.fallsBack) << c.key;
  }
}

// For a text key, empty is something the server can mean, so it replaces the scene's "1.6". A
// number key treats the same empty text as unreadable and takes its default.
TEST_F(RemoteConfigTest, EmptyTextIsAValidValueForATextKey) {
  AnswerEverything();
  remote->SetRemoteValue("version", "");
  auto* config = Create([](RemoteConfigMain& c) { c.version = "1.6"; });
  Frames(6);
  EXPECT_EQ(config->version, "");
  EXPECT_FALSE(Log::Contains("remote-config:"));
}

// One row of the order table: the scene's list, the server's text if there is one, the list
// expected after the copy, and the unsplit text expected in holderOrder.
struct OrderCase {
  const char* name;
  std::vector<std::string> scene;
  std::optional<std::string> server;  // none: the server does not define "order"
  std::vector<std::string> expected;
  std::string holder;
};
// Prints the inputs instead of the name, so a failure shows which list and text were combined and
// whether the server defined the key at all.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << "scene " << ::testing::PrintToString(c.scene) << ", server "
      << (c.server ? "'" + *c.server + "'" : "undefined");
}

class OrderSplitting : public RemoteConfigTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderSplitting, AppendsEveryPieceBetweenSingleSpaces) {
  const OrderCase& c = GetParam();
  AnswerEverything();
  // When the server has no text the key is left unset, not set to empty: the first reads back the
  // registered default, the second yields one empty piece.
  if (c.server) remote->SetRemoteValue("order", *c.server);
  auto* config = Create([&](RemoteConfigMain& m) { m.order = c.scene; });
  Frames(6);
  EXPECT_EQ(config->order, c.expected);
  EXPECT_EQ(config->holderOrder, c.holder);
}

// The text is cut at each single space. "first  second" has two, so an empty piece lies between
// the words, and the empty text still gives one piece. Pieces are appended to what the scene
// holds, not put in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderSplitting,
    ::testing::Values(
        OrderCase{
            "DoubleSpaceGivesAnEmptyPiece", {}, "first  second", {"first", "", "second"}, "first  second"},
        OrderCase{"EmptyServerText", {}, "", {""}, ""},
        OrderCase{"AppendedToTheSceneList", {"kept"}, "a b", {"kept", "a", "b"}, "a b"},
        // The default registered from the list reads back joined and is appended again.
        OrderCase{"UndefinedOnTheServer", {"x", "y"}, std::nullopt, {"x", "y", "x", "y"}, "x y"}),
    padshelf_test::CaseNamer());

TEST_F(RemoteConfigTest, UnavailableServiceAppliesFallbacksAndNeverFetches) {
  remote->SetAnswer(Op::CheckDependencies, Answer::Complete);
  // The check itself succeeds but reports a missing service, which is a different path from a
  // check that fails.
  remote->SetDependencyStatus(DependencyStatus::UnavailableMissing);
  device.version = "1.6";
  // Scene values differ from the fallbacks, so each later check tells an overwritten field from
  // one left alone: maximoPreguntas must go from 1 to 500, while test and order must stay.
  auto* config = Create([](RemoteConfigMain& c) {
    c.test = "scene test";
    c.order = {"keep"};
    c.holderOrder = "keep";
    c.urlUpdateFallback = "https://play.google.com/store/apps/details?id=com.example.padshelf";
    c.maximoPreguntas = 1;
    c.listaAppsNew = "scene list";
  });
  Frames(5);

  EXPECT_EQ(config->dependencyStatus, DependencyStatus::UnavailableMissing);
  EXPECT_TRUE(Log::Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  // After five frames the check is still the sole call. Neither defaults nor a fetch may be sent
  // to a service that is not available.
  EXPECT_THAT(remote->calls(), ElementsAre(Op::CheckDependencies));
  // Fallbacks are not the server's values, so the flag stays down even though the fields have
  // changed.
  EXPECT_FALSE(config->updateValues);
  EXPECT_EQ(config->maximoPreguntas, 500);
  EXPECT_EQ(config->minimoValorar, 3);
  EXPECT_EQ(config->monedasRecompensaNivel, 100);
  EXPECT_EQ(config->precioComodinQuitar, 80);
  EXPECT_EQ(config->precioCorazones, 150);
  // The scene's list is emptied as well, so readers must be able to tell this fallback from a list
  // the server published as empty.
  EXPECT_EQ(config->listaAppsNew, "");
  EXPECT_EQ(config->videosSonId, "");
  EXPECT_EQ(config->version, "1.6") << "the version check then sees the app's own version";
  // The update link comes from the scene's urlUpdateFallback, since no server value can supply it.
  EXPECT_EQ(config->urlUpdate, "https://play.google.com/store/apps/details?id=com.example.padshelf");
  EXPECT_EQ(config->test, "scene test");
  EXPECT_THAT(config->order, ElementsAre("keep"));
  EXPECT_EQ(config->holderOrder, "keep");
}

TEST_F(RemoteConfigTest, FaultedDependencyCheckCountsAsUnavailable) {
  remote->SetAnswer(Op::CheckDependencies, Answer::Fail);
  auto* config = Create();
  Frames(3);
  // A failed task carries no status of its own, so the component records UnavailableOther and goes
  // on with the same fallbacks as for a reported status.
  EXPECT_EQ(config->dependencyStatus, DependencyStatus::UnavailableOther);
  EXPECT_TRUE(Log::Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
  EXPECT_TRUE(Log::Contains("Fetch encountered an error."));
  EXPECT_EQ(config->maximoPreguntas, 500);
  EXPECT_FALSE(config->updateValues);
}

TEST_F(RemoteConfigTest, ContinuationLogsTheCheckOutcomeThenTheLastFetchRecord) {
  using namespace std::chrono;
  // A fixed moment built from calendar parts, independent of the clock of the machine, so the
  // formatted time in the messages can be compared exactly.
  const auto when = sys_days{year{2024} / 1 / 2} + hours{3} + minutes{4} + seconds{5};
  struct Case {
    Answer check;
    platform::FetchInfo info;
    std::vector<std::string> expected;
  };
  using platform::FetchFailureReason;
  using platform::LastFetchStatus;
  // In each record the third member is the end of the throttling and the fourth the last fetch
  // time, as the messages show. The first line depends on how the dependency check ended, the
  // second on the record. A failure without a reason adds no second line.
  const Case cases[] = {
      {Answer::Complete,
       {LastFetchStatus::Pending, FetchFailureReason::None, {}, {}},
       {"Fetch completed successfully!", "Latest Fetch call still pending."}},
      {Answer::Cancel,
       {LastFetchStatus::Failure, FetchFailureReason::Throttled, when, {}},
       {"Fetch canceled.", "Fetch throttled until 2024-01-02 03:04:05"}},
      {Answer::Complete,
       {LastFetchStatus::Failure, FetchFailureReason::Error, {}, {}},
       {"Fetch completed successfully!", "Fetch failed for unknown reason"}},
      {Answer::Complete,
       {LastFetchStatus::Failure, FetchFailureReason::None, {}, {}},
       {"Fetch completed successfully!"}},
      {Answer::Complete,
       {LastFetchStatus::Success, FetchFailureReason::None, {}, when},
       {"Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 2024-01-02 03:04:05)."}},
  };
  for (const auto& c : cases) {
    // Every row needs a fresh component and an empty log: a second component in the same world
    // would remove itself, and old lines would spoil the exact comparison.
    Reset();
    remote->SetAnswer(Op::CheckDependencies, c.check);
    remote->SetFetchInfo(c.info);
    Create();
    Frames(1);
    EXPECT_EQ(InfoLines(), c.expected);
  }
}

TEST_F(RemoteConfigTest, SecondInstanceDestroysItselfAndTheFirstKeepsItsValues) {
  AnswerEverything();
  remote->SetRemoteValue("precioCorazones", "40");
  auto* first = Create();
  Frames(6);
  // Create returns a plain pointer, which would dangle once the second object removes itself. The
  // Ref can be asked afterwards whether its target still exists.
  engine::Ref<RemoteConfigMain> second = Create([](RemoteConfigMain& c) { c.precioCorazones = 9; });
  Frames(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(RemoteConfigMain::instance(), first);
  // The first keeps the fetched 40, so the scene value 9 of the second was not copied over.
  EXPECT_EQ(first->precioCorazones, 40);
  // A single dependency check means the second instance left before starting a routine of its own.
  EXPECT_EQ(std::count(remote->calls().begin(), remote->calls().end(), Op::CheckDependencies), 1);
}

// The key is read directly from the service's active values, so no frame has to pass and no copy
// has to finish first.
TEST_F(RemoteConfigTest, DisplayDataLogsTheTitleKey) {
  AnswerEverything();
  remote->SetActiveValue("main_title_name", "padshelf");
  auto* config = Create();
  config->DisplayData();
  EXPECT_TRUE(Log::Contains("main_title_name: padshelf"));
}

TEST_F(RemoteConfigTest, MissingServiceIsALogLineAndTheFallbacks) {
  // This takes away the service the fixture provided, so the component finds none when it looks
  // for it.
  world->Provide<platform::RemoteConfig>(nullptr);
  auto* config = Create();
  Frames(2);
  EXPECT_TRUE(Log::Contains("remote-config: no remote configuration service is provided"));
  EXPECT_EQ(config->precioCorazones, 150);
  EXPECT_FALSE(config->updateValues);
}

}  // namespace

namespace {

// The values an earlier run activated are every reader's from creation on, while the defaults
// registered for this run stay the scene's; this run's values replace them once copied.
TEST_F(RemoteConfigTest, EarlierRunsValuesAreReadFromCreationUntilThisRunsArrive) {
  remote->SetAnswer(Op::CheckDependencies, Answer::Complete);
  // The pending fetch keeps the time between creation and arrival open, which is the stretch this
  // case looks at.
  remote->SetAnswer(Op::Fetch, Answer::Pending);
  remote->SetAnswer(Op::Activate, Answer::Complete);
  remote->SetActiveValue("listaAppsNew", "earlier games");
  remote->SetActiveValue("minimoValorar", "6");
  remote->SetActiveValue("monedasRewardShop", "not a number");
  remote->SetActiveValue("order", "a b");
  remote->SetRemoteValue("listaAppsNew", "new games");
  // The scene's 2 competes with the earlier run's 6: readers see 6 at once, but 2 is what must be
  // registered as the default.
  auto* config = Create([](RemoteConfigMain& c) {
    c.minimoValorar = 2;
    c.order = {"scene"};
  });

  EXPECT_EQ(config->listaAppsNew, "earlier games") << "before the first frame";
  EXPECT_EQ(config->minimoValorar, 6);
  EXPECT_EQ(config->monedasRewardShop, 200) << "a bad earlier value leaves the field alone";
  EXPECT_FALSE(config->listaVrNew) << "a key the earlier run did not define has not arrived";
  EXPECT_EQ(config->holderOrder, "a b");
  EXPECT_FALSE(config->AwaitingFirstValues()) << "the earlier values are there to read";
  EXPECT_TRUE(config->HoldsPublishedValue("listaAppsNew"));
  EXPECT_FALSE(config->HoldsPublishedValue("listaVrNew"));
  // The bad value is passed over silently at creation, because the regular copy later reports such
  // a value and the line would otherwise appear twice.
  EXPECT_FALSE(Log::Contains("not a number within the 32-bit range")) << "SetUpKeys says that";

  Frames(3);
  const auto& defaults = remote->lastDefaults();
  // Registering the earlier 6 instead would make it outlive its document: a key the new document
  // drops would keep reading 6. With 2 registered, the field returns to 2 further down.
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("minimoValorar")), 2) << "the scene's value";
  EXPECT_EQ(platform::ConfigDefaultText(defaults.at("listaAppsNew")), "");
  EXPECT_EQ(platform::ConfigDefaultText(defaults.at("order")), "scene");
  EXPECT_EQ(config->listaAppsNew, "earlier games") << "the fetch has not finished";

  remote->Settle(Op::Fetch, Answer::Complete);
  // These frames cover the activation and the copy. Until the copy, the fields still show the
  // earlier run's values.
  Frames(3);
  EXPECT_TRUE(config->updateValues);
  EXPECT_EQ(config->listaAppsNew, "new games");
  EXPECT_EQ(config->minimoValorar, 2) << "the new document does not define it: the scene's default";
  EXPECT_THAT(config->order, ElementsAre("scene", "scene"))
      << "the default read back, appended to the scene's list as before";
}

// Whether readers wait for this run's values on a first start (no earlier activated values).
struct WaitCase {
  // A row describes a start by what is known of the network, the two tasks and the elapsed time,
  // and says whether readers should still be waiting at the end of that time.
  const char* name;
  bool earlierValues;
  bool online;
  Answer check;  // the dependency check
  Answer fetch;
  float seconds;  // of app time after creation
  bool awaiting;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class FirstValuesWait : public RemoteConfigTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(FirstValuesWait, LastsUntilTheFetchEndsOrTheLimit) {
  const WaitCase& c = GetParam();
  remote->SetAnswer(Op::CheckDependencies, c.check);
  remote->SetAnswer(Op::Fetch, c.fetch);
  remote->SetAnswer(Op::Activate, Answer::Complete);
  // One activated key is enough to count as earlier values; the wait is not decided key by key.
  if (c.earlierValues) remote->SetActiveValue("version", "1.5");
  device.SetNetworkReachable(c.online);
  auto* config = Create([](RemoteConfigMain& r) { r.firstValuesWait = 10; });
  // Time passes in normal ticks, so the routine and the limit advance together. The row of 10.5
  // seconds ends half a second past the limit of 10, beyond the reach of float rounding.
  for (float t = 0; t < c.seconds; t += 0.02f) world->Tick(0.02f);
  EXPECT_EQ(config->AwaitingFirstValues(), c.awaiting);
}

// The first row is the plain waiting case, and each other row changes one thing in it. A check
// still under way keeps readers waiting; a finished or failed fetch, a failed check, the passed
// limit, no network or earlier values end the wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstValuesWait,
    ::testing::Values(WaitCase{"FetchUnderWay", false, true, Answer::Complete, Answer::Pending, 1, true},
                      WaitCase{"CheckUnderWay", false, true, Answer::Pending, Answer::Pending, 1, true},
                      WaitCase{"FetchCompleted", false, true, Answer::Complete, Answer::Complete, 1, false},
                      WaitCase{"FetchFailed", false, true, Answer::Complete, Answer::Fail, 1, false},
                      WaitCase{"ServiceUnavailable", false, true, Answer::Fail, Answer::Pending, 1, false},
                      WaitCase{"LimitPassed", false, true, Answer::Complete, Answer::Pending, 10.5f, false},
                      WaitCase{"Offline", false, false, Answer::Complete, Answer::Pending, 1, false},
                      WaitCase{"EarlierValues", true, true, Answer::Complete, Answer::Pending, 1, false}),
    padshelf_test::CaseNamer());

// The local-file rule reads a link as the download does (the platform tests feed the download the
// same spellings): whatever names a local file is refused beside a document fetched over https,
// and nothing is beside a document read from a file.
class LocalLinkSpellings : public RemoteConfigTest,
                           public testing::WithParamInterface<padshelf_test::HostileLink> {};

// Each spelling is tried under two document addresses, because the rule depends on where the
// document came from as well as on the link.
TEST_P(LocalLinkSpellings, AreReadAsTheDownloadReadsThem) {
  const std::string link = padshelf_test::HostileLinkTo(GetParam(), "/home/u/secret.png");
  remote->address = "https://config.example/padshelf.json";
  // The expected answer is stored with the spelling, so harmless links in the table are checked
  // for being let through.
  EXPECT_EQ(padshelf::LocalLinkForbidden(*world, link), GetParam().local);
  remote->address = "file:///usr/share/padshelf/config.json";
  // A document read from a file may name local files in any spelling, so the answer is false for
  // every row.
  EXPECT_FALSE(padshelf::LocalLinkForbidden(*world, link));
}

// The spellings come from a shared table, so one added there is tested here without further work.
INSTANTIATE_TEST_SUITE_P(Links, LocalLinkSpellings, testing::ValuesIn(padshelf_test::HostileLinks()),
                         padshelf_test::CaseNamer());

}  // namespace
