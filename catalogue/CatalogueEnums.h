// The catalogue's enumerations: the fifteen category views, the seven orders and the three kinds of
// entry. Values are stored in fields and scene files by name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

enum class TIPO_CATE {
  Todos = 0,
  Action = 1,
  Adventure = 2,
  Arcade = 3,
  Card = 4,
  Casual = 5,
  Puzzle = 6,
  Racing = 7,
  RolePlaying = 8,
  Simulation = 9,
  Sports = 10,
  Strategy = 11,
  TodosVR = 12,
  TodosEmulators = 13,
  Others = 14,
};

enum class TIPO_ORDEN {
  NINGUNO = 0,
  NOMBRE_AZ = 1,
  NOMBRE_ZA = 2,
  PEGI_MAS_MENOS = 3,
  PEGI_MENOS_MAS = 4,
  VALORACION_MAS_MENOS = 5,
  VALORACION_MENOS_MAS = 6,
};

enum class TIPO_APP { JUEGO = 0, VR = 1, EMULATOR = 2 };

void DescribeEnum(engine::EnumInfo<TIPO_CATE>& e);
void DescribeEnum(engine::EnumInfo<TIPO_ORDEN>& e);
void DescribeEnum(engine::EnumInfo<TIPO_APP>& e);

}  // namespace padshelf
