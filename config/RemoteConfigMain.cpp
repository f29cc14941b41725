// The remote configuration component: dependency check, defaults, fetch, activate and the copy of
// every key into its field.
#include "config/RemoteConfigMain.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Device.h"
#include "platform/UrlResolve.h"

namespace platform {

// Fills a component's fields from the remote configuration service. Awake saves the scene's values
// as defaults and copies in what an earlier run activated; Start then checks the dependencies,
// which leads either to ApplyFallbacks or to StartConfig, where defaults, fetch and activation
// come before SetUpKeys reads the keys. The two key tables drive the defaults and the early copy,
// but SetUpKeys names its keys one by one, so a new key has to be added in both places. settled_
// and publishedKeys_ record how far this has come. The free functions read numbers and lists and
// judge links to local files.
void DescribeEnum(engine::EnumInfo<DependencyStatus>& e) {
  e.name("DependencyStatus")
      .value("Available", DependencyStatus::Available)
      .value("UnavailableMissing", DependencyStatus::UnavailableMissing)
      .value("UnavailableInvalid", DependencyStatus::UnavailableInvalid)
      .value("UnavailableOther", DependencyStatus::UnavailableOther);
}

}  // namespace platform

namespace padshelf {
namespace {

using engine::Log;
using platform::DependencyStatus;

// Values applied when the service is unavailable; texts not listed here become the empty text.
struct Fallbacks {
  int activarTiempoGenerico = 0;
  int activarBotonShop = 1;
  int monedasRewardShop = 200;
  int frecuenciaNivelesPremio = 10;
  int tiempoExtraComodin = 20;
  int maximoPreguntas = 500;
  int publicidad_test = 0;
  int minimoValorar = 3;
  int monedasRecompensaNivel = 100;
  int recompensaComodinQuitarUno = 3;
  int recompensaComodinVer = 3;
  int recompensaComodinTiempo = 3;
  int precioComodinQuitar = 80;
  int precioCompodinTiempo = 50;
  int precioCompodinVer = 50;
  int precioCorazones = 150;
  int cambiarOrden = 0;
};
// Not the same as the defaults registered with the service: those come from the scene through
// BuildDefaults, while these constants are written straight into the fields by ApplyFallbacks.
constexpr Fallbacks kFallbacks{};

using TextField = std::optional<std::string> RemoteConfigMain::*;
using NumberField = int RemoteConfigMain::*;

// Ties a remote key to a field through a member pointer, so one loop can serve every text. The two
// names may differ: "cross_promotion" fills moreGames.
struct TextKey {
  const char* key;
  TextField field;
};
// Numbers need a table of their own because the member pointer's type differs and their texts must
// pass through ReadWholeNumber.
struct NumberKey {
  const char* key;
  NumberField field;
};

// Every text key with a default ("order" is registered apart, from the `order` list).
constexpr TextKey kTextKeys[] = {
    {"videosSonId", &RemoteConfigMain::videosSonId},
    {"test", &RemoteConfigMain::test},
    {"TextDisclaimerEng", &RemoteConfigMain::TextDisclaimerEng},
    {"TextDisclaimerSpain", &RemoteConfigMain::TextDisclaimerSpain},
    {"urlUpdate", &RemoteConfigMain::urlUpdate},
    {"version", &RemoteConfigMain::version},
    {"cross_promotion", &RemoteConfigMain::moreGames},
    {"listaAppsNew", &RemoteConfigMain::listaAppsNew},
    {"listaVrNew", &RemoteConfigMain::listaVrNew},
    {"listaEmulatorsNew", &RemoteConfigMain::listaEmulatorsNew},
    {"listaVideosGamepad", &RemoteConfigMain::listaVideosGamepad},
    {"listaVideosEmulators", &RemoteConfigMain::listaVideosEmulators},
    {"preguntasTxT", &RemoteConfigMain::preguntasTxT},
    {"preguntasTxtVivo", &RemoteConfigMain::preguntasTxtVivo},
};

// BuildDefaults, CopyEarlierValues and RemoteKeys walk this table. A key missing here would have
// no registered default for ReadNumber to fall back on.
constexpr NumberKey kNumberKeys[] = {
    {"activarTiempoGenerico", &RemoteConfigMain::activarTiempoGenerico},
    {"activarBotonShop", &RemoteConfigMain::activarBotonShop},
    {"monedasRewardShop", &RemoteConfigMain::monedasRewardShop},
    {"frecuenciaNivelesPremio", &RemoteConfigMain::frecuenciaNivelesPremio},
    {"tiempoExtraComodin", &RemoteConfigMain::tiempoExtraComodin},
    {"maximoPreguntas", &RemoteConfigMain::maximoPreguntas},
    {"publicidad_test", &RemoteConfigMain::publicidad_test},
    {"minimoValorar", &RemoteConfigMain::minimoValorar},
    {"monedasRecompensaNivel", &RemoteConfigMain::monedasRecompensaNivel},
    {"recompensaComodinQuitarUno", &RemoteConfigMain::recompensaComodinQuitarUno},
    {"recompensaComodinVer", &RemoteConfigMain::recompensaComodinVer},
    {"recompensaComodinTiempo", &RemoteConfigMain::recompensaComodinTiempo},
    {"precioComodinQuitar", &RemoteConfigMain::precioComodinQuitar},
    {"precioCompodinTiempo", &RemoteConfigMain::precioCompodinTiempo},
    {"precioCompodinVer", &RemoteConfigMain::precioCompodinVer},
    {"precioCorazones", &RemoteConfigMain::precioCorazones},
    {"cambiarOrden", &RemoteConfigMain::cambiarOrden},
};

// A time as "YYYY-MM-DD HH:MM:SS" in UTC.
std::string DateTimeText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  // The reentrant form writes into the local parts instead of a buffer shared by the whole
  // process.
  gmtime_r(&seconds, &parts);
  // The format gives 19 characters for a four-digit year, such as "1970-01-01 00:00:00" for the
  // epoch, so 32 leaves room. strftime returns 0 when the text does not fit, and the result is
  // then empty.
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(text, length);
}

// Reports how the dependency check ended, though its lines speak of a fetch. Cancelled and faulted
// are asked before completed, so those endings get their own line; a check in none of the three
// states logs nothing.
void LogCheckOutcome(const engine::Task<DependencyStatus>& check) {
  if (check.IsCancelled()) {
    Log::Info("Fetch canceled.");
  } else if (check.IsFaulted()) {
    Log::Info("Fetch encountered an error.");
  } else if (check.IsCompleted()) {
    Log::Info("Fetch completed successfully!");
  }
}

// OnDependenciesChecked calls this before StartConfig has reached its own fetch, so the line
// describes an earlier fetch. A failure for a reason other than the two tested here logs nothing.
void LogFetchInfo(const platform::FetchInfo& info) {
  using platform::FetchFailureReason;
  using platform::LastFetchStatus;
  switch (info.status) {
    case LastFetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
    case LastFetchStatus::Failure:
      if (info.reason == FetchFailureReason::Throttled) {
        Log::Info("Fetch throttled until " + DateTimeText(info.throttledEndTime));
      } else if (info.reason == FetchFailureReason::Error) {
        Log::Info("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Success:
      Log::Info("Remote data loaded and ready (last fetch time " + DateTimeText(info.fetchTime) + ").");
      break;
  }
}

}  // namespace

// Builds a new rule on each call, which asks the service for its address again. A caller with many
// links can keep one LocalLinkRule and ask that.
bool LocalLinkForbidden(engine::World& world, std::string_view link) {
  return LocalLinkRule(world).Forbids(link);
}

// The address is read once, so the rule is a snapshot: a configuration activated later from
// another address needs a new rule. Without a service the members keep their initial values.
LocalLinkRule::LocalLinkRule(engine::World& world) {
  const auto* service = world.Service<platform::RemoteConfig>();
  if (!service) return;
  address_ = service->ActiveAddress();
  mayNameLocalFiles_ = platform::MayNameLocalFiles(address_);
}

// A link is refused only when both hold: the configuration's address may not name local files, and
// the link, resolved against that address, leads to a file.
bool LocalLinkRule::Forbids(std::string_view link) const {
  // Read as the download reads it, so no spelling of a file link passes here and is fetched there.
  return !mayNameLocalFiles_ && platform::ResolvesToFile(address_, link);
}

// Only builds the sentence and logs nothing. `where` becomes its subject, so it should name the
// entry or place that holds the link.
std::string LocalLinkRefusedLine(std::string_view where, std::string_view link) {
  return std::string(where) + " points its icon at " + platform::LinkForDisplay(link) +
         "; a document fetched over http or https may not point at local files, so the icon is left out "
         "(use an http or https link)";
}

// Every single space separates, so empty pieces are kept: "a  b" with two spaces gives "a", "" and
// "b". An empty text gives one empty piece, so the result has at least one element.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  while (true) {
    const std::size_t space = text.find(' ', begin);
    if (space == std::string::npos) {
      pieces.push_back(text.substr(begin));
      return pieces;
    }
    pieces.push_back(text.substr(begin, space - begin));
    begin = space + 1;
  }
}

