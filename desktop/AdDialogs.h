// The desktop ad service's screens, drawn with the engine's UI objects of the AdOverlay prefab: the
// consent dialog, the privacy options form, the ad inspector and the rewarded video's full-screen
// countdown. The host hands it to SimulatedAds as its presenter.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/SimulatedAds.h"

namespace desktop {

class AdDialogs final : public engine::Component, public platform::AdPresenter {
 public:
  // The four screens (children of the overlay), hidden until asked for.
  engine::Ref<engine::GameObject> consentDialog;
  engine::Ref<engine::GameObject> privacyDialog;
  engine::Ref<engine::GameObject> inspectorDialog;
  engine::Ref<engine::GameObject> rewardedVideo;
  // The countdown's number and bar on the rewarded video (optional).
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::Slider> countdownBar;
  // Runs without a user (headless): the consent dialog answers itself with `autoAccept` after
  // `autoAnswerSeconds` of app time. The privacy form, the inspector and the video wait for a press.
  bool answerConsentAutomatically = false;
  bool autoAccept = true;
  float autoAnswerSeconds = 1;

  // The host's hook for the overlay's removal, so the ad service stops using this presenter.
  std::function<void()> onDestroyed;

  // Button operations of the prefab.
  void AcceptConsent() { AnswerConsent(true); }
  void DeclineConsent() { AnswerConsent(false); }
  void AcceptPrivacy() { AnswerPrivacy(true); }
  void DeclinePrivacy() { AnswerPrivacy(false); }
  void CloseInspector();
  // Closes the video before its end: no reward.
  void CloseRewarded() { FinishRewarded(false); }

  bool IsShowingRewarded() const { return static_cast<bool>(rewardedFinished_); }
  // Seconds left on the countdown (0 when no video is on screen).
  double RewardedSecondsLeft() const;

  // platform::AdPresenter
  void ShowConsent(std::function<void(bool accepted)> answered) override;
  void ShowPrivacyOptions(std::function<void(bool accepted)> answered) override;
  void ShowInspector(std::function<void()> closed) override;
  void ShowRewarded(double seconds, std::function<void(bool watchedToEnd)> finished) override;
  // The countdown follows the world's clock in Update instead.
  void Update(double /*time*/) override {}

  // Hides every screen.
  void Awake() override;
  // Runs the countdown and the automatic consent answer.
  void Update() override;
  void OnDestroy() override;

  static void Describe(engine::TypeInfo<AdDialogs>& t);

 private:
  void AnswerConsent(bool accepted);
  void AnswerPrivacy(bool accepted);
  void FinishRewarded(bool watchedToEnd);
  void ShowCountdown();
  double Now() const;

  std::function<void(bool)> consentAnswered_;
  double consentShownAt_ = 0;
  std::function<void(bool)> privacyAnswered_;
  std::function<void()> inspectorClosed_;
  std::function<void(bool)> rewardedFinished_;
  double rewardedEndsAt_ = 0;
  double rewardedSeconds_ = 0;
};

}  // namespace desktop
