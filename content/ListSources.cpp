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
  // No text in use differs from any stored text, so the store is read only when there is one.
  if (inUse && prefs && prefs->HasKey(key) && prefs->GetString(key) == *inUse) return;
  inUse = remote.value_or(std::string());
  if (prefs) prefs->SetString(key, *inUse);
}

std::string StoredListText(const platform::Preferences* prefs, const char* key) {
  return prefs ? prefs->GetString(key, {}) : std::string();
}

void JoinListTexts(std::span<const ListSlot> slots, std::string& joined) {
  std::size_t size = slots.size();
  for (const ListSlot& slot : slots) size += *slot.inUse ? (*slot.inUse)->size() : 0;
  joined.clear();
  joined.reserve(size);
  bool first = true;
  for (const ListSlot& slot : slots) {
    if (!first) joined += '\t';
    first = false;
    if (*slot.inUse) joined += **slot.inUse;
  }
}

namespace {

// An empty remote text that is no published value (the fetch has not brought one yet, or the
// service is unavailable) must not wipe the list kept from an earlier run.
bool KeepsStoredText(const platform::Preferences* prefs, const RemoteConfigMain& remote,
                     const ListSlot& slot) {
  const ListText& text = remote.*slot.remote;
  if ((text && !text->empty()) || !prefs || prefs->GetString(slot.key, {}).empty()) return false;
  return !remote.HoldsPublishedValue(slot.key);
}

}  // namespace

void ChooseListTexts(engine::World& world, std::span<const ListSlot> slots, const char* lists) {
  auto* prefs = world.Service<platform::Preferences>();
  if (!prefs) {
    engine::Log::Error(std::string("content: no preferences store is provided, so the ") + lists +
                       " are neither read from nor kept for offline starts (the host must provide one)");
  }
  if (!ListNetworkReachable(world)) {
    const RemoteConfigMain* remote = RemoteConfigMain::instance();
    bool derived = false;
    const auto take = [&] {
      for (const ListSlot& slot : slots) {
        if ((prefs && prefs->HasKey(slot.key)) || !remote || !remote->HoldsPublishedValue(slot.key) ||
            !(remote->*slot.remote)) {
          *slot.inUse = StoredListText(prefs, slot.key);
          continue;
        }
        // The store lost the list (it was started afresh) but the document it came from is kept.
        *slot.inUse = remote->*slot.remote;
        if (prefs) prefs->SetString(slot.key, **slot.inUse);
        derived = true;
      }
    };
    if (prefs)
      prefs->WriteTogether(take);
    else
      take();
    if (derived) {
      engine::Log::Info(std::string("content: the preferences store holds no ") + lists +
                        ", so they are taken again from the stored remote configuration");
    }
  } else if (const RemoteConfigMain* remote = RemoteConfigMain::instance()) {
    // The texts of one document are stored together or not at all, so an offline start never mixes two.
    const auto adopt = [&] {
      for (const ListSlot& slot : slots) {
        if (KeepsStoredText(prefs, *remote, slot)) {
          *slot.inUse = prefs->GetString(slot.key, {});
          engine::Log::Info(std::string("content: no value of \"") + slot.key +
                            "\" has arrived from the remote configuration, so the list kept from the "
                            "last run stays in use and stored");
          continue;
        }
        AdoptRemoteText(prefs, slot.key, *slot.inUse, remote->*slot.remote);
      }
    };
    if (prefs)
      prefs->WriteTogether(adopt);
    else
      adopt();
  }
}

bool StoreRemoteTexts(engine::World& world, std::span<const ListSlot> slots, const char* lists) {
  auto* prefs = world.Service<platform::Preferences>();
  const RemoteConfigMain* remote = RemoteConfigMain::instance();
  if (!prefs || !remote) return false;
  bool changed = false;
  const bool kept = prefs->WriteTogether([&] {
    for (const ListSlot& slot : slots) {
      if (KeepsStoredText(prefs, *remote, slot)) continue;
      const std::string text = (remote->*slot.remote).value_or(std::string());
      if (prefs->HasKey(slot.key) && prefs->GetString(slot.key, {}) == text) continue;
      prefs->SetString(slot.key, text);
      changed = true;
    }
  });
  if (!kept) return false;
  if (changed) {
    engine::Log::Info(std::string("content: the remote configuration's values arrived after the ") + lists +
                      " were built; this run shows the lists it began with, and the next start the "
                      "lists of the values it uses");
  }
  return changed;
}

}  // namespace padshelf
