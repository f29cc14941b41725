// The sort orders of a catalogue view over its records.
#include "catalogue/ViewOrder.h"

#include "catalogue/CatalogueRules.h"
#include "lists/TextOrder.h"

namespace padshelf {

std::vector<std::size_t> ComputeViewOrder(const std::vector<Contenido>& registros,
                                          const std::vector<std::size_t>& aceptados, TIPO_ORDEN orden,
                                          const std::optional<std::string>& pegiPlantilla,
                                          const TextOrder& textOrder) {
  // The keys each entry carries once filled (InitContenido): the name and the rating as they are,
  // the age code in its two-digit form or, unrecognised, the template's.
  std::vector<engine::TextSlice> codigos;
  std::vector<const engine::TextSlice*> claves;
  claves.reserve(aceptados.size());
  bool descendente = false;
  switch (orden) {
    case TIPO_ORDEN::NINGUNO:
      return aceptados;
    case TIPO_ORDEN::NOMBRE_ZA:
      descendente = true;
      [[fallthrough]];
    case TIPO_ORDEN::NOMBRE_AZ:
      for (std::size_t i : aceptados) claves.push_back(&registros[i].game);
      break;
    case TIPO_ORDEN::VALORACION_MAS_MENOS:
      descendente = true;
      [[fallthrough]];
    case TIPO_ORDEN::VALORACION_MENOS_MAS:
      for (std::size_t i : aceptados) claves.push_back(&registros[i].valoracion);
      break;
    case TIPO_ORDEN::PEGI_MAS_MENOS:
      descendente = true;
      [[fallthrough]];
    case TIPO_ORDEN::PEGI_MENOS_MAS:
      // Reserved up front: the keys point into it.
      codigos.reserve(aceptados.size());
      for (std::size_t i : aceptados) {
        const auto pegi = RecognisePegi(registros[i].pegi);
        if (pegi)
          codigos.emplace_back(pegi->code);
        else
          codigos.emplace_back(pegiPlantilla.value_or(std::string()));
        claves.push_back(pegi || pegiPlantilla ? &codigos.back() : nullptr);
      }
      break;
  }
  const std::vector<std::size_t> ordenados = textOrder.StableOrder(claves, descendente);
  std::vector<std::size_t> vista;
  vista.reserve(ordenados.size());
  for (std::size_t k : ordenados) vista.push_back(aceptados[k]);
  return vista;
}

}  // namespace padshelf
