// A scriptable ad service and consent component for tests; see FakeAds.h.
#include "platform/testing/FakeAds.h"

namespace platform::doubles {

// Stands in for the ad and consent services by recording each request and holding its callback
// until the test answers it. Each kind of request has its own queue, and the Complete and Fail
// methods answer the oldest entry through FireOldest. That takes the callback out of the queue
// before running it, so a callback that asks again lines up a new entry instead of being answered
// in the same call. An ad keeps the handlers it was given, and the test fires its events in
// whatever order it wants.
void FakeRewardedAd::Show(std::function<void(const Reward&)> onReward) {
  ++showCount;
  onReward_ = std::move(onReward);
}

// The handler is kept after the call, so a test can earn a reward twice for one Show; the next
// Show replaces it.
bool FakeRewardedAd::EarnReward(Reward reward) {
  if (!onReward_) return false;
  onReward_(reward);
  return true;
}

// As in the other Fire methods, an event whose handler was not set is silently skipped.
void FakeRewardedAd::FirePaid(AdValue value) const {
  if (events_.OnAdPaid) events_.OnAdPaid(value);
}
void FakeRewardedAd::FireImpressionRecorded() const {
  if (events_.OnAdImpressionRecorded) events_.OnAdImpressionRecorded();
}
void FakeRewardedAd::FireClicked() const {
  if (events_.OnAdClicked) events_.OnAdClicked();
}
void FakeRewardedAd::FireOpened() const {
  if (events_.OnAdFullScreenContentOpened) events_.OnAdFullScreenContentOpened();
}
void FakeRewardedAd::FireClosed() const {
  if (events_.OnAdFullScreenContentClosed) events_.OnAdFullScreenContentClosed();
}
void FakeRewardedAd::FireFailedToOpen(AdError error) const {
  if (events_.OnAdFullScreenContentFailed) events_.OnAdFullScreenContentFailed(error);
}

void FakeAds::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) {
  consentUpdates.push_back(parameters);
  consentUpdatesPending_.push_back(std::move(done));
}

void FakeAds::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
  ++consentFormRequests;
  consentForms_.push_back(std::move(done));
}

void FakeAds::ShowPrivacyOptionsForm(ConsentCallback done) {
  ++privacyFormRequests;
  privacyForms_.push_back(std::move(done));
}

void FakeAds::Initialize(InitializationCallback done) {
  ++initializeCalls;
  initializations_.push_back(std::move(done));
}

void FakeAds::OpenAdInspector(AdErrorCallback done) {
  ++inspectorCalls;
  inspectors_.push_back(std::move(done));
}

void FakeAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                             RewardedAdLoadCallback done) {
  // This record stays after the load is answered, while the pending queue shrinks: after two loads
  // and one answer, loads holds 2 and pendingLoads() gives 1.
  loads.push_back(LoadRequest{adUnitId, request});
  loadsPending_.push_back(std::move(done));
}

bool FakeAds::CompleteConsentUpdate(std::optional<std::string> error) {
  return FireOldest(consentUpdatesPending_, std::move(error));
}

bool FakeAds::CompleteConsentForm(std::optional<std::string> error) {
  return FireOldest(consentForms_, std::move(error));
}

bool FakeAds::FinishConsentGathering(std::optional<std::string> error) {
  // A failed update ends the gathering, so no form is answered.
  if (error) return CompleteConsentUpdate(std::move(error));
  // The form must have been requested by the time the update's callback returns. If it was not,
  // the result is false although the update was answered.
  return CompleteConsentUpdate() && CompleteConsentForm();
}

bool FakeAds::CompletePrivacyForm(std::optional<std::string> error) {
  return FireOldest(privacyForms_, std::move(error));
}

bool FakeAds::CompleteInitialize(std::optional<InitializationStatus> status) {
  return FireOldest(initializations_, std::move(status));
}

bool FakeAds::CompleteInspector(std::optional<AdError> error) {
  return FireOldest(inspectors_, std::move(error));
}

std::shared_ptr<FakeRewardedAd> FakeAds::CompleteLoad() {
  // Checked first, so the test never receives an ad that no caller was given.
  if (loadsPending_.empty()) return nullptr;
  auto ad = std::make_shared<FakeRewardedAd>();
  // The callback runs before the ad is returned, so events that the code sets there are already in
  // place when the test gets it. Both sides share the same object.
  CompleteLoadWith(ad, std::nullopt);
  return ad;
}

bool FakeAds::FailLoad(AdError error) { return CompleteLoadWith(nullptr, std::move(error)); }

bool FakeAds::CompleteLoadWith(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
  return FireOldest(loadsPending_, std::move(ad), std::move(error));
}

}  // namespace platform::doubles
