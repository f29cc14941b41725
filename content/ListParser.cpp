// The shared parser behaviour, defined once for the catalogue and the video parser.
#include "content/ListParser.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "config/RemoteConfigMain.h"
#include "content/ContenidoPlantilla.h"
#include "content/GeneraContenido.h"
#include "content/GeneraContenidoVideos.h"
#include "content/ListText.h"
#include "engine/Log.h"
#include "shell/Shell.h"

namespace padshelf {
namespace {

using engine::Log;

// The number of pieces a list text gives: one more than its separators.
int PieceCount(const ListText& text) {
  if (!text) return 1;
  return 1 + static_cast<int>(
                 std::count_if(text->begin(), text->end(), [](char c) { return c == '\t' || c == '\n'; }));
}

// Clears every record's icon link that a fetched document may not point at, naming its list.
template <class Record>
void RefuseLocalIcons(engine::World& world, ParsedList<Record>& parsed, std::span<const ListSlot> slots) {
  std::vector<int> lastPiece;  // of each slot, counted from 1 over the joined text
  for (const ListSlot& slot : slots)
    lastPiece.push_back((lastPiece.empty() ? 0 : lastPiece.back()) + PieceCount(*slot.inUse));
  const LocalLinkRule rule(world);
  for (std::size_t i = 0; i < parsed.records.size(); ++i) {
    engine::TextSlice& icon = parsed.records[i].*ListFormat<Record>::kIcon;
    if (!rule.Forbids(icon)) continue;
    const int piece = parsed.recordPieces[i];
    const auto slot = std::lower_bound(lastPiece.begin(), lastPiece.end(), piece) - lastPiece.begin();
    const int first = slot == 0 ? 1 : lastPiece[slot - 1] + 1;
    Log::Error(LocalLinkRefusedLine(
        std::string("content: \"") + slots[slot].key + "\" record " + std::to_string(piece - first + 1),
        icon));
    icon.clear();
  }
}

}  // namespace

template <class Parser, class Record, class Holder>
void ListParser<Parser, Record, Holder>::Awake() {
  this->ClaimInstance();
}

template <class Parser, class Record, class Holder>
void ListParser<Parser, Record, Holder>::Update() {
  Parser& p = self();
  const RemoteConfigMain* remote = RemoteConfigMain::instance();
  if (p.empieza) {
    // Values copied after the parse belong to another document than the lists shown: the stored lists
    // follow them, so that a later start shows one document's values and lists.
    if (valuesAwaited_ && (!remote || remote->updateValues)) {
      valuesAwaited_ = false;
      StoreRemoteTexts(world(), p.Slots(), Parser::kLists);
    }
    return;
  }
  const std::optional<Shell> shell = Shell::Current();
  if (!shell || !shell->inicioTerminado()) return;
  // A first start has no earlier values to show: the parse waits for this run's.
  if (remote && remote->AwaitingFirstValues()) return;
  // Set first: whatever the texts hold, the parse runs once.
  p.empieza = true;
  valuesAwaited_ = remote && !remote->updateValues;
  CompruebaKeyContenido();
}

template <class Parser, class Record, class Holder>
void ListParser<Parser, Record, Holder>::Join() {
  Parser& p = self();
  // Nothing keeps viewing the old text once it goes.
  p.questions.clear();
  p.questions.shrink_to_fit();
  p.Joined().clear();
  joinedText_.reset();
  std::string joined;
  JoinListTexts(p.Slots(), joined);
  joinedText_ = std::make_shared<const std::string>(std::move(joined));
  p.Joined().Share(engine::TextSlice::View(*joinedText_));
}

template <class Parser, class Record, class Holder>
void ListParser<Parser, Record, Holder>::CompruebaKeyContenido() {
  Parser& p = self();
  const auto slots = p.Slots();
  {
    // What the choice replaced goes before the parse.
    ListChoiceListener* listener = listener_.get();
    ReplacedTexts replaced;
    ChooseListTexts(world(), slots, Parser::kLists, listener ? &replaced : nullptr);
    if (listener) listener->StoredTextsReplaced(slots, replaced);
  }
  Join();
  GeneraContenidoRemote();
}

template <class Parser, class Record, class Holder>
void ListParser<Parser, Record, Holder>::GeneraContenidoRemote() {
  Parser& p = self();
  auto* holder = p.plantillaContenido ? p.plantillaContenido->template GetComponent<Holder>() : nullptr;
  if (!holder)
    Log::Error(std::string("content: plantillaContenido carries no ") + Parser::kHolder +
               ", so no list can show the " + Parser::kRecords + "; set it in the scene");
  if (holder) holder->botonesContenido.clear();
  const auto slots = p.Slots();
  // The old pieces and text go before the new ones are made, so the two are never held at once.
  Join();
  ParsedList<Record> parsed = ParseListText<Record>(joinedText_);
  RefuseLocalIcons(world(), parsed, slots);
  p.questions = std::move(parsed.pieces);
  p.totalContenido = parsed.scan.pieces;
  // The records move into contenidoList; the holder copies them from there.
  const std::size_t first = p.contenidoList.size();
  if (first == 0) {
    p.contenidoList = std::move(parsed.records);
  } else {
    p.contenidoList.reserve(first + parsed.records.size());
    p.contenidoList.insert(p.contenidoList.end(), std::make_move_iterator(parsed.records.begin()),
                           std::make_move_iterator(parsed.records.end()));
  }
  parsed.records = {};
  if (holder)
    holder->botonesContenido.assign(p.contenidoList.begin() + static_cast<std::ptrdiff_t>(first),
                                    p.contenidoList.end());
  if (parsed.scan.skipped > 0)
    Log::Info(SkippedPiecesLine(parsed.scan, ListFormat<Record>::kWhat, ListFormat<Record>::kFields));
}

template class ListParser<GeneraContenido, Contenido, ContenidoPlantilla>;
template class ListParser<GeneraContenidoVideos, ContenidoVideo, ContenidoPlantillaVideo>;

}  // namespace padshelf