// Accepts decimals and exponents and cuts towards zero: " 12.9 " gives 12, "-3.7" gives -3 and
// "1e3" gives 1000. An empty text, "abc" or "3 4" gives nothing, which leaves the choice of a
// substitute to the caller.
std::optional<int> ReadWholeNumber(const std::string& text) {
  std::string_view view = text;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!view.empty() && blank(view.front())) view.remove_prefix(1);
  while (!view.empty() && blank(view.back())) view.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is taken off first.
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  if (view.empty()) return std::nullopt;
  double number = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), number);
  // The end test refuses trailing characters, as in "20s". std::from_chars also reads "inf" and
  // "nan", and a NaN would slip through the range comparisons below, so only finite numbers go on.
  if (error != std::errc() || end != view.data() + view.size() || !std::isfinite(number)) return std::nullopt;
  const double whole = std::trunc(number);
  // The cast below is undefined for values an int cannot hold, so the range is tested first. Both
  // limits are exact as doubles, and because the fraction is already gone, 2147483647.9 still
  // passes as 2147483647.
  if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) return std::nullopt;
  return static_cast<int>(whole);
}

// Lists the keys with the way each value is read. "main_title_name" is added by hand because no
// field holds it; only DisplayData reads it.
std::vector<RemoteKeyInfo> RemoteKeys() {
  std::vector<RemoteKeyInfo> keys;
  for (const TextKey& k : kTextKeys) keys.push_back({k.key, RemoteKeyKind::Text});
  keys.push_back({"main_title_name", RemoteKeyKind::Text});
  keys.push_back({"order", RemoteKeyKind::SpaceList});
  for (const NumberKey& k : kNumberKeys) keys.push_back({k.key, RemoteKeyKind::Number});
  return keys;
}

