// The JSON reader's parsing side: nlohmann-json behind the JsonNode view, with size and depth limits.
#include "platform/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxBytes = 8u << 20;

// Undoes the type erasure that keeps the JSON library out of the header; the pointer must come
// from a Json value, as those made in Visit, Member and At do.
const Json& Value(const void* value) { return *static_cast<const Json*>(value); }

// The parser's message without its library prefix ("[json.exception.parse_error.101] ").
std::string ParseMessage(const std::exception& error) {
  std::string message = error.what();
  if (const auto end = message.find("] ");
      message.starts_with("[json.exception") && end != std::string::npos) {
    message.erase(0, end + 2);
  }
  return message;
}

}  // namespace

// Counted without parsing, so a hostile text cannot make the parser or the value's destructor
// recurse without bound.
int JsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

JsonNode::Kind JsonNode::kind() const {
  const Json& value = Value(value_);
  if (value.is_object()) return Kind::Object;
  if (value.is_array()) return Kind::Array;
  if (value.is_string()) return Kind::Text;
  if (value.is_number()) return Kind::Number;
  if (value.is_boolean()) return Kind::Boolean;
  return Kind::Null;
}

std::optional<JsonNode> JsonNode::Member(std::string_view name) const {
  const Json& value = Value(value_);
  if (!value.is_object()) return std::nullopt;
  const auto it = value.find(std::string(name));
  if (it == value.end()) return std::nullopt;
  return JsonNode(&*it, pointer_ + (Json::json_pointer() / std::string(name)).to_string());
}

std::vector<std::string> JsonNode::MemberNames() const {
  const Json& value = Value(value_);
  std::vector<std::string> names;
  if (!value.is_object()) return names;
  names.reserve(value.size());
  for (auto it = value.begin(); it != value.end(); ++it) names.push_back(it.key());
  return names;
}

std::size_t JsonNode::size() const {
  const Json& value = Value(value_);
  // The library's size() also counts an object's members and gives 1 for a number or text, hence
  // the check.
  return value.is_array() ? value.size() : 0;
}

JsonNode JsonNode::At(std::size_t index) const {
  // The library throws on a non-array or an index past the end, and Visit does not catch that
  // around its callback, so check the kind and size() first.
  return JsonNode(&Value(value_).at(index), pointer_ + "/" + std::to_string(index));
}

// Throws unless the node is a Text; the reference points into the document, so copy the string to
// keep it.
const std::string& JsonNode::text() const { return Value(value_).get_ref<const std::string&>(); }

std::string_view KindName(JsonNode::Kind kind) {
  switch (kind) {
    case JsonNode::Kind::Null:
      return "null";
    case JsonNode::Kind::Boolean:
      return "a boolean";
    case JsonNode::Kind::Number:
      return "a number";
    case JsonNode::Kind::Text:
      return "a text";
    case JsonNode::Kind::Array:
      return "an array";
    case JsonNode::Kind::Object:
      return "an object";
  }
  return "a value";
}

namespace json_detail {

engine::Result<void> Visit(std::string_view text, std::string_view what,
                           const std::function<engine::Result<void>(const JsonNode&)>& visit) {
  const std::string prefix = "json: " + std::string(what) + ": ";
  if (text.size() > kMaxBytes) {
    return engine::Fail(prefix + "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(kMaxBytes) + " this reader accepts");
  }
  if (JsonNestingDepth(text) > kJsonMaxDepth) {
    return engine::Fail(prefix + "the text nests more than " + std::to_string(kJsonMaxDepth) +
                        " levels deep");
  }
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {  // parse errors, and numbers out of range such as 1e400
    return engine::Fail(prefix + "not valid JSON (" + ParseMessage(error) + ")");
  }
  auto visited = visit(JsonNode(&root, ""));
  if (!visited) return engine::Fail(prefix + visited.error().message);
  return {};
}

}  // namespace json_detail

}  // namespace platform
