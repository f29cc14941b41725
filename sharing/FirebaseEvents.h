// The app's one sender of analytics events: each operation logs one named event with one text
// parameter through the platform's analytics service.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Singleton.h"

namespace padshelf {

class FirebaseEvents : public engine::Component, public engine::Singleton<FirebaseEvents> {
 public:
  void OnShareEvent();
  void EventSpendVirtualCurrency(std::string itemName);
  void LevelStart(std::string lvl);
  void ShowCrosspromo(std::string name);
  void ShareGame(std::string scene);
  void AdView(std::string scene);

  // Creation: the first instance takes the slot; a later one removes only itself. Either way the
  // object survives scene loads.
  void Awake() override;

  static void Describe(engine::TypeInfo<FirebaseEvents>& t);

 private:
  void Send(std::string_view event, std::string_view parameter, const std::string& value);
  bool warnedNoService_ = false;
};

}  // namespace padshelf
