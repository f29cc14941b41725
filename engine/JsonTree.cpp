// nlohmann's SAX reader into the flat table of values, JSON pointers and numbers as JSON writes them.
#include "engine/JsonTree.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// Values are added in the order of the text. A container's values wait on one shared stack until it
// closes; then they move, an object's sorted by key, into the container's own range.
class JsonTree::Builder {
 public:
  Builder(JsonTree& tree, std::size_t textSize, int maxDepth) : tree_(tree), maxDepth_(maxDepth) {
    // Read strings are never longer than their quoted text, so text_ never moves.
    tree_.text_.reserve(textSize);
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& error() const { return error_; }

  bool null() { return Add(JsonType::Null) != nullptr; }
  bool boolean(bool b) {
    Node* n = Add(JsonType::Bool);
    if (n) n->flag = b;
    return n;
  }
  bool number_integer(json::number_integer_t i) {
    // The reader gives the whole numbers from 0 as unsigned ones, as its documents keep them.
    Node* n = Add(JsonType::Integer);
    if (n) n->integer = i;
    return n;
  }
  bool number_unsigned(json::number_unsigned_t u) {
    Node* n = Add(JsonType::Unsigned);
    if (n) n->whole = u;
    return n;
  }
  bool number_float(json::number_float_t d, const json::string_t&) {
    Node* n = Add(JsonType::Float);
    if (n) n->real = d;
    return n;
  }
  bool string(json::string_t& s) {
    Node* n = Add(JsonType::String);
    if (!n) return false;
    n->at = Keep(s);
    n->count = static_cast<std::uint32_t>(s.size());
    return true;
  }
  bool binary(json::binary_t&) { return false; }  // JSON text has none
  bool start_object(std::size_t) { return Open(JsonType::Object); }
  bool start_array(std::size_t) { return Open(JsonType::Array); }
  bool key(json::string_t& k) {
    if (Deeper()) return false;
    keyAt_ = Keep(k);
    keySize_ = static_cast<std::uint32_t>(k.size());
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    if (auto close = error_.find("] "); close != std::string::npos) error_.erase(0, close + 2);
    return false;
  }

 private:
  struct Open_ {
    std::uint32_t node;
    std::size_t first;  // of its values on the stack
  };

  // Inside more containers than allowed: a value, a key or a container's start.
  bool Deeper() {
    if (open_.size() <= static_cast<std::size_t>(maxDepth_)) return false;
    tooDeep_ = true;
    return true;
  }

  std::uint32_t Keep(const std::string& s) {
    const auto at = static_cast<std::uint32_t>(tree_.text_.size());
    tree_.text_.append(s);
    return at;
  }

  Node* Add(JsonType type) {
    if (Deeper()) return nullptr;
    const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    Node& n = tree_.nodes_.emplace_back();
    n.type = type;
    if (!open_.empty()) {
      const Open_& in = open_.back();
      n.parent = in.node;
      n.index = static_cast<std::uint32_t>(waiting_.size() - in.first);
      if (tree_.nodes_[in.node].type == JsonType::Object) {
        n.keyAt = keyAt_;
        n.keySize = keySize_;
      }
      waiting_.push_back(index);
    }
    return &n;
  }

  bool Open(JsonType type) {
    if (!Add(type)) return false;
    open_.push_back({static_cast<std::uint32_t>(tree_.nodes_.size() - 1), waiting_.size()});
    return true;
  }

  bool Close() {
    const Open_ in = open_.back();
    open_.pop_back();
    auto first = waiting_.begin() + static_cast<std::ptrdiff_t>(in.first);
    auto last = waiting_.end();
    if (tree_.nodes_[in.node].type == JsonType::Object) {
      auto keyOf = [this](std::uint32_t i) {
        return tree_.Slice(tree_.nodes_[i].keyAt, tree_.nodes_[i].keySize);
      };
      std::stable_sort(first, last, [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
      // Of equal keys the last one read stays.
      auto kept = first;
      for (auto it = first; it != last; ++it) {
        if (it + 1 != last && keyOf(*it) == keyOf(*(it + 1))) continue;
        *kept++ = *it;
      }
      last = kept;
    }
    Node& n = tree_.nodes_[in.node];
    n.at = static_cast<std::uint32_t>(tree_.children_.size());
    n.count = static_cast<std::uint32_t>(last - first);
    tree_.children_.insert(tree_.children_.end(), first, last);
    waiting_.resize(in.first);
    return true;
  }

  JsonTree& tree_;
  int maxDepth_;
  std::vector<Open_> open_;
  std::vector<std::uint32_t> waiting_;
  std::uint32_t keyAt_ = 0, keySize_ = 0;
  bool tooDeep_ = false;
  std::string error_;
};

Result<JsonTree> JsonTree::Parse(std::string_view text, int maxDepth) {
  JsonTree tree;
  // Scene files hold about one value in 50 bytes; the guess only saves regrowing.
  tree.nodes_.reserve(text.size() / 48 + 1);
  tree.children_.reserve(text.size() / 48 + 1);
  Builder builder(tree, text.size(), maxDepth);
  if (!json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
    if (builder.tooDeep()) return Fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    return Fail(builder.error());
  }
  return tree;
}

double JsonValue::Number() const {
  const JsonTree::Node& n = tree_->nodes_[index_];
  switch (n.type) {
    case JsonType::Integer:
      return static_cast<double>(n.integer);
    case JsonType::Unsigned:
      return static_cast<double>(n.whole);
    default:
      return n.real;
  }
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return std::nullopt;
  const JsonTree::Node& n = tree_->nodes_[index_];
  const auto first = tree_->children_.begin() + n.at;
  const auto last = first + n.count;
  const auto it = std::lower_bound(first, last, key, [this](std::uint32_t i, std::string_view k) {
    return JsonValue(tree_, i).Key() < k;
  });
  if (it == last || JsonValue(tree_, *it).Key() != key) return std::nullopt;
  return JsonValue(tree_, *it);
}

std::string JsonValue::Pointer() const {
  std::vector<std::uint32_t> path;
  for (std::uint32_t i = index_; tree_->nodes_[i].parent != JsonTree::kNoParent; i = tree_->nodes_[i].parent)
    path.push_back(i);
  json::json_pointer out;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const JsonTree::Node& n = tree_->nodes_[*it];
    if (tree_->nodes_[n.parent].type == JsonType::Array) {
      out /= static_cast<std::size_t>(n.index);
    } else {
      out /= std::string(tree_->Slice(n.keyAt, n.keySize));
    }
  }
  return out.to_string();
}

std::string JsonValue::NumberText() const {
  const JsonTree::Node& n = tree_->nodes_[index_];
  switch (n.type) {
    case JsonType::Integer:
      return json(n.integer).dump();
    case JsonType::Unsigned:
      return json(n.whole).dump();
    default:
      return json(n.real).dump();
  }
}

}  // namespace engine