// An instance that fails to claim its place stops here, with no saved defaults and no early
// values.
void RemoteConfigMain::Awake() {
  if (!ClaimInstance()) return;
  // Must come before CopyEarlierValues, which overwrites the fields; taken later, the defaults
  // would hold an earlier run's published values instead of the scene's.
  sceneDefaults_ = BuildDefaults();
  createdAt_ = world().time();
  if (const auto* service = world().Service<platform::RemoteConfig>())
    CopyEarlierValues(service->ActivatedValues());
}

// Only keys the earlier run activated are copied, quietly: SetUpKeys reads every key again and logs
// what is wrong with it. `order` is left to SetUpKeys, which appends to the scene's list.
void RemoteConfigMain::CopyEarlierValues(const platform::ConfigTexts& activated) {
  // With at least one activated key there is something to show already, so AwaitingFirstValues
  // never asks for a wait.
  earlierValues_ = !activated.empty();
  NotePublishedKeys(activated);
  for (const auto& [key, field] : kTextKeys) {
    if (const auto it = activated.find(key); it != activated.end()) this->*field = it->second;
  }
  for (const auto& [key, field] : kNumberKeys) {
    const auto it = activated.find(key);
    if (it == activated.end()) continue;
    // An unreadable number leaves the scene's value in place.
    if (const auto number = ReadWholeNumber(it->second)) this->*field = *number;
  }
  if (const auto it = activated.find("order"); it != activated.end()) holderOrder = it->second;
}

