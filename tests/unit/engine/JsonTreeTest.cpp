// The flat JSON tree against nlohmann's own document of the same text: values, key order, repeated
// keys, number types, errors and the depth limit as the depth-counting parse gives them, and a JSON
// pointer for every value.
#include "engine/JsonTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/SceneProbe.h"

namespace {

using nlohmann::json;

constexpr int kDepth = 200;

json ToJson(engine::JsonValue v) {
  switch (v.type()) {
    case engine::JsonType::Null:
      return nullptr;
    case engine::JsonType::Bool:
      return v.Bool();
    case engine::JsonType::Integer:
      return v.Integer();
    case engine::JsonType::Unsigned:
      return v.Unsigned();
    case engine::JsonType::Float:
      return v.Number();
    case engine::JsonType::String:
      return std::string(v.Text());
    case engine::JsonType::Array: {
      json out = json::array();
      for (engine::JsonValue e : v) out.push_back(ToJson(e));
      return out;
    }
    case engine::JsonType::Object: {
      json out = json::object();
      for (engine::JsonValue m : v) out[std::string(m.Key())] = ToJson(m);
      return out;
    }
  }
  return nullptr;
}

// What nlohmann's document parse makes of `text`, its depth checked by a callback: the dump, or the
// message without its "[json.exception...] " prefix.
std::string Expected(const std::string& text) {
  struct TooDeep {};
  try {
    auto limit = [](int depth, json::parse_event_t, json&) {
      if (depth > kDepth) throw TooDeep{};
      return true;
    };
    return json::parse(text, limit).dump();
  } catch (const json::exception& e) {
    std::string what = e.what();
    return "error: " + what.substr(what.find("] ") + 2);
  } catch (const TooDeep&) {
    return "error: nested deeper than 200 levels";
  }
}

std::string Read(const std::string& text) {
  auto tree = engine::JsonTree::Parse(text, kDepth);
  if (!tree) return "error: " + tree.error().message;
  return ToJson(tree->root()).dump();
}

std::string Nested(int arrays, const std::string& inside) {
  return std::string(static_cast<std::size_t>(arrays), '[') + inside +
         std::string(static_cast<std::size_t>(arrays), ']');
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JsonTree, ReadsEveryTextAsNlohmannsDocumentDoes) {
  std::vector<std::string> texts = {
      R"({"b": 1, "a": [true, false, null], "c": {"z": "x", "y": ""}})",
      R"({"k": 1, "j": 2, "k": {"again": 3}})",  // a repeated key: the last value, in key order
      R"(["\u00e9\"\\\/\b\f\n\r\t", "\ud83d\ude00", "Catálogo", "\u0000"])",
      R"([0, -0, 7, -7, 1.5, -2.25e-3, 1e5, 18446744073709551615, -9223372036854775808, 3000000000])",
      R"({"": {"": []}, "a/b~c": {}})", "  \n\t[ ]  ",
      // errors, each as the reader words it
      "", "{", R"({"a": 1,})", R"({"a" 1})", R"(["open)", "[\"\xff\"]", "[1e400]", "[01]", "{} x",
      "[\"tab\there\"]", "nul",
      // the depth limit counts the arrays and objects around a value, a key or a container's start
      Nested(kDepth, "1"), Nested(kDepth + 1, "1"), Nested(kDepth + 1, ""), Nested(kDepth, R"({"k": 1})"),
      Nested(kDepth - 1, R"({"k": 1})"), Nested(kDepth + 1, "1,,"),  // deeper first
      "[1,," + Nested(kDepth + 1, "1"),                              // broken first
  };
  const std::string fixture = FileText(padshelf_test::FixtureDir() / "main.json");
  texts.push_back(fixture);
  texts.push_back(FileText(std::filesystem::path(PADSHELF_SOURCE_DIR) / "assets" / "scenes" / "main.json"));
  std::mt19937 rng(77);
  for (std::size_t cut = 0; cut < fixture.size(); cut += 29) texts.push_back(fixture.substr(0, cut));
  constexpr std::string_view kMutations = "{}[]\",:\\ 0e-.tn\xc3";
  for (int i = 0; i < 300; ++i) {
    std::string mutated = fixture;
    for (int k = 0; k < 2; ++k) mutated[rng() % mutated.size()] = kMutations[rng() % kMutations.size()];
    texts.push_back(mutated);
  }
  for (const std::string& text : texts) EXPECT_EQ(Read(text), Expected(text)) << text.substr(0, 300);
}

// Every value's pointer leads nlohmann's document to the same value, a number's text included.
TEST(JsonTree, PointersLeadToEachValue) {
  const std::string text = R"({"objects": [{"name": "A", "rect": {"z": 2.5}, "children": [{"name": "B"}]}],
      "a/b": {"~c": [[1, -2], {"x~/y": null}]}, "": [3000000000, 1e-7], "dup": 1, "dup": [4]})";
  const json dom = json::parse(text);
  auto tree = engine::JsonTree::Parse(text, kDepth);
  ASSERT_TRUE(tree);
  std::size_t seen = 0;
  auto check = [&](engine::JsonValue v, auto& self) -> void {
    ++seen;
    const json& there = dom.at(json::json_pointer(v.Pointer()));
    EXPECT_EQ(ToJson(v), there) << v.Pointer();
    if (v.IsNumber()) {
      EXPECT_EQ(v.NumberText(), there.dump()) << v.Pointer();
    }
    for (engine::JsonValue child : v) self(child, self);
  };
  check(tree->root(), check);
  EXPECT_EQ(tree->root().Pointer(), "");
  EXPECT_EQ(seen, 21u);
  EXPECT_EQ(tree->root().Find("a/b")->Find("~c")->operator[](1)[0].Pointer(), "/a~1b/~0c/1/x~0~1y");
  EXPECT_FALSE(tree->root().Contains("nope"));
}

}  // namespace
