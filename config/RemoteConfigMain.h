// The remotely set values of the app: checks the remote configuration service, registers a default for
// every key, fetches, activates and copies each key into a public field that other components read
// through the singleton.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "platform/RemoteConfig.h"

namespace platform {
void DescribeEnum(engine::EnumInfo<DependencyStatus>& e);
}  // namespace platform

namespace padshelf {

class RemoteConfigMain : public engine::Component, public engine::Singleton<RemoteConfigMain> {
 public:
  // Fields fed by a remote key. A field that holds no text registers the empty text as its default.
  std::optional<std::string> videosSonId;
  int activarTiempoGenerico = 0;
  int activarBotonShop = 1;
  int monedasRewardShop = 200;
  int frecuenciaNivelesPremio = 10;
  int tiempoExtraComodin = 20;
  int maximoPreguntas = 0;
  std::optional<std::string> test;
  int publicidad_test = 0;
  int minimoValorar = 0;
  int monedasRecompensaNivel = 0;
  int recompensaComodinQuitarUno = 0;
  int recompensaComodinVer = 0;
  int recompensaComodinTiempo = 0;
  int precioComodinQuitar = 0;
  int precioCompodinTiempo = 0;
  int precioCompodinVer = 0;
  int precioCorazones = 0;
  std::vector<std::string> order;
  std::optional<std::string> holderOrder;
  int cambiarOrden = 0;
  std::optional<std::string> TextDisclaimerEng;
  std::optional<std::string> TextDisclaimerSpain;
  std::optional<std::string> urlUpdate;
  std::optional<std::string> version;
  std::optional<std::string> moreGames;
  std::optional<std::string> listaAppsNew;
  std::optional<std::string> listaVrNew;
  std::optional<std::string> listaEmulatorsNew;
  std::optional<std::string> listaVideosGamepad;
  std::optional<std::string> listaVideosEmulators;
  std::optional<std::string> preguntasTxT;
  std::optional<std::string> preguntasTxtVivo;

  // Setting: the store-listing link that `urlUpdate` takes when the service is unavailable.
  std::string urlUpdateFallback;
  // Setting: the longest wait, in seconds of app time from creation, for this run's values when no
  // earlier run activated any (a fetch that never ends); above the service's own time-outs.
  float firstValuesWait = 30;

  // State.
  platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
  bool updateValues = false;

  // Creation: the singleton rule, then the values an earlier run activated, so that every reader sees
  // them until this run's values are copied.
  void Awake() override;
  // Starts the dependency check; its continuation applies the fallbacks or starts StartConfig.
  void Start() override;

  // Defaults, fetch, activate and copy, one step per frame.
  engine::Routine StartConfig();
  // Copies every key into its field, in a fixed order.
  void SetUpKeys();
  // Writes the key "main_title_name" to the log.
  void DisplayData();

  // True while readers should wait for this run's values: no earlier run activated any, this run's
  // have not been copied (nor the fallbacks applied), firstValuesWait has not passed and the device
  // reaches a network.
  bool AwaitingFirstValues() const;
  // Whether `key` has a value that the maker published (activated by this or an earlier run), as
  // opposed to a registered default, a fallback or a value that has not arrived.
  bool HoldsPublishedValue(std::string_view key) const;

  static void Describe(engine::TypeInfo<RemoteConfigMain>& t);

 private:
  engine::Routine CheckDependencies(engine::Task<platform::DependencyStatus> check);
  void OnDependenciesChecked(const engine::Task<platform::DependencyStatus>& check);
  void ApplyFallbacks();
  platform::ConfigDefaults BuildDefaults() const;
  void ReadText(std::string_view key, std::optional<std::string>& field) const;
  void ReadNumber(std::string_view key, int& field) const;
  void ReadOrder();
  void CopyEarlierValues(const platform::ConfigTexts& activated);
  void NotePublishedKeys(const platform::ConfigTexts& activated);

  platform::RemoteConfig* service_ = nullptr;
  // The defaults registered with the service: what a number key falls back to when its value is bad.
  platform::ConfigDefaults defaults_;
  // The scene's values as defaults, taken at creation before the earlier run's values cover them.
  platform::ConfigDefaults sceneDefaults_;
  bool earlierValues_ = false;  // an earlier run's activated values were copied at creation
  bool settled_ = false;        // this run's values were copied, or the fallbacks applied
  std::set<std::string, std::less<>> publishedKeys_;  // the keys of the activated values
  double createdAt_ = 0;
};

// True when `link`, read as the download reads it (platform::ParseLink), names a local file and the
// remote values come from a document fetched over http or https, which may not point icons at local
// files (a document read from a file: address, such as the bundled catalogue, may).
bool LocalLinkForbidden(engine::World& world, std::string_view link);
// The same check for many links of one document: the document's address is read once.
class LocalLinkRule {
 public:
  explicit LocalLinkRule(engine::World& world);
  bool Forbids(std::string_view link) const;

 private:
  std::string address_;
  bool mayNameLocalFiles_ = true;
};
// The error line for such a link; `where` names the key and the record, after a subsystem prefix.
std::string LocalLinkRefusedLine(std::string_view where, std::string_view link);

// How the app reads a remote key: as text, as a whole number, or as text split at spaces ("order").
enum class RemoteKeyKind { Text, Number, SpaceList };
struct RemoteKeyInfo {
  std::string_view key;
  RemoteKeyKind kind;
};
// Every key the app reads (SetUpKeys, and "main_title_name" for DisplayData), texts first.
std::vector<RemoteKeyInfo> RemoteKeys();

// Splits at every single space; consecutive spaces give empty pieces and the empty text one piece.
std::vector<std::string> SplitAtSpaces(const std::string& text);
// A remote value read as a number truncated toward zero; none when the text is not a finite number
// or the result is outside the range of int.
std::optional<int> ReadWholeNumber(const std::string& text);

}  // namespace padshelf
