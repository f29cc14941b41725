// What a layer above hears from a content parser's text choice: a component implementing it, named
// to the parser with ListParser::Listen, is told of the stored texts the choice replaced, before they
// go and before the parse.
#pragma once

#include <span>

#include "content/ListSources.h"
#include "engine/Component.h"

namespace padshelf {

class ListChoiceListener : public engine::Component {
 public:
  // The choice has set the slots' texts in use; `replaced` holds, per slot, what the store held
  // before where that differs (ChooseListTexts). The texts go when this returns.
  virtual void StoredTextsReplaced(std::span<const ListSlot> slots, const ReplacedTexts& replaced) = 0;
};

}  // namespace padshelf
