// The preference keys the discover components keep between runs. Ours, so they carry the app's
// own prefix and never meet a key of the catalogue.
#pragma once

namespace padshelf::keys {

// Text: the identifiers of the favourite entries, one a line, in the order they were marked.
inline constexpr char kFavourites[] = "padshelf.favourites";
// Text: the identifiers of the entries whose store page was opened, one a line, newest first.
inline constexpr char kRecentlyOpened[] = "padshelf.recent";
// Text: the entries marked new, one a line: identifier, a tab, the Unix time in seconds of the mark.
inline constexpr char kNewEntries[] = "padshelf.new";

}  // namespace padshelf::keys
