// Fills a record from a JSON text by exact member name, through a small table of field bindings,
// so records (such as the cross-promotion list) need no JSON library in their headers.
//
//   const auto gameFields = JsonFields<Game>().text("game", &Game::game).text("urlIcon", &Game::urlIcon);
//   const auto listFields = JsonFields<List>().list("crossItems", &List::crossItems, gameFields);
//   engine::Result<List> list = ReadJson(text, listFields, "cross_promotion");
//
// Rules: the top level must be an object; names match exactly, case included; other members are
// ignored; a missing or null member leaves its field as it was; a member of the wrong JSON type is
// an error that names its JSON pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Result.h"

namespace platform {

// A view of one value inside a parsed document; valid only while ReadJson runs.
class JsonNode {
 public:
  enum class Kind { Null, Boolean, Number, Text, Array, Object };

  Kind kind() const;
  // The member with exactly this name, when this node is an object that has one.
  std::optional<JsonNode> Member(std::string_view name) const;
  // Objects only: the names of the members (none for another kind).
  std::vector<std::string> MemberNames() const;
  // Arrays only: the number of elements, and one element.
  std::size_t size() const;
  JsonNode At(std::size_t index) const;
  // Texts only.
  const std::string& text() const;
  // Where this value sits in the document, as a JSON pointer ("/crossItems/0/game").
  const std::string& pointer() const { return pointer_; }

  // Wraps a value of the JSON library; for JsonReader.cpp.
  JsonNode(const void* value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {}

 private:
  const void* value_;
  std::string pointer_;
};

std::string_view KindName(JsonNode::Kind kind);

// The bindings of one record type: which member fills which field.
template <class T>
class JsonFields {
 public:
  JsonFields& text(std::string name, std::string T::*field) {
    return Bind(std::move(name), [field](T& record, const JsonNode& node) -> engine::Result<void> {
      TRY_VOID(Expect(node, JsonNode::Kind::Text));
      record.*field = node.text();
      return {};
    });
  }

  JsonFields& text(std::string name, std::optional<std::string> T::*field) {
    return Bind(std::move(name), [field](T& record, const JsonNode& node) -> engine::Result<void> {
      TRY_VOID(Expect(node, JsonNode::Kind::Text));
      record.*field = node.text();
      return {};
    });
  }

  // A member holding an array of objects, each read with `elementFields`; replaces the list.
  template <class U>
  JsonFields& list(std::string name, std::vector<U> T::*field, JsonFields<U> elementFields) {
    return Bind(std::move(name),
                [field, elementFields = std::move(elementFields)](
                    T& record, const JsonNode& node) -> engine::Result<void> {
                  TRY_VOID(Expect(node, JsonNode::Kind::Array));
                  std::vector<U> items;
                  items.reserve(node.size());
                  for (std::size_t i = 0; i < node.size(); ++i) {
                    U item{};
                    TRY_VOID(elementFields.Fill(item, node.At(i)));
                    items.push_back(std::move(item));
                  }
                  record.*field = std::move(items);
                  return {};
                });
  }

  // Fills `record` from an object node; on failure `record` may be partly filled.
  engine::Result<void> Fill(T& record, const JsonNode& node) const {
    TRY_VOID(Expect(node, JsonNode::Kind::Object));
    for (const Binding& binding : bindings_) {
      const std::optional<JsonNode> member = node.Member(binding.name);
      if (!member || member->kind() == JsonNode::Kind::Null) continue;
      TRY_VOID(binding.read(record, *member));
    }
    return {};
  }

 private:
  using Reader = std::function<engine::Result<void>(T&, const JsonNode&)>;
  struct Binding {
    std::string name;
    Reader read;
  };

  JsonFields& Bind(std::string name, Reader read) {
    bindings_.push_back({std::move(name), std::move(read)});
    return *this;
  }

  static engine::Result<void> Expect(const JsonNode& node, JsonNode::Kind kind) {
    if (node.kind() == kind) return {};
    const std::string where = node.pointer().empty() ? "the top level" : node.pointer();
    return engine::Fail(where + " should be " + std::string(KindName(kind)) + ", found " +
                        std::string(KindName(node.kind())));
  }

  std::vector<Binding> bindings_;
};

// The deepest nesting of arrays and objects ReadJson reads.
inline constexpr int kJsonMaxDepth = 64;

// The deepest nesting of arrays and objects in `text` (0 for a text without either).
int JsonNestingDepth(std::string_view text);

namespace json_detail {
// Parses `text` and hands its top-level value to `visit`; errors come back prefixed "json: <what>: ".
engine::Result<void> Visit(std::string_view text, std::string_view what,
                           const std::function<engine::Result<void>(const JsonNode&)>& visit);
}  // namespace json_detail

// Reads a record of type T from `text`. `what` names the document in error messages
// ("cross_promotion"). On failure no partly filled record comes back.
template <class T>
engine::Result<T> ReadJson(std::string_view text, const JsonFields<T>& fields, std::string_view what) {
  T record{};
  TRY_VOID(json_detail::Visit(text, what, [&](const JsonNode& root) { return fields.Fill(record, root); }));
  return record;
}

}  // namespace platform
