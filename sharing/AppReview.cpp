// The in-app review prompt: launch counting, the threshold check and the review routine.
#include "sharing/AppReview.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "shell/Saturating.h"
#include "shell/Shell.h"
#include "shell/StoredKeys.h"
#include "shell/StoredValues.h"

namespace padshelf {

namespace {

// Keeps a launch count in the preferences store and, once it passes a threshold, runs a review
// flow that suspends between its steps. Awake seeds the two stored values, Start raises the count,
// and CompruebaValorar relies on that raised count, so it belongs after Start. ReviewOperation
// reaches the store only when the flow ends without an error, which makes every earlier exit leave
// the count as it was and the prompt due again.
constexpr char kLog[] = "review";
constexpr float kDelayBeforeRequest = 1.0f;  // seconds before the ticket is requested

platform::Preferences* Prefs(engine::World& world) {
  auto* prefs = world.Service<platform::Preferences>();
  if (!prefs) engine::Log::Error("review: no preferences store is provided; launches are not counted");
  return prefs;
}

bool OnAndroid(engine::World& world) {
  const auto* device = world.Service<platform::Device>();
  return device && device->Platform() == platform::RuntimePlatform::Android;
}

// The service's own error code, or a line saying the service went away.
template <class T>
std::optional<std::string> StepError(const engine::Task<T>& task) {
  // This test comes first because the error code below can be read only from a completed task that
  // has a result.
  if (!task.IsCompleted() || !task.result())
    return "review: the review service went away (" + task.error() + ")";
  if (task.result()->error != platform::ReviewErrorCode::NoError)
    return std::string(platform::ToString(task.result()->error));
  return std::nullopt;
}

}  // namespace

void AppReview::Awake() {
  platform::Preferences* prefs = Prefs(world());
  if (!prefs) return;
  for (const char* key : {keys::kYaValorado, keys::kTimesLaunched}) {
    if (NeedsFirstInt(*prefs, key, 0, kLog)) {
      prefs->SetInt(key, 0);
      prefs->Save();
    }
  }
}

void AppReview::Start() {
  platform::Preferences* prefs = Prefs(world());
  if (!prefs) return;
  // Saturating, so a count at the integer maximum stays there and does not wrap to a negative
  // number that would never pass the threshold.
  launchCount = SaturatingAdd(prefs->GetInt(keys::kTimesLaunched, 0), 1);
  prefs->SetInt(keys::kTimesLaunched, launchCount);
}

void AppReview::CompruebaValorar() {
  // Read again on each check; with no current shell the last value stays, at first 4.
  if (const std::optional<Shell> shell = Shell::Current()) minimoValorar = shell->minimoValorar();
  const platform::Preferences* prefs = world().Service<platform::Preferences>();
  const bool yaValorado = prefs && prefs->GetInt(keys::kYaValorado, 0) != 0;
  // Strictly greater: with a threshold of 4, launches 1 to 4 pass quietly and the fifth is the
  // first to prompt.
  if (launchCount > minimoValorar && !yaValorado) {
    MostrarReview();
    engine::Log::Info("VALORANDO" + std::string(60, '.'));
  }
}

void AppReview::MostrarReview() {
  if (!OnAndroid(world())) return;
  platform::ReviewService* service = world().Service<platform::ReviewService>();
  if (!service) {
    engine::Log::Error("review: no review service is provided on this device; the review prompt is skipped");
    return;
  }
  m_ReviewManager = service->CreateClient();
  StartCoroutine(ReviewOperation());
}

engine::Routine AppReview::ReviewOperation() {
  const std::shared_ptr<platform::ReviewClient> client = m_ReviewManager;
  if (!client) co_return;
  co_await engine::Seconds(kDelayBeforeRequest);
  const engine::Task<platform::ReviewTicketResult> request = client->RequestReviewFlow();
  co_await request;
  if (auto error = StepError(request)) {
    engine::Log::Error(*error);
    co_return;
  }
  m_ReviewInfo = request.result()->ticket;
  const engine::Task<platform::ReviewLaunchResult> flow = client->LaunchReviewFlow(*m_ReviewInfo);
  co_await flow;
  // Dropped before the error check, so a failed flow does not leave its ticket behind either.
  m_ReviewInfo.reset();
  if (auto error = StepError(flow)) {
    engine::Log::Error(*error);
    co_return;
  }
  platform::Preferences* prefs = Prefs(world());
  if (!prefs) co_return;
  // The flag alone stops later prompts; the count restarts as well, in memory and in the store,
  // and one save covers both writes.
  prefs->SetInt(keys::kYaValorado, 1);
  launchCount = 0;
  prefs->SetInt(keys::kTimesLaunched, 0);
  prefs->Save();
}

void AppReview::Describe(engine::TypeInfo<AppReview>& t) {
  t.field("launchCount", &AppReview::launchCount)
      .field("minimoValorar", &AppReview::minimoValorar)
      .operation("CompruebaValorar", &AppReview::CompruebaValorar)
      .operation("MostrarReview", &AppReview::MostrarReview);
}

}  // namespace padshelf
