// The order in which a catalogue view lists the records it accepts: the builder creates its entries
// in this order, and padshelf-check prints it for each view. Pure: records in, indices out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CatalogueEnums.h"
#include "content/Contenido.h"

namespace padshelf {

class TextOrder;

// The accepted records (`aceptados`, indices into `registros`, in list order) in the order `orden`
// sorts them with `textOrder`: by name, by rating (as text) or by age code in its two-digit form; an
// unrecognised age code sorts by `pegiPlantilla`, the entry template's own code, or before every
// code when the template has none. NINGUNO (a shuffle) keeps list order. Stable either way.
std::vector<std::size_t> ComputeViewOrder(const std::vector<Contenido>& registros,
                                          const std::vector<std::size_t>& aceptados, TIPO_ORDEN orden,
                                          const std::optional<std::string>& pegiPlantilla,
                                          const TextOrder& textOrder);

}  // namespace padshelf
