// A small world for the content and catalogue tests: the shell (start-up finished) with its sound
// sources and no-connection pop-up, the record holder, a list template and an entry template built
// in code as the real prefabs are, a list pop-up with its commands, and the platform doubles.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsTypes.h"
#include "ads/BotonReward.h"
#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "catalogue/CatalogueTypes.h"
#include "config/ConfigTypes.h"
#include "config/RemoteConfigMain.h"
#include "content/ContenidoPlantilla.h"
#include "content/ContentTypes.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lists/TextOrder.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/LocalisationTypes.h"
#include "platform/Random.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/FakeHttp.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "platform/testing/MemoryPreferences.h"
#include "shell/IniciandoApp.h"
#include "shell/ShellTypes.h"

namespace padshelf_test {

using padshelf::Contenido;
using Clip = std::shared_ptr<engine::AudioClip>;

constexpr float kStep = 0.1f;
constexpr float kCellHeight = 100;
constexpr float kCellWidth = 500;
constexpr float kSpacing = 10;

inline Clip MakeClip(std::string name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->length = 0.2f;
  return clip;
}

inline std::shared_ptr<engine::Sprite> MakeSprite(std::string name) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = std::move(name);
  return s;
}

// One catalogue record; the fields a test does not name get ordinary values.
inline Contenido Record(std::string id, std::string game, std::string cate = "Acción",
                        std::string tipo = "JUEGO", std::string pago = "FREE", std::string pegi = "PEGI_3",
                        std::string valoracion = "4.5", std::string esVr = "FALSE") {
  Contenido c;
  c.id = std::move(id);
  c.game = std::move(game);
  c.package = "com.example." + c.id;
  c.urlPlayStore = "https://play.example/" + c.id;
  c.urlIcon = "icons/" + c.id + ".png";
  c.cate = std::move(cate);
  c.pegi = std::move(pegi);
  c.valoracion = std::move(valoracion);
  c.pago = std::move(pago);
  c.tipo = std::move(tipo);
  c.esVr = std::move(esVr);
  return c;
}

// A random source that answers a script of draws (then the lower bound) and records each range.
class ScriptedRandom final : public platform::Random {
 public:
  std::deque<int> draws;
  std::vector<std::pair<int, int>> ranges;
  int Range(int minInclusive, int maxExclusive) override {
    ranges.emplace_back(minInclusive, maxExclusive);
    if (draws.empty()) return minInclusive;
    const int d = draws.front();
    draws.pop_front();
    return d;
  }
  void Seed(std::uint32_t) override {}
};

// Stretches a rectangle over its parent.
inline void Stretch(engine::GameObject* o) {
  o->rect().SetAnchorMin({0, 0});
  o->rect().SetAnchorMax({1, 1});
  o->rect().SetSizeDelta({0, 0});
  o->rect().SetAnchoredPosition({0, 0});
}

class CatalogueWorld {
 public:
  platform::doubles::MemoryPreferences prefs;
  platform::doubles::FakeDevice device;
  platform::doubles::FakeHttp http;
  platform::doubles::FakeRemoteConfig remoteService;
  bool earlierRemoteValues = true;  // Build gives remoteService values an earlier run activated
  ScriptedRandom random;
  Clip click = MakeClip("click"), errorClip = MakeClip("error");
  std::shared_ptr<engine::Sprite> badges[5] = {MakeSprite("pegi3"), MakeSprite("pegi7"), MakeSprite("pegi12"),
                                               MakeSprite("pegi16"), MakeSprite("pegi18")};
  std::shared_ptr<engine::Sprite> templateBadge = MakeSprite("sinPegi");

  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  padshelf::IniciandoApp* shell = nullptr;
  padshelf::RemoteConfigMain* remote = nullptr;
  engine::AudioSource* soundSource = nullptr;
  engine::GameObject* popupSinConexion = nullptr;
  engine::GameObject* holderObject = nullptr;
  padshelf::ContenidoPlantilla* holder = nullptr;
  engine::GameObject* entryTemplate = nullptr;
  engine::GameObject* listTemplate = nullptr;
  padshelf::AppGamesBuilder* templateBuilder = nullptr;
  padshelf::AppManager* manager = nullptr;
  engine::GameObject* popup = nullptr;
  engine::GameObject* place = nullptr;
  padshelf::CambiaIdioma* title = nullptr;
  // Called by Build once the world has the doubles, to put other services in their place (a
  // benchmark's real download service, the assets of the real templates).
  std::function<void(engine::World&)> provide;

