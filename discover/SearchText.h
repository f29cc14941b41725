// Text rules of the catalogue search and the jump by letter: names and queries folded so that case and
// accents do not count, a query cleaned and capped before any work, and the initial-letter group of a
// name. Used by SearchIndex, CatalogueSearch and LetterJump.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace padshelf::discover {

// `utf8` without case and accents (decomposed, combining diacritics removed, recomposed, case folded:
// "Élan" and "ELAN" both give "elan", "Ωμέγα" gives "ωμεγα"), as UTF-8. Invalid sequences count as
// U+FFFD. At most `maxBytes` of the input are read, cut between characters.
std::string FoldForSearch(std::string_view utf8, std::size_t maxBytes = 4096);

// A query as the user typed it, made safe to show and to search for: invalid UTF-8 sequences and
// control characters dropped, leading white space dropped and other runs of it as one space (a
// trailing one kept, for the word that follows), at most `maxCharacters` characters
// (code points) kept. Reads no more than a bounded prefix of `utf8`, so its cost never grows with
// the input.
std::string CleanQuery(std::string_view utf8, std::size_t maxCharacters);

// Characters (code points) of valid UTF-8 text.
std::size_t CountCharacters(std::string_view utf8);
// `utf8` without its last character; the empty text stays empty.
std::string WithoutLastCharacter(std::string_view utf8);

// The initial a name is grouped under when a sorted list is walked by letter: its first letter or
// digit without accents, in capitals ("Élan" and "elan" give "E", "ωμέγα" gives "Ω"); "#" when the
// name starts with no letter or digit.
std::string InitialOf(std::string_view name);

// Whether two initials are the same letter by ICU's root collation at primary strength (so case and
// accents never part them).
bool SameLetter(std::string_view a, std::string_view b);

}  // namespace padshelf::discover