// True only while nothing has been activated before, this run has not settled, the wait has not
// run out and a network is reachable. With firstValuesWait at 5 and a creation time of 10, the
// answer is false from time 15 on.
bool RemoteConfigMain::AwaitingFirstValues() const {
  if (earlierValues_ || settled_ || world().time() - createdAt_ >= firstValuesWait) return false;
  // Without network no values can arrive, and nothing waits for them.
  const auto* device = world().Service<platform::Device>();
  // Without a device service the network state is unknown, and that counts as no reason to wait.
  return device && device->NetworkReachability() != platform::Reachability::NotReachable;
}

// Goes by the activated keys, not by the fields: a key that has only a default or a fallback value
// gives false.
bool RemoteConfigMain::HoldsPublishedValue(std::string_view key) const {
  return publishedKeys_.find(key) != publishedKeys_.end();
}

void RemoteConfigMain::NotePublishedKeys(const platform::ConfigTexts& activated) {
  // Cleared first, so a key that is gone from the newly activated set no longer counts as
  // published.
  publishedKeys_.clear();
  for (const auto& [key, value] : activated) publishedKeys_.insert(key);
}

void RemoteConfigMain::Start() {
  // Kept for the later steps: the checks, StartConfig and the Read methods use service_ without
  // looking it up again.
  service_ = world().Service<platform::RemoteConfig>();
  if (!service_) {
    Log::Error(
        "remote-config: no remote configuration service is provided; the fallback values are used "
        "and nothing is fetched (the host must provide one)");
    ApplyFallbacks();
    return;
  }
  StartCoroutine(CheckDependencies(service_->CheckDependencies()));
}

// Takes the task by value, so the coroutine holds its own copy while suspended; a reference would
// point at the temporary made in Start's call.
engine::Routine RemoteConfigMain::CheckDependencies(engine::Task<DependencyStatus> check) {
  co_await check;
  OnDependenciesChecked(check);
}

void RemoteConfigMain::OnDependenciesChecked(const engine::Task<DependencyStatus>& check) {
  // A check that failed or brought no result leaves dependencyStatus at its earlier value, and
  // that value then decides the branch below.
  if (check.IsCompleted() && check.result()) dependencyStatus = *check.result();
  if (dependencyStatus != DependencyStatus::Available) {
    Log::Error("Could not resolve all Firebase dependencies: " +
               std::string(platform::DependencyStatusName(dependencyStatus)));
    ApplyFallbacks();
  } else {
    StartCoroutine(StartConfig());
  }
  // Logged on both branches. service_ must be set by now; the path from Start gets here only after
  // its null check.
  LogCheckOutcome(check);
  LogFetchInfo(service_->LastFetchInfo());
}

