// The shop's coin label: "+N" for the amount the shop's video pays.
#include "ads/ValorMonedasShop.h"

#include <string>

#include "engine/ui/Text.h"
#include "shell/Shell.h"

namespace padshelf {

namespace {

// The amount the shell holds for this kind of product, or nothing without a shell.
bool CurrentAmount(ValorMonedasShop::PRODUCTO_TIPO tipo, int& amount) {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) return false;
  switch (tipo) {
    case ValorMonedasShop::PRODUCTO_TIPO::VER_VIDEO:
      amount = shell->valorMonedasRewardShop();
      return true;
  }
  return false;
}

}  // namespace

void ValorMonedasShop::Start() {
  if (!textoNumeroMonedas) textoNumeroMonedas = GetComponent<engine::Text>();
  if (int amount = 0; CurrentAmount(tipoDeProducto, amount)) Comprueba(amount);
}

void ValorMonedasShop::Update() {
  if (int amount = 0; CurrentAmount(tipoDeProducto, amount) && amount != numeroDeMonedas) Comprueba(amount);
}

void ValorMonedasShop::Comprueba(int valor) {
  numeroDeMonedas = valor;
  if (auto* label = textoNumeroMonedas.get())
    label->SetText(valor >= 1 ? std::string("+").append(std::to_string(valor)) : "+0");
}

void ValorMonedasShop::Describe(engine::TypeInfo<ValorMonedasShop>& t) {
  t.field("textoNumeroMonedas", &ValorMonedasShop::textoNumeroMonedas)
      .field("numeroDeMonedas", &ValorMonedasShop::numeroDeMonedas)
      .field("tipoDeProducto", &ValorMonedasShop::tipoDeProducto)
      .operation("Comprueba", &ValorMonedasShop::Comprueba);
}

}  // namespace padshelf
