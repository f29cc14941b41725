// The holders on the record template objects: the one shared list of catalogue records
// (ContenidoPlantilla) and of video records (ContenidoPlantillaVideo). The parsers fill them; the
// list builders and commands only read them.
#pragma once

#include <string>
#include <vector>

#include "content/Contenido.h"
#include "engine/Component.h"

namespace padshelf {

class ContenidoPlantilla : public engine::Component {
 public:
  std::vector<Contenido> botonesContenido;  // in list order
  std::vector<std::string> order;           // used by no operation

  static void Describe(engine::TypeInfo<ContenidoPlantilla>& t);
};

class ContenidoPlantillaVideo : public engine::Component {
 public:
  std::vector<ContenidoVideo> botonesContenido;
  std::vector<std::string> order;

  static void Describe(engine::TypeInfo<ContenidoPlantillaVideo>& t);
};

}  // namespace padshelf
