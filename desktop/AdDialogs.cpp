// The desktop ad screens; see AdDialogs.h.
#include "desktop/AdDialogs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/World.h"

namespace desktop {

// Shows the ad screens and reports each outcome through a callback that is used once. A Show
// method stores the callback and reveals its screen; a button operation, or Update for the timed
// cases, leads to the matching method that takes the callback out, hides the screen and then calls
// it. A stored callback therefore marks a screen as waiting, and a press without one does nothing.
// Timing follows the world's clock.
void AdDialogs::Describe(engine::TypeInfo<AdDialogs>& t) {
  t.field("consentDialog", &AdDialogs::consentDialog)
      .required()
      .field("privacyDialog", &AdDialogs::privacyDialog)
      .required()
      .field("inspectorDialog", &AdDialogs::inspectorDialog)
      .required()
      .field("rewardedVideo", &AdDialogs::rewardedVideo)
      .required()
      .field("countdownText", &AdDialogs::countdownText)
      .field("countdownBar", &AdDialogs::countdownBar)
      .field("answerConsentAutomatically", &AdDialogs::answerConsentAutomatically)
      .field("autoAccept", &AdDialogs::autoAccept)
      .field("autoAnswerSeconds", &AdDialogs::autoAnswerSeconds)
      .operation("AcceptConsent", &AdDialogs::AcceptConsent)
      .operation("DeclineConsent", &AdDialogs::DeclineConsent)
      .operation("AcceptPrivacy", &AdDialogs::AcceptPrivacy)
      .operation("DeclinePrivacy", &AdDialogs::DeclinePrivacy)
      .operation("CloseInspector", &AdDialogs::CloseInspector)
      .operation("CloseRewarded", &AdDialogs::CloseRewarded);
}

double AdDialogs::Now() const { return world().time(); }

void AdDialogs::Awake() {
  engine::Show(consentDialog, false);
  engine::Show(privacyDialog, false);
  engine::Show(inspectorDialog, false);
  engine::Show(rewardedVideo, false);
}

void AdDialogs::OnDestroy() {
  // The service's answers are dropped: nobody is left to give them.
  consentAnswered_ = nullptr;
  privacyAnswered_ = nullptr;
  inspectorClosed_ = nullptr;
  rewardedFinished_ = nullptr;
  // Called last, when the callbacks are already cleared, so a hook that reaches back into this
  // object finds nothing left to answer.
  if (onDestroyed) onDestroyed();
}

void AdDialogs::ShowConsent(std::function<void(bool)> answered) {
  consentAnswered_ = std::move(answered);
  // Start of the wait that Update measures before it answers automatically.
  consentShownAt_ = Now();
  engine::Show(consentDialog, true);
}

void AdDialogs::ShowPrivacyOptions(std::function<void(bool)> answered) {
  privacyAnswered_ = std::move(answered);
  engine::Show(privacyDialog, true);
}

void AdDialogs::ShowInspector(std::function<void()> closed) {
  inspectorClosed_ = std::move(closed);
  engine::Show(inspectorDialog, true);
}

void AdDialogs::ShowRewarded(double seconds, std::function<void(bool)> finished) {
  // A new video replaces one still on screen, which then counts as closed early.
  if (rewardedFinished_) FinishRewarded(false);
  // Stored before ShowCountdown runs, because RewardedSecondsLeft reads 0 while no callback is
  // held.
  rewardedFinished_ = std::move(finished);
  // A negative length becomes 0, and such a video counts as watched to the end at the next Update.
  rewardedSeconds_ = std::max(seconds, 0.0);
  rewardedEndsAt_ = Now() + rewardedSeconds_;
  engine::Show(rewardedVideo, true);
  // Draws the starting number at once; otherwise the previous video's last number would stay
  // visible until the next Update.
  ShowCountdown();
}

void AdDialogs::AnswerConsent(bool accepted) {
  if (!consentAnswered_) return;
  // Emptied before the call, so a callback that opens the dialog again keeps its new callback, and
  // a repeated press finds nothing to answer. The other three closing methods follow the same
  // order.
  auto answered = std::exchange(consentAnswered_, nullptr);
  engine::Show(consentDialog, false);
  answered(accepted);
}

void AdDialogs::AnswerPrivacy(bool accepted) {
  if (!privacyAnswered_) return;
  auto answered = std::exchange(privacyAnswered_, nullptr);
  engine::Show(privacyDialog, false);
  answered(accepted);
}

void AdDialogs::CloseInspector() {
  if (!inspectorClosed_) return;
  auto closed = std::exchange(inspectorClosed_, nullptr);
  engine::Show(inspectorDialog, false);
  closed();
}

void AdDialogs::FinishRewarded(bool watchedToEnd) {
  if (!rewardedFinished_) return;
  auto finished = std::exchange(rewardedFinished_, nullptr);
  engine::Show(rewardedVideo, false);
  finished(watchedToEnd);
}

double AdDialogs::RewardedSecondsLeft() const {
  return rewardedFinished_ ? std::max(0.0, rewardedEndsAt_ - Now()) : 0.0;
}

void AdDialogs::ShowCountdown() {
  const double left = RewardedSecondsLeft();
  // Rounded up, so 4.2 seconds left shows 5 and the number reaches 0 only when no time is left.
  if (countdownText) countdownText->SetText(std::to_string(static_cast<int>(std::ceil(left))));
  if (countdownBar) {
    // The share already played: with 4 of 10 seconds left it is 1 - 4/10 = 0.6. A video of zero
    // length shows a full bar, which also avoids dividing by zero.
    const double share = rewardedSeconds_ > 0 ? 1.0 - left / rewardedSeconds_ : 1.0;
    countdownBar->SetNormalizedValue(static_cast<float>(share));
  }
}

void AdDialogs::Update() {
  // With the default wait of 1 second, a dialog shown at time 12 is answered by the first Update
  // at 13 or later.
  if (consentAnswered_ && answerConsentAutomatically && Now() >= consentShownAt_ + autoAnswerSeconds) {
    AnswerConsent(autoAccept);
  }
  if (rewardedFinished_) {
    // Reaching the end here reports true, while CloseRewarded or a replacing video reports false.
    if (Now() >= rewardedEndsAt_) {
      FinishRewarded(true);
    } else {
      ShowCountdown();
    }
  }
}

}  // namespace desktop
