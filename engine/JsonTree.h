// A JSON text read into one flat table of values, for the scene loader, which walks large files once
// and names the place of any fault: every value knows its parent, so a JSON pointer is made only for
// an error. nlohmann's reader parses the text; this keeps what it reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace engine {

class JsonTree;

enum class JsonType : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

// One value of a tree: a small handle, valid while its tree lives. An object's members come in key
// order, and of a key given twice the last value counts, as in nlohmann's own documents.
class JsonValue {
 public:
  class Iterator;

  JsonType type() const;
  bool IsNull() const { return type() == JsonType::Null; }
  bool IsBool() const { return type() == JsonType::Bool; }
  bool IsNumber() const;
  bool IsString() const { return type() == JsonType::String; }
  bool IsArray() const { return type() == JsonType::Array; }
  bool IsObject() const { return type() == JsonType::Object; }

  // Each of these is for a value of its type.
  bool Bool() const;
  std::int64_t Integer() const;    // a negative whole number
  std::uint64_t Unsigned() const;  // a whole number from 0
  double Number() const;           // any number, as a double
  std::string_view Text() const;

  // The elements of an array or the members of an object; none for other values.
  std::size_t size() const;
  JsonValue operator[](std::size_t i) const;
  Iterator begin() const;
  Iterator end() const;
  // The key of an object's member.
  std::string_view Key() const;
  // An object's member of that key.
  std::optional<JsonValue> Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key).has_value(); }

  // Where the value is: "/objects/0/name", "" for the top.
  std::string Pointer() const;
  // A number as JSON writes it ("1.5", "3000000000").
  std::string NumberText() const;

 private:
  friend class JsonTree;
  JsonValue(const JsonTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
  const JsonTree* tree_;
  std::uint32_t index_;
};

class JsonValue::Iterator {
 public:
  JsonValue operator*() const { return parent_[at_]; }
  Iterator& operator++() {
    ++at_;
    return *this;
  }
  bool operator==(const Iterator& o) const { return at_ == o.at_; }

 private:
  friend class JsonValue;
  Iterator(JsonValue parent, std::size_t at) : parent_(parent), at_(at) {}
  JsonValue parent_;
  std::size_t at_;
};

class JsonTree {
 public:
  // The values of `text`. An error is the reader's own message ("parse error at line 2, column 16:
  // ...") or, for a value inside more than `maxDepth` arrays and objects, "nested deeper than
  // `maxDepth` levels"; whichever comes first in the text.
  static Result<JsonTree> Parse(std::string_view text, int maxDepth);

  JsonValue root() const { return JsonValue(this, 0); }

 private:
  friend class JsonValue;
  class Builder;
  static constexpr std::uint32_t kNoParent = UINT32_MAX;

  struct Node {
    JsonType type = JsonType::Null;
    bool flag = false;                 // a boolean's value
    std::uint32_t parent = kNoParent;  // the array or object holding it
    std::uint32_t index = 0;           // its place in an array
    std::uint32_t keyAt = 0, keySize = 0;
    // A string's bytes in text_, or a container's values in children_.
    std::uint32_t at = 0, count = 0;
    union {
      std::int64_t integer = 0;
      std::uint64_t whole;
      double real;
    };
  };

  std::string_view Slice(std::uint32_t at, std::uint32_t size) const {
    return std::string_view(text_.data() + at, size);
  }

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> children_;  // each container's values, one range each
  std::string text_;                     // keys and strings as read, one after another
};

inline JsonType JsonValue::type() const { return tree_->nodes_[index_].type; }
inline bool JsonValue::IsNumber() const {
  const JsonType t = type();
  return t == JsonType::Integer || t == JsonType::Unsigned || t == JsonType::Float;
}
inline bool JsonValue::Bool() const { return tree_->nodes_[index_].flag; }
inline std::int64_t JsonValue::Integer() const { return tree_->nodes_[index_].integer; }
inline std::uint64_t JsonValue::Unsigned() const { return tree_->nodes_[index_].whole; }
inline std::string_view JsonValue::Text() const {
  const JsonTree::Node& n = tree_->nodes_[index_];
  return tree_->Slice(n.at, n.count);
}
inline std::size_t JsonValue::size() const {
  const JsonTree::Node& n = tree_->nodes_[index_];
  return n.type == JsonType::Array || n.type == JsonType::Object ? n.count : 0;
}
inline JsonValue JsonValue::operator[](std::size_t i) const {
  return JsonValue(tree_, tree_->children_[tree_->nodes_[index_].at + i]);
}
inline JsonValue::Iterator JsonValue::begin() const { return Iterator(*this, 0); }
inline JsonValue::Iterator JsonValue::end() const { return Iterator(*this, size()); }
inline std::string_view JsonValue::Key() const {
  const JsonTree::Node& n = tree_->nodes_[index_];
  return tree_->Slice(n.keyAt, n.keySize);
}

}  // namespace engine
