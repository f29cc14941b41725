// Components of the front end's demo scene (assets/scenes/demo.json): card icons fetched by the HTTP
// service, and the menu's actions on the card grid and the loading bar.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "platform/Http.h"

namespace desktop {

// Downloads `link` through the world's HTTP service and shows it in the object's RawImage. A link
// without a scheme is a file path relative to the scenes folder.
class DemoIcon : public engine::Component {
 public:
  std::string link;

  DemoIcon() = default;
  // A copy takes the link; its own download starts at its own Start.
  DemoIcon(const DemoIcon& other) : Component(other), link(other.link) {}

  void Start() override;
  void Update() override;
  // The link as the HTTP service is asked for it.
  std::string ResolvedLink() const;
  bool loading() const { return loading_; }

  static void Describe(engine::TypeInfo<DemoIcon>& t);

 private:
  platform::ImageDownload download_;
  bool loading_ = false;
};

// Fills its object with `count` copies of the card template, numbered, their icons cycling through
// `iconLinks`.
class DemoGrid : public engine::Component {
 public:
  engine::Ref<engine::GameObject> card;
  int count = 200;
  std::vector<std::string> iconLinks;

  void Start() override;

  static void Describe(engine::TypeInfo<DemoGrid>& t);
};

// The demo menu: scrolls the card grid to either end and runs the loading bar and spinner.
class DemoMenu : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> cards;
  engine::Ref<engine::Image> loadingBar;
  engine::Ref<engine::Image> spinner;
  float secondsPerFill = 4;

  void ScrollToTop();
  void ScrollToBottom();
  void RestartBar();
  void Update() override;

  static void Describe(engine::TypeInfo<DemoMenu>& t);
};

void RegisterDemoTypes(engine::TypeRegistry& registry);

}  // namespace desktop
