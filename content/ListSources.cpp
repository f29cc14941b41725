// The text choice rules of the content parsers.
#include "content/ListSources.h"

#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

namespace padshelf {

bool ListNetworkReachable(engine::World& world) {
  auto* device = world.Service<platform::Device>();
  if (!device) {
    engine::Log::Error(
        "content: no device service is provided, so the network counts as unreachable and "
        "the stored list texts are used (the host must provide one)");
    return false;
  }
  return device->NetworkReachability() != platform::Reachability::NotReachable;
}

void AdoptRemoteText(platform::Preferences* prefs, const char* key, ListText& inUse, const ListText& remote) {
  const bool stored = prefs && prefs->HasKey(key);
  if (stored && inUse && prefs->GetString(key) == *inUse) return;
  inUse = remote.value_or(std::string());
  if (prefs) prefs->SetString(key, *inUse);
}

std::string StoredListText(const platform::Preferences* prefs, const char* key) {
  return prefs ? prefs->GetString(key, {}) : std::string();
}

std::string JoinListTexts(std::initializer_list<const ListText*> texts) {
  std::size_t size = texts.size();
  for (const ListText* t : texts) size += *t ? (*t)->size() : 0;
  std::string joined;
  joined.reserve(size);
  bool first = true;
  for (const ListText* t : texts) {
    if (!first) joined += '\t';
    first = false;
    if (*t) joined += **t;
  }
  return joined;
}

void ChooseListTexts(engine::World& world, std::initializer_list<ListSlot> slots, const char* lists) {
  auto* prefs = world.Service<platform::Preferences>();
  if (!prefs) {
    engine::Log::Error(std::string("content: no preferences store is provided, so the ") + lists +
                       " are neither read from nor kept for offline starts (the host must provide one)");
  }
  if (!ListNetworkReachable(world)) {
    for (const ListSlot& slot : slots) *slot.inUse = StoredListText(prefs, slot.key);
  } else if (const RemoteConfigMain* remote = RemoteConfigMain::instance()) {
    // The texts of one document are stored together or not at all, so an offline start never mixes two.
    const auto adopt = [&] {
      for (const ListSlot& slot : slots) AdoptRemoteText(prefs, slot.key, *slot.inUse, remote->*slot.remote);
    };
    if (prefs)
      prefs->WriteTogether(adopt);
    else
      adopt();
  }
}

}  // namespace padshelf
