// A text field of a record read out of a larger shared text: it views bytes that its record keeps
// alive, or owns a copy of its own. The content records (content/Contenido.h) use it so that a parse
// makes no string per field.
#pragma once

#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

// An immutable text that the values viewing it share.
using SharedText = std::shared_ptr<const std::string>;

// Either a view of bytes kept alive by its owner (View) or its own copy. Whatever is assigned to it
// (a std::string, a literal, a view) is copied in, so `record.x = std::string(...)` owns its text.
// Copies and moves of a slice on its own own their text too; only Share and Take keep a view a view,
// for the record that holds the slice and keeps its bytes alive.
//
// One word, so that a record of eleven fields stays small: a view shorter than 32 KiB of an address
// below 2^48 (every user-space address of the 64-bit systems we build for) packs its address and
// length; anything else, an own copy or a longer view, is a heap block that the top bit marks.
class TextSlice {
 public:
  TextSlice() noexcept = default;
  TextSlice(std::string_view text) { Own(text); }    // NOLINT: implicit like std::string
  TextSlice(const std::string& text) { Own(text); }  // NOLINT
  TextSlice(const char* text) { Own(text); }         // NOLINT
  TextSlice(const TextSlice& o) { Own(o.view()); }
  TextSlice(TextSlice&& o) {
    if (o.owned()) {
      Steal(o);
    } else {
      Own(o.view());
    }
  }
  ~TextSlice() { Release(); }

  TextSlice& operator=(const TextSlice& o) { return *this = o.view(); }
  TextSlice& operator=(TextSlice&& o) {
    if (this == &o) return *this;
    if (!o.owned()) return *this = o.view();
    Release();
    Steal(o);
    return *this;
  }
  TextSlice& operator=(std::string_view text) {
    TextSlice copy(text);
    Release();
    Steal(copy);
    return *this;
  }
  TextSlice& operator=(const std::string& text) { return *this = std::string_view(text); }
  TextSlice& operator=(const char* text) { return *this = std::string_view(text); }

  // A slice that views `bytes`; the caller keeps them alive and unchanged for as long as it and
  // every slice shared from it exist.
  static TextSlice View(std::string_view bytes) {
    TextSlice s;
    s.SetView(bytes);
    return s;
  }
  // Becomes a view of `bytes`, on the terms of View.
  void SetView(std::string_view bytes) {
    const std::uint64_t packed = Packed(bytes);
    const std::uint64_t word = packed == kHeap ? Boxed(bytes, false) : packed;
    Release();
    word_ = word;
  }
  // Becomes a view of what `o` views (an own copy when `o` owns its text). For a record copying its
  // own fields, whose copy keeps the same bytes alive.
  void Share(const TextSlice& o) {
    if (this == &o) return;
    if (o.owned()) {
      *this = o.view();
    } else if (!o.heap()) {
      Release();
      word_ = o.word_;
    } else {
      SetView(o.view());
    }
  }
  // Becomes what `o` was, a view or a copy, and leaves `o` empty. For a record moving its own fields.
  void Take(TextSlice& o) noexcept {
    if (this == &o) return;
    Release();
    Steal(o);
  }

  std::string_view view() const noexcept {
    if (heap()) [[unlikely]] {
      const Block* b = block();
      return {b->data, b->size};
    }
    return {reinterpret_cast<const char*>(word_ & kAddress), static_cast<std::size_t>(word_ >> kLengthShift)};
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }  // NOLINT

  const char* data() const noexcept { return view().data(); }
  std::size_t size() const noexcept { return view().size(); }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept {
    const std::string_view v = view();
    return v.data() + v.size();
  }
  char operator[](std::size_t i) const noexcept { return view()[i]; }
  char front() const noexcept { return view().front(); }
  char back() const noexcept { return view().back(); }
  bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
  bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
  std::size_t find(std::string_view s, std::size_t from = 0) const noexcept { return view().find(s, from); }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }
  std::string substr(std::size_t from, std::size_t n = std::string::npos) const {
    return std::string(view().substr(from, n));
  }
  void clear() noexcept {
    Release();
    word_ = 0;
  }
  // Whether the slice holds its own copy rather than a view.
  bool owned() const noexcept { return heap() && block()->copy; }

  friend bool operator==(const TextSlice& a, const TextSlice& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TextSlice& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TextSlice& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const TextSlice& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const TextSlice& a, const TextSlice& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const TextSlice& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const TextSlice& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const TextSlice& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }

  friend std::string operator+(const TextSlice& a, std::string_view b) {
    return std::string(a.view()).append(b);
  }
  friend std::string operator+(std::string_view a, const TextSlice& b) {
    return std::string(a).append(b.view());
  }
  friend std::string operator+(const std::string& a, const TextSlice& b) {
    return std::string(a).append(b.view());
  }
  friend std::string operator+(std::string&& a, const TextSlice& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(const char* a, const TextSlice& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const TextSlice& a, const std::string& b) {
    return std::string(a.view()).append(b);
  }
  friend std::string operator+(const TextSlice& a, const char* b) { return std::string(a.view()).append(b); }
  friend std::string operator+(const TextSlice& a, const TextSlice& b) {
    return std::string(a.view()).append(b.view());
  }
  friend std::ostream& operator<<(std::ostream& out, const TextSlice& s) { return out << s.view(); }

 private:
  // The heap form: the bytes viewed, which for an own copy follow the block.
  struct Block {
    const char* data;
    std::size_t size;
    bool copy;
  };
  static constexpr std::uint64_t kHeap = std::uint64_t{1} << 63;
  static constexpr int kLengthShift = 48;
  static constexpr std::uint64_t kAddress = (std::uint64_t{1} << kLengthShift) - 1;
  static constexpr std::size_t kShortLength = std::size_t{1} << (63 - kLengthShift);
  static_assert(sizeof(std::uintptr_t) == sizeof(std::uint64_t), "TextSlice packs 64-bit addresses");

  // The one word of a short view of `bytes`, or kHeap when they need a block.
  static std::uint64_t Packed(std::string_view bytes) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(bytes.data());
    if (bytes.size() >= kShortLength || address > kAddress) return kHeap;
    return address | (static_cast<std::uint64_t>(bytes.size()) << kLengthShift);
  }
  static const char* Bytes(const Block* b) noexcept { return reinterpret_cast<const char*>(b + 1); }
  // A block that views `bytes`, or that holds a copy of them.
  static std::uint64_t Boxed(std::string_view bytes, bool copy) {
    auto* b = static_cast<Block*>(::operator new(sizeof(Block) + (copy ? bytes.size() : 0)));
    b->size = bytes.size();
    b->data = bytes.data();
    b->copy = copy;
    if (copy) {
      std::memcpy(b + 1, bytes.data(), bytes.size());
      b->data = Bytes(b);
    }
    const auto address = reinterpret_cast<std::uintptr_t>(b);
    assert((address & kHeap) == 0);  // user-space addresses leave the top bit clear
    return address | kHeap;
  }

  bool heap() const noexcept { return (word_ & kHeap) != 0; }
  const Block* block() const noexcept { return reinterpret_cast<const Block*>(word_ & ~kHeap); }
  void Own(std::string_view text) {
    if (text.empty()) return;
    word_ = Boxed(text, true);
  }
  void Steal(TextSlice& o) noexcept {
    word_ = o.word_;
    o.word_ = 0;
  }
  void Release() noexcept {
    if (heap()) ::operator delete(const_cast<Block*>(block()));
  }

  std::uint64_t word_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::TextSlice> {
  std::size_t operator()(const engine::TextSlice& s) const noexcept {
    return std::hash<std::string_view>{}(s.view());
  }
};
