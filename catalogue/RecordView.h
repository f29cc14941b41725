// A chosen view of the catalogue's records that a layer above hands to a list's builder (its
// `recordView`): which records the list shows and whether the view's own order stands. A builder
// without one keeps its category rule and its order.
#pragma once

#include <cstddef>
#include <vector>

#include "content/Contenido.h"
#include "engine/Component.h"

namespace padshelf {

class RecordView : public engine::Component {
 public:
  // Indices into `records` of the records the view lists, in the view's order.
  virtual std::vector<std::size_t> Select(const std::vector<Contenido>& records) const = 0;
  // True when the builder keeps that order instead of sorting or shuffling the entries.
  virtual bool KeepsOwnOrder() const = 0;
};

}  // namespace padshelf
