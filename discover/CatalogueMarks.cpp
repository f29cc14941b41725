// Favourites, recently opened and new entries: their stored lists and the new-record pass.
#include "discover/CatalogueMarks.h"

#include <algorithm>
#include <climits>

#include "content/ContenidoPlantilla.h"
#include "content/GeneraContenido.h"
#include "discover/DiscoverKeys.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"

namespace padshelf {
namespace {

using engine::Log;

// Keeps the three mark lists in memory, stores a list again when it changes, and finds the
// catalogue records that are new at a start. Awake loads the lists and registers with the parser,
// whose callback gathers the earlier identifiers into before_. The first Update that finds the
// parse done compares the parsed records with them, then switches the component off. Favourites
// and new marks are each held twice, as an ordered list for storing and a hashed copy for lookups,
// and both copies must change together.
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// A negative limit counts as 0; cast directly to an unsigned size, -1 would become an enormous
// cap.
std::size_t Cap(int limit) { return static_cast<std::size_t>(std::max(limit, 0)); }

}  // namespace

void CatalogueMarks::Awake() {
  if (!ClaimInstance()) return;
  if (!world().Service<platform::Clock>())
    Log::Error(
        "discover: no clock service is provided, so entries stay new until opened (the host must "
        "provide one)");
  Load();
  GeneraContenido* parser = GeneraContenido::instance();
  // Once the parser has run, its choice of lists is past and there is nothing to wait for:
  // awaitingParse_ stays false, and the first Update marks nothing and switches the component off.
  if (parser && parser->empieza) return;
  awaitingParse_ = true;
  if (parser) parser->Listen(this);
}

void CatalogueMarks::StoredTextsReplaced(std::span<const ListSlot> slots, const ReplacedTexts& replaced) {
  if (!awaitingParse_) return;
  before_.reset();
  // The store held every list now in use: nothing can be new.
  if (std::ranges::none_of(replaced, [](const engine::SharedText& text) { return text != nullptr; })) return;
  // Each slot gives the text the last visit left: the replaced one or, where nothing was replaced,
  // the one in use, which the store held already. Unchanged lists must be included, or a record
  // that moved out of one into a changed list would count as new.
  std::vector<std::string_view> stored(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i < replaced.size() && replaced[i])
      stored[i] = *replaced[i];
    else if (*slots[i].inUse)
      stored[i] = **slots[i].inUse;
  }
  ListIdentifierSet before = ListIdentifiers(stored);
  // No list held a record before (a first start, or only empty lists kept): nothing is new.
  if (!before.empty()) before_ = std::move(before);
}

void CatalogueMarks::Update() {
  GeneraContenido* parser = GeneraContenido::instance();
  if (awaitingParse_ && (!parser || !parser->empieza)) {
    if (parser) parser->Listen(this);  // a parser made after this object
    return;
  }
  if (awaitingParse_) MarkNewRecords();
  // From here a late callback returns at once, and the gathered identifiers are freed as soon as
  // they have been compared.
  awaitingParse_ = false;
  before_.reset();
  if (parser) parser->Listen(nullptr);
  SetEnabled(false);  // nothing more to watch this run
}

void CatalogueMarks::Load() {
  auto* prefs = world().Service<platform::Preferences>();
  if (!prefs) {
    Log::Error(
        "discover: no preferences store is provided, so favourites, recently opened and new entries "
        "last only this run (the host must provide one)");
    return;
  }
  const auto repairLog = [&](const char* key, const char* what, const ListRepair& repair, std::size_t kept,
                             std::size_t cap) {
    if (repair.needed()) Log::Info(RepairLine(key, what, repair, kept, cap));
    return repair.needed();
  };
  StoredIds favourites = ReadIdList(prefs->GetString(keys::kFavourites), Cap(favouritesLimit));
  favourites_ = std::move(favourites.ids);
  favouriteSet_ = IdentifierSet(favourites_.begin(), favourites_.end());
  StoredIds recent = ReadIdList(prefs->GetString(keys::kRecentlyOpened), Cap(recentLimit));
  recent_ = std::move(recent.ids);
  StoredNewMarks marks = ReadNewMarks(prefs->GetString(keys::kNewEntries), Cap(newLimit));
  new_ = std::move(marks.marks);
  const std::int64_t now = NowSeconds();
  const std::size_t stored = new_.size();
  std::erase_if(new_, [&](const NewMark& m) { return Expired(m.markedAt, now); });
  // A drop in the count means marks ran out, which calls for storing the list again even when its
  // text needed no repair.
  const bool expired = new_.size() != stored;
  for (const NewMark& m : new_) newAt_.emplace(m.id, m.markedAt);

  const bool favouritesRepaired =
      repairLog(keys::kFavourites, "favourites", favourites.repair, favourites_.size(), Cap(favouritesLimit));
  const bool recentRepaired = repairLog(keys::kRecentlyOpened, "recently opened list", recent.repair,
                                        recent_.size(), Cap(recentLimit));
  const bool newRepaired =
      repairLog(keys::kNewEntries, "new entries", marks.repair, new_.size(), Cap(newLimit));
  // The Store methods write the members as they stand, so this waits until all the lists are
  // loaded. A list that was read intact is not written again.
  if (favouritesRepaired || recentRepaired || newRepaired || expired)
    prefs->WriteTogether([&] {
      if (favouritesRepaired) StoreFavourites();
      if (recentRepaired) StoreRecent();
      if (newRepaired || expired) StoreNew();
    });
}

