// The builder of one catalogue view, inside the list object that the commands create for each
// opening: it takes the records of its category from the holder, creates one entry per record, sorts
// or shuffles them, narrows them to free or paid on request, gives the view's reward-gated filter
// buttons their stored keys, sizes the scroll content and keeps only the entries on screen drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CatalogueEnums.h"
#include "content/Contenido.h"
#include "engine/Component.h"
#include "engine/Singleton.h"
#include "engine/World.h"
#include "lists/VisibilityPass.h"
#include "localisation/DisplayTexts.h"

namespace engine {
class Button;
class Scrollbar;
class Text;
}  // namespace engine

namespace padshelf {

class AppGame;
class ContenidoPlantilla;
class RecordView;

class AppGamesBuilder : public engine::Component, public engine::Singleton<AppGamesBuilder> {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  TIPO_CATE filtroCate = TIPO_CATE::Todos;
  TIPO_APP appTipo = TIPO_APP::JUEGO;
  TIPO_ORDEN ordenTipo = TIPO_ORDEN::NINGUNO;
  ObjectRef buttonPlantilla;
  std::vector<engine::Ref<engine::Button>> botonesFiltro;
  ObjectRef plantillaContenido;
  int numeroJuegosActivos = 0;
  std::vector<Contenido> contenidoList;
  engine::Ref<AppGamesBuilder> contentMoreGames;  // absent: this builder
  ObjectRef scrollRectPadre;
  int numeroDeJuegosReales = 0;
  ObjectRef panelLoading;
  float tiempoLoading = 1.5f;
  ObjectRef panelError;
  std::shared_ptr<engine::AudioClip> sonidoError;
  std::vector<engine::Ref<AppGame>> botonesEnPantalla;
  bool start = true;
  bool puedeOptimizar = false;
  bool desactivarLista = false;
  engine::Ref<engine::Text> textNumeroMoreGames;
  float limiteSupScroll = 0;
  float limiteInfScroll = 0;
  float altoCelda = 0;
  float anchoCelda = 0;
  // Declared and used by no operation.
  int numeroBotonesTodos = 0;
  int numeroBotonesFree = 0;
  int numeroBotonesPay = 0;
  int totalContenido = 0;
  bool barajarBotones = false;
  float posicionY = 0;
  engine::Ref<engine::Scrollbar> bar;
  // Ours: a chosen view of the records instead of the category rule; none keeps the rule.
  engine::Ref<RecordView> recordView;

  // Creation: singleton rule, cell measurement, filter-button keys.
  void Awake() override;
  // Start: error panel hidden, loading panel shown.
  void Start() override;
  // Each frame: count, count label, the pending build, the visibility pass.
  void Update() override;
  // Deactivation: back to world height 0.
  void OnDisable() override;

  void CompruebaJuegosRemote();
  void BarajaBotones();
  void OrdenarPorNombreAZ();
  void OrdenarPorNombreZA();
  void OrdenarPorPegiMasMenos();
  void OrdenarPorPegiMenosMas();
  void OrdenarPorValoracionMasMenos();
  void OrdenarPorValoracionMenosMas();
  // "TODOS", "FREE" or "PAY".
  void FiltroJuegos(std::string pago);
  void CompruebaKeysFiltro();
  void CambiaKeysBotones(std::string keySuma);
  void OptimizaScroll();
  // The re-count after a build or a filter: panels, count of shown entries, content size.
  void CambiaScroll();

  static void Describe(engine::TypeInfo<AppGamesBuilder>& t);

  // The argument of the last FiltroJuegos ("" before the first) and how many have run, for views
  // that narrow the list further within what the free/paid filter shows.
  const std::string& lastPriceFilter() const { return lastPriceFilter_; }
  unsigned priceFilterRuns() const { return priceFilterRuns_; }

 private:
  AppGamesBuilder& ListOwner();
  std::vector<AppGame*> CollectShownEntries();
  const ContenidoPlantilla* Holder() const;
  void UpdateCount();
  // Colours the price labels and shows the entries' texts in the stored language.
  void ColourPriceLabels();
  void ShowEntryTexts();
  void FollowLanguage();
  // The order in which the build creates the entries of the accepted records (indices into
  // `registros`): the order the sort will put them in, so that it moves none of them. The sort still
  // runs over whatever the builder holds, so the result is the one of creating them in list order.
  std::vector<std::size_t> ComputeCreationOrder(const std::vector<Contenido>& registros,
                                                const std::vector<std::size_t>& aceptados) const;
  // The order of the build, over the entries it has just collected.
  void SortEntries(const std::vector<AppGame*>& entradas);
  // Stable sort of `entradas` by one text field (nullptr: absent, before every text); each entry in
  // sorted order goes to the sibling position equal to its index.
  using KeyGetter = const std::string* (*)(const AppGame&);
  void SortBy(const std::vector<AppGame*>& entradas, KeyGetter clave, bool descendente);
  void SizeList(int n);

  VisibilityPass pass_;
  std::string lastPriceFilter_;
  unsigned priceFilterRuns_ = 0;
  localisation::ShownLanguage shownLanguage_;  // the language the entries' texts are shown in
  unsigned placementSeen_ = 0;  // the layout the cell was measured in
};

}  // namespace padshelf
