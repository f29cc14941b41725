// ICU folding, query cleaning and initials for the catalogue search and the jump by letter.
#include "discover/SearchText.h"

#include <unicode/coll.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

#include "engine/Log.h"

namespace padshelf::discover {

namespace {

// The combining diacritics (accents, tonos, diaeresis, cedilla, ogonek, breve) are removed, not every
// nonspacing mark: the Japanese voicing marks and the Thai vowel signs are letters' parts there
// ("ゲ" is not "ケ").
// One transliterator per thread: ICU's are not safe to share between threads, and making one costs
// far more than folding a name.
const icu::Transliterator* StripMarks() {
  thread_local std::unique_ptr<icu::Transliterator> made = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        "NFD; [\\u0300-\\u036F \\u1AB0-\\u1AFF \\u1DC0-\\u1DFF \\u20D0-\\u20FF \\uFE20-\\uFE2F] Remove; NFC",
        UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
      engine::Log::Error(std::string("discover: ICU cannot make the accent-removing transliterator (") +
                         u_errorName(status) + "); search compares with accents");
      t.reset();
    }
    return t;
  }();
  return made.get();
}

const icu::Collator* PrimaryCollator() {
  thread_local std::unique_ptr<icu::Collator> made = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
      c.reset();
    } else {
      c->setStrength(icu::Collator::PRIMARY);
    }
    return c;
  }();
  return made.get();
}

// The prefix of `utf8` of at most `maxBytes`, cut before a character that does not fit whole.
std::string_view CutAt(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}

icu::UnicodeString Fold(std::string_view utf8) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (const icu::Transliterator* t = StripMarks()) t->transliterate(text);
  text.foldCase();
  return text;
}

}  // namespace

std::string FoldForSearch(std::string_view utf8, std::size_t maxBytes) {
  std::string out;
  Fold(CutAt(utf8, maxBytes)).toUTF8String(out);
  return out;
}

std::string CleanQuery(std::string_view utf8, std::size_t maxCharacters) {
  // A kept character takes at most 4 bytes, so only a bounded prefix is read (with some room for
  // dropped bytes); whatever follows it is never looked at.
  const std::size_t budget = maxCharacters > (SIZE_MAX - 64) / 4 ? SIZE_MAX : maxCharacters * 4 + 64;
  const std::string_view in = CutAt(utf8, budget);
  std::string out;
  std::size_t kept = 0;
  bool space = false;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(in.size());
  while (i < length && kept < maxCharacters) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(in.data()), i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      space = !out.empty();
      continue;
    }
    if (c < 0 || u_iscntrl(c) || c == 0xFFFD || (U_GET_GC_MASK(c) & (U_GC_CS_MASK | U_GC_CN_MASK))) {
      continue;  // invalid, a control, a surrogate or unassigned
    }
    if (space) {
      if (kept + 1 >= maxCharacters) break;
      out += ' ';
      ++kept;
    }
    space = false;
    char bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(bytes), n, U8_MAX_LENGTH, c, error);
    if (error) continue;
    out.append(bytes, static_cast<std::size_t>(n));
    ++kept;
  }
  if (space && kept < maxCharacters) out += ' ';  // the space just typed before the next word
  return out;
}

std::size_t CountCharacters(std::string_view utf8) {
  std::size_t n = 0;
  for (char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string WithoutLastCharacter(std::string_view utf8) {
  std::size_t end = utf8.size();
  while (end > 0 && (static_cast<unsigned char>(utf8[end - 1]) & 0xC0) == 0x80) --end;
  if (end > 0) --end;
  return std::string(utf8.substr(0, end));
}

std::string InitialOf(std::string_view name) {
  const icu::UnicodeString folded = Fold(CutAt(name, 64));
  for (int32_t i = 0; i < folded.length();) {
    const UChar32 c = folded.char32At(i);
    i += U16_LENGTH(c);
    if (u_isalnum(c)) {
      icu::UnicodeString initial(c);
      initial.toUpper(icu::Locale::getRoot());
      std::string out;
      return initial.toUTF8String(out);
    }
    if (!u_isUWhiteSpace(c) && !u_ispunct(c)) break;  // a symbol first: not a letter group
  }
  return "#";
}

bool SameLetter(std::string_view a, std::string_view b) {
  const icu::Collator* c = PrimaryCollator();
  if (!c) return a == b;
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r =
      c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                     icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  return U_SUCCESS(status) ? r == UCOL_EQUAL : a == b;
}

}  // namespace padshelf::discover
