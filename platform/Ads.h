// The mobile ad service and its consent component, as the ad components call them: consent gathering,
// privacy options, start-up, the ad inspector and rewarded ads. Every callback and event is delivered
// on the main thread, never synchronously from inside the call that asked for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Identifiers ----

// An ad unit identifier: "ca-app-pub-", 16 digits, "/", 10 digits (38 characters). An application
// identifier has the same form with "~" in place of "/".
inline bool IsAdIdentifier(std::string_view id, char separator) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  if (id.size() != 38 || id.substr(0, kPrefix.size()) != kPrefix || id[27] != separator) return false;
  for (std::size_t i = kPrefix.size(); i < id.size(); ++i) {
    if (i != 27 && (id[i] < '0' || id[i] > '9')) return false;
  }
  return true;
}
inline bool IsAdUnitId(std::string_view id) { return IsAdIdentifier(id, '/'); }
inline bool IsAdApplicationId(std::string_view id) { return IsAdIdentifier(id, '~'); }

// ---- Consent ----

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
// Pretends the device is in (or out of) a region where consent is required; Disabled uses the real answer.
enum class DebugGeography { Disabled, EEA, NotEEA };

inline std::string_view ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "Unknown";
}

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds{};
};

// Runs once: with an error text, or with none on success.
using ConsentCallback = std::function<void(std::optional<std::string> error)>;

class ConsentService {
 public:
  virtual ~ConsentService() = default;

  // Refreshes whether consent is required and what the user answered before.
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) = 0;
  // Shows the consent form when consent is required and not yet obtained; else completes at once.
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback done) = 0;
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
  // Lets the user change the answer; fails when privacy options are not required.
  virtual void ShowPrivacyOptionsForm(ConsentCallback done) = 0;
};

// Consent gathering: an information update followed, when it succeeds, by the form if required.
// `done` runs once. The service must outlive the gathering.
inline void GatherConsent(ConsentService& consent, const ConsentRequestParameters& parameters,
                          ConsentCallback done) {
  consent.RequestConsentInfoUpdate(parameters, [&consent, done](std::optional<std::string> error) {
    if (error) {
      done(std::move(error));
      return;
    }
    consent.LoadAndShowConsentFormIfRequired(done);
  });
}

// ---- Ad service values ----

struct AdError {
  int code = 0;
  std::string domain{};
  std::string message{};

  std::string ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
  }
};

enum class AdapterState { NotReady, Ready };

inline std::string_view ToString(AdapterState state) {
  return state == AdapterState::Ready ? "Ready" : "NotReady";
}

struct AdapterStatus {
  std::string name{};
  AdapterState state = AdapterState::NotReady;
  int latencyMillis = 0;
  std::string description{};
};

// The adapters in the order the service reports them.
struct InitializationStatus {
  std::vector<AdapterStatus> adapters{};
};

// Runs once: with a status, or with none when the start-up failed.
using InitializationCallback = std::function<void(std::optional<InitializationStatus> status)>;
// Runs with an error, or with none on success.
using AdErrorCallback = std::function<void(std::optional<AdError> error)>;

// An ad request; the app creates one without options for every load.
struct AdRequest {
  std::vector<std::string> keywords{};
};

struct ResponseInfo {
  std::string responseId{};
  std::string mediationAdapterClassName{};

  std::string ToString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           mediationAdapterClassName + "\" }";
  }
};

// A paid event's value: an amount in micros of the currency.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode{};
};

struct Reward {
  std::string type{};
  double amount = 0;
};

// The six full-screen events of a rewarded ad. Unset handlers are skipped.
struct RewardedAdEvents {
  std::function<void(const AdValue&)> OnAdPaid{};
  std::function<void()> OnAdImpressionRecorded{};
  std::function<void()> OnAdClicked{};
  std::function<void()> OnAdFullScreenContentOpened{};
  std::function<void()> OnAdFullScreenContentClosed{};
  std::function<void(const AdError&)> OnAdFullScreenContentFailed{};
};

// A loaded rewarded ad. It can be shown once.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  virtual bool CanShowAd() const = 0;
  // `onReward` runs at most once, when the user has earned the reward.
  virtual void Show(std::function<void(const Reward&)> onReward) = 0;
  // Releases the ad. NOTE: a showing already on screen still ends with its closed event.
  virtual void Destroy() = 0;
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
  // Replaces every event handler.
  virtual void SetEvents(RewardedAdEvents events) = 0;
};

// Runs once: with the ad, or with a load error (the ad then empty).
using RewardedAdLoadCallback =
    std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

class AdService {
 public:
  virtual ~AdService() = default;

  // May be called more than once; each call gets its own completion.
  virtual void Initialize(InitializationCallback done) = 0;
  virtual void OpenAdInspector(AdErrorCallback done) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              RewardedAdLoadCallback done) = 0;
};

}  // namespace platform
