// Analytics events: one event, one text parameter, handed to the analytics service.
#include "sharing/FirebaseEvents.h"

#include "engine/Log.h"
#include "platform/Analytics.h"

namespace padshelf {

namespace names = platform::analytics;

// Logs analytics events through one private path, Send. The public operations only choose the
// event name and the parameter name, and Send drops the event when the world has no analytics
// service. On creation a component takes the world's instance slot, through which ShareScript
// finds it; a component that finds the slot held by another asks to be destroyed.
void FirebaseEvents::Awake() {
  auto& slot = world().Statics<Statics>().instance;
  if (slot && slot.get() != this) {
    world().Destroy(this);
  } else {
    slot = this;
  }
  world().DontDestroyOnLoad(&gameObject());
}

void FirebaseEvents::Send(std::string_view event, std::string_view parameter, const std::string& value) {
  auto* service = world().Service<platform::Analytics>();
  if (!service) {
    // The service is looked up again for each event, so one that appears later is used from then
    // on. Only the first miss is logged; later events are dropped silently.
    if (!warnedNoService_) {
      warnedNoService_ = true;
      engine::Log::Info("analytics: no analytics service is running; events are not sent");
    }
    return;
  }
  service->LogEvent(event, {{std::string(parameter), value}});
}

void FirebaseEvents::OnShareEvent() { Send("game_shared", names::kParameterCreativeName, "shared"); }

void FirebaseEvents::EventSpendVirtualCurrency(std::string itemName) {
  Send(names::kEventSpendVirtualCurrency, names::kParameterItemName, itemName);
}

void FirebaseEvents::LevelStart(std::string lvl) {
  Send(names::kEventLevelStart, names::kParameterLevel, lvl);
}

void FirebaseEvents::ShowCrosspromo(std::string name) { Send("crosspromo", names::kParameterItemName, name); }

// Differs from the name in OnShareEvent only in letter case; they are two separate strings and
// carry different parameters.
void FirebaseEvents::ShareGame(std::string scene) { Send("Game_Shared", names::kParameterItemName, scene); }

void FirebaseEvents::AdView(std::string scene) { Send("ad_view", names::kParameterLevelName, scene); }

void FirebaseEvents::Describe(engine::TypeInfo<FirebaseEvents>& t) {
  t.operation("OnShareEvent", &FirebaseEvents::OnShareEvent)
      .operation("EventSpendVirtualCurrency", &FirebaseEvents::EventSpendVirtualCurrency)
      .operation("LevelStart", &FirebaseEvents::LevelStart)
      .operation("ShowCrosspromo", &FirebaseEvents::ShowCrosspromo)
      .operation("ShareGame", &FirebaseEvents::ShareGame)
      .operation("AdView", &FirebaseEvents::AdView)
      .singleton(&FirebaseEvents::InstanceIn);
}

}  // namespace padshelf
