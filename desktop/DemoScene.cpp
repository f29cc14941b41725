// Demo scene components: icon downloads and menu actions.
#include "desktop/DemoScene.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/UrlResolve.h"

namespace desktop {
// Fills a demo scene with cards, loads their icons and animates its menu. DemoGrid copies a
// template card and gives each copy's DemoIcon a link; the icon's Start turns it into a full link
// and begins the download, and its Update waits for the result. DemoMenu works separately, moving
// a scroll view and two fill bars. The link must be set before the icon starts, because Start
// reads it once.
std::string DemoIcon::ResolvedLink() const {
  if (!platform::SchemeOf(link).empty()) return link;
  std::filesystem::path base = ".";
  // Relative links count from the scenes folder: "../icons/a.png" under /app/assets/scenes leads
  // to /app/assets/icons/a.png.
  if (const auto* assets = world().Service<engine::Assets>()) base = assets->settings().scenes;
  return platform::FileLinkOf(std::filesystem::absolute(base / link).lexically_normal());
}

void DemoIcon::Start() {
  if (link.empty()) return;
  auto* http = world().Service<platform::Http>();
  if (!http) {
    engine::Log::Info("demo: no HTTP service in this world; the icon of " + gameObject().Path() +
                      " stays blank");
    return;
  }
  download_ = http->DownloadImage(ResolvedLink());
  loading_ = true;
}

void DemoIcon::Update() {
  if (!loading_ || !download_.IsDone()) return;
  // Cleared first, so a finished download is handled once, whatever its outcome.
  loading_ = false;
  // A download can complete without a texture, so the result and the texture inside it are both
  // tested.
  if (download_.IsCompleted() && download_.result() && *download_.result()) {
    if (auto* image = GetComponent<engine::RawImage>()) {
      image->texture = *download_.result();
      // White leaves the texture's own colours unchanged.
      image->color = engine::Color{1, 1, 1, 1};
    }
  } else if (download_.IsFaulted()) {
    engine::Log::Error("demo: the icon of " + gameObject().Path() + " did not load: " + download_.error());
  }
  download_.Release();
}

void DemoIcon::Describe(engine::TypeInfo<DemoIcon>& t) { t.field("link", &DemoIcon::link); }

void DemoGrid::Start() {
  const engine::GameObject* original = card.get();
  if (!original) {
    engine::Log::Error("demo: " + gameObject().Path() + " has no card template; the grid stays empty");
    return;
  }
  // A count of zero or less makes no cards.
  for (int i = 0; i < count; ++i) {
    engine::GameObject* copy = world().Instantiate(*original, &gameObject());
    copy->SetName("Card" + std::to_string(i + 1));
    if (engine::GameObject* caption = copy->FindChild("Caption")) {
      if (auto* label = caption->GetComponent<engine::Text>()) label->text = "Game " + std::to_string(i + 1);
    }
    engine::GameObject* icon = copy->FindChild("Icon");
    auto* loader = icon ? icon->GetComponent<DemoIcon>() : nullptr;
    // Links are reused in turn: with 3 links, the fifth card (i = 4) takes index 1. The empty test
    // also avoids a remainder by zero.
    if (loader && !iconLinks.empty())
      loader->link = iconLinks[static_cast<std::size_t>(i) % iconLinks.size()];
  }
}

void DemoGrid::Describe(engine::TypeInfo<DemoGrid>& t) {
  t.field("card", &DemoGrid::card).field("count", &DemoGrid::count).field("iconLinks", &DemoGrid::iconLinks);
}

void DemoMenu::ScrollToTop() {
  if (auto* scroll = cards.get()) {
    // Stops leftover scrolling first, so it cannot carry the view away from the new position; 1 is
    // the top and 0 the bottom.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
  }
}

void DemoMenu::ScrollToBottom() {
  if (auto* scroll = cards.get()) {
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(0);
  }
}

void DemoMenu::RestartBar() {
  if (auto* bar = loadingBar.get()) bar->SetFillAmount(0);
}

// A frame of 0.02 s with secondsPerFill 2 adds 0.01; zero or less freezes both. The bar stays at 1
// until RestartBar, while the spinner wraps, so 1.005 becomes 0.005.
void DemoMenu::Update() {
  const float step = secondsPerFill > 0 ? engine::Time::deltaTime() / secondsPerFill : 0;
  if (auto* bar = loadingBar.get()) bar->SetFillAmount(std::min(1.0f, bar->clampedFillAmount() + step));
  if (auto* turn = spinner.get()) {
    const float next = turn->clampedFillAmount() + step;
    turn->SetFillAmount(next >= 1 ? next - std::floor(next) : next);
  }
}

// Operations are registered by name beside the fields, so renaming one here also affects whatever
// refers to it by that name.
void DemoMenu::Describe(engine::TypeInfo<DemoMenu>& t) {
  t.field("cards", &DemoMenu::cards)
      .field("loadingBar", &DemoMenu::loadingBar)
      .field("spinner", &DemoMenu::spinner)
      .field("secondsPerFill", &DemoMenu::secondsPerFill)
      .operation("ScrollToTop", &DemoMenu::ScrollToTop)
      .operation("ScrollToBottom", &DemoMenu::ScrollToBottom)
      .operation("RestartBar", &DemoMenu::RestartBar);
}

void RegisterDemoTypes(engine::TypeRegistry& registry) {
  registry.Add<DemoIcon>("DemoIcon");
  registry.Add<DemoGrid>("DemoGrid");
  registry.Add<DemoMenu>("DemoMenu");
}

}  // namespace desktop