void CatalogueMarks::MarkNewRecords() {
  const GeneraContenido* parser = GeneraContenido::instance();
  const auto* holder = parser && parser->plantillaContenido
                           ? parser->plantillaContenido->GetComponent<ContenidoPlantilla>()
                           : nullptr;
  if (!holder || !before_) return;
  std::vector<std::string_view> ids;
  ids.reserve(holder->botonesContenido.size());
  for (const Contenido& record : holder->botonesContenido) ids.emplace_back(record.id);
  std::vector<std::string> fresh = NewIdentifiers(*before_, ids);
  // An identifier that already carries a mark keeps its first date; marking it again would restart
  // its days and put it in new_ twice.
  std::erase_if(fresh, [&](const std::string& id) { return !IsStorableId(id) || newAt_.contains(id); });
  if (fresh.empty()) return;
  const std::int64_t now = NowSeconds();
  for (std::string& id : fresh) new_.push_back({std::move(id), now});
  // The oldest marks give way when the list would grow beyond its cap.
  if (new_.size() > Cap(newLimit)) new_.erase(new_.begin(), new_.end() - static_cast<long>(Cap(newLimit)));
  // Rebuilt from the trimmed list, because IsNew asks only this map and would still report the
  // marks just cut.
  newAt_.clear();
  for (const NewMark& m : new_) newAt_.emplace(m.id, m.markedAt);
  Log::Info("discover: " + std::to_string(new_.size()) + " catalogue entries are new since the last visit");
  StoreNew();
  ++revision_;
}

bool CatalogueMarks::IsFavourite(std::string_view id) const { return favouriteSet_.contains(id); }

bool CatalogueMarks::ToggleFavourite(const std::string& id) {
  if (!IsStorableId(id)) {
    Log::Error("discover: the entry's identifier '" + id.substr(0, kMaxStoredIdBytes) +
               "' cannot be kept as a favourite; check the catalogue list");
    return false;
  }
  bool now = false;
  // Unmarking is tried before the limit is tested, so it works on a full list too. Only a real
  // change reaches the store and revision_; a refusal returns earlier.
  if (auto it = favouriteSet_.find(id); it != favouriteSet_.end()) {
    favouriteSet_.erase(it);
    std::erase(favourites_, id);
  } else if (favourites_.size() >= Cap(favouritesLimit)) {
    Log::Info("discover: " + std::to_string(favourites_.size()) +
              " favourites are the most kept; unmark one to mark another");
    return false;
  } else {
    favourites_.push_back(id);
    favouriteSet_.insert(id);
    now = true;
  }
  StoreFavourites();
  ++revision_;
  return now;
}

void CatalogueMarks::RecordOpened(const std::string& id) {
  if (!IsStorableId(id)) return;
  // Taking the identifier out before putting it in front keeps it in the list once, so reopening
  // an entry moves it up and pushes no other out.
  std::erase(recent_, id);
  recent_.insert(recent_.begin(), id);
  if (recent_.size() > Cap(recentLimit)) recent_.resize(Cap(recentLimit));
  // The map tells whether a mark existed, which spares both the scan of new_ and the second write
  // for an entry that was not new.
  const bool wasNew = newAt_.erase(id) > 0;
  if (wasNew) std::erase_if(new_, [&](const NewMark& m) { return m.id == id; });
  auto* prefs = world().Service<platform::Preferences>();
  const auto store = [&] {
    StoreRecent();
    if (wasNew) StoreNew();
  };
  if (prefs)
    prefs->WriteTogether(store);
  else
    store();
  ++revision_;
}

// Expiry is tested on each call because Load drops old marks only once, and a mark can run out
// while the app is open.
bool CatalogueMarks::IsNew(std::string_view id) const {
  auto it = newAt_.find(id);
  return it != newAt_.end() && !Expired(it->second, NowSeconds());
}

// With newDays at 14 the span is 14 × 86400 = 1209600 seconds, and a mark exactly that old has
// expired. A mark dated later than now has a negative age and stays.
bool CatalogueMarks::Expired(std::int64_t markedAt, std::int64_t now) const {
  const std::int64_t days = std::max(newDays, 0);
  return now - markedAt >= days * kSecondsPerDay;
}

// Without a clock the time is 0, so marks stored with real dates have a negative age and do not
// expire.
std::int64_t CatalogueMarks::NowSeconds() const {
  const auto* clock = world().Service<platform::Clock>();
  return clock ? clock->NowMilliseconds() / 1000 : 0;
}

// Writes the whole list anew; with no preferences store it does nothing, and the change lasts only
// in memory.
void CatalogueMarks::StoreFavourites() {
  if (auto* prefs = world().Service<platform::Preferences>())
    prefs->SetString(keys::kFavourites, WriteIdList(favourites_));
}
void CatalogueMarks::StoreRecent() {
  if (auto* prefs = world().Service<platform::Preferences>())
    prefs->SetString(keys::kRecentlyOpened, WriteIdList(recent_));
}
void CatalogueMarks::StoreNew() {
  if (auto* prefs = world().Service<platform::Preferences>())
    prefs->SetString(keys::kNewEntries, WriteNewMarks(new_));
}

void CatalogueMarks::Describe(engine::TypeInfo<CatalogueMarks>& t) {
  t.field("recentLimit", &CatalogueMarks::recentLimit)
      .field("newDays", &CatalogueMarks::newDays)
      .field("favouritesLimit", &CatalogueMarks::favouritesLimit)
      .field("newLimit", &CatalogueMarks::newLimit)
      .singleton(&InstanceIn);
}

}  // namespace padshelf