// Ends the run without remote values. Beyond the constants, most texts become empty, while test,
// order and holderOrder are left as they are. Unlike StartConfig, it does not raise updateValues.
void RemoteConfigMain::ApplyFallbacks() {
  // Ends the wait in AwaitingFirstValues at once, since no fetch will follow.
  settled_ = true;
  publishedKeys_.clear();  // the fallbacks cover whatever an earlier run published
  videosSonId = "";
  activarTiempoGenerico = kFallbacks.activarTiempoGenerico;
  activarBotonShop = kFallbacks.activarBotonShop;
  monedasRewardShop = kFallbacks.monedasRewardShop;
  frecuenciaNivelesPremio = kFallbacks.frecuenciaNivelesPremio;
  tiempoExtraComodin = kFallbacks.tiempoExtraComodin;
  maximoPreguntas = kFallbacks.maximoPreguntas;
  publicidad_test = kFallbacks.publicidad_test;
  minimoValorar = kFallbacks.minimoValorar;
  monedasRecompensaNivel = kFallbacks.monedasRecompensaNivel;
  recompensaComodinQuitarUno = kFallbacks.recompensaComodinQuitarUno;
  recompensaComodinVer = kFallbacks.recompensaComodinVer;
  recompensaComodinTiempo = kFallbacks.recompensaComodinTiempo;
  precioComodinQuitar = kFallbacks.precioComodinQuitar;
  precioCompodinTiempo = kFallbacks.precioCompodinTiempo;
  precioCompodinVer = kFallbacks.precioCompodinVer;
  precioCorazones = kFallbacks.precioCorazones;
  cambiarOrden = kFallbacks.cambiarOrden;
  TextDisclaimerEng = "";
  TextDisclaimerSpain = "";
  // An empty setting must not wipe the link: urlUpdate then keeps the scene's value or the one
  // CopyEarlierValues put there.
  if (urlUpdateFallback.empty()) {
    Log::Error(
        "remote-config: the setting urlUpdateFallback is empty, so urlUpdate keeps its value; "
        "set a store-listing link in the scene");
  } else {
    urlUpdate = urlUpdateFallback;
  }
  if (const auto* device = world().Service<platform::Device>()) {
    // With the device service's own version as the published one, the version check named in the
    // message below has no difference to act on.
    version = device->Version();
  } else {
    Log::Error(
        "remote-config: no device service is provided, so version keeps its value and the version "
        "check may show the update screen (the host must provide one)");
  }
  moreGames = "";
  listaAppsNew = "";
  listaVrNew = "";
  listaEmulatorsNew = "";
  listaVideosGamepad = "";
  listaVideosEmulators = "";
  preguntasTxT = "";
  preguntasTxtVivo = "";
}

// Reads the fields as they are at the time of the call, which is why Awake calls it before
// anything else fills them. A text that is not set is registered as the empty text.
platform::ConfigDefaults RemoteConfigMain::BuildDefaults() const {
  platform::ConfigDefaults defaults;
  for (const auto& [key, field] : kTextKeys) defaults.emplace(key, (this->*field).value_or(""));
  // Widened to std::int64_t because ReadNumber looks for exactly that type when it falls back on a
  // default.
  for (const auto& [key, field] : kNumberKeys) defaults.emplace(key, static_cast<std::int64_t>(this->*field));
  defaults.emplace("order", order);
  return defaults;
}

// Runs the three service steps strictly one after another, since activation needs the fetch and
// the fields need the activation. The loops ask only whether a task is done, not how it ended, so
// the sequence goes on to SetUpKeys whichever way a step turns out.
engine::Routine RemoteConfigMain::StartConfig() {
  // Uses the values saved in Awake, because the fields may hold an earlier run's values by now.
  // They stay in a member, where ReadNumber looks up its fallback.
  defaults_ = sceneDefaults_;
  const auto setDefaults = service_->SetDefaults(defaults_);
  // At least one frame passes after each request, even when its task is already done.
  co_await engine::NextFrame{};
  while (!setDefaults.IsDone()) co_await engine::NextFrame{};

  // In Firebase Remote Config a cache age of zero makes stored values count as stale, so the fetch
  // asks the server again.
  const auto fetch = service_->Fetch(std::chrono::seconds(0));
  co_await engine::NextFrame{};
  while (!fetch.IsDone()) co_await engine::NextFrame{};

  const auto activate = service_->Activate();
  co_await engine::NextFrame{};
  while (!activate.IsDone()) co_await engine::NextFrame{};

  SetUpKeys();
  NotePublishedKeys(service_->ActivatedValues());
  // Raised only after the fields and the published keys are filled, so code that sees updateValues
  // or settled_ change finds the new values in place.
  updateValues = true;
  settled_ = true;
  co_await engine::NextFrame{};
}

// The field is set whatever the text is, so after a read it holds a value, possibly an empty one,
// and is no longer unset.
void RemoteConfigMain::ReadText(std::string_view key, std::optional<std::string>& field) const {
  field = service_->GetValue(key).AsText();
}

