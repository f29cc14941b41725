// A scriptable ad service and consent component for tests: it records every request and the test fires
// each completion and event itself, on the test's (main) thread.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ads.h"

namespace platform::doubles {

class FakeRewardedAd : public RewardedAd {
 public:
  bool CanShowAd() const override { return canShow && !destroyed; }
  void Show(std::function<void(const Reward&)> onReward) override;
  void Destroy() override { destroyed = true; }
  std::optional<ResponseInfo> GetResponseInfo() const override { return responseInfo; }
  void SetEvents(RewardedAdEvents events) override { events_ = std::move(events); }

  // Runs the reward handler of the last Show; false when Show was never called.
  bool EarnReward(Reward reward = {"coins", 1});
  void FirePaid(AdValue value) const;
  void FireImpressionRecorded() const;
  void FireClicked() const;
  void FireOpened() const;
  void FireClosed() const;
  void FireFailedToOpen(AdError error) const;

  bool canShow = true;
  bool destroyed = false;
  int showCount = 0;
  std::optional<ResponseInfo> responseInfo = ResponseInfo{"fake-response", "padshelf.FakeAdapter"};

 private:
  RewardedAdEvents events_;
  std::function<void(const Reward&)> onReward_;
};

class FakeAds : public ConsentService, public AdService {
 public:
  struct LoadRequest {
    std::string adUnitId;
    AdRequest request;
  };

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback done) override;
  bool CanRequestAds() const override { return canRequestAds; }
  ConsentStatus GetConsentStatus() const override { return consentStatus; }
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override {
    return privacyOptions;
  }
  void ShowPrivacyOptionsForm(ConsentCallback done) override;

  void Initialize(InitializationCallback done) override;
  void OpenAdInspector(AdErrorCallback done) override;
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      RewardedAdLoadCallback done) override;

  // Each completes the oldest pending call of its kind and returns false when none is pending.
  bool CompleteConsentUpdate(std::optional<std::string> error = std::nullopt);
  bool CompleteConsentForm(std::optional<std::string> error = std::nullopt);
  // The information update, then (without an error) the form that gathering asks for next.
  bool FinishConsentGathering(std::optional<std::string> error = std::nullopt);
  bool CompletePrivacyForm(std::optional<std::string> error = std::nullopt);
  bool CompleteInitialize(std::optional<InitializationStatus> status);
  bool CompleteInspector(std::optional<AdError> error = std::nullopt);
  // Answers the oldest load with a new ad, which it returns (empty when no load is pending).
  std::shared_ptr<FakeRewardedAd> CompleteLoad();
  bool FailLoad(AdError error);
  // Any answer, including neither an ad nor an error.
  bool CompleteLoadWith(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error);

  std::size_t pendingInitializations() const { return initializations_.size(); }
  std::size_t pendingLoads() const { return loadsPending_.size(); }

  // Answers.
  bool canRequestAds = true;
  ConsentStatus consentStatus = ConsentStatus::Obtained;
  PrivacyOptionsRequirementStatus privacyOptions = PrivacyOptionsRequirementStatus::Required;

  // What was asked.
  std::vector<ConsentRequestParameters> consentUpdates;
  int consentFormRequests = 0;
  int privacyFormRequests = 0;
  int initializeCalls = 0;
  int inspectorCalls = 0;
  std::vector<LoadRequest> loads;

 private:
  template <class Callback, class... Args>
  static bool FireOldest(std::deque<Callback>& pending, Args&&... args) {
    if (pending.empty()) return false;
    auto callback = std::move(pending.front());
    pending.pop_front();
    callback(std::forward<Args>(args)...);
    return true;
  }

  std::deque<ConsentCallback> consentUpdatesPending_;
  std::deque<ConsentCallback> consentForms_;
  std::deque<ConsentCallback> privacyForms_;
  std::deque<InitializationCallback> initializations_;
  std::deque<AdErrorCallback> inspectors_;
  std::deque<RewardedAdLoadCallback> loadsPending_;
};

}  // namespace platform::doubles
