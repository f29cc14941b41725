// The desktop ad service: consent, start-up and rewarded ads simulated from settings, with the consent
// form, privacy form, inspector and rewarded video shown by a presenter (the front end, or a policy).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/Ads.h"
#include "platform/Preferences.h"

namespace platform {

// Calls due at a time of the app's clock, run by Advance in due order (ties in scheduling order).
class DelayedCalls {
 public:
  void After(double seconds, std::function<void()> call);
  // Runs the calls due at `time`; calls scheduled while running wait for the next Advance.
  void Advance(double time);
  double now() const { return now_; }
  bool empty() const { return calls_.empty(); }

 private:
  struct Call {
    double due;
    std::uint64_t order;
    std::function<void()> call;
  };
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::vector<Call> calls_;
};

// Shows what the user answers or watches. All calls and answers happen on the main thread.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  virtual void ShowConsent(std::function<void(bool accepted)> answered) = 0;
  virtual void ShowPrivacyOptions(std::function<void(bool accepted)> answered) = 0;
  virtual void ShowInspector(std::function<void()> closed) = 0;
  // A full-screen countdown of `seconds` that the user may close early.
  virtual void ShowRewarded(double seconds, std::function<void(bool watchedToEnd)> finished) = 0;
  // The app's clock, once per frame.
  virtual void Update(double /*time*/) {}
};

struct AutoAdPolicy {
  bool acceptConsent = true;
  double answerDelaySeconds = 1.0;             // consent, privacy options and inspector
  std::optional<double> closeRewardedAfter{};  // close the video early after this many seconds
};

// Answers every form by policy after a delay of app time and watches rewarded videos to their end
// unless the policy or CloseRewarded closes them early. Stands in until the front end shows them.
class AutoAdPresenter : public AdPresenter {
 public:
  explicit AutoAdPresenter(AutoAdPolicy policy = {}) : policy_(std::move(policy)) {}

  void SetPolicy(AutoAdPolicy policy) { policy_ = std::move(policy); }
  const AutoAdPolicy& policy() const { return policy_; }
  bool IsShowingRewarded() const { return static_cast<bool>(rewardedFinished_); }
  // Closes the video on screen now, before its end.
  void CloseRewarded();

  void ShowConsent(std::function<void(bool accepted)> answered) override;
  void ShowPrivacyOptions(std::function<void(bool accepted)> answered) override;
  void ShowInspector(std::function<void()> closed) override;
  void ShowRewarded(double seconds, std::function<void(bool watchedToEnd)> finished) override;
  void Update(double time) override { calls_.Advance(time); }

 private:
  void FinishRewarded(std::uint64_t showing, bool watchedToEnd);

  AutoAdPolicy policy_;
  DelayedCalls calls_;
  std::function<void(bool)> rewardedFinished_;
  std::uint64_t showing_ = 0;
};

struct SimulatedAdsSettings {
  // Consent.
  bool consentRequired = true;
  bool consentAccepted = true;  // the automatic presenter's first answer (then see its policy)
  bool consentUpdateFails = false;
  // Start-up.
  std::string applicationId = "ca-app-pub-0000000000000000~0000000000";
  bool initFails = false;
  // Rewarded ads.
  bool fill = true;
  double loadDelaySeconds = 1.0;
  bool showFails = false;
  double rewardedSeconds = 5.0;
  Reward reward{"coins", 1};
  AdValue paidValue{10000, "USD"};
};

// Everything it reports goes through the main-thread queue. The host calls Update with the app's clock
// once per frame; delays are in that time. Callbacks still queued when the service is destroyed are
// dropped. The user's consent answer is kept in `store` under kConsentKey across runs.
class SimulatedAds : public ConsentService, public AdService {
 public:
  static constexpr const char* kConsentKey = "padshelf.ads.consent";  // 1 accepted, 0 declined

  // Without a store the answer is kept for this run only. `store` must outlive the service.
  SimulatedAds(engine::MainThreadQueue& queue, SimulatedAdsSettings settings, Preferences* store = nullptr);
  ~SimulatedAds() override;
  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;

  void Update(double time);
  // The front end's presenter; nullptr goes back to the automatic one. Not owned.
  void SetPresenter(AdPresenter* presenter);
  AutoAdPresenter& autoPresenter();
  // Read whenever an answer is made, so a change applies to the next answer.
  SimulatedAdsSettings& settings();

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback done) override;
  bool CanRequestAds() const override;
  ConsentStatus GetConsentStatus() const override;
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
  void ShowPrivacyOptionsForm(ConsentCallback done) override;

  void Initialize(InitializationCallback done) override;
  void OpenAdInspector(AdErrorCallback done) override;
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      RewardedAdLoadCallback done) override;

 private:
  struct Core;
  class Ad;
  std::shared_ptr<Core> core_;
};

}  // namespace platform
