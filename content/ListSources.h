// Choosing the list texts a parser uses: the remote text, the stored text of the last run, or the
// text already in use. Shared by GeneraContenido and GeneraContenidoVideos.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/TextSlice.h"

namespace engine {
class World;
}
namespace platform {
class Preferences;
}

namespace padshelf {

class RemoteConfigMain;

// A list text in use: no text at all until one is chosen, which differs from every stored text.
using ListText = std::optional<std::string>;

// True when the device reports any kind of reachability. A world without a device service counts
// as offline (logged).
bool ListNetworkReachable(engine::World& world);

// One list a parser keeps: its stored key, its text in use and the remote configuration field it takes.
struct ListSlot {
  const char* key;
  std::optional<std::string>* inUse;
  std::optional<std::string> RemoteConfigMain::*remote;
};

// Per slot, what the store held under its key before a choice stored another text there: that text
// (the empty text for none), or null where the choice stored nothing new (the store holds the text
// now in use, or no choice was made).
using ReplacedTexts = std::vector<engine::SharedText>;

// The parsers' text choice for every slot: offline each takes its stored text, or, when the store holds
// none (a fresh store) and the remote configuration holds a published value of the list, that value,
// which is stored again (logged); online, with the remote configuration, a text in use that the store
// holds stays, and otherwise the remote text (no remote text reads as the empty text) is taken and
// stored, except that an empty remote text the maker did not publish (its value has not arrived)
// never replaces a non-empty stored text: the stored text stays in use (logged). A stored text is read
// at most once (by SetString's own comparison where nothing else needs it) and written only when it
// changes. `lists` names them in log lines; `replaced`, when given, receives what the choice replaced.
void ChooseListTexts(engine::World& world, std::span<const ListSlot> slots, const char* lists,
                     ReplacedTexts* replaced = nullptr);

// For values copied after the parse ran (a document that arrived late): stores the remote texts of
// every slot as the online choice would, so the next start shows the lists of the document whose
// values it uses; the texts in use stay. Gives whether a stored text changed (logged).
bool StoreRemoteTexts(engine::World& world, std::span<const ListSlot> slots, const char* lists);

// `joined` becomes the texts in use of the slots joined by single tabs, no text reading as the empty
// text; its buffer is reused when it is large enough.
void JoinListTexts(std::span<const ListSlot> slots, std::string& joined);

}  // namespace padshelf
