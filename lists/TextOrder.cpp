// ICU collation behind TextOrder.
#include "lists/TextOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>

#include "engine/Log.h"
#include "engine/World.h"

namespace padshelf {

// Turns texts into ICU sort keys for one locale and sorts lists by comparing those keys as plain
// bytes, so a sort runs the collator once per text and not once per comparison. The constructor
// settles the collator, with the root collation as fallback; SortKey and Compare drop to raw byte
// order when there is none at all. Both public StableOrder overloads feed the private one, which
// returns indices and leaves its input untouched. WorldTextOrder keeps one instance in the world's
// statics, and UseTextOrder replaces it.
struct TextOrder::Impl {
  std::unique_ptr<icu::Collator> collator;
};

namespace {

// Null on an ICU error, so the caller picks the fallback. ICU's warning codes, such as the one for
// using another locale's rules, do not count as failures.
std::unique_ptr<icu::Collator> MakeCollator(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) return nullptr;
  return c;
}

struct WorldOrder {
  std::unique_ptr<TextOrder> order;
};

}  // namespace

TextOrder::TextOrder(std::string_view locale) : impl_(std::make_unique<Impl>()) {
  if (!locale.empty() && locale != "root") {
    const icu::Locale wanted(std::string(locale).c_str());
    if (!wanted.isBogus()) impl_->collator = MakeCollator(wanted);
    if (impl_->collator)
      localeName_ = std::string(locale);
    else
      engine::Log::Info("catalogue: no collation rules for the locale \"" + std::string(locale) +
                        "\"; lists sort by the root collation");
  }
  // Reached for an empty name, for "root" and after a failed lookup alike.
  if (!impl_->collator) {
    impl_->collator = MakeCollator(icu::Locale::getRoot());
    localeName_ = "root";
  }
}

// Defined here because deleting Impl needs its complete type, which the header only declares.
TextOrder::~TextOrder() = default;

std::string TextOrder::DefaultCultureName() {
  const icu::Locale& d = icu::Locale::getDefault();
  const std::string name = d.getName();
  // ICU reports the C and POSIX locales as en_US_POSIX: a process that names no culture.
  if (d.isBogus() || std::string_view(d.getLanguage()).empty() || std::string_view(d.getVariant()) == "POSIX")
    return "root";
  return name;
}

std::string TextOrder::SortKey(std::string_view utf8) const {
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string key(64, '\0');
  if (!impl_->collator) return std::string(utf8);
  // Two attempts are enough, since getSortKey returns the full length even when the buffer is too
  // small. For a key of 100 bytes the first call returns 100, the buffer grows from 64 to 100, and
  // the second call fills it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int32_t needed = impl_->collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                                       static_cast<int32_t>(key.size()));
    // An empty key still counts as present in StableOrder, so it sorts after the absent ones.
    if (needed <= 0) return {};
    if (static_cast<std::size_t>(needed) <= key.size()) {
      key.resize(static_cast<std::size_t>(needed));
      break;
    }
    key.assign(static_cast<std::size_t>(needed), '\0');
  }
  // The key ends with a NUL that no other byte of it is; leave it out.
  while (!key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

int TextOrder::Compare(std::string_view a, std::string_view b) const {
  if (!impl_->collator) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r =
      impl_->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                   icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

namespace {
// The flag tells an absent key from a present one without bytes; by the bytes alone the two would
// tie.
struct Keyed {
  bool present;
  std::string key;
};
}  // namespace

std::vector<std::size_t> TextOrder::StableOrder(const std::vector<const engine::TextSlice*>& keys,
                                                bool descending) const {
  // Fills the reference parameter only; with slices given, the private overload never reads it.
  std::vector<const std::string*> none;
  return StableOrder(none, descending, &keys);
}

std::vector<std::size_t> TextOrder::StableOrder(const std::vector<const std::string*>& keys,
                                                bool descending) const {
  return StableOrder(keys, descending, nullptr);
}

std::vector<std::size_t> TextOrder::StableOrder(const std::vector<const std::string*>& keys, bool descending,
                                                const std::vector<const engine::TextSlice*>* slices) const {
  std::vector<Keyed> keyed;
  if (slices) {
    keyed.reserve(slices->size());
    for (const engine::TextSlice* k : *slices)
      keyed.push_back(k ? Keyed{true, SortKey(*k)} : Keyed{false, {}});
  } else {
    keyed.reserve(keys.size());
    for (const std::string* k : keys) keyed.push_back(k ? Keyed{true, SortKey(*k)} : Keyed{false, {}});
  }
  // Absent before present; present by key bytes.
  auto less = [&](std::size_t a, std::size_t b) {
    const Keyed& x = keyed[a];
    const Keyed& y = keyed[b];
    if (x.present != y.present) return !x.present;
    return x.key < y.key;
  };
  std::vector<std::size_t> order(keyed.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Descending swaps the arguments and does not reverse the result, which would also reverse equal
  // keys. For "b", null, "a", "b" ascending gives 1, 2, 0, 3 and descending 0, 3, 2, 1.
  if (descending)
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(b, a); });
  else
    std::stable_sort(order.begin(), order.end(), less);
  return order;
}

TextOrder& WorldTextOrder(engine::World& world) {
  auto& slot = world.Statics<WorldOrder>().order;
  if (!slot) slot = std::make_unique<TextOrder>(TextOrder::DefaultCultureName());
  return *slot;
}

// Destroys the previous order, so a reference from an earlier WorldTextOrder call must not be used
// afterwards. After a null `order` the next WorldTextOrder call makes the default one again.
void UseTextOrder(engine::World& world, std::unique_ptr<TextOrder> order) {
  world.Statics<WorldOrder>().order = std::move(order);
}

}  // namespace padshelf
