// The more-games builder: parse once, build from the parsed or the fallback list, sizing, visibility.
#include "more_games/MoreGamesBuilder.h"

#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "lists/ListBuilding.h"
#include "lists/ListSizing.h"
#include "lists/VisibilityPass.h"
#include "more_games/MoreGames.h"
#include "shell/Shell.h"

namespace padshelf {

using engine::Log;

void MoreGamesBuilder::Item::Describe(engine::RecordInfo<Item>& r) {
  r.name("MoreGamesBuilder.Item").field("crossItems", &Item::crossItems);
}

void MoreGamesBuilder::notInternetCase::Describe(engine::RecordInfo<notInternetCase>& r) {
  r.name("MoreGamesBuilder.notInternetCase")
      .field("name", &notInternetCase::name)
      .field("url", &notInternetCase::url)
      .field("image", &notInternetCase::image);
}

// Has to run before a list is built: FinishBuild sizes the content from the two cell measures
// taken here.
void MoreGamesBuilder::Awake() {
  // No vertical-layout case here: the cell is the grid's.
  MeasureCell(gameObject(), nullptr, altoCelda, anchoCelda);
}

MoreGamesBuilder& MoreGamesBuilder::ListOwner() { return contentMoreGames ? *contentMoreGames : *this; }

// Each frame goes through count, parse, build and visibility in that order, once the shell has
// finished starting. A failed parse ends the frame before the build, so start stays raised and the
// build waits for a readable text.
void MoreGamesBuilder::Update() {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell || !shell->inicioTerminado()) return;
  MoreGamesBuilder& lista = ListOwner();
  // The parsed games are counted on this builder, while the fallback games, the start flag and the
  // real count belong to the list owner, which may be another builder.
  ApplyCount(ClampCount(item.crossItems.size()), ClampCount(lista.notInternet.size()), lista.start,
             lista.numeroDeJuegosReales);
  ShowCount(textNumeroMoreGames, lista.numeroDeJuegosReales);
  const RemoteConfigMain* remote = RemoteConfigMain::instance();
  // A remote value with no text at all also differs from the empty string, so it goes to Parse and
  // is reported there. An empty text, or no remote configuration, skips the parse and lets the
  // frame go on.
  if (item.crossItems.empty() && remote && remote->moreGames != std::string() && configureOnce && !Parse())
    return;
  // FinishBuild clears start, so the list is built once each time the flag is raised, not every
  // frame.
  if (start) CompruebaJuegosRemote();
  if (puedeOptimizar) OptimizaScroll();
}

void MoreGamesBuilder::OnDisable() {
  // An object already marked for destruction is not moved.
  if (!gameObject().isMarkedForDestroy()) MoveToHeightZero(gameObject());
}

void MoreGamesBuilder::SetUpMoreGames() { Parse(); }

// True means the caller may go on, not that games were read: it is also the answer when the list
// was parsed earlier or there is no remote configuration. False means that the current text cannot
// be read.
bool MoreGamesBuilder::Parse() {
  if (!configureOnce) return true;
  const RemoteConfigMain* remote = RemoteConfigMain::instance();
  if (!remote) return true;  // nothing to read without the remote configuration
  const std::optional<std::string>& text = remote->moreGames;
  // The same unreadable text fails the same way: it is not parsed (nor logged) again.
  if (failedText_ && *failedText_ == text) return false;
  engine::Result<CrossPromoReading> reading =
      text ? ReadCrossPromo(*text) : engine::Fail("json: cross_promotion: the remote value has no text");
  if (!reading) {
    // Remembers the text itself, so a changed remote value is parsed again on a later frame while
    // the same one is turned away above.
    failedText_ = text;
    // The insert succeeds only for a message not seen before, so two different texts that fail
    // with the same message give one log line.
    if (loggedFailures_.insert(reading.error().message).second)
      Log::Error("more games: the cross-promotion list cannot be read (" + reading.error().message +
                 "); the list waits for a valid cross_promotion value");
    return false;
  }
  failedText_.reset();
  // Skipped parts do not make the parse fail. This log line has to come before the move below,
  // which takes the games it counts.
  if (!reading->problems.empty() && loggedFailures_.insert(reading->problems).second)
    Log::Error("more games: parts of the cross-promotion list were skipped (" + reading->problems + "); " +
               std::to_string(reading->crossItems.size()) + " games were read");
  item.crossItems = std::move(reading->crossItems);
  const LocalLinkRule rule(world());
  for (std::size_t i = 0; i < item.crossItems.size(); ++i) {
    std::string& icon = item.crossItems[i].urlIcon;
    // A forbidden icon address costs the game only its icon; its name and store link stay. The log
    // line is written before the address is cleared because it quotes it, and it numbers the games
    // that were read from 1.
    if (!rule.Forbids(icon)) continue;
    Log::Error(LocalLinkRefusedLine("more games: \"cross_promotion\" game " + std::to_string(i + 1), icon));
    icon.clear();
  }
  // Reached only after a readable text, even one with no games. From here on Parse returns at its
  // first line, so later remote values do not replace the list.
  configureOnce = false;
  return true;
}

