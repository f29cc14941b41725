// Value names of the catalogue's enumerations.
#include "catalogue/CatalogueEnums.h"

namespace padshelf {

// Pairs each enumerator of the three catalogue enumerations with its text name, one DescribeEnum
// overload per type, chosen by the EnumInfo argument. Since values are stored by name, changing a
// string here affects data already saved, while renumbering an enumerator does not alter its name.
// A new enumerator needs a row in its overload.
void DescribeEnum(engine::EnumInfo<TIPO_CATE>& e) {
  e.name("TIPO_CATE")
      .value("Todos", TIPO_CATE::Todos)
      .value("Action", TIPO_CATE::Action)
      .value("Adventure", TIPO_CATE::Adventure)
      .value("Arcade", TIPO_CATE::Arcade)
      .value("Card", TIPO_CATE::Card)
      .value("Casual", TIPO_CATE::Casual)
      .value("Puzzle", TIPO_CATE::Puzzle)
      .value("Racing", TIPO_CATE::Racing)
      .value("RolePlaying", TIPO_CATE::RolePlaying)
      .value("Simulation", TIPO_CATE::Simulation)
      .value("Sports", TIPO_CATE::Sports)
      .value("Strategy", TIPO_CATE::Strategy)
      .value("TodosVR", TIPO_CATE::TodosVR)
      .value("TodosEmulators", TIPO_CATE::TodosEmulators)
      .value("Others", TIPO_CATE::Others);
}

// NINGUNO is registered like the real orders, so a field holding "no order" also has a name to be
// stored under.
void DescribeEnum(engine::EnumInfo<TIPO_ORDEN>& e) {
  e.name("TIPO_ORDEN")
      .value("NINGUNO", TIPO_ORDEN::NINGUNO)
      .value("NOMBRE_AZ", TIPO_ORDEN::NOMBRE_AZ)
      .value("NOMBRE_ZA", TIPO_ORDEN::NOMBRE_ZA)
      .value("PEGI_MAS_MENOS", TIPO_ORDEN::PEGI_MAS_MENOS)
      .value("PEGI_MENOS_MAS", TIPO_ORDEN::PEGI_MENOS_MAS)
      .value("VALORACION_MAS_MENOS", TIPO_ORDEN::VALORACION_MAS_MENOS)
      .value("VALORACION_MENOS_MAS", TIPO_ORDEN::VALORACION_MENOS_MAS);
}

void DescribeEnum(engine::EnumInfo<TIPO_APP>& e) {
  e.name("TIPO_APP")
      .value("JUEGO", TIPO_APP::JUEGO)
      .value("VR", TIPO_APP::VR)
      .value("EMULATOR", TIPO_APP::EMULATOR);
}

}  // namespace padshelf