// Tries three sources in turn: the service's text, the default registered for the key, and the
// field's current value. With a default of 200, the text "12.9" gives 12, while "abc" gives 200
// and an error line.
void RemoteConfigMain::ReadNumber(std::string_view key, int& field) const {
  const std::string text = service_->GetValue(key).AsText();
  if (const auto number = ReadWholeNumber(text)) {
    field = *number;
    return;
  }
  const auto registered = defaults_.find(key);
  // Null both when the key has no registered default and when its default is not a number.
  const auto* fallback =
      registered == defaults_.end() ? nullptr : std::get_if<std::int64_t>(&registered->second);
  // The clamp keeps the cast from 64 to 32 bits in range.
  const int value =
      fallback ? static_cast<int>(std::clamp<std::int64_t>(*fallback, INT_MIN, INT_MAX)) : field;
  Log::Error("remote-config: key \"" + std::string(key) + "\" holds \"" + text +
             "\", which is not a number within the 32-bit range; its default " + std::to_string(value) +
             " is used (correct the value in the remote configuration)");
  field = value;
}

// Keeps the text whole in holderOrder and adds its pieces behind what the list already has: a
// scene list of "a" and the text "b c" end as "a", "b", "c".
void RemoteConfigMain::ReadOrder() {
  const std::string text = service_->GetValue("order").AsText();
  holderOrder = text;
  for (auto& piece : SplitAtSpaces(text)) order.push_back(std::move(piece));
}

void RemoteConfigMain::SetUpKeys() {
  // Describe offers this method as an operation, so it can be called before Start has found the
  // service or when there is none.
  if (!service_) {
    Log::Error(
        "remote-config: SetUpKeys has no remote configuration service to read; the fields keep their "
        "values");
    return;
  }
  ReadText("videosSonId", videosSonId);
  ReadText("listaAppsNew", listaAppsNew);
  ReadText("listaEmulatorsNew", listaEmulatorsNew);
  ReadText("listaVrNew", listaVrNew);
  ReadText("listaVideosEmulators", listaVideosEmulators);
  ReadText("listaVideosGamepad", listaVideosGamepad);
  // The remote key and the field have different names here; Describe uses the field's name, the
  // service the key's.
  ReadText("cross_promotion", moreGames);

  ReadNumber("frecuenciaNivelesPremio", frecuenciaNivelesPremio);
  ReadNumber("tiempoExtraComodin", tiempoExtraComodin);
  ReadNumber("maximoPreguntas", maximoPreguntas);
  ReadNumber("recompensaComodinQuitarUno", recompensaComodinQuitarUno);
  ReadNumber("recompensaComodinTiempo", recompensaComodinTiempo);
  ReadNumber("recompensaComodinVer", recompensaComodinVer);
  ReadNumber("precioComodinQuitar", precioComodinQuitar);
  ReadNumber("precioCompodinTiempo", precioCompodinTiempo);
  ReadNumber("precioCompodinVer", precioCompodinVer);
  ReadNumber("minimoValorar", minimoValorar);
  ReadNumber("precioCorazones", precioCorazones);
  ReadNumber("monedasRecompensaNivel", monedasRecompensaNivel);
  ReadNumber("cambiarOrden", cambiarOrden);
  ReadNumber("publicidad_test", publicidad_test);

  ReadText("test", test);
  ReadText("TextDisclaimerEng", TextDisclaimerEng);
  ReadText("TextDisclaimerSpain", TextDisclaimerSpain);
  ReadText("version", version);
  ReadText("preguntasTxT", preguntasTxT);
  ReadText("preguntasTxtVivo", preguntasTxtVivo);

  ReadNumber("monedasRewardShop", monedasRewardShop);
  ReadNumber("activarTiempoGenerico", activarTiempoGenerico);
  ReadNumber("activarBotonShop", activarBotonShop);

  ReadText("urlUpdate", urlUpdate);
  ReadOrder();
}

