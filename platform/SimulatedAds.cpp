// The desktop ad service simulated from settings; see SimulatedAds.h.
#include "platform/SimulatedAds.h"

#include <algorithm>

#include "engine/Log.h"

namespace platform {

namespace {

// Simulates consent, start-up and rewarded ads on the main thread, with outcomes chosen by
// settings. All state sits in one shared Core, and delayed work and presenter callbacks hold it
// weakly, so an answer that arrives after the service is gone does nothing. A request checks its
// preconditions, waits on a presenter or a timer where it needs one, then posts its result to the
// main-thread queue instead of calling back directly. A successful consent update must come before
// a consent form, and a successful Initialize before the inspector or a load. Time moves only
// through Update, which drives both load delays and the current presenter.
constexpr const char* kDomain = "padshelf.ads";
constexpr const char* kAdapterClass = "padshelf.SimulatedRewardedAdapter";

// Unscoped so that the values convert to the int code MakeError takes.
enum ErrorCode { kInternalError = 0, kInvalidRequest = 1, kNoFill = 3, kNotReady = 4 };

AdError MakeError(int code, std::string message) { return AdError{code, kDomain, std::move(message)}; }

}  // namespace

// ---- DelayedCalls ----

void DelayedCalls::After(double seconds, std::function<void()> call) {
  // A negative delay counts as zero. At now_ 2.0 a delay of 1.0 is due at 3.0 and runs in the
  // first Advance that reaches 3.0.
  calls_.push_back(Call{now_ + std::max(seconds, 0.0), nextOrder_++, std::move(call)});
}

void DelayedCalls::Advance(double time) {
  // The clock never goes back: an earlier time leaves now_ as it was.
  now_ = std::max(now_, time);
  auto firstLater =
      std::stable_partition(calls_.begin(), calls_.end(), [this](const Call& c) { return c.due <= now_; });
  // Due calls leave calls_ before any of them runs, because a running call may use After, and
  // growing calls_ would invalidate the iteration. It is also why a call added with zero delay
  // waits for the next Advance.
  std::vector<Call> due(std::make_move_iterator(calls_.begin()), std::make_move_iterator(firstLater));
  calls_.erase(calls_.begin(), firstLater);
  // The order number is unique, so calls due at the same moment run in the order they were
  // scheduled.
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& c : due) c.call();
}

// ---- AutoAdPresenter ----

void AutoAdPresenter::ShowConsent(std::function<void(bool)> answered) {
  // The answer is fixed when the form opens; a policy set during the delay affects only later
  // forms.
  calls_.After(policy_.answerDelaySeconds, [answered, accept = policy_.acceptConsent] { answered(accept); });
}

void AutoAdPresenter::ShowPrivacyOptions(std::function<void(bool)> answered) {
  ShowConsent(std::move(answered));
}

void AutoAdPresenter::ShowInspector(std::function<void()> closed) {
  calls_.After(policy_.answerDelaySeconds, std::move(closed));
}

void AutoAdPresenter::ShowRewarded(double seconds, std::function<void(bool)> finished) {
  // A video still showing is finished as not watched before the new one takes its place, so its
  // callback is not lost. This must precede the increment of showing_, since FinishRewarded
  // ignores any other number.
  if (rewardedFinished_) FinishRewarded(showing_, false);
  const std::uint64_t showing = ++showing_;
  rewardedFinished_ = std::move(finished);
  const auto& closeAfter = policy_.closeRewardedAfter;
  // Closing early counts only when it comes before the end. For a 5 second video, a limit of 2
  // finishes it unwatched at 2, while a limit of 5 or more lets it finish as watched.
  if (closeAfter && *closeAfter < seconds) {
    calls_.After(*closeAfter, [this, showing] { FinishRewarded(showing, false); });
  } else {
    calls_.After(seconds, [this, showing] { FinishRewarded(showing, true); });
  }
}

void AutoAdPresenter::CloseRewarded() {
  if (rewardedFinished_) FinishRewarded(showing_, false);
}

void AutoAdPresenter::FinishRewarded(std::uint64_t showing, bool watchedToEnd) {
  // Timers are not cancelled when a video closes early, so a stale one is recognised by its
  // number. If video 1 is closed at 2 seconds and video 2 starts at 3, the timer of video 1 still
  // fires at 5 with number 1, finds showing_ at 2 and leaves video 2 alone.
  if (showing != showing_ || !rewardedFinished_) return;
  // Cleared before the call so that the callback may start another video; clearing afterwards
  // would wipe the new video's callback. The explicit null is needed because a moved-from
  // std::function is not guaranteed to be empty.
  auto finished = std::move(rewardedFinished_);
  rewardedFinished_ = nullptr;
  finished(watchedToEnd);
}

