// A small world for the localisation tests: engine, shell and localisation types, an in-memory
// preferences store, a fake device, and helpers for labels, flags and the shell.
#pragma once

#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationTypes.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/MemoryPreferences.h"
#include "shell/IniciandoApp.h"
#include "shell/ShellTypes.h"

namespace padshelf_test {

inline engine::TypeRegistry LocalisationRegistry() {
  engine::TypeRegistry r;
  engine::RegisterEngineTypes(r);
  padshelf::RegisterShellTypes(r);
  padshelf::RegisterLocalisationTypes(r);
  return r;
}

class LocalisationWorld {
 public:
  LocalisationWorld() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    world.Provide<platform::Preferences>(&prefs);
    world.Provide<platform::Device>(&device);
  }

  void Frame() { world.Tick(1.0f / 60); }
  void StoreLanguage(const std::string& name) { prefs.SetString("IDIOMA", name); }

  // The shell with the two tagged audio sources it looks for at creation; `popupIdiomas` is a
  // hidden object of its own.
  padshelf::IniciandoApp* AddShell() {
    for (const char* tag : {"SoundSource", "MusicSource"}) {
      engine::GameObject* o = world.CreateObject(tag);
      o->SetTag(tag);
      o->AddComponent<engine::AudioSource>();
    }
    engine::GameObject* popup = world.CreateObject("popupIdiomas");
    popup->SetActive(false);
    engine::GameObject* shellObject = world.CreateObject("Shell");
    shellObject->SetActive(false);  // fields first, then creation
    auto* shell = shellObject->AddComponent<padshelf::IniciandoApp>();
    shell->popupIdiomas = popup;
    shell->tiempoCargando = 1;
    shellObject->SetActive(true);
    return shell;
  }

  // A UI label named `name`, under `parent` when given.
  engine::Text* Label(const std::string& name, engine::GameObject* parent = nullptr) {
    return world.CreateObject(name, parent)->AddComponent<engine::Text>();
  }

  static std::shared_ptr<engine::Sprite> Flag(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  }

  engine::TypeRegistry registry = LocalisationRegistry();
  platform::doubles::MemoryPreferences prefs;
  platform::doubles::FakeDevice device;
  engine::World world{registry};
};

}  // namespace padshelf_test
