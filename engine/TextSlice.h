// A text field of a record read out of a larger shared text: it views bytes that its record keeps
// alive, or owns a copy of its own. The content records (content/Contenido.h) use it so that a parse
// makes no string per field.
#pragma once

#include <compare>
#include <cstddef>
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
// Copies and moves of a slice on its own own their text too; only Share keeps a view a view, for
// the record that holds the slice and keeps its bytes alive.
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
  static TextSlice View(std::string_view bytes) noexcept {
    TextSlice s;
    s.data_ = bytes.data();
    s.size_ = bytes.size();
    return s;
  }
  // Becomes a view of `bytes`, on the terms of View.
  void SetView(std::string_view bytes) noexcept {
    Release();
    data_ = bytes.data();
    size_ = bytes.size();
  }
  // Becomes a view of what `o` views (an own copy when `o` owns its text). For a record copying its
  // own fields, whose copy keeps the same bytes alive.
  void Share(const TextSlice& o) {
    if (o.owned()) {
      *this = o.view();
    } else {
      Release();
      data_ = o.data_;
      size_ = o.size_;
    }
  }

  std::string_view view() const noexcept { return {data_, size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }  // NOLINT

  const char* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_ & ~kOwned; }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size(); }
  char operator[](std::size_t i) const noexcept { return data_[i]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size() - 1]; }
  bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
  bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
  std::size_t find(std::string_view s, std::size_t from = 0) const noexcept { return view().find(s, from); }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }
  std::string substr(std::size_t from, std::size_t n = std::string::npos) const {
    return std::string(view().substr(from, n));
  }
  void clear() noexcept {
    Release();
    data_ = nullptr;
    size_ = 0;
  }
  // Whether the slice holds its own copy rather than a view.
  bool owned() const noexcept { return (size_ & kOwned) != 0; }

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
  static constexpr std::size_t kOwned = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

  void Own(std::string_view text) {
    if (text.empty()) return;
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    data_ = copy;
    size_ = text.size() | kOwned;
  }
  void Steal(TextSlice& o) noexcept {
    data_ = o.data_;
    size_ = o.size_;
    o.data_ = nullptr;
    o.size_ = 0;
  }
  void Release() noexcept {
    if (owned()) delete[] data_;
  }

  const char* data_ = nullptr;
  std::size_t size_ = 0;  // the top bit tells an own copy
};

}  // namespace engine

template <>
struct std::hash<engine::TextSlice> {
  std::size_t operator()(const engine::TextSlice& s) const noexcept {
    return std::hash<std::string_view>{}(s.view());
  }
};
