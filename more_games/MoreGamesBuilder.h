// The more-games list: it reads the cross-promotion text of the remote configuration once, creates one
// entry per promoted game under its own object (or, on request, one per game of the offline fallback
// list), sizes the scroll content and keeps only the entries on screen drawn.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "lists/VisibilityPass.h"
#include "more_games/CrossPromoItem.h"

namespace engine {
class Scrollbar;
class Text;
struct Sprite;
}  // namespace engine

namespace padshelf {

class MoreGames;

class MoreGamesBuilder : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  // The parsed text.
  struct Item {
    std::vector<CrossPromoItem::Item> crossItems;
    static void Describe(engine::RecordInfo<Item>& r);
  };
  // One game of the offline fallback list.
  struct notInternetCase {
    std::string name;
    std::string url;
    std::shared_ptr<engine::Sprite> image;
    static void Describe(engine::RecordInfo<notInternetCase>& r);
  };

  engine::Ref<MoreGamesBuilder> contentMoreGames;  // absent: this builder
  engine::Ref<engine::Text> textNumeroMoreGames;
  Item item;
  ObjectRef scrollRectPadre;
  int numeroDeJuegosReales = 0;
  ObjectRef buttonPlantilla;
  std::vector<notInternetCase> notInternet;
  bool start = true;
  float limiteSupScroll = 0;
  float limiteInfScroll = 0;
  std::vector<engine::Ref<MoreGames>> botonesEnPantalla;
  bool puedeOptimizar = false;
  float altoCelda = 0;
  float anchoCelda = 0;
  // Declared and used by no operation.
  float posicionY = 0;
  float c = 0;
  float height = 0;
  engine::Ref<engine::Scrollbar> bar;

  // Creation: cell measurement.
  void Awake() override;
  // Each frame: count, count label, the parse, the pending build, the visibility pass.
  void Update() override;
  // Deactivation: back to world height 0.
  void OnDisable() override;

  void SetUpMoreGames();
  void CompruebaJuegosRemote();
  void CompruebaJuegosLocales();
  void OptimizaScroll();

  static void Describe(engine::TypeInfo<MoreGamesBuilder>& t);

 private:
  MoreGamesBuilder& ListOwner();
  // The parse; false when the text could not be read (then the frame's build and pass wait).
  bool Parse();
  // After the entries exist: count, size, collect, and turn the pass on.
  void FinishBuild(int n, bool conEspacio);

  bool configureOnce = true;
  // The last text that could not be read: it is not parsed again until the text changes.
  std::optional<std::optional<std::string>> failedText_;
  std::set<std::string> loggedFailures_;  // each distinct failure is logged once

  VisibilityPass pass_;
};

}  // namespace padshelf
