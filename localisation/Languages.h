// The twenty interface languages: their stored names, the slot each takes in a label's text fields,
// and reading the stored language through the shell's key. Used by the localisation components and
// by anything that keeps one text per language (the share texts).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace padshelf::localisation {

inline constexpr int kLanguageCount = 20;
// Slot of English: the text every other language falls back to.
inline constexpr int kEnglishSlot = 1;

// Stored names in slot order, which is the order of the text fields (textEsp, textEng, textChn, ...
// texUkr). Slot 2 is also taken by the older name "Chinese".
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "Spanish",
    "English",
    "ChineseSimplified",
    "German",
    "French",
    "Greek",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Polish",
    "Dutch",
    "Portuguese",
    "Romanian",
    "Russian",
    "Swedish",
    "Thai",
    "Turkish",
    "ChineseTraditional",
    "Ukrainian",
};

// The text field of each slot, as CambiaIdioma and the translation tables name it ("fields").
inline constexpr std::array<std::string_view, kLanguageCount> kFieldNames = {
    "textEsp", "textEng", "textChn", "textDeu", "textFra", "textGre", "textIna",
    "textIta", "textJpn", "textKor", "textPol", "texPra",  "texPrt",  "texRou",
    "texRus",  "texSwe",  "texTha",  "texTur",  "texTwn",  "texUkr",
};

// Each language's name for itself ("Deutsch", "日本語"), in slot order: what a language caption shows.
// The same in every interface language, so it needs no table.
inline constexpr std::array<std::string_view, kLanguageCount> kOwnNames = {
    "Español",  "English", "简体中文", "Deutsch", "Français",   "Ελληνικά",   "Bahasa Indonesia",
    "Italiano", "日本語",  "한국어",   "Polski",  "Nederlands", "Português",  "Română",
    "Русский",  "Svenska", "ไทย",      "Türkçe",  "繁體中文",   "Українська",
};

// The slot of a stored language name (exact, case-sensitive); none for the other names.
std::optional<int> LanguageSlot(std::string_view stored);

// The language's own name for a stored name of the twenty ("German" gives "Deutsch"); any other
// stored name is given back as it is.
std::string_view OwnName(std::string_view stored);

// The key under which the language is stored: the shell's key when the shell exists, else `own`
// when it is set, else "IDIOMA".
std::string LanguageKey(const std::string& own);

// The stored language text under `key`; the empty text when the key is absent or the world has no
// preferences store (said once per world in the log).
std::string StoredLanguage(engine::World& world, const std::string& key);

// Stores `language` under `key`; without a preferences store it is said in the log and not kept.
void StoreLanguage(engine::World& world, const std::string& key, const std::string& language);

}  // namespace padshelf::localisation
