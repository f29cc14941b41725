// The marks the discover views read: the user's favourite entries, the entries whose store page was
// opened last (newest first) and the entries new since the last visit. Kept by record identifier in
// the preferences store, repaired when read; an identifier that left the catalogue is kept and counts
// again when its record returns. At a start whose catalogue lists changed, the records whose
// identifiers were in none of the lists stored before are marked new: the catalogue parser's text
// choice tells it what it replaced in the store, so no list is read twice and a start with the lists
// of the last visit scans none. Singleton on its own object.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/ListChoiceListener.h"
#include "discover/NewRecords.h"
#include "discover/StoredIdList.h"
#include "engine/Component.h"
#include "engine/Singleton.h"

namespace padshelf {

class CatalogueMarks : public ListChoiceListener, public engine::Singleton<CatalogueMarks> {
 public:
  int recentLimit = 30;         // entries the recently opened list keeps
  int newDays = 14;             // days an entry stays new unless opened
  int favouritesLimit = 10000;  // most favourites kept
  int newLimit = 10000;         // most entries marked new at once

  // Creation: the singleton rule, the stored lists (repaired), and the catalogue parser asked to tell
  // what its choice replaces.
  void Awake() override;
  // Each frame until the catalogue parser has run once: then the new records are marked.
  void Update() override;
  // The catalogue parser's choice, before its parse: the identifiers of the last visit's lists, the
  // texts it replaced and those the store held already, unless it held every list now in use.
  void StoredTextsReplaced(std::span<const ListSlot> slots, const ReplacedTexts& replaced) override;

  bool IsFavourite(std::string_view id) const;
  // Marks or unmarks; gives whether the entry is a favourite now.
  bool ToggleFavourite(const std::string& id);
  // The entry's store page opened: first in the recent list, no longer new.
  void RecordOpened(const std::string& id);
  // Marked new less than newDays ago and not opened since.
  bool IsNew(std::string_view id) const;
  // Newest first.
  const std::vector<std::string>& RecentlyOpened() const { return recent_; }
  // Counts every change of a mark, so that a view can tell whether to look again.
  unsigned long long revision() const { return revision_; }

  static void Describe(engine::TypeInfo<CatalogueMarks>& t);

 private:
  void Load();
  void MarkNewRecords();
  void StoreFavourites();
  void StoreRecent();
  void StoreNew();
  std::int64_t NowSeconds() const;
  bool Expired(std::int64_t markedAt, std::int64_t now) const;

  std::vector<std::string> favourites_;  // in the order marked
  IdentifierSet favouriteSet_;
  std::vector<std::string> recent_;
  std::vector<NewMark> new_;
  std::unordered_map<std::string, std::int64_t, IdHash, std::equal_to<>> newAt_;
  std::optional<ListIdentifierSet> before_;  // none when nothing can be new
  bool awaitingParse_ = false;
  unsigned long long revision_ = 0;
};

}  // namespace padshelf