// Makes one entry per parsed game, each starting its own icon download. FinishBuild runs even
// without a template: it clears start, which keeps Update from coming back and logging the error
// every frame.
void MoreGamesBuilder::CompruebaJuegosRemote() {
  if (!buttonPlantilla && !item.crossItems.empty())
    Log::Error("more games: list " + gameObject().Path() +
               " has no entry template (buttonPlantilla), so it stays empty; set it in the scene");
  bool warned = false;
  if (buttonPlantilla) {
    for (const CrossPromoItem::Item& game : item.crossItems)
      if (MoreGames* entry = CopyEntry<MoreGames>(*this, *buttonPlantilla, warned, "more games", "MoreGames"))
        entry->Init(game);
  }
  FinishBuild(ClampCount(item.crossItems.size()), true);
}

// The fallback counterpart of CompruebaJuegosRemote: the entries get their pictures directly, so
// nothing is downloaded, and the content is sized without the extra space flag.
void MoreGamesBuilder::CompruebaJuegosLocales() {
  if (!buttonPlantilla && !notInternet.empty())
    Log::Error("more games: list " + gameObject().Path() +
               " has no entry template (buttonPlantilla), so it stays empty; set it in the scene");
  bool warned = false;
  if (buttonPlantilla) {
    for (const notInternetCase& game : notInternet)
      if (MoreGames* entry = CopyEntry<MoreGames>(*this, *buttonPlantilla, warned, "more games", "MoreGames"))
        entry->Init(game.name, game.url, game.image);
  }
  FinishBuild(ClampCount(notInternet.size()), false);
}

// Call it after the entries are copied, because it collects them for the visibility pass. The
// count is the number of games in the source list, not of entries made, so it can be above zero
// while no entry exists.
void MoreGamesBuilder::FinishBuild(int n, bool conEspacio) {
  numeroDeJuegosReales = n;
  SizeContent(gameObject(), scrollRectPadre.get(), anchoCelda, altoCelda, n, conEspacio);
  // Entries are gathered under the list owner, while the sizing above applies to this builder's
  // own object.
  const std::vector<MoreGames*> entradas = ListOwner().gameObject().GetComponentsInChildren<MoreGames>(false);
  // Replaces the previous collection. Entries added later are not in the visibility pass until the
  // next build.
  botonesEnPantalla.assign(entradas.begin(), entradas.end());
  // Raised only once the entries are collected, so Update does not start the visibility pass on an
  // unfinished list.
  puedeOptimizar = true;
  start = false;
}

void MoreGamesBuilder::OptimizaScroll() {
  pass_.Run(world(), botonesEnPantalla, limiteSupScroll, limiteInfScroll);
}

void MoreGamesBuilder::Describe(engine::TypeInfo<MoreGamesBuilder>& t) {
  t.field("contentMoreGames", &MoreGamesBuilder::contentMoreGames)
      .field("textNumeroMoreGames", &MoreGamesBuilder::textNumeroMoreGames)
      .field("item", &MoreGamesBuilder::item)
      .field("scrollRectPadre", &MoreGamesBuilder::scrollRectPadre)
      .field("numeroDeJuegosReales", &MoreGamesBuilder::numeroDeJuegosReales)
      .field("buttonPlantilla", &MoreGamesBuilder::buttonPlantilla)
      .field("notInternet", &MoreGamesBuilder::notInternet)
      .field("start", &MoreGamesBuilder::start)
      .field("limiteSupScroll", &MoreGamesBuilder::limiteSupScroll)
      .field("limiteInfScroll", &MoreGamesBuilder::limiteInfScroll)
      .field("botonesEnPantalla", &MoreGamesBuilder::botonesEnPantalla)
      .field("puedeOptimizar", &MoreGamesBuilder::puedeOptimizar)
      .field("altoCelda", &MoreGamesBuilder::altoCelda)
      .field("anchoCelda", &MoreGamesBuilder::anchoCelda)
      .field("posicionY", &MoreGamesBuilder::posicionY)
      .field("c", &MoreGamesBuilder::c)
      .field("height", &MoreGamesBuilder::height)
      .field("bar", &MoreGamesBuilder::bar)
      .operation("SetUpMoreGames", &MoreGamesBuilder::SetUpMoreGames)
      .operation("CompruebaJuegosRemote", &MoreGamesBuilder::CompruebaJuegosRemote)
      .operation("CompruebaJuegosLocales", &MoreGamesBuilder::CompruebaJuegosLocales)
      .operation("OptimizaScroll", &MoreGamesBuilder::OptimizaScroll);
}

}  // namespace padshelf
