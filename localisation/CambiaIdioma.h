// A text label that carries its own twenty translations and follows the stored language: at start,
// on request, and every frame in which the stored language differs from the one it applied.
#pragma once

#include <string>

#include "engine/Component.h"

namespace padshelf {

class CambiaIdioma : public engine::Component {
 public:
  engine::Ref<engine::GameObject> objetoTexto;  // receives the text; the own object when unset at start
  std::string idiomaNuevo;                      // the language applied last
  std::string idiomaKey;                        // the stored language read at start or by CambiaIdiomaExterno
  std::string keyIdioma;                        // copy of the shell's key
  std::string textEsp;
  std::string textEng;
  std::string textChn;
  std::string textDeu;
  std::string textFra;
  std::string textGre;
  std::string textIna;
  std::string textIta;
  std::string textJpn;
  std::string textKor;
  std::string textPol;
  std::string texPra;  // Dutch
  std::string texPrt;
  std::string texRou;
  std::string texRus;
  std::string texSwe;
  std::string texTha;
  std::string texTur;
  std::string texTwn;
  std::string texUkr;

  // Applies the text of `idiomaNuevo` (English for an unknown name or an empty translation).
  void CambiaTextos();
  // Re-reads the stored language and applies it at once.
  void CambiaIdiomaExterno();
  // Writes `texto` into the first text display of `objetoTexto` (UI label, text mesh, rich-text
  // label, rich-text UI label); an object with none of them is left alone.
  void IdiomaCambia(std::string texto);

  // The text field of a language slot (0..19, the order of the fields above).
  std::string& TextOf(int slot);
  const std::string& TextOf(int slot) const;
  // The text shown for a stored language name, fallbacks included.
  const std::string& TextFor(const std::string& language) const;

  // Start: target object, key and stored language, then the texts.
  void Start() override;
  // Each frame: follows a change of the stored language.
  void Update() override;
  // Shown again after a change while hidden: catches up before the next frame is drawn.
  void OnEnable() override;

  static void Describe(engine::TypeInfo<CambiaIdioma>& t);

 private:
  void FollowStoredLanguage();
  bool started_ = false;
};

}  // namespace padshelf
