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
// service is unavailable) must not wipe the list kept from an earlier run, `stored`.
bool KeepsStoredText(const RemoteConfigMain& remote, const ListSlot& slot, std::string_view stored) {
  const ListText& text = remote.*slot.remote;
  if ((text && !text->empty()) || stored.empty()) return false;
  return !remote.HoldsPublishedValue(slot.key);
}

// What the store holds under `key`: whether it has the key, and its text (empty when none).
struct StoredText {
  bool held = false;
  std::string text;
};
StoredText ReadStored(const platform::Preferences* prefs, const char* key) {
  StoredText stored;
  stored.held = prefs && prefs->HasKey(key);
  if (stored.held) stored.text = prefs->GetString(key, {});
  return stored;
}

}  // namespace

void ChooseListTexts(engine::World& world, std::span<const ListSlot> slots, const char* lists,
                     ReplacedTexts* replaced) {
  auto* prefs = world.Service<platform::Preferences>();
  if (!prefs) {
    engine::Log::Error(std::string("content: no preferences store is provided, so the ") + lists +
                       " are neither read from nor kept for offline starts (the host must provide one)");
  }
  if (replaced) replaced->assign(slots.size(), nullptr);
  // Slot `i` now holds a text in use; the store held `stored` before.
  const auto noteReplaced = [&](std::size_t i, std::string&& stored) {
    const ListText& inUse = *slots[i].inUse;
    if (replaced && (inUse ? stored != *inUse : !stored.empty()))
      (*replaced)[i] = std::make_shared<const std::string>(std::move(stored));
  };
  if (!ListNetworkReachable(world)) {
    const RemoteConfigMain* remote = RemoteConfigMain::instance();
    bool derived = false;
    const auto take = [&] {
      for (std::size_t i = 0; i < slots.size(); ++i) {
        const ListSlot& slot = slots[i];
        if ((prefs && prefs->HasKey(slot.key)) || !remote || !remote->HoldsPublishedValue(slot.key) ||
            !(remote->*slot.remote)) {
          *slot.inUse = StoredListText(prefs, slot.key);
          continue;
        }
        // The store lost the list (it was started afresh) but the document it came from is kept.
        *slot.inUse = remote->*slot.remote;
        if (prefs) prefs->SetString(slot.key, **slot.inUse);
        noteReplaced(i, std::string());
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
      for (std::size_t i = 0; i < slots.size(); ++i) {
        const ListSlot& slot = slots[i];
        const ListText& remoteText = remote->*slot.remote;
        StoredText stored = ReadStored(prefs, slot.key);
        if (KeepsStoredText(*remote, slot, stored.text)) {
          *slot.inUse = std::move(stored.text);
          engine::Log::Info(std::string("content: no value of \"") + slot.key +
                            "\" has arrived from the remote configuration, so the list kept from the "
                            "last run stays in use and stored");
          continue;
        }
        // No text in use differs from any stored text; one the store holds stays.
        if (stored.held && *slot.inUse && stored.text == **slot.inUse) continue;
        // The remote text stored already is taken from the store's copy, and nothing is written. An
        // empty one is stored again, which costs a comparison and writes only over a value of
        // another kind.
        if (stored.held && !stored.text.empty() && remoteText && stored.text == *remoteText) {
          *slot.inUse = std::move(stored.text);
          continue;
        }
        *slot.inUse = remoteText.value_or(std::string());
        if (prefs) prefs->SetString(slot.key, **slot.inUse);
        noteReplaced(i, std::move(stored.text));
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
      const StoredText stored = ReadStored(prefs, slot.key);
      if (KeepsStoredText(*remote, slot, stored.text)) continue;
      const std::string text = (remote->*slot.remote).value_or(std::string());
      if (stored.held && stored.text == text) continue;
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