  CatalogueWorld() {
    engine::Log::SetEcho(false);
    engine::RegisterEngineTypes(registry);
    padshelf::RegisterConfigTypes(registry);
    padshelf::RegisterShellTypes(registry);
    padshelf::RegisterAdsTypes(registry);
    padshelf::RegisterLocalisationTypes(registry);
    padshelf::RegisterContentTypes(registry);
    padshelf::RegisterCatalogueTypes(registry);
  }

  // A fresh world: the shell with its start-up finished, optionally the remote configuration
  // component (whose service never answers, so its fields keep what the test sets), the holder.
  void Build(bool withRemote = true) {
    world.reset();
    engine::Log::Clear();
    world = std::make_unique<engine::World>(registry);
    world->Provide<platform::Preferences>(&prefs);
    world->Provide<platform::Device>(&device);
    world->Provide<platform::Http>(&http);
    world->Provide<platform::Random>(&random);
    world->Provide<platform::RemoteConfig>(&remoteService);
    // Values activated by an earlier run: the parsers do not wait for this run's.
    if (earlierRemoteValues) remoteService.SetActiveValue("test", "earlier run");
    if (provide) provide(*world);
    padshelf::UseTextOrder(*world, std::make_unique<padshelf::TextOrder>("es"));
    world->BeginSceneBuild();
    engine::GameObject* sound = world->CreateObject("SoundSource");
    sound->SetTag("SoundSource");
    soundSource = sound->AddComponent<engine::AudioSource>();
    soundSource->playOnAwake = false;
    engine::GameObject* music = world->CreateObject("MusicSource");
    music->SetTag("MusicSource");
    music->AddComponent<engine::AudioSource>()->playOnAwake = false;
    popupSinConexion = world->CreateObject("popupSinConexionGame");
    shell = world->CreateObject("App")->AddComponent<padshelf::IniciandoApp>();
    shell->aceptadoConsent = true;  // no start-up sequence: the test finishes it by hand
    shell->tiempoCargando = 1;
    shell->sonidoBotonesUi = click;
    shell->popupSinConexionGame = popupSinConexion;
    remote = nullptr;
    if (withRemote) remote = world->CreateObject("RemoteConfig")->AddComponent<padshelf::RemoteConfigMain>();
    world->EndSceneBuild();
    holderObject = world->CreateTemplate("Contenidos");
    holder = holderObject->AddComponent<padshelf::ContenidoPlantilla>();
    entryTemplate = nullptr;
    listTemplate = nullptr;
    manager = nullptr;
    Frames(1);
    popupSinConexion->SetActive(false);
    shell->inicioTerminado = true;
  }

  void SetOnline(bool online) {
    device.SetNetworkReachable(online);
    Frames(1);  // the shell refreshes its flag every frame
  }

  // The entry template: image and button (pressing calls AbrirUrl), AppGame, and its inner objects.
  engine::GameObject* MakeEntryTemplate() {
    engine::GameObject* root = world->CreateTemplate("Entrada");
    root->rect().SetSizeDelta({kCellWidth, kCellHeight});
    root->AddComponent<engine::Image>();
    auto* button = root->AddComponent<engine::Button>();
    button->onClick.calls.push_back({engine::Ref<engine::GameObject>(root), "AppGame", "AbrirUrl", {}});
    auto* entry = root->AddComponent<padshelf::AppGame>();
    auto child = [&](const char* name) { return world->CreateObject(name, root); };
    auto label = [&](const char* name) { return child(name)->AddComponent<engine::Text>(); };
    entry->objetoLoading = child("Cargando");
    entry->IconImage = child("Icono")->AddComponent<engine::RawImage>();
    entry->nameText = label("Nombre");
    entry->cateText = label("Categoria");
    entry->cateText->SetText("(categoría)");
    entry->valText = label("Estrellas");
    entry->pagoText = label("Precio");
    entry->tipoText = label("Tipo");
    engine::GameObject* pegi = child("Pegi");
    pegi->AddComponent<engine::Image>()->sprite = templateBadge;
    entry->objetoPegi = pegi;
    entry->objetoVR = child("VR");
    entry->pegi3 = badges[0];
    entry->pegi7 = badges[1];
    entry->pegi12 = badges[2];
    entry->pegi16 = badges[3];
    entry->pegi18 = badges[4];
    entry->objetosOcultar = {&entry->IconImage->gameObject(), &entry->nameText->gameObject(), pegi};
    entryTemplate = root;
    return root;
  }