// ---- Service state ----

struct SimulatedAds::Core : std::enable_shared_from_this<Core> {
  // settings must stay declared before autoPresenter: members are initialized in declaration
  // order, and the policy is built from the settings member.
  Core(engine::MainThreadQueue& q, SimulatedAdsSettings s, Preferences* p)
      : queue(q), settings(std::move(s)), store(p), autoPresenter(PolicyFrom(settings)) {}

  // Copied once at construction, so a later change of consentAccepted does not reach the
  // presenter; its own SetPolicy does that.
  static AutoAdPolicy PolicyFrom(const SimulatedAdsSettings& s) {
    AutoAdPolicy policy;
    policy.acceptConsent = s.consentAccepted;
    return policy;
  }

  // Runs `call` on the main thread at the next drain, unless the service is gone by then.
  void Post(std::function<void()> call) {
    queue.Post([weak = weak_from_this(), call = std::move(call)] {
      // The lock also keeps Core alive while the call runs, even if the callback destroys the
      // service.
      if (auto alive = weak.lock()) call();
    });
  }

  AdPresenter& presenter() { return outsidePresenter ? *outsidePresenter : autoPresenter; }

  // A stored answer counts only after an information update in this run. Obtained means the user
  // answered, not that they accepted; CanRequestAds looks at the answer itself.
  ConsentStatus Status() const {
    if (!infoUpdated) return ConsentStatus::Unknown;
    if (!consentRequired) return ConsentStatus::NotRequired;
    return answer ? ConsentStatus::Obtained : ConsentStatus::Required;
  }

  void LoadAnswer() {
    if (!store || !store->HasKey(kConsentKey)) return;  // never answered
    // A text under the key reads as the default -1, so it is reported like any number other than 0
    // or 1, and the answer stays empty.
    const std::int32_t stored = store->GetInt(kConsentKey, -1);
    if (stored == 0 || stored == 1) {
      answer = stored == 1;
    } else {
      engine::Log::Error(std::string("ads: the stored consent answer under \"") + kConsentKey +
                         "\" is not 0 or 1; the consent form will be shown again");
    }
  }

  void StoreAnswer(bool accepted) {
    answer = accepted;
    if (store) store->SetInt(kConsentKey, accepted ? 1 : 0);
  }

  engine::MainThreadQueue& queue;
  SimulatedAdsSettings settings;
  Preferences* store;
  AutoAdPresenter autoPresenter;
  AdPresenter* outsidePresenter = nullptr;
  DelayedCalls calls;

  bool infoUpdated = false;
  bool consentRequired = false;
  std::optional<bool> answer;  // the user's consent answer, kept across runs
  bool formOnScreen = false;
  bool inspectorOnScreen = false;
  bool rewardedOnScreen = false;
  bool initialized = false;
  // Numbers the filled loads for their response ids; the first is "simulated-1".
  std::uint64_t loads = 0;
};

// ---- Rewarded ad ----

