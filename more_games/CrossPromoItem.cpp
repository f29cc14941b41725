// The cross-promotion reader.
#include "more_games/CrossPromoItem.h"

#include <cstddef>

#include "platform/JsonReader.h"

namespace padshelf {

using platform::JsonNode;

void CrossPromoItem::Item::Describe(engine::RecordInfo<Item>& r) {
  r.name("CrossPromoItem.Item")
      .field("game", &Item::game)
      .field("urlIcon", &Item::urlIcon)
      .field("urlPlayStore", &Item::urlPlayStore);
}

namespace {

// At most this many problems are spelled out; the rest are counted.
constexpr std::size_t kProblemasNombrados = 5;

// Gathers the type mismatches of one reading into a single line of text, so that a badly formed
// list cannot produce a message of unlimited length.
struct Problemas {
  std::string texto;
  std::size_t cuenta = 0;
  void Anota(const JsonNode& node, JsonNode::Kind expected) {
    // The count goes up before the limit is tested, so problems past the fifth add no text but
    // still reach the total that Resumen reports.
    if (++cuenta > kProblemasNombrados) return;
    const std::string where = node.pointer().empty() ? "the top level" : node.pointer();
    texto += (texto.empty() ? "" : "; ") + where + " should be " + std::string(platform::KindName(expected)) +
             ", found " + std::string(platform::KindName(node.kind()));
  }
  std::string Resumen() const {
    if (cuenta <= kProblemasNombrados) return texto;
    // With 7 problems, five are spelled out and the text ends in "; and 2 more".
    return texto + "; and " + std::to_string(cuenta - kProblemasNombrados) + " more";
  }
};

// An absent or null member leaves the field as it was and is not counted as a problem; only a
// value of another type is noted.
void LeeTexto(const JsonNode& object, std::string_view name, std::string& field, Problemas& problemas) {
  const auto member = object.Member(name);
  if (!member || member->kind() == JsonNode::Kind::Null) return;
  if (member->kind() == JsonNode::Kind::Text)
    field = member->text();
  else
    problemas.Anota(*member, JsonNode::Kind::Text);
}

}  // namespace

// Fails only when Visit does: for text that cannot be parsed or a top level that is not an object.
// Other mismatches still give a successful result and are described in problemas.
engine::Result<LecturaCrossPromocion> LeeCrossPromocion(std::string_view text) {
  LecturaCrossPromocion lectura;
  Problemas problemas;
  auto read = platform::json_detail::Visit(
      text, "cross_promotion", [&](const JsonNode& root) -> engine::Result<void> {
        if (root.kind() != JsonNode::Kind::Object)
          return engine::Fail("the top level should be an object, found " +
                              std::string(platform::KindName(root.kind())));
        const auto items = root.Member("crossItems");
        if (!items || items->kind() == JsonNode::Kind::Null) return {};
        if (items->kind() != JsonNode::Kind::Array) {
          problemas.Anota(*items, JsonNode::Kind::Array);
          return {};
        }
        lectura.crossItems.reserve(items->size());
        // Skipped elements leave no gap: if element 0 is a number and element 1 an object, that
        // object becomes crossItems[0]. A game is kept even when all three of its fields stay
        // empty.
        for (std::size_t i = 0; i < items->size(); ++i) {
          const JsonNode element = items->At(i);
          if (element.kind() != JsonNode::Kind::Object) {
            problemas.Anota(element, JsonNode::Kind::Object);
            continue;
          }
          CrossPromoItem::Item item;
          LeeTexto(element, "game", item.game, problemas);
          LeeTexto(element, "urlIcon", item.urlIcon, problemas);
          LeeTexto(element, "urlPlayStore", item.urlPlayStore, problemas);
          lectura.crossItems.push_back(std::move(item));
        }
        return {};
      });
  if (!read) return tl::unexpected(read.error());
  lectura.problemas = problemas.Resumen();
  return lectura;
}

}  // namespace padshelf
