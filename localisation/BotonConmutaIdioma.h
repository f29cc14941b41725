// The language button with a flag: shows the stored language's flag and name, opens the language
// pop-up, and can cycle through its flags, storing each one's language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace padshelf {

class BotonConmutaIdioma : public engine::Component {
 public:
  std::string keyIdioma;    // copy of the shell's key
  std::string idiomaNuevo;  // the stored language last read
  std::string idiomaBoton;  // the language the button shows
  // Flag pictures, each named by its stored language name ("Spanish").
  std::vector<std::shared_ptr<engine::Sprite>> banderas;
  engine::Ref<engine::Image> banderaBoton;  // shows the flag
  int numeroBandera = 0;                    // index of the flag last chosen by cycling
  engine::Ref<engine::Text> textoBoton;     // shows the language name

  // Aligns the flag and the name with the stored language; keeps them when no flag has its name.
  void CompruebaBandera();
  // Shows the shell's language pop-up.
  void AbrePopupIdiomas();
  // Cycles to the next flag (wrapping to the first) and stores its language.
  void CambiaBanderaBoton();

  // Start: the key taken from the shell.
  void Start() override;
  // Each frame: CompruebaBandera.
  void Update() override;

  static void Describe(engine::TypeInfo<BotonConmutaIdioma>& t);

 private:
  void Show(const std::shared_ptr<engine::Sprite>& flag);
};

}  // namespace padshelf
