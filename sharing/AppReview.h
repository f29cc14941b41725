// The in-app review prompt: counts launches and, once they pass the threshold, asks the platform's
// review service for its rating flow when the main menu appears, until one flow has completed.
#pragma once

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/Review.h"
#include "shell/ReviewPrompt.h"

namespace padshelf {

class AppReview : public ReviewPrompt {
 public:
  // The client of the last prompt, shared with its routine so a newer prompt cannot free it early.
  std::shared_ptr<platform::ReviewClient> m_ReviewManager;
  // The ticket of the running flow, held from the request until the flow ends.
  std::optional<platform::ReviewTicket> m_ReviewInfo;
  int launchCount = 0;  // launches counted, including this one
  int minimoValorar = 4;

  // Shows the prompt when the launch count exceeds the shell's threshold and no flow has completed.
  void CompruebaValorar() override;
  // Starts the review routine; only on Android.
  void MostrarReview();
  // Waits a second, requests a ticket, launches the flow and records a completed one.
  engine::Routine ReviewOperation();

  // Creation: first writes of "YaValorado" and "TimesLaunched", each followed by a save.
  void Awake() override;
  // Start: counts this launch.
  void Start() override;

  static void Describe(engine::TypeInfo<AppReview>& t);
};

}  // namespace padshelf
