// The shell's music and sound: the two tagged audio sources, the three music pieces at their fixed
// levels, the button click, and the music and effects switches with their on and off looks.
#include <string>

#include "engine/Log.h"
#include "engine/ui/AudioSource.h"
#include "platform/Preferences.h"
#include "shell/IniciandoApp.h"
#include "shell/StoredValues.h"

namespace padshelf {

namespace {

constexpr char kSoundSourceTag[] = "SoundSource";
constexpr char kMusicSourceTag[] = "MusicSource";

using engine::Show;

// A clip that is set and loaded on the source.
bool Loaded(const engine::AudioSource& source, const IniciandoApp::Clip& clip) {
  return clip && source.clip == clip;
}

// Every music button pair shows its "on" look (or its "off" one) and hides the other, shown one first.
void ShowMusicLooks(const IniciandoApp& app, bool on) {
  const std::pair<const IniciandoApp::ObjectRef*, const IniciandoApp::ObjectRef*> looks[] = {
      {&app.objetoMusicaOn, &app.objetoMusicaOff},
      {&app.objetoMusicaOnGame, &app.objetoMusicaOffGame},
      {&app.objetoMusicaOnList, &app.objetoMusicaOffList},
      {&app.objetoMusicaOnListVideo, &app.objetoMusicaOffListVideo},
  };
  for (const auto& [onLook, offLook] : looks) {
    Show(*(on ? onLook : offLook), true);
    Show(*(on ? offLook : onLook), false);
  }
}

}  // namespace

void IniciandoApp::FindAudioSources() {
  const auto find = [this](const char* tag, engine::Ref<engine::AudioSource>& source, const char* what) {
    engine::GameObject* object = world().FindWithTag(tag);
    engine::AudioSource* found = object ? object->GetComponent<engine::AudioSource>() : nullptr;
    if (found) {
      source = found;
      return;
    }
    engine::Log::Error(std::string("shell: no shown object tagged \"") + tag + "\" with an AudioSource; " +
                       what + " stay silent until the scene has one");
  };
  find(kSoundSourceTag, soundSource, "sound effects");
  find(kMusicSourceTag, musicSource, "music and the music switch");
}

void IniciandoApp::SetUpMusicAndEffects() {
  platform::Preferences* prefs = Prefs();
  if (!prefs) return;
  if (NeedsFirstInt(*prefs, keyMusic, 0, "shell")) prefs->SetInt(keyMusic, 0);
  if (!sinMusica) {
    // Music starts switched on in every run.
    if (prefs->GetInt(keyMusic) == 0) prefs->SetInt(keyMusic, 1);
    if (prefs->GetInt(keyMusic) == 1) {
      SetMusicVolume(1);
      ObjetosMusicaOffOcular();
    }
  } else {
    for (const ObjectRef& button : botonesMusica) Show(button, false);
    if (prefs->GetInt(keyMusic) == 0) {
      SetMusicVolume(0);
      ObjetosMusicaOnOcultar();
    }
  }
  // Effects start switched on in every run.
  if (NeedsFirstInt(*prefs, keySound, 1, "shell") || prefs->GetInt(keySound) == 0) prefs->SetInt(keySound, 1);
  if (prefs->GetInt(keySound) == 1) {
    SetEffectsVolume(1);
    Show(objetoSonidoOn, true);
    Show(objetoSonidoOff, false);
  }
}

bool IniciandoApp::MusicOn() { return StoredInt(keyMusic) == 1; }

void IniciandoApp::SetMusicVolume(float volume) {
  if (musicSource) musicSource->SetVolume(volume);
}

void IniciandoApp::SetEffectsVolume(float volume) {
  if (soundSource) soundSource->SetVolume(volume);
}

void IniciandoApp::ApplyMusicVolumeRule() {
  if (!musicSource || !MusicOn()) return;
  engine::AudioSource& music = *musicSource;
  if (Loaded(music, musicaEnJuego) && music.volume != volumenMaximoJuego) music.SetVolume(volumenMaximoJuego);
  if (Loaded(music, musicaEnMenu) && music.volume != volumenMaximoMenu) music.SetVolume(volumenMaximoMenu);
  if (Loaded(music, musicaIntro) && music.volume != volumenMaximoIntro) music.SetVolume(volumenMaximoIntro);
}

void IniciandoApp::SuenaSonidoBoton() {
  if (soundSource) soundSource->PlayOneShot(sonidoBotonesUi);
}

void IniciandoApp::MusicaIntroSuena() { PlayPiece(musicaIntro, false, volumenMaximoIntro); }

void IniciandoApp::MusicaMenuSuena() {
  if (!musicSource) return;
  engine::AudioSource& music = *musicSource;
  music.loop = true;
  if (!MusicOn()) return;
  if (music.volume == 0) music.SetVolume(volumenMaximoMenu);
  // The menu piece restarts from its beginning even when it was playing.
  music.Stop();
  music.loop = true;
  music.clip = musicaEnMenu;
  music.Play();
}

void IniciandoApp::MusicaPartidaSuena() { PlayPiece(musicaEnJuego, true, volumenMaximoJuego); }

// Starts `piece` on the music source; when it is the piece already loaded, only its level is restored.
void IniciandoApp::PlayPiece(const Clip& piece, bool loop, float volume) {
  if (!musicSource) return;
  engine::AudioSource& music = *musicSource;
  music.loop = loop;
  if (!MusicOn()) return;
  if (Loaded(music, piece)) {
    music.SetVolume(volume);
    return;
  }
  music.Stop();
  music.loop = loop;
  music.clip = piece;
  music.Play();
}

void IniciandoApp::PararMusica() {
  if (!musicSource || !MusicOn()) return;
  // The piece plays on silently; the volume rule raises it again next frame.
  musicSource->loop = true;
  musicSource->SetVolume(0);
}

void IniciandoApp::MusicaConmutador() {
  const int stored = StoredInt(keyMusic, -1);
  if (stored == 0) {
    ObjetosMusicaOffOcular();
    StoreInt(keyMusic, 1);
    SetMusicVolume(1);
  } else if (stored == 1) {
    ObjetosMusicaOnOcultar();
    StoreInt(keyMusic, 0);
    SetMusicVolume(0);
  }
}

void IniciandoApp::SonidoConmutador() {
  const int stored = StoredInt(keySound, -1);
  if (stored == 0) {
    Show(objetoSonidoOff, false);
    Show(objetoSonidoOn, true);
    StoreInt(keySound, 1);
    SetEffectsVolume(1);
  } else if (stored == 1) {
    Show(objetoSonidoOn, false);
    Show(objetoSonidoOff, true);
    StoreInt(keySound, 0);
    SetEffectsVolume(0);
  }
}

void IniciandoApp::ObjetosMusicaOnOcultar() { ShowMusicLooks(*this, false); }

void IniciandoApp::ObjetosMusicaOffOcular() { ShowMusicLooks(*this, true); }

}  // namespace padshelf
