// The catalogue builder: build, sorts, shuffle, free/paid filter, filter-button keys, re-count.
#include "catalogue/AppGamesBuilder.h"

#include <climits>
#include <optional>

#include "catalogue/AppGame.h"
#include "catalogue/CatalogueRules.h"
#include "catalogue/RecordView.h"
#include "catalogue/ViewOrder.h"
#include "content/ContenidoPlantilla.h"
#include "engine/Log.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "lists/ListBuilding.h"
#include "lists/ListSizing.h"
#include "lists/TextOrder.h"
#include "lists/VisibilityPass.h"
#include "localisation/DisplayTexts.h"
#include "shell/Shell.h"

namespace padshelf {

using engine::Log;

namespace {

using engine::Show;

// Label colours for the price kinds, as red, green, blue and alpha from 0 to 1: cyan marks "PAY"
// and green marks "FREE".
constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

}  // namespace

// ---- lifecycle ----

void AppGamesBuilder::Awake() {
  ClaimInstance();
  MeasureCell(gameObject(), buttonPlantilla.get(), altoCelda, anchoCelda);
  // Remembers which layout the cell was measured in, so that FollowLayoutFlip can tell when the
  // layout has changed since.
  placementSeen_ = world().placementStamp();
  CompruebaKeysFiltro();
}

// The loading panel stays up through the build and goes when CambiaScroll runs, tiempoLoading
// seconds after it.
void AppGamesBuilder::Start() {
  Show(panelError, false);
  Show(panelLoading, true);
}

void AppGamesBuilder::Update() {
  const std::optional<Shell> shell = Shell::Current();
  // Until the shell reports its start finished, the pending build just waits: start stays true and
  // the next frame tries again.
  if (desactivarLista || !shell || !shell->inicioTerminado()) return;
  UpdateCount();
  ShowCount(textNumeroMoreGames, ListOwner().numeroDeJuegosReales);
  // The whole build happens within this one call, which also clears start. The checks further down
  // therefore already see a built list in the same frame.
  if (start) CompruebaJuegosRemote();
  // A built list keeps its content sized for the layout shown (a portrait column, a landscape grid).
  else
    FollowLayoutFlip(gameObject(), scrollRectPadre.get(), buttonPlantilla.get(), altoCelda, anchoCelda,
                     placementSeen_);
  if (puedeOptimizar) OptimizaScroll();
  if (!start) FollowLanguage();
}

// An object about to be destroyed is left where it is, since moving it would serve nothing.
void AppGamesBuilder::OnDisable() {
  if (!gameObject().isMarkedForDestroy()) MoveToHeightZero(gameObject());
}

// ---- the build ----

AppGamesBuilder& AppGamesBuilder::ListOwner() { return contentMoreGames ? *contentMoreGames : *this; }

// Gives nullptr both for an unset plantillaContenido and for an object without the component, so
// callers need one check for the two cases.
const ContenidoPlantilla* AppGamesBuilder::Holder() const {
  return plantillaContenido ? plantillaContenido->GetComponent<ContenidoPlantilla>() : nullptr;
}

// The false argument leaves out inactive objects, so entries switched off by FiltroJuegos are
// neither sorted nor counted.
std::vector<AppGame*> AppGamesBuilder::CollectShownEntries() {
  return ListOwner().gameObject().GetComponentsInChildren<AppGame>(false);
}

// The total comes from this builder's own holder, but the counter and start flag belong to the
// list owner, which is another builder when contentMoreGames is set. A missing holder counts as
// zero records.
void AppGamesBuilder::UpdateCount() {
  const ContenidoPlantilla* holder = Holder();
  const int total = holder ? ClampCount(holder->botonesContenido.size()) : 0;
  AppGamesBuilder& lista = ListOwner();
  ApplyCount(total, total, lista.start, lista.numeroDeJuegosReales);
}

// Builds the list in one pass: choose record indices, copy an entry for each in sorted order, size
// the content, collect the entries, colour and translate them, then sort or shuffle if needed.
// Entries left from an earlier run are not removed here, so the collected set can be larger than
// the set just created.
void AppGamesBuilder::CompruebaJuegosRemote() {
  contenidoList.clear();
  numeroDeJuegosReales = 0;
  appTipo = PickAppType(filtroCate, appTipo);

  const ContenidoPlantilla* holder = Holder();
  std::vector<AppGame*> creadas;  // in creation order, which is the sorted order
  if (!holder)
    Log::Error("catalogue: plantillaContenido of list " + gameObject().Path() +
               " carries no ContenidoPlantilla, so the list stays empty; set it in the list template");
  if (holder && !buttonPlantilla)
    Log::Error("catalogue: list " + gameObject().Path() +
               " has no entry template (buttonPlantilla), so it "
               "stays empty; set it in the list template");
  // Without a holder or a template the steps after this block still run, so an empty list also
  // leaves the loading state and reaches the error panel.
  if (holder && buttonPlantilla) {
    const std::vector<Contenido>& registros = holder->botonesContenido;
    std::vector<std::size_t> aceptados;
    if (const RecordView* view = recordView.get()) {
      aceptados = view->Select(registros);
      // Indices from a view are used unchecked below, so those past the end are dropped first.
      // With 10 records, a selection of 3, 10, 7 becomes 3, 7.
      std::erase_if(aceptados, [&](std::size_t i) { return i >= registros.size(); });
    } else {
      for (std::size_t i = 0; i < registros.size(); ++i)
        if (IsInCategory(filtroCate, registros[i].cate, registros[i].tipo)) aceptados.push_back(i);
    }
    // contenidoList follows the order of acceptance, not the sorted order in which the entries are
    // created.
    for (std::size_t i : aceptados) contenidoList.push_back(registros[i]);
    bool warned = false;
    for (std::size_t i : ComputeCreationOrder(registros, aceptados)) {
      if (AppGame* entry = CopyEntry<AppGame>(*this, *buttonPlantilla, warned, "catalogue", "AppGame")) {
        creadas.push_back(entry);
        entry->InitContenido(registros[i]);
      }
      // Counts accepted records, even one whose copy gave no entry. The check stops at INT_MAX
      // because overflowing a signed int is undefined behaviour.
      if (numeroDeJuegosReales < INT_MAX) ++numeroDeJuegosReales;
    }
  }

  SizeList(numeroDeJuegosReales);
  const std::vector<AppGame*> entradas = CollectShownEntries();
  // This has to come before the colouring, the texts and the shuffle, which all walk
  // botonesEnPantalla.
  botonesEnPantalla.assign(entradas.begin(), entradas.end());
  ColourPriceLabels();
  // Colouring moves nothing, so the entries the sort would collect again are these. When they are
  // exactly the entries just created, in creation order, they already stand sorted (a stable sort
  // keeps them as they are), so only a shuffle still has work to do.
  // A view that keeps its own order has its entries created in that order and left there.
  const bool ordenPropio = recordView && recordView->KeepsOwnOrder();
  if (!ordenPropio && (ordenTipo == TIPO_ORDEN::NINGUNO || entradas != creadas)) SortEntries(entradas);

  // Clearing start keeps Update from building again on the next frame. The visibility pass may run
  // at once, while the loading panel is still shown.
  start = false;
  puedeOptimizar = true;
  Invoke(&AppGamesBuilder::CambiaScroll, tiempoLoading);
}

// The colour is chosen from the raw _pago, because the label's text depends on the language. Any
// other price kind keeps the template's colour.
void AppGamesBuilder::ColourPriceLabels() {
  for (const auto& ref : botonesEnPantalla) {
    AppGame* e = ref.get();
    if (!e) continue;
    if (engine::Text* pago = e->pagoText.get()) {
      if (e->_pago == "PAY")
        pago->color = kCyan;
      else if (e->_pago == "FREE")
        pago->color = kGreen;
    }
  }
  // The result is ignored because the texts must be written in any case. The call records the
  // current language, so FollowLanguage does not see it as a change on the next frame.
  shownLanguage_.Take(world());
  ShowEntryTexts();
}

void AppGamesBuilder::ShowEntryTexts() {
  const localisation::DisplayTexts& texts = localisation::DisplayTextsOf(world());
  for (const auto& ref : botonesEnPantalla)
    if (AppGame* e = ref.get()) e->ShowInLanguage(texts, shownLanguage_.name());
}

// Runs every frame once the list is built, but rewrites the texts only when Take reports a new
// language.
void AppGamesBuilder::FollowLanguage() {
  if (shownLanguage_.Take(world())) ShowEntryTexts();
}

// ---- order ----

namespace {
// The key getters return pointers into the entry itself, so a key is good only while the entry
// lives and the field is unchanged.
const std::string* NameKey(const AppGame& e) { return &e.game_name; }
// The number in the text has two digits, so text order is also age order: "PEGI_03" comes before
// "PEGI_12", where an unpadded "PEGI_3" would come after it.
const std::string* PegiKey(const AppGame& e) { return e._pegi ? &*e._pegi : nullptr; }
const std::string* RatingKey(const AppGame& e) { return &e._valoracion; }
}  // namespace

// A view with its own order gets the accepted indices back untouched, matching the build, which
// then skips the sort.
std::vector<std::size_t> AppGamesBuilder::ComputeCreationOrder(
    const std::vector<Contenido>& registros, const std::vector<std::size_t>& aceptados) const {
  if (recordView && recordView->KeepsOwnOrder()) return aceptados;
  const AppGame* plantilla = buttonPlantilla ? buttonPlantilla->GetComponent<AppGame>() : nullptr;
  // An entry whose code is not recognised keeps the template's _pegi. The template's value must
  // therefore stand in for such records here, or the order computed from records would differ from
  // the one SortBy finds on the entries.
  const std::optional<std::string> pegiPlantilla = plantilla ? plantilla->_pegi : std::nullopt;
  return ComputeViewOrder(registros, aceptados, ordenTipo, pegiPlantilla, WorldTextOrder(world()));
}

// The last argument of SortBy is true for descending, so MAS_MENOS orders pass true and MENOS_MAS
// orders pass false.
void AppGamesBuilder::SortEntries(const std::vector<AppGame*>& entradas) {
  switch (ordenTipo) {
    case TIPO_ORDEN::NINGUNO:
      // The shuffle works on botonesEnPantalla and not on the argument; during the build both hold
      // the same entries.
      BarajaBotones();
      break;
    case TIPO_ORDEN::NOMBRE_AZ:
      SortBy(entradas, NameKey, false);
      break;
    case TIPO_ORDEN::NOMBRE_ZA:
      SortBy(entradas, NameKey, true);
      break;
    case TIPO_ORDEN::PEGI_MAS_MENOS:
      SortBy(entradas, PegiKey, true);
      break;
    case TIPO_ORDEN::PEGI_MENOS_MAS:
      SortBy(entradas, PegiKey, false);
      break;
    case TIPO_ORDEN::VALORACION_MAS_MENOS:
      SortBy(entradas, RatingKey, true);
      break;
    case TIPO_ORDEN::VALORACION_MENOS_MAS:
      SortBy(entradas, RatingKey, false);
      break;
  }
}

// The keys stand at the same indices as the entries, which lets the computed order be applied to
// the entries directly. Ascending names "Chess", "Ants", "Bowls" put the second entry at position
// 0, the third at 1 and the first at 2.
void AppGamesBuilder::SortBy(const std::vector<AppGame*>& entradas, KeyGetter clave, bool descendente) {
  std::vector<const std::string*> claves;
  claves.reserve(entradas.size());
  for (const AppGame* e : entradas) claves.push_back(clave(*e));
  PlaceInOrder(entradas, WorldTextOrder(world()).StableOrder(claves, descendente));
}

// These commands re-sort the entries shown at the moment of the call. They leave ordenTipo alone,
// so the order chosen for a build stays as it was.
void AppGamesBuilder::OrdenarPorNombreAZ() { SortBy(CollectShownEntries(), NameKey, false); }
void AppGamesBuilder::OrdenarPorNombreZA() { SortBy(CollectShownEntries(), NameKey, true); }
void AppGamesBuilder::OrdenarPorPegiMasMenos() { SortBy(CollectShownEntries(), PegiKey, true); }
void AppGamesBuilder::OrdenarPorPegiMenosMas() { SortBy(CollectShownEntries(), PegiKey, false); }
void AppGamesBuilder::OrdenarPorValoracionMasMenos() { SortBy(CollectShownEntries(), RatingKey, true); }
void AppGamesBuilder::OrdenarPorValoracionMenosMas() { SortBy(CollectShownEntries(), RatingKey, false); }

void AppGamesBuilder::BarajaBotones() {
  ShuffleEntries(*this, botonesEnPantalla, numeroDeJuegosReales, "catalogue");
}

// ---- free/paid filter ----

void AppGamesBuilder::FiltroJuegos(std::string pago) {
  if (const std::optional<Shell> shell = Shell::Current()) shell->SuenaSonidoBoton();
  // Everything is switched on first, because an earlier filter may have hidden the entries wanted
  // now, as when going from "FREE" to "PAY".
  for (const auto& ref : botonesEnPantalla)
    if (AppGame* e = ref.get()) e->gameObject().SetActive(true);
  const char* oculta = pago == "FREE" ? "PAY" : (pago == "PAY" ? "FREE" : nullptr);
  if (oculta) {
    for (const auto& ref : botonesEnPantalla)
      if (AppGame* e = ref.get(); e && e->_pago == oculta) e->gameObject().SetActive(false);
  }
  // An earlier empty result may have left the error panel up. CambiaScroll shows it again if this
  // filter leaves nothing.
  Show(panelError, false);
  Show(panelLoading, true);
  Invoke(&AppGamesBuilder::CambiaScroll, tiempoLoading);
  // Moved last, since the comparisons above still read pago. The run counter lets a view notice a
  // filter that was repeated with the same argument.
  lastPriceFilter_ = std::move(pago);
  ++priceFilterRuns_;
}

// ---- filter-button keys ----

void AppGamesBuilder::CompruebaKeysFiltro() {
  // The suffix depends on both category and order, and Awake calls this, so both fields must be
  // set before Awake for the buttons to match the view.
  HideFilterButtons(botonesFiltro);
  CambiaKeysBotones(std::string(LookUpFilterSuffix(filtroCate, ordenTipo)));
}

void AppGamesBuilder::CambiaKeysBotones(std::string keySuma) {
  GiveFilterButtonKeys(botonesFiltro, keySuma, "catalogue");
}

// ---- scrolling window ----

void AppGamesBuilder::OptimizaScroll() {
  pass_.Run(world(), botonesEnPantalla, limiteSupScroll, limiteInfScroll);
}

void AppGamesBuilder::CambiaScroll() {
  Show(panelLoading, false);
  puedeOptimizar = false;
  // Counted afresh from the active entries, because a filter may have hidden some since the build.
  numeroJuegosActivos = ClampCount(CollectShownEntries().size());
  if (numeroJuegosActivos == 0) {
    const std::optional<Shell> shell = Shell::Current();
    // The sound needs a shell, a sound source and a clip; the error panel below appears even if
    // one of them is missing.
    if (engine::AudioSource* source = shell ? shell->soundSource() : nullptr; source && sonidoError)
      source->PlayOneShot(sonidoError);
    Show(panelError, true);
  }
  // Shrinks or grows the scroll content to what is left: if 12 of 30 entries remain shown, it is
  // sized for 12 and leaves no empty stretch below them.
  SizeList(numeroJuegosActivos);
  start = false;
  puedeOptimizar = true;
}

// The build passes the number of accepted records and CambiaScroll the number of active entries.
// Both rely on the cell size measured in Awake or updated after a layout change.
void AppGamesBuilder::SizeList(int n) {
  SizeContent(gameObject(), scrollRectPadre.get(), anchoCelda, altoCelda, n);
}

// The last call registers the singleton accessor beside the fields and operations.
void AppGamesBuilder::Describe(engine::TypeInfo<AppGamesBuilder>& t) {
  t.field("filtroCate", &AppGamesBuilder::filtroCate)
      .field("appTipo", &AppGamesBuilder::appTipo)
      .field("ordenTipo", &AppGamesBuilder::ordenTipo)
      .field("buttonPlantilla", &AppGamesBuilder::buttonPlantilla)
      .field("botonesFiltro", &AppGamesBuilder::botonesFiltro)
      .field("plantillaContenido", &AppGamesBuilder::plantillaContenido)
      .field("numeroJuegosActivos", &AppGamesBuilder::numeroJuegosActivos)
      .field("contenidoList", &AppGamesBuilder::contenidoList)
      .field("contentMoreGames", &AppGamesBuilder::contentMoreGames)
      .field("scrollRectPadre", &AppGamesBuilder::scrollRectPadre)
      .field("numeroDeJuegosReales", &AppGamesBuilder::numeroDeJuegosReales)
      .field("panelLoading", &AppGamesBuilder::panelLoading)
      .field("tiempoLoading", &AppGamesBuilder::tiempoLoading)
      .field("panelError", &AppGamesBuilder::panelError)
      .field("sonidoError", &AppGamesBuilder::sonidoError)
      .field("botonesEnPantalla", &AppGamesBuilder::botonesEnPantalla)
      .field("start", &AppGamesBuilder::start)
      .field("puedeOptimizar", &AppGamesBuilder::puedeOptimizar)
      .field("desactivarLista", &AppGamesBuilder::desactivarLista)
      .field("textNumeroMoreGames", &AppGamesBuilder::textNumeroMoreGames)
      .field("limiteSupScroll", &AppGamesBuilder::limiteSupScroll)
      .field("limiteInfScroll", &AppGamesBuilder::limiteInfScroll)
      .field("altoCelda", &AppGamesBuilder::altoCelda)
      .field("anchoCelda", &AppGamesBuilder::anchoCelda)
      .field("numeroBotonesTodos", &AppGamesBuilder::numeroBotonesTodos)
      .field("numeroBotonesFree", &AppGamesBuilder::numeroBotonesFree)
      .field("numeroBotonesPay", &AppGamesBuilder::numeroBotonesPay)
      .field("totalContenido", &AppGamesBuilder::totalContenido)
      .field("barajarBotones", &AppGamesBuilder::barajarBotones)
      .field("posicionY", &AppGamesBuilder::posicionY)
      .field("bar", &AppGamesBuilder::bar)
      .field("recordView", &AppGamesBuilder::recordView)
      .operation("CompruebaJuegosRemote", &AppGamesBuilder::CompruebaJuegosRemote)
      .operation("BarajaBotones", &AppGamesBuilder::BarajaBotones)
      .operation("OrdenarPorNombreAZ", &AppGamesBuilder::OrdenarPorNombreAZ)
      .operation("OrdenarPorNombreZA", &AppGamesBuilder::OrdenarPorNombreZA)
      .operation("OrdenarPorPegiMasMenos", &AppGamesBuilder::OrdenarPorPegiMasMenos)
      .operation("OrdenarPorPegiMenosMas", &AppGamesBuilder::OrdenarPorPegiMenosMas)
      .operation("OrdenarPorValoracionMasMenos", &AppGamesBuilder::OrdenarPorValoracionMasMenos)
      .operation("OrdenarPorValoracionMenosMas", &AppGamesBuilder::OrdenarPorValoracionMenosMas)
      .operation("FiltroJuegos", &AppGamesBuilder::FiltroJuegos)
      .operation("CompruebaKeysFiltro", &AppGamesBuilder::CompruebaKeysFiltro)
      .operation("CambiaKeysBotones", &AppGamesBuilder::CambiaKeysBotones)
      .operation("OptimizaScroll", &AppGamesBuilder::OptimizaScroll)
      .operation("CambiaScroll", &AppGamesBuilder::CambiaScroll)
      .singleton(&InstanceIn);
}

}  // namespace padshelf
