// A label of the shop pop-up that shows how many coins the shop's video pays, following the amount
// frame by frame.
#pragma once

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {
class Text;
}

namespace padshelf {

class ValorMonedasShop : public engine::Component {
 public:
  // Which amount the label shows; VER_VIDEO is the shop video's coins.
  enum class PRODUCTO_TIPO { VER_VIDEO = 0 };
  friend void DescribeEnum(engine::EnumInfo<PRODUCTO_TIPO>& e) {
    e.name("PRODUCTO_TIPO").value("VER_VIDEO", PRODUCTO_TIPO::VER_VIDEO);
  }

  engine::Ref<engine::Text> textoNumeroMonedas;  // the own object's label when unset at start
  int numeroDeMonedas = 0;                       // the amount shown last
  PRODUCTO_TIPO tipoDeProducto = PRODUCTO_TIPO::VER_VIDEO;

  // Shows `valor` as "+N", or "+0" for 0 and less.
  void Comprueba(int valor);

  // Start: finds the label and shows the current amount.
  void Start() override;
  // Each frame: shows a changed amount.
  void Update() override;

  static void Describe(engine::TypeInfo<ValorMonedasShop>& t);
};

}  // namespace padshelf