class SimulatedAds::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
 public:
  // The ad holds Core weakly because a client may keep it longer than the service; Show then
  // returns without reporting anything.
  Ad(std::weak_ptr<Core> core, ResponseInfo info) : core_(std::move(core)), info_(std::move(info)) {}

  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  std::optional<ResponseInfo> GetResponseInfo() const override { return info_; }
  void SetEvents(RewardedAdEvents events) override { events_ = std::move(events); }

  void Show(std::function<void(const Reward&)> onReward) override {
    auto core = core_.lock();
    if (!core) return;
    if (!CanShowAd()) {
      Failed(*core, MakeError(kNotReady, "the rewarded ad was already shown or destroyed; load a new one"));
      return;
    }
    // Marked before the checks below, so an attempt that fails there also uses up the ad.
    shown_ = true;
    if (core->settings.showFails) {
      Failed(*core, MakeError(kInternalError, "the rewarded video failed to open (the showFails setting)"));
      return;
    }
    if (core->rewardedOnScreen) {
      Failed(*core, MakeError(kNotReady, "another rewarded video is on screen; wait until it closes"));
      return;
    }
    core->rewardedOnScreen = true;
    // These three events are posted before the presenter is called, so they are queued ahead of
    // the closing event even if the presenter finishes at once.
    Deliver(*core, [](const RewardedAdEvents& e) {
      if (e.OnAdFullScreenContentOpened) e.OnAdFullScreenContentOpened();
    });
    Deliver(*core, [](const RewardedAdEvents& e) {
      if (e.OnAdImpressionRecorded) e.OnAdImpressionRecorded();
    });
    Deliver(*core, [value = core->settings.paidValue](const RewardedAdEvents& e) {
      if (e.OnAdPaid) e.OnAdPaid(value);
    });
    core->presenter().ShowRewarded(
        core->settings.rewardedSeconds,
        [self = shared_from_this(), onReward = std::move(onReward)](bool watchedToEnd) {
          auto core = self->core_.lock();
          if (!core) return;
          core->rewardedOnScreen = false;
          if (watchedToEnd && onReward) {
            // The reward is posted ahead of the closed event, and its value is read when the video
            // ends, not when it starts.
            core->Post([onReward, reward = core->settings.reward] { onReward(reward); });
          }
          self->Deliver(*core, [](const RewardedAdEvents& e) {
            if (e.OnAdFullScreenContentClosed) e.OnAdFullScreenContentClosed();
          });
        });
  }

 private:
  // The handlers are read when the event is delivered; the ad lives until then.
  void Deliver(Core& core, std::function<void(const RewardedAdEvents&)> fire) {
    // Needs an ad owned by a shared_ptr, as LoadRewardedAd creates it. Reading events_ only on
    // delivery means that handlers set after Show still receive events waiting in the queue.
    core.Post([self = shared_from_this(), fire = std::move(fire)] { fire(self->events_); });
  }

  void Failed(Core& core, AdError error) {
    Deliver(core, [error = std::move(error)](const RewardedAdEvents& e) {
      if (e.OnAdFullScreenContentFailed) e.OnAdFullScreenContentFailed(error);
    });
  }

  std::weak_ptr<Core> core_;
  ResponseInfo info_;
  RewardedAdEvents events_;
  bool shown_ = false;
  bool destroyed_ = false;
};

// ---- SimulatedAds ----

SimulatedAds::SimulatedAds(engine::MainThreadQueue& queue, SimulatedAdsSettings settings, Preferences* store)
    : core_(std::make_shared<Core>(queue, std::move(settings), store)) {
  core_->LoadAnswer();
}

SimulatedAds::~SimulatedAds() = default;

void SimulatedAds::Update(double time) {
  // Load delays run on Core's own timer, so they advance whichever presenter is in use. The
  // automatic presenter keeps a separate timer that gets no time while an outside one is set.
  core_->calls.Advance(time);
  core_->presenter().Update(time);
}

void SimulatedAds::SetPresenter(AdPresenter* presenter) { core_->outsidePresenter = presenter; }
AutoAdPresenter& SimulatedAds::autoPresenter() { return core_->autoPresenter; }
SimulatedAdsSettings& SimulatedAds::settings() { return core_->settings; }

void SimulatedAds::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                            ConsentCallback done) {
  // A failed update returns before touching the consent state, so the result of an earlier
  // successful update remains valid.
  if (core_->settings.consentUpdateFails) {
    core_->Post([done] {
      done("ads: the consent information could not be updated (the consentUpdateFails setting)");
    });
    return;
  }
  // A debug geography overrides the consentRequired setting; only Disabled falls back to it.
  switch (parameters.debugGeography) {
    case DebugGeography::EEA:
      core_->consentRequired = true;
      break;
    case DebugGeography::NotEEA:
      core_->consentRequired = false;
      break;
    case DebugGeography::Disabled:
      core_->consentRequired = core_->settings.consentRequired;
      break;
  }
  core_->infoUpdated = true;
  core_->Post([done] { done(std::nullopt); });
}

void SimulatedAds::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
  auto& core = *core_;
  if (!core.infoUpdated) {
    core.Post([done] { done("ads: the consent form needs a consent information update first"); });
    return;
  }
  // When consent is not required or was already answered, perhaps in an earlier run, the request
  // succeeds without showing a form.
  if (core.Status() != ConsentStatus::Required) {
    core.Post([done] { done(std::nullopt); });
    return;
  }
  if (core.formOnScreen) {
    core.Post([done] { done("ads: the consent form is already on screen"); });
    return;
  }
  core.formOnScreen = true;
  // The weak pointer also avoids a cycle: the automatic presenter lives inside Core and stores
  // this callback until the form is answered.
  core.presenter().ShowConsent([weak = std::weak_ptr<Core>(core_), done](bool accepted) {
    auto core = weak.lock();
    if (!core) return;
    core->formOnScreen = false;
    core->StoreAnswer(accepted);
    // Declining is reported as success too; the caller learns the choice from CanRequestAds.
    core->Post([done] { done(std::nullopt); });
  });
}