  // The list template: a scroll view whose content is the builder (one column of cells), two
  // reward-gated filter buttons, the loading and error panels and the count label.
  engine::GameObject* MakeListTemplate() {
    if (!entryTemplate) MakeEntryTemplate();
    engine::GameObject* root = world->CreateTemplate("Lista");
    Stretch(root);
    engine::GameObject* view = world->CreateObject("Vista", root);
    Stretch(view);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    engine::GameObject* content = world->CreateObject("Juegos", view);
    content->rect().SetAnchorMin({0.5f, 1});
    content->rect().SetAnchorMax({0.5f, 1});
    content->rect().SetPivot({0.5f, 1});
    scroll->content = content;
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {kCellWidth, kCellHeight};
    grid->spacing = {0, kSpacing};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    auto* builder = content->AddComponent<padshelf::AppGamesBuilder>();
    builder->buttonPlantilla = entryTemplate;
    builder->contentMoreGames = builder;
    builder->scrollRectPadre = view;
    builder->sonidoError = errorClip;
    engine::GameObject* filters = world->CreateObject("Filtros", root);
    for (const char* name : {"FiltroGratis", "FiltroPago"}) {
      engine::GameObject* b = world->CreateObject(name, filters);
      builder->botonesFiltro.emplace_back(b->AddComponent<engine::Button>());
      b->AddComponent<padshelf::BotonReward>()->tipoReward = padshelf::BotonReward::REWARD::MUCHAS;
    }
    builder->panelLoading = world->CreateObject("PanelCargando", root);
    builder->panelError = world->CreateObject("PanelError", root);
    builder->textNumeroMoreGames = world->CreateObject("Contador", root)->AddComponent<engine::Text>();
    listTemplate = root;
    templateBuilder = builder;
    return root;
  }

  // A shown list pop-up with its commands, title label (English text only) and the list's place.
  padshelf::AppManager* MakePopup() {
    if (!listTemplate) MakeListTemplate();
    world->BeginSceneBuild();
    engine::GameObject* canvas = world->CreateObject("Canvas");
    Stretch(canvas);
    popup = world->CreateObject("popupCatalogo", canvas);
    Stretch(popup);
    engine::GameObject* label = world->CreateObject("Titulo", popup);
    auto* text = label->AddComponent<engine::Text>();
    title = label->AddComponent<padshelf::CambiaIdioma>();
    title->textEng = "GAMES";
    place = world->CreateObject("PosLista", popup);
    Stretch(place);
    manager = popup->AddComponent<padshelf::AppManager>();
    manager->plantillaList = listTemplate;
    manager->posPlantilla = place;
    manager->tituloPop = text;
    manager->plantillaContenido = holderObject;
    world->EndSceneBuild();
    return manager;
  }

  // Opens a list with the current choice and runs the frame that builds it.
  padshelf::AppGamesBuilder* OpenList() {
    if (!manager) MakePopup();
    manager->InstanciaPlantilla();
    Frames(1);
    return ListBuilder();
  }

  padshelf::AppGamesBuilder* ListBuilder() const {
    engine::GameObject* list = manager ? manager->plantillaMuestra.get() : nullptr;
    return list ? list->GetComponentInChildren<padshelf::AppGamesBuilder>(true) : nullptr;
  }

  // Names of the entries on shown objects in sibling order.
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    if (auto* b = ListBuilder())
      for (auto* e : b->gameObject().GetComponentsInChildren<padshelf::AppGame>(false))
        names.push_back(e->game_name);
    return names;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->Tick(kStep);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
};

}  // namespace padshelf_test
