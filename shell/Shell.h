// The few parts of the shell (IniciandoApp) that the other subsystems use: its start-up and network
// state, the pop-ups they open and close, the button sound and the music. Include this, not
// shell/IniciandoApp.h, outside the shell, so that the shell's own header can change freely.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"

namespace engine {
struct AudioClip;
class AudioSource;
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace padshelf {

class IniciandoApp;

// A view of the live shell. Hold it only for the call at hand: it does not keep the shell alive.
class Shell {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  // The current world's shell, or no value when the scene has none.
  static std::optional<Shell> Current();

  // The start-up check has finished.
  bool inicioTerminado() const;
  bool conectadoAInternet() const;
  const std::string& keyIdioma() const;
  int minimoValorar() const;
  // The effects source, or null.
  engine::AudioSource* soundSource() const;

  ObjectRef popupSinConexionGame() const;
  ObjectRef popupIdiomas() const;
  ObjectRef popupReward() const;
  void PopupAbre(ObjectRef popup) const;
  void PopupCierra(ObjectRef popup) const;

  // Coins and their rewards.
  int numeroMonedas() const;
  void SetNumeroMonedas(int balance) const;
  const std::string& keyMonedas() const;
  int valorMonedasRewardShop() const;
  int valorComodinVer() const;
  int valorComodinQuitarUno() const;
  int valorComodinTiempo() const;
  const std::shared_ptr<engine::AudioClip>& sonidoRecompensa() const;
  // The coins-gained pop-up's picture and amount label (either may be null), and its shop picture.
  engine::Image* objetoIconoPopRecompensa() const;
  engine::Text* text_MonedasConseguidas() const;
  const std::shared_ptr<engine::Sprite>& iconoCompraReward() const;
  ObjectRef popupShop() const;
  ObjectRef popupRecompensaMonedas() const;

  void SuenaSonidoBoton() const;
  void PararMusica() const;
  void MusicaMenuSuena() const;
  void MusicaPartidaSuena() const;

 private:
  explicit Shell(IniciandoApp& app) : app_(&app) {}
  IniciandoApp* app_;
};

}  // namespace padshelf