bool SimulatedAds::CanRequestAds() const {
  const auto status = core_->Status();
  return status == ConsentStatus::NotRequired || (status == ConsentStatus::Obtained && *core_->answer);
}

ConsentStatus SimulatedAds::GetConsentStatus() const { return core_->Status(); }

PrivacyOptionsRequirementStatus SimulatedAds::GetPrivacyOptionsRequirementStatus() const {
  if (!core_->infoUpdated) return PrivacyOptionsRequirementStatus::Unknown;
  return core_->consentRequired ? PrivacyOptionsRequirementStatus::Required
                                : PrivacyOptionsRequirementStatus::NotRequired;
}

void SimulatedAds::ShowPrivacyOptionsForm(ConsentCallback done) {
  auto& core = *core_;
  // Unlike the first consent form, this one opens even when an answer exists, so the user can
  // replace it. Both forms share formOnScreen, so only one of them can be open.
  if (GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
    core.Post([done] { done("ads: privacy options are not required here, so there is no form to show"); });
    return;
  }
  if (core.formOnScreen) {
    core.Post([done] { done("ads: a consent form is already on screen"); });
    return;
  }
  core.formOnScreen = true;
  core.presenter().ShowPrivacyOptions([weak = std::weak_ptr<Core>(core_), done](bool accepted) {
    auto core = weak.lock();
    if (!core) return;
    core->formOnScreen = false;
    core->StoreAnswer(accepted);
    core->Post([done] { done(std::nullopt); });
  });
}

void SimulatedAds::Initialize(InitializationCallback done) {
  auto& core = *core_;
  if (!IsAdApplicationId(core.settings.applicationId)) {
    engine::Log::Error(
        "ads: the application id \"" + core.settings.applicationId +
        "\" is not of the form ca-app-pub-<16 digits>~<10 digits>; set a valid id in the settings");
    // A failed start is reported as an empty status, and initialized is not set, so the inspector
    // and loads stay unavailable unless an earlier start succeeded.
    core.Post([done] { done(std::nullopt); });
    return;
  }
  if (core.settings.initFails) {
    core.Post([done] { done(std::nullopt); });
    return;
  }
  core.initialized = true;
  InitializationStatus status{
      {AdapterStatus{kAdapterClass, AdapterState::Ready, 0, "Simulated rewarded videos"}}};
  core.Post([done, status] { done(status); });
}

void SimulatedAds::OpenAdInspector(AdErrorCallback done) {
  auto& core = *core_;
  if (!core.initialized) {
    auto error = MakeError(kInternalError,
                           "the ad service is not started; the inspector opens after a successful start-up");
    core.Post([done, error] { done(error); });
    return;
  }
  if (core.inspectorOnScreen) {
    auto error = MakeError(kInternalError, "the ad inspector is already open");
    core.Post([done, error] { done(error); });
    return;
  }
  core.inspectorOnScreen = true;
  core.presenter().ShowInspector([weak = std::weak_ptr<Core>(core_), done] {
    auto core = weak.lock();
    if (!core) return;
    core->inspectorOnScreen = false;
    core->Post([done] { done(std::nullopt); });
  });
}

void SimulatedAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest& /*request*/,
                                  RewardedAdLoadCallback done) {
  auto& core = *core_;
  auto fail = [&core, done](AdError error) { core.Post([done, error] { done(nullptr, error); }); };
  if (!IsAdUnitId(adUnitId)) {
    fail(MakeError(kInvalidRequest, "the ad unit id \"" + adUnitId +
                                        "\" is not of the form ca-app-pub-<16 digits>/<10 digits>"));
    return;
  }
  if (!core.initialized) {
    fail(MakeError(kInternalError, "the ad service is not started; ads load after a successful start-up"));
    return;
  }
  // The fill setting is read when the delay ends, so changing it affects loads already waiting.
  // The delay itself is fixed at the request.
  auto answer = [weak = std::weak_ptr<Core>(core_), done] {
    auto core = weak.lock();
    if (!core) return;
    if (!core->settings.fill) {
      auto error = MakeError(kNoFill, "No fill.");
      core->Post([done, error] { done(nullptr, error); });
      return;
    }
    auto ad =
        std::make_shared<Ad>(weak, ResponseInfo{"simulated-" + std::to_string(++core->loads), kAdapterClass});
    core->Post([done, ad] { done(ad, std::nullopt); });
  };
  if (core.settings.loadDelaySeconds > 0) {
    core.calls.After(core.settings.loadDelaySeconds, std::move(answer));
  } else {
    // Even without a delay the result goes through Post, so the load callback does not run inside
    // LoadRewardedAd.
    answer();
  }
}

}  // namespace platform
