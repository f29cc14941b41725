// What the shell hands to the share component at the start-up check: the link, the prepared picture,
// the share label and its twenty share texts. The share component implements the receiver, so the
// shell reaches it without knowing the sharing subsystem.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class TextDisplay;
class Texture2D;
}  // namespace engine

namespace padshelf {

inline constexpr int kShareLanguages = 20;

struct ShareData {
  std::string urlGame;
  std::shared_ptr<engine::Texture2D> imageToShare;
  engine::Ref<engine::TextDisplay> textoIdioma;  // the label carrying the share texts' CambiaIdioma
  // One text per language, in the order of the label's translation slots (Spanish first).
  std::array<std::string, kShareLanguages> textos;
};

class ShareDataReceiver : public engine::Component {
 public:
  // Takes the data and makes the share label show the text of the stored language.
  virtual void ReceiveShareData(const ShareData& data) = 0;
};

}  // namespace padshelf
