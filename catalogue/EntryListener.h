// What a layer above hears from a catalogue entry (AppGame): a component implementing it on the
// entry's own object is told each time the entry opens its store page.
#pragma once

#include "engine/Component.h"

namespace padshelf {

class EntryListener : public engine::Component {
 public:
  // The entry on this object has just opened its store link.
  virtual void StorePageOpened() = 0;
};

}  // namespace padshelf
