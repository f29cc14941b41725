// The text choice rules of the content parsers.
#include "content/ListSources.h"

#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

namespace padshelf {

// Decides which text each list uses and joins the results for the parser. ChooseListTexts checks
// the network once for the whole set: offline, each slot takes its stored text; online, a slot
// either keeps its stored text or goes to AdoptRemoteText, which may also write the store. Online
// without a RemoteConfigMain instance, no slot is changed. JoinListTexts reads just the texts in
// use, so it has to run after the choice.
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

// The text the store holds under `key`, read once; none without a store, or where the key is absent or
// holds a value of another kind.
std::optional<std::string> ReadStored(const platform::Preferences* prefs, const char* key) {
  return prefs ? prefs->FindString(key) : std::nullopt;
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
        std::optional<std::string> stored = ReadStored(prefs, slot.key);
        if (stored || !remote || !remote->HoldsPublishedValue(slot.key) || !(remote->*slot.remote)) {
          *slot.inUse = std::move(stored).value_or(std::string());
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
      // A stored text is read at most once, and only where the choice needs it: for `replaced`, all of
      // them, before any is written, since a lookup next to a large new value reads that value too.
      // Otherwise SetString's own comparison is the one read.
      std::vector<std::optional<std::string>> storedTexts(slots.size());
      std::vector<bool> read(slots.size(), false);
      const auto stored = [&](std::size_t i) -> std::optional<std::string>& {
        if (!read[i]) storedTexts[i] = ReadStored(prefs, slots[i].key);
        read[i] = true;
        return storedTexts[i];
      };
      if (replaced)
        for (std::size_t i = 0; i < slots.size(); ++i) stored(i);
      for (std::size_t i = 0; i < slots.size(); ++i) {
        const ListSlot& slot = slots[i];
        const ListText& remoteText = remote->*slot.remote;
        // As KeepsStoredText, with the stored text read only when the remote one is empty.
        if ((!remoteText || remoteText->empty()) && !remote->HoldsPublishedValue(slot.key) && stored(i) &&
            !stored(i)->empty()) {
          *slot.inUse = std::move(stored(i));
          engine::Log::Info(std::string("content: no value of \"") + slot.key +
                            "\" has arrived from the remote configuration, so the list kept from the "
                            "last run stays in use and stored");
          continue;
        }
        if (*slot.inUse || read[i]) {
          std::optional<std::string>& text = stored(i);
          // No text in use differs from any stored text; one the store holds stays.
          if (text && *slot.inUse == *text) continue;
          // The remote text stored already is taken from the store's copy, and nothing is written.
          if (text && (remoteText ? *text == *remoteText : text->empty())) {
            *slot.inUse = std::move(text);
            continue;
          }
        }
        *slot.inUse = remoteText.value_or(std::string());
        if (prefs) prefs->SetString(slot.key, **slot.inUse);
        if (replaced) noteReplaced(i, std::move(stored(i)).value_or(std::string()));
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
      const std::optional<std::string> stored = ReadStored(prefs, slot.key);
      if (KeepsStoredText(*remote, slot, stored ? *stored : std::string_view())) continue;
      const std::string text = (remote->*slot.remote).value_or(std::string());
      if (stored == text) continue;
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
