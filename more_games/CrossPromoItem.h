// The cross-promotion list's records and its reader: the text of "cross_promotion" is one JSON object
// whose "crossItems" array lists the promoted games, each with "game", "urlIcon" and "urlPlayStore".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"
#include "engine/Result.h"

namespace padshelf {

class CrossPromoItem {
 public:
  // One promoted game.
  struct Item {
    std::string game;
    std::string urlIcon;
    std::string urlPlayStore;
    static void Describe(engine::RecordInfo<Item>& r);
  };

  // Declared, and used by no operation.
  std::vector<Item> crossItems;
};

// What a cross-promotion text gave: the games that could be read, in array order, and what was wrong
// with the rest (empty when nothing was).
struct CrossPromoReading {
  std::vector<CrossPromoItem::Item> crossItems;
  std::string problems;
};

// Reads the text by exact member names. A text that is not JSON, or whose top level is not an
// object, is an error (with the parser's message and position). Otherwise every game object that
// can be read is kept: a member of the wrong type leaves its field without text, an element that is
// not an object and a "crossItems" that is not an array are skipped, and each is named in
// `problems`. A missing "crossItems" gives an empty list.
engine::Result<CrossPromoReading> ReadCrossPromo(std::string_view text);

}  // namespace padshelf
