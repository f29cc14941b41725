// The cross-promotion reader.
#include "more_games/CrossPromoItem.h"

#include <cstddef>

#include "platform/JsonReader.h"

namespace padshelf {

using platform::JsonNode;

// ReadCrossPromo does not go through this description; it has its own literals for the same three
// names, so a renamed member has to change in both places.
void CrossPromoItem::Item::Describe(engine::RecordInfo<Item>& r) {
  r.name("CrossPromoItem.Item")
      .field("game", &Item::game)
      .field("urlIcon", &Item::urlIcon)
      .field("urlPlayStore", &Item::urlPlayStore);
}

namespace {

// At most this many problems are spelled out; the rest are counted.
constexpr std::size_t kSpelledOutProblems = 5;

struct Problems {
  std::string text;
  std::size_t count = 0;
  void Note(const JsonNode& node, JsonNode::Kind expected) {
    // Counts before testing, so the first five problems are written out and the sixth onwards only
    // raise the count.
    if (++count > kSpelledOutProblems) return;
    const std::string where = node.pointer().empty() ? "the top level" : node.pointer();
    text += (text.empty() ? "" : "; ") + where + " should be " + std::string(platform::KindName(expected)) +
            ", found " + std::string(platform::KindName(node.kind()));
  }
  // With seven problems the text holds five, followed by "; and 2 more".
  std::string Summarise() const {
    if (count <= kSpelledOutProblems) return text;
    return text + "; and " + std::to_string(count - kSpelledOutProblems) + " more";
  }
};

// A missing or null member is no problem and leaves the field as it was, which is empty for a
// fresh item. Only a present value of another type is noted.
void ReadText(const JsonNode& object, std::string_view name, std::string& field, Problems& problems) {
  const auto member = object.Member(name);
  if (!member || member->kind() == JsonNode::Kind::Null) return;
  if (member->kind() == JsonNode::Kind::Text)
    field = member->text();
  else
    problems.Note(*member, JsonNode::Kind::Text);
}

}  // namespace

engine::Result<CrossPromoReading> ReadCrossPromo(std::string_view text) {
  CrossPromoReading reading;
  Problems problems;
  auto read = platform::json_detail::Visit(
      text, "cross_promotion", [&](const JsonNode& root) -> engine::Result<void> {
        if (root.kind() != JsonNode::Kind::Object)
          return engine::Fail("the top level should be an object, found " +
                              std::string(platform::KindName(root.kind())));
        const auto items = root.Member("crossItems");
        // Null is treated like a missing list: the reading succeeds with no games and no problem.
        if (!items || items->kind() == JsonNode::Kind::Null) return {};
        if (items->kind() != JsonNode::Kind::Array) {
          problems.Note(*items, JsonNode::Kind::Array);
          // Ends the visit as a success, so the caller gets an empty list with the problem named,
          // not an error.
          return {};
        }
        reading.crossItems.reserve(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
          const JsonNode element = items->At(i);
          if (element.kind() != JsonNode::Kind::Object) {
            problems.Note(element, JsonNode::Kind::Object);
            // Skipped elements leave no gap, so positions shift: from an object, a number and an
            // object, the last one becomes game 1 of the result, though it is element 2 of the
            // array.
            continue;
          }
          CrossPromoItem::Item item;
          ReadText(element, "game", item.game, problems);
          ReadText(element, "urlIcon", item.urlIcon, problems);
          ReadText(element, "urlPlayStore", item.urlPlayStore, problems);
          // The item is kept even when some or all of its fields stayed empty.
          reading.crossItems.push_back(std::move(item));
        }
        return {};
      });
  if (!read) return tl::unexpected(read.error());
  // Summarised after the visit, when the count of the unspelled problems is final.
  reading.problems = problems.Summarise();
  return reading;
}

}  // namespace padshelf