void RemoteConfigMain::DisplayData() {
  // May be called before Start, so it looks the service up itself when service_ is not set yet.
  // The value is only logged, not stored in a field.
  auto* service = service_ ? service_ : world().Service<platform::RemoteConfig>();
  if (!service) {
    Log::Error("remote-config: DisplayData has no remote configuration service to read");
    return;
  }
  Log::Info("main_title_name: " + service->GetValue("main_title_name").AsText());
}

// The names given here are those of the fields, not the remote keys, so moreGames appears under
// its own name. Settings such as urlUpdateFallback and firstValuesWait are described too, although
// no remote key fills them.
void RemoteConfigMain::Describe(engine::TypeInfo<RemoteConfigMain>& t) {
  t.field("videosSonId", &RemoteConfigMain::videosSonId)
      .field("activarTiempoGenerico", &RemoteConfigMain::activarTiempoGenerico)
      .field("activarBotonShop", &RemoteConfigMain::activarBotonShop)
      .field("monedasRewardShop", &RemoteConfigMain::monedasRewardShop)
      .field("frecuenciaNivelesPremio", &RemoteConfigMain::frecuenciaNivelesPremio)
      .field("tiempoExtraComodin", &RemoteConfigMain::tiempoExtraComodin)
      .field("maximoPreguntas", &RemoteConfigMain::maximoPreguntas)
      .field("test", &RemoteConfigMain::test)
      .field("publicidad_test", &RemoteConfigMain::publicidad_test)
      .field("minimoValorar", &RemoteConfigMain::minimoValorar)
      .field("monedasRecompensaNivel", &RemoteConfigMain::monedasRecompensaNivel)
      .field("recompensaComodinQuitarUno", &RemoteConfigMain::recompensaComodinQuitarUno)
      .field("recompensaComodinVer", &RemoteConfigMain::recompensaComodinVer)
      .field("recompensaComodinTiempo", &RemoteConfigMain::recompensaComodinTiempo)
      .field("precioComodinQuitar", &RemoteConfigMain::precioComodinQuitar)
      .field("precioCompodinTiempo", &RemoteConfigMain::precioCompodinTiempo)
      .field("precioCompodinVer", &RemoteConfigMain::precioCompodinVer)
      .field("precioCorazones", &RemoteConfigMain::precioCorazones)
      .field("order", &RemoteConfigMain::order)
      .field("holderOrder", &RemoteConfigMain::holderOrder)
      .field("cambiarOrden", &RemoteConfigMain::cambiarOrden)
      .field("TextDisclaimerEng", &RemoteConfigMain::TextDisclaimerEng)
      .field("TextDisclaimerSpain", &RemoteConfigMain::TextDisclaimerSpain)
      .field("urlUpdate", &RemoteConfigMain::urlUpdate)
      .field("version", &RemoteConfigMain::version)
      .field("moreGames", &RemoteConfigMain::moreGames)
      .field("listaAppsNew", &RemoteConfigMain::listaAppsNew)
      .field("listaVrNew", &RemoteConfigMain::listaVrNew)
      .field("listaEmulatorsNew", &RemoteConfigMain::listaEmulatorsNew)
      .field("listaVideosGamepad", &RemoteConfigMain::listaVideosGamepad)
      .field("listaVideosEmulators", &RemoteConfigMain::listaVideosEmulators)
      .field("preguntasTxT", &RemoteConfigMain::preguntasTxT)
      .field("preguntasTxtVivo", &RemoteConfigMain::preguntasTxtVivo)
      .field("urlUpdateFallback", &RemoteConfigMain::urlUpdateFallback)
      .field("firstValuesWait", &RemoteConfigMain::firstValuesWait)
      .field("dependencyStatus", &RemoteConfigMain::dependencyStatus)
      .field("updateValues", &RemoteConfigMain::updateValues)
      .operation("SetUpKeys", &RemoteConfigMain::SetUpKeys)
      .operation("DisplayData", &RemoteConfigMain::DisplayData)
      .singleton(&InstanceIn);
}

}  // namespace padshelf
