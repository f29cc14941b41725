// Fuzz target for the JSON reader with the cross-promotion record shape: any bytes give either a
// filled list or one error line, never both, and a failed read names the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/JsonReader.h"

using fuzz::Check;

namespace {

struct CrossItem {
  std::string game;
  std::string urlPlayStore;
  std::optional<std::string> urlIcon;
};

struct CrossList {
  std::vector<CrossItem> crossItems;
};

const platform::JsonFields<CrossList>& Fields() {
  static const auto fields =
      platform::JsonFields<CrossList>().list("crossItems", &CrossList::crossItems,
                                             platform::JsonFields<CrossItem>()
                                                 .text("game", &CrossItem::game)
                                                 .text("urlPlayStore", &CrossItem::urlPlayStore)
                                                 .text("urlIcon", &CrossItem::urlIcon));
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto list = platform::ReadJson(text, Fields(), "cross_promotion");
  if (!list) Check(list.error().message.starts_with("json: cross_promotion: "));
  return 0;
}
