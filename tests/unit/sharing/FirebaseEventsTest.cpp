// The analytics sender: every event with its one parameter, the singleton rule (a later instance
// removes only itself), and no service at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/testing/RecordingAnalytics.h"
#include "sharing/FirebaseEvents.h"
#include "sharing/SharingTypes.h"

namespace {

using padshelf::FirebaseEvents;
using platform::doubles::AnalyticsEvent;

class FirebaseEventsTest : public ::testing::Test {
 protected:
  // The types are registered before the world is made from the registry, and the service is
  // provided before a test adds its component.
  FirebaseEventsTest() {
    engine::Log::SetEcho(false);
    padshelf::RegisterSharingTypes(registry);
    world = std::make_unique<engine::World>(registry);
    world->Provide<platform::Analytics>(&analytics);
  }
  FirebaseEvents* Add(const std::string& name) {
    auto* object = world->CreateObject(name);
    return object->AddComponent<FirebaseEvents>();
  }

  // Members are destroyed in reverse order, so the world goes first, while the registry and the
  // recorder it was given still exist.
  engine::TypeRegistry registry;
  platform::doubles::RecordingAnalytics analytics;
  std::unique_ptr<engine::World> world;
};

TEST_F(FirebaseEventsTest, EachOperationSendsItsEventWithOneTextParameter) {
  FirebaseEvents* events = Add("Analytics");
  events->OnShareEvent();
  events->EventSpendVirtualCurrency("joker");
  events->LevelStart("3");
  events->ShowCrosspromo("Other game");
  events->ShareGame("CompartirJuego");
  events->AdView("menu");
  // Compared as a whole, so order, names and parameters all count. The names are case-sensitive:
  // game_shared and Game_Shared are two different events.
  const std::vector<AnalyticsEvent> expected = {
      {"game_shared", {{"creative_name", "shared"}}},
      {"spend_virtual_currency", {{"item_name", "joker"}}},
      {"level_start", {{"level", "3"}}},
      {"crosspromo", {{"item_name", "Other game"}}},
      {"Game_Shared", {{"item_name", "CompartirJuego"}}},
      {"ad_view", {{"level_name", "menu"}}},
  };
  EXPECT_EQ(analytics.events, expected);
}

TEST_F(FirebaseEventsTest, ALaterInstanceRemovesOnlyItselfAndTheFirstStays) {
  FirebaseEvents* first = Add("Analytics");
  ASSERT_EQ(FirebaseEvents::instance(), first);
  Add("LaterAnalytics");
  // The removal is checked after a full frame, once the world has had a chance to carry it out.
  world->Tick(0.1f);
  EXPECT_EQ(FirebaseEvents::instance(), first);
  engine::GameObject* later = world->FindPath("/LaterAnalytics");
  ASSERT_NE(later, nullptr) << "the later component's object stays";
  EXPECT_EQ(later->GetComponent<FirebaseEvents>(), nullptr);
}

TEST_F(FirebaseEventsTest, WithoutAServiceEventsAreDroppedWithOneLogLine) {
  // Replaces the recorder from the constructor, before the component is added.
  world->Provide<platform::Analytics>(nullptr);
  FirebaseEvents* events = Add("Analytics");
  engine::Log::Clear();
  events->ShareGame("a");
  events->ShareGame("b");
  int lines = 0;
  // A position of 0 means the line starts with the prefix, and each such line adds one. Two
  // dropped events must give a total of 1, not 2.
  for (const auto& line : engine::Log::Lines()) lines += line.text.find("analytics: ") == 0;
  EXPECT_EQ(lines, 1);
}

}  // namespace
