// The video list builder: build, title sort, shuffle, filter-button keys, sizing and visibility.
#include "videos/VideoBuilder.h"

#include <climits>

#include "content/ContenidoPlantilla.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "lists/ListBuilding.h"
#include "lists/ListSizing.h"
#include "lists/TextOrder.h"
#include "lists/VisibilityPass.h"
#include "localisation/DisplayTexts.h"
#include "shell/Shell.h"
#include "videos/JPT_AbrirYoutube.h"

namespace padshelf {

using engine::Log;

// Builds a list of video entries from the records on a template object and looks after it frame by
// frame. Awake measures the cell and sets the filter-button keys. While `start` is set, Update
// calls CompruebaJuegosRemote, which copies an entry for each accepted record, sizes the content,
// sorts or shuffles, then clears `start` and sets puedeOptimizar. Later frames follow layout
// changes, run the visibility pass and rewrite the texts when the language changes. Entries and
// counts are looked up through ListOwner(), which is another builder when contentMoreGames is set.
void DescribeEnum(engine::EnumInfo<VideoBuilder::VIDEO_CATE>& e) {
  e.name("VIDEO_CATE")
      .value("GAMEPAD_VIDEO", VideoBuilder::VIDEO_CATE::GAMEPAD_VIDEO)
      .value("EMULATOR_VIDEO", VideoBuilder::VIDEO_CATE::EMULATOR_VIDEO);
}

// Registered under a name qualified with its class, whereas VIDEO_CATE goes by its bare name.
void DescribeEnum(engine::EnumInfo<VideoBuilder::TIPO_ORDEN>& e) {
  e.name("VideoBuilder.TIPO_ORDEN")
      .value("NINGUNO", VideoBuilder::TIPO_ORDEN::NINGUNO)
      .value("NOMBRE_AZ", VideoBuilder::TIPO_ORDEN::NOMBRE_AZ);
}

// ---- lifecycle ----

void VideoBuilder::Awake() {
  Singleton();
  // The cell size must be known before the first build, which passes it to SizeContent.
  MeasureCell(gameObject(), buttonPlantilla.get(), altoCelda, anchoCelda);
  // Noted right after measuring, as the starting point from which FollowLayoutFlip works in
  // Update.
  placementSeen_ = world().placementStamp();
  CompruebaKeysFiltro();
}

void VideoBuilder::Singleton() { ClaimInstance(); }

void VideoBuilder::Start() {
  engine::Show(panelLoading, true);
  // The panel goes after a fixed time counted from Start, whether or not the list has been built
  // by then.
  if (engine::GameObject* panel = panelLoading.get()) world().Destroy(panel, tiempoLoading);
}

void VideoBuilder::Update() {
  const std::optional<Shell> shell = Shell::Current();
  // Until the shell exists and has finished starting, nothing below runs and `start` stays as it
  // is, so the build waits for a later frame.
  if (desactivarLista || !shell || !shell->inicioTerminado()) return;
  const ContenidoPlantillaVideo* holder = Holder();
  // Counts all the holder's records, before Accepts filters them; without a holder it is 0.
  const int total = holder ? ClampCount(holder->botonesContenido.size()) : 0;
  VideoBuilder& lista = ListOwner();
  ApplyCount(total, total, lista.start, lista.numeroDeJuegosReales);
  ShowCount(textNumeroMoreGames, lista.numeroDeJuegosReales);
  if (start)
    CompruebaJuegosRemote();
  else
    FollowLayoutFlip(gameObject(), scrollRectPadre.get(), buttonPlantilla.get(), altoCelda, anchoCelda,
                     placementSeen_);
  // The build sets this flag, so the first visibility pass runs in the same frame as the build.
  if (puedeOptimizar) OptimizaScroll();
  // `start` is tested first so that a language change is not taken while there are no built
  // entries to show it.
  if (!start && shownLanguage_.Take(world())) ShowEntryTexts();
}

void VideoBuilder::OnDisable() {
  // An object already marked for destruction is left where it is; one that is merely disabled is
  // moved.
  if (!gameObject().isMarkedForDestroy()) MoveToHeightZero(gameObject());
}

// ---- the build ----

VideoBuilder& VideoBuilder::ListOwner() { return contentMoreGames ? *contentMoreGames : *this; }

const ContenidoPlantillaVideo* VideoBuilder::Holder() const {
  return plantillaContenidoVideo ? plantillaContenidoVideo->GetComponent<ContenidoPlantillaVideo>() : nullptr;
}

// Searches below the list owner, so with contentMoreGames set the entries come from that builder's
// object and not from this one.
std::vector<JPT_AbrirYoutube*> VideoBuilder::CollectShownEntries() {
  return ListOwner().gameObject().GetComponentsInChildren<JPT_AbrirYoutube>(false);
}

// The kind is compared exactly, so a record whose kind differs even in case or spacing is left
// out. Its stored text is used, not the translated label.
bool VideoBuilder::Accepts(const ContenidoVideo& record) const {
  switch (filtroVideo) {
    case VIDEO_CATE::GAMEPAD_VIDEO:
      return record.tipoVideo == kGamepadKind;
    case VIDEO_CATE::EMULATOR_VIDEO:
      return record.tipoVideo == kEmulatorKind;
  }
  return false;  // a value outside the enumeration accepts nothing
}

// A missing holder or entry template is logged but does not end the build: the content is sized
// for 0 entries and `start` is still cleared, so the next frame does not repeat the error unless
// `start` is set again.
void VideoBuilder::CompruebaJuegosRemote() {
  contenidoList.clear();
  numeroDeJuegosReales = 0;
  const ContenidoPlantillaVideo* holder = Holder();
  if (!holder)
    Log::Error("videos: plantillaContenidoVideo of list " + gameObject().Path() +
               " carries no ContenidoPlantillaVideo, so the list stays empty; set it in the list template");
  if (holder && !buttonPlantilla)
    Log::Error("videos: list " + gameObject().Path() +
               " has no entry template (buttonPlantilla), so it stays empty; set it in the list template");
  if (holder && buttonPlantilla) {
    bool warned = false;
    for (const ContenidoVideo& record : holder->botonesContenido) {
      if (!Accepts(record)) continue;
      contenidoList.push_back(record);
      if (auto* entry =
              CopyEntry<JPT_AbrirYoutube>(*this, *buttonPlantilla, warned, "videos", "JPT_AbrirYoutube"))
        entry->InitContenido(record);
      // Counts accepted records, even when CopyEntry gives no entry: with 5 records of which 3 are
      // accepted, the content is sized for 3. Stopping at INT_MAX avoids signed overflow.
      if (numeroDeJuegosReales < INT_MAX) ++numeroDeJuegosReales;
    }
  }
  SizeContent(gameObject(), scrollRectPadre.get(), anchoCelda, altoCelda, numeroDeJuegosReales);
  const std::vector<JPT_AbrirYoutube*> entradas = CollectShownEntries();
  // Must come before the steps below: ShowEntryTexts and BarajaBotones work on this list, as
  // OptimizaScroll does later.
  botonesEnPantalla.assign(entradas.begin(), entradas.end());
  // Takes the current language for ShowEntryTexts to use. The result is ignored because new
  // entries need their texts in any case.
  shownLanguage_.Take(world());
  ShowEntryTexts();
  // With an order outside the enumeration, the entries stay as they were built.
  if (ordenTipo == TIPO_ORDEN::NOMBRE_AZ)
    OrdenarPorNombreAZ();
  else if (ordenTipo == TIPO_ORDEN::NINGUNO)
    BarajaBotones();
  start = false;
  puedeOptimizar = true;
}

void VideoBuilder::ShowEntryTexts() {
  const localisation::DisplayTexts& texts = localisation::DisplayTextsOf(world());
  // A reference may have lost its entry since the list was filled, so empty ones are skipped.
  for (const auto& ref : botonesEnPantalla)
    if (JPT_AbrirYoutube* e = ref.get()) e->ShowInLanguage(texts, shownLanguage_.name());
}

void VideoBuilder::OrdenarPorNombreAZ() {
  const std::vector<JPT_AbrirYoutube*> entradas = CollectShownEntries();
  std::vector<const std::string*> claves;
  claves.reserve(entradas.size());
  // Each key points at the name inside its entry, at the same position as in `entradas`. The two
  // lists must stay in step, or the computed order would move the wrong entries; no name is
  // copied.
  for (const JPT_AbrirYoutube* e : entradas) claves.push_back(&e->_nombreVideo);
  PlaceInOrder(entradas, WorldTextOrder(world()).StableOrder(claves, false));
}

void VideoBuilder::BarajaBotones() {
  ShuffleEntries(*this, botonesEnPantalla, numeroDeJuegosReales, "videos");
}

// ---- filter-button keys ----

void VideoBuilder::CompruebaKeysFiltro() {
  // The buttons are hidden before any keys are given, so with a filter outside the enumeration
  // this method does no more than hide them.
  HideFilterButtons(botonesFiltro);
  switch (filtroVideo) {
    case VIDEO_CATE::GAMEPAD_VIDEO:
      CambiaKeysBotones("videoGamepad");
      return;
    case VIDEO_CATE::EMULATOR_VIDEO:
      CambiaKeysBotones("videoEmulator");
      return;
  }
}

void VideoBuilder::CambiaKeysBotones(std::string keySuma) {
  GiveFilterButtonKeys(botonesFiltro, keySuma, "videos");
}

// ---- scrolling window ----

void VideoBuilder::OptimizaScroll() {
  pass_.Run(world(), botonesEnPantalla, limiteSupScroll, limiteInfScroll);
}

void VideoBuilder::CambiaScroll() {
  // Sizes the content by the entries found now and not by the accepted records, so the count is
  // kept apart from numeroDeJuegosReales.
  numeroJuegosActivos = ClampCount(CollectShownEntries().size());
  SizeContent(gameObject(), scrollRectPadre.get(), anchoCelda, altoCelda, numeroJuegosActivos);
  // Clearing the flag also drops a build that was still waiting: Update will not run it unless
  // `start` is set again.
  start = false;
  puedeOptimizar = true;
}

// Registers running state such as `start` and puedeOptimizar next to the settings. The lifecycle
// methods, Awake, Start, Update and OnDisable, are not listed as operations.
void VideoBuilder::Describe(engine::TypeInfo<VideoBuilder>& t) {
  t.field("filtroVideo", &VideoBuilder::filtroVideo)
      .field("ordenTipo", &VideoBuilder::ordenTipo)
      .field("buttonPlantilla", &VideoBuilder::buttonPlantilla)
      .field("botonesFiltro", &VideoBuilder::botonesFiltro)
      .field("plantillaContenidoVideo", &VideoBuilder::plantillaContenidoVideo)
      .field("numeroJuegosActivos", &VideoBuilder::numeroJuegosActivos)
      .field("contenidoList", &VideoBuilder::contenidoList)
      .field("contentMoreGames", &VideoBuilder::contentMoreGames)
      .field("scrollRectPadre", &VideoBuilder::scrollRectPadre)
      .field("numeroDeJuegosReales", &VideoBuilder::numeroDeJuegosReales)
      .field("panelLoading", &VideoBuilder::panelLoading)
      .field("tiempoLoading", &VideoBuilder::tiempoLoading)
      .field("botonesEnPantalla", &VideoBuilder::botonesEnPantalla)
      .field("start", &VideoBuilder::start)
      .field("puedeOptimizar", &VideoBuilder::puedeOptimizar)
      .field("desactivarLista", &VideoBuilder::desactivarLista)
      .field("textNumeroMoreGames", &VideoBuilder::textNumeroMoreGames)
      .field("limiteSupScroll", &VideoBuilder::limiteSupScroll)
      .field("limiteInfScroll", &VideoBuilder::limiteInfScroll)
      .field("altoCelda", &VideoBuilder::altoCelda)
      .field("anchoCelda", &VideoBuilder::anchoCelda)
      .field("barajarBotones", &VideoBuilder::barajarBotones)
      .field("totalContenido", &VideoBuilder::totalContenido)
      .field("posicionY", &VideoBuilder::posicionY)
      .field("bar", &VideoBuilder::bar)
      .operation("CompruebaJuegosRemote", &VideoBuilder::CompruebaJuegosRemote)
      .operation("OrdenarPorNombreAZ", &VideoBuilder::OrdenarPorNombreAZ)
      .operation("BarajaBotones", &VideoBuilder::BarajaBotones)
      .operation("CompruebaKeysFiltro", &VideoBuilder::CompruebaKeysFiltro)
      .operation("CambiaKeysBotones", &VideoBuilder::CambiaKeysBotones)
      .operation("OptimizaScroll", &VideoBuilder::OptimizaScroll)
      .operation("CambiaScroll", &VideoBuilder::CambiaScroll)
      .operation("Singleton", &VideoBuilder::Singleton)
      .singleton(&VideoBuilder::InstanceIn);
}

}  // namespace padshelf
