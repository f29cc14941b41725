// The UI renderer without a display: frames of small scenes built in code, drawn by the software
// renderer and checked at chosen pixels (tints, button states, clipping, fills, slices, render
// textures, screenshots, text in every script).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/HeadlessRenderer.h"
#include "desktop/Screenshot.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/SuiteFonts.h"

using namespace engine;

namespace {

// A colour in whole steps from 0 to 255, so that expected values can be written as a frame stores
// them. The default, transparent black, is also what At gives when there is no frame, and it
// matches none of the opaque constants below.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Compares channel by channel, alpha included, and the limit itself still passes: with the default
// of 3, 131 matches 128 and 132 does not. The slack absorbs rounding in blending and filtering.
bool Near(Rgba got, Rgba want, int tolerance = 3) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

// Also the colour of a frame where nothing was drawn, so tests use it to show that a pixel was
// left alone.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

std::shared_ptr<Texture2D> Solid(int w, int h, Color c, const char* name = "solid") {
  auto t = std::make_shared<Texture2D>(w, h, name);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  return t;
}

// Wraps a texture, which must not be null, in a sprite with the same border on all four sides. The
// border is in texture pixels and matters to sliced images; 0 means none.
std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture2D> texture, float border = 0) {
  auto s = std::make_shared<Sprite>();
  // Read before the next line moves the pointer away; the other way round this would go through an
  // empty pointer.
  s->name = texture->name();
  s->texture = std::move(texture);
  s->left = s->right = s->top = s->bottom = border;
  return s;
}

// Counts lines that contain the text, not occurrences within a line. The log is shared by the
// whole process, so a count means something only after Log::Clear, which SetUp calls.
int CountLog(const std::string& needle) {
  int n = 0;
  for (const auto& line : Log::Lines()) n += line.text.find(needle) != std::string::npos ? 1 : 0;
  return n;
}

// Every test runs twice: drawing straight from the glyph atlas and the textures (as on a GPU), and
// with stretched images and labels baked into textures of their own (as on a software renderer).
class RendererTest : public ::testing::TestWithParam<bool> {
 protected:
  // The fonts are loaded once and shared by all tests of the suite, through a static pointer
  // because these hooks run without a fixture object.
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts); }

  // Reference resolution and screen are both 200 x 200, so one canvas unit is one pixel and the
  // tests can name pixels by the numbers they gave their rectangles. The test parameter decides
  // whether the renderer bakes.
  void SetUp() override {
    Log::Clear();
    RegisterEngineTypes(registry);
    world = std::make_unique<World>(registry);
    world->SetReferenceResolution({200, 200});
    world->SetScreenSize(200, 200);
    desktop::RendererSettings settings;
    settings.bake = GetParam();
    auto created = desktop::HeadlessRenderer::Create(settings, fonts);
    ASSERT_TRUE(created) << created.error().message;
    headless = std::move(*created);
  }
  // The active render texture is a global raw pointer to something a test owns, so it is cleared
  // even when a test stopped halfway. The renderer goes before the world because DrawOnRead may
  // have given it a pointer to that world.
  void TearDown() override {
    RenderTexture::active = nullptr;
    headless.reset();
    world.reset();
  }

  // An object at a rectangle in screen pixels (origin bottom-left), under `parent` or at the root.
  GameObject* Box(const char* name, Rect r, GameObject* parent = nullptr) {
    GameObject* o = world->CreateObject(name, parent);
    // Subtracted below to turn screen pixels into an offset from the parent. With anchors and
    // pivot at the bottom-left corner, that offset is the distance between the two corners: a box
    // at 0 under a parent at 50 gets -50.
    const Rect p = parent ? parent->rect().worldRect() : world->canvasRect();
    o->rect().SetAnchorMin({0, 0});
    o->rect().SetAnchorMax({0, 0});
    o->rect().SetPivot({0, 0});
    o->rect().SetAnchoredPosition({r.x - p.x, r.y - p.y});
    o->rect().SetSizeDelta({r.width, r.height});
    return o;
  }
  // Without a sprite the image is a plain fill of this colour; with one, the colour becomes the
  // tint.
  Image* Panel(const char* name, Rect r, Color c, GameObject* parent = nullptr) {
    auto* image = Box(name, r, parent)->AddComponent<Image>();
    image->color = c;
    return image;
  }
  Text* Label(const char* name, Rect r, const std::string& text, int size = 28) {
    auto* label = Box(name, r)->AddComponent<Text>();
    label->text = text;
    label->font = "Noto Sans";
    label->fontSize = size;
    label->color = Color{1, 1, 1, 1};
    return label;
  }

  void Render() { headless->Render(*world); }
  // A pixel of the last frame, y counted up from the bottom like world positions.
  Rgba At(int x, int y) const {
    const Texture2D* frame = headless->Frame();
    if (!frame) return {};
    // Rows of the frame count down from the top, so y is turned over: in a frame 200 high, y = 0
    // reads row 199.
    const Color c = frame->GetPixel(x, frame->height() - 1 - y);
    // Adding 0.5 before the cut rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128.
    return Rgba{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f), static_cast<int>(c.a * 255 + 0.5f)};
  }
  // Pixels inside `r` (world rectangle) that differ from the background.
  std::vector<bool> Ink(Rect r, Rgba background = kBlack) const {
    // Filled row by row from the bottom, so the results for two rectangles of equal size can be
    // compared index by index. The wide tolerance of 24 leaves out the faint edges of smoothed
    // glyphs.
    std::vector<bool> out;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        out.push_back(!Near(At(x, y), background, 24));
    return out;
  }
  static int Count(const std::vector<bool>& ink) {
    int n = 0;
    for (bool b : ink) n += b ? 1 : 0;
    return n;
  }

  static desktop::FontLibrary* fonts;
  TypeRegistry registry;
  std::unique_ptr<World> world;
  std::unique_ptr<desktop::HeadlessRenderer> headless;
};

desktop::FontLibrary* RendererTest::fonts = nullptr;

// A macro so that a failure names the line of the test. It needs At in scope, and it evaluates its
// arguments more than once, so they must have no side effects. A braced colour has to be wrapped
// in parentheses, as the preprocessor would otherwise split it at its commas.
#define EXPECT_PIXEL(x, y, want)                                                                    \
  EXPECT_TRUE(Near(At(x, y), want)) << "pixel (" << (x) << ", " << (y) << ") is " << Show(At(x, y)) \
                                    << ", want " << Show(want)

// Each object has a patch of the screen to itself, over a blue background that shows wherever
// something is not drawn. The disabled and inactive panels are red, so drawing either by mistake
// would stand out.
TEST_P(RendererTest, ImagesDrawTheirTintAndAlphaOverWhatLiesBelowInHierarchyOrder) {
  Panel("background", {0, 0, 200, 200}, {0, 0, 1, 1});
  auto white = Solid(4, 4, {1, 1, 1, 1}, "white");
  Image* tinted = Panel("tinted", {0, 0, 50, 50}, {1, 0, 0, 1});
  tinted->sprite = SpriteOf(white);
  // Half green over opaque blue leaves about 127.5 in both channels, checked below as 128 green
  // and 127 blue, with the frame still opaque.
  Panel("halfGreen", {50, 0, 50, 50}, {0, 1, 0, 0.5f});
  Image* hidden = Panel("disabled", {100, 0, 50, 50}, {1, 0, 0, 1});
  hidden->SetEnabled(false);
  Panel("inactive", {150, 0, 50, 50}, {1, 0, 0, 1})->gameObject().SetActive(false);
  // Later siblings cover earlier ones; a child covers its parent.
  Image* parent = Panel("parent", {0, 100, 100, 100}, {1, 0, 0, 1});
  Panel("child", {0, 100, 50, 50}, {0, 1, 0, 1}, &parent->gameObject());
  auto halves = std::make_shared<Texture2D>(2, 1, "halves");
  halves->SetPixel(0, 0, {1, 0, 0, 1});
  halves->SetPixel(1, 0, {0, 1, 0, 1});
  // Two texels stretched over 100 pixels have their centres at x = 125 and 175. The probes at 110
  // and 190 lie outside them, where the colours are pure even if the middle is blended.
  auto* raw = Box("raw", {100, 100, 100, 50})->AddComponent<RawImage>();
  raw->texture = halves;
  raw->color = {1, 1, 1, 1};
  Render();

  EXPECT_PIXEL(25, 25, kRed);
  EXPECT_PIXEL(75, 25, (Rgba{0, 128, 127, 255}));
  EXPECT_PIXEL(125, 25, kBlue);
  EXPECT_PIXEL(175, 25, kBlue);
  EXPECT_PIXEL(25, 125, kGreen);
  EXPECT_PIXEL(75, 175, kRed);
  EXPECT_PIXEL(110, 125, kRed);
  EXPECT_PIXEL(190, 125, kGreen);
  EXPECT_PIXEL(150, 175, kBlue);
}

// Two frames of an unchanged texture cost one upload, and one changed pixel costs exactly one
// more. The counts hold with baking on as well, so baked textures must not be added to them.
TEST_P(RendererTest, TexturesUploadOncePerPixelVersion) {
  auto texture = Solid(8, 8, {1, 0, 0, 1});
  Image* image = Panel("image", {0, 0, 200, 200}, {1, 1, 1, 1});
  image->sprite = SpriteOf(texture);
  Render();
  Render();
  EXPECT_EQ(headless->renderer().stats().textureUploads, 1u);
  EXPECT_PIXEL(100, 100, kRed);

  texture->SetPixel(4, 4, {0, 0, 1, 1});  // a pixel in the middle changes
  Render();
  EXPECT_EQ(headless->renderer().stats().textureUploads, 2u);
  // Each texel covers 25 pixels. Texel 4 spans 100 to 125 across, and 100 to 125 down from the
  // top, which is 75 to 100 counted from the bottom; its centre is therefore near (112, 87). The
  // wider tolerance allows for a little filtering from the red neighbours.
  EXPECT_TRUE(Near(At(112, 87), kBlue, 12)) << Show(At(112, 87));
}

// Covers two ways to lack pixels: a texture of size zero, and a sprite with no texture at all.
// Rendering twice is what proves that the log line is not repeated every frame.
TEST_P(RendererTest, AnImageWithoutUsablePixelsDrawsNothingAndIsLoggedOnce) {
  Panel("background", {0, 0, 200, 200}, {0, 0, 1, 1});
  auto empty = std::make_shared<Texture2D>(0, 0, "download");
  Image* a = Panel("empty", {0, 0, 100, 100}, {1, 1, 1, 1});
  a->sprite = SpriteOf(empty);
  Image* b = Panel("noTexture", {100, 0, 100, 100}, {1, 1, 1, 1});
  b->sprite = std::make_shared<Sprite>();
  b->sprite->name = "lost";
  Render();
  Render();
  EXPECT_PIXEL(50, 50, kBlue);
  EXPECT_PIXEL(150, 50, kBlue);
  EXPECT_EQ(CountLog("render: cannot draw the texture 'download'"), 1);
  EXPECT_EQ(CountLog("render: the sprite 'lost' of /noTexture has no texture"), 1);

  // Pixels arriving later (a finished download) are drawn.
  empty->Resize(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) empty->SetPixel(x, y, {0, 1, 0, 1});
  // The sprite still holds the same texture object that was refused before, so the renderer must
  // look at it again and not remember the refusal for good.
  Render();
  EXPECT_PIXEL(50, 50, kGreen);
}

TEST_P(RendererTest, AButtonTintsItsTargetGraphicByState) {
  struct Case {
    const char* name;
    Button::State state;
    bool interactable;
    Rgba want;
  };
  const std::vector<Case> cases = {
      {"normal", Button::State::Normal, true, {255, 255, 255, 255}},
      {"highlighted", Button::State::Highlighted, true, {204, 204, 204, 255}},
      {"pressed", Button::State::Pressed, true, {102, 102, 102, 255}},
      {"disabled", Button::State::Pressed, false, {26, 26, 26, 255}},  // 0.2 grey at half alpha over black
  };
  GameObject* root = Box("button", {0, 0, 200, 200});
  auto* button = root->AddComponent<Button>();
  // The target graphic sits on a child, not on the button's own object.
  Image* graphic = Panel("graphic", {50, 50, 100, 100}, {1, 1, 1, 1}, root);
  button->targetGraphic = graphic;
  button->highlightedColor = {0.8f, 0.8f, 0.8f, 1};
  button->pressedColor = {0.4f, 0.4f, 0.4f, 1};
  button->disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button->interactable = c.interactable;
    button->SetState(c.state);
    Render();
    EXPECT_PIXEL(100, 100, c.want);
    // The button's own object has no graphic, so outside the child the frame stays empty.
    EXPECT_PIXEL(10, 10, kBlack);
  }
  // Without a colour transition the graphic keeps its own colour.
  button->interactable = true;
  // The last case left the state at Pressed, so with the button interactable again a tint would
  // give 102; white shows that the state is ignored.
  button->transition = Button::Transition::None;
  Render();
  EXPECT_PIXEL(100, 100, (Rgba{255, 255, 255, 255}));
}

// The viewport spans 50 to 150 and the inner mask 100 to 200, so together they leave 100 to 150.
// The green child reaches from 0 to 125 and may show only from 100 to 125, with the mask's own
// blue beyond it.
TEST_P(RendererTest, ScrollViewportsClipTheirContentAndNestedClipsIntersect) {
  GameObject* scroll = Box("scroll", {50, 50, 100, 100});
  GameObject* viewport = Box("viewport", {50, 50, 100, 100}, scroll);
  viewport->AddComponent<RectMask2D>();
  auto* view = scroll->AddComponent<ScrollRect>();
  view->viewport = viewport;
  GameObject* content = Box("content", {0, 0, 200, 200}, viewport);
  view->content = content;
  Panel("red", {0, 0, 200, 200}, {1, 0, 0, 1}, content);
  // A mask inside the viewport, drawn blue: its children show only where both rectangles meet.
  Image* inner = Panel("inner", {100, 100, 100, 100}, {0, 0, 1, 1}, content);
  auto* mask = inner->gameObject().AddComponent<Mask>();
  Panel("green", {0, 0, 125, 125}, {0, 1, 0, 1}, &inner->gameObject());
  Render();

  EXPECT_PIXEL(25, 25, kBlack);
  EXPECT_PIXEL(75, 75, kRed);
  EXPECT_PIXEL(125, 75, kRed);
  EXPECT_PIXEL(90, 110, kRed);
  EXPECT_PIXEL(110, 110, kGreen);
  EXPECT_PIXEL(135, 135, kBlue);
  EXPECT_PIXEL(175, 175, kBlack);
  EXPECT_PIXEL(175, 125, kBlack);
  // The clip edges are checked to the pixel: 50 is the first column inside and 149 the last, so
  // the right edge at 150 is outside.
  EXPECT_PIXEL(49, 90, kBlack);
  EXPECT_PIXEL(50, 90, kRed);
  EXPECT_PIXEL(149, 90, kRed);
  EXPECT_PIXEL(150, 90, kBlack);

  // Scrolling moves the content under the clip; a mask that hides its graphic clips all the same.
  mask->showMaskGraphic = false;
  content->rect().SetAnchoredPosition(content->rect().anchoredPosition() + Vector2{-10, -10});
  Render();
  // The shift by -10 puts the mask at 90 to 190 and the end of the green at 115. At (120, 120) the
  // mask still applies but its blue graphic is hidden, so the red panel beneath shows through.
  EXPECT_PIXEL(95, 95, kGreen);
  EXPECT_PIXEL(85, 85, kRed);
  EXPECT_PIXEL(145, 145, kRed);
  EXPECT_PIXEL(120, 120, kRed);
  EXPECT_PIXEL(155, 155, kBlack);
}

TEST_P(RendererTest, FilledImagesShowTheirShare) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // The index order must match the table of probe points further down.
    bool filled[4];  // quadrants: lower left, lower right, upper left, upper right
  };
  // The meaning of the origin depends on the method: 0 and 1 are left and right, or bottom and
  // top, while a radial fill uses 0 for the bottom, 1 for the right and 2 for the top. Three
  // quarters clockwise from the right pass lower right, lower left and upper left, leaving the
  // upper right empty.
  const std::vector<Case> cases = {
      {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.5f, {true, false, true, false}},
      {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.5f, {false, true, false, true}},
      {"vertical from the bottom", Image::FillMethod::Vertical, 0, true, 0.5f, {true, true, false, false}},
      {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.5f, {false, false, true, true}},
      {"radial from the bottom, clockwise",
       Image::FillMethod::Radial360,
       0,
       true,
       0.5f,
       {true, false, true, false}},
      {"radial from the bottom, counter",
       Image::FillMethod::Radial360,
       0,
       false,
       0.5f,
       {false, true, false, true}},
      {"radial from the top, a quarter",
       Image::FillMethod::Radial360,
       2,
       true,
       0.25f,
       {false, false, false, true}},
      {"radial from the right, three quarters",
       Image::FillMethod::Radial360,
       1,
       true,
       0.75f,
       {true, true, true, false}},
      {"empty", Image::FillMethod::Horizontal, 0, true, 0, {false, false, false, false}},
  };
  Image* image = Panel("bar", {0, 0, 200, 200}, {1, 0, 0, 1});
  image->sprite = SpriteOf(Solid(16, 16, {1, 1, 1, 1}));
  image->type = Image::Type::Filled;
  // Centres of the four quadrants, well away from the edges of every fill in the table, so that
  // smoothing at an edge cannot decide a case.
  const int points[4][2] = {{50, 50}, {150, 50}, {50, 150}, {150, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    Render();
    for (int q = 0; q < 4; ++q) EXPECT_PIXEL(points[q][0], points[q][1], c.filled[q] ? kRed : kBlack);
  }
  // The loading bar at half: the edge falls in the middle.
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillOrigin = 0;
  image->SetFillAmount(0.5f);
  Render();
  // 0.5 * 200 = 100, so column 99 is the last one filled and column 100 the first one empty.
  EXPECT_PIXEL(99, 100, kRed);
  EXPECT_PIXEL(100, 100, kBlack);
}

TEST_P(RendererTest, SlicedImagesKeepTheirBorders) {
  // A 9 x 9 picture: a red frame 3 pixels wide around a green middle.
  auto framed = Solid(9, 9, {1, 0, 0, 1}, "frame");
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 6; ++x) framed->SetPixel(x, y, {0, 1, 0, 1});
  // Stretched plainly, each texel would cover 20 pixels and the frame 60, so (14, 100) would be
  // red. Sliced, the frame takes only 10 to 13, and that probe already lies in the middle part.
  Image* image = Panel("panel", {10, 10, 180, 180}, {1, 1, 1, 1});
  image->sprite = SpriteOf(framed, 3);
  image->type = Image::Type::Sliced;
  Render();
  EXPECT_PIXEL(11, 11, kRed);
  EXPECT_PIXEL(100, 11, kRed);
  EXPECT_PIXEL(188, 188, kRed);
  EXPECT_PIXEL(14, 100, kGreen);  // the frame stays 3 pixels wide however large the image
  EXPECT_PIXEL(100, 100, kGreen);

  // Only the middle part goes; the pixel on the left edge shows that the border is still drawn.
  image->fillCenter = false;
  Render();
  EXPECT_PIXEL(100, 100, kBlack);
  EXPECT_PIXEL(11, 100, kRed);
}

// The fill is anchored to the whole track with no size of its own, so its width follows the
// slider. At 0.25 it covers 50 of the 200 pixels, which the probes at 40 and 60 enclose.
TEST_P(RendererTest, ASliderShowsItsValueThroughItsFill) {
  GameObject* track = Box("slider", {0, 90, 200, 20});
  GameObject* fill = world->CreateObject("fill", track);
  fill->rect().SetAnchorMin({0, 0});
  fill->rect().SetAnchorMax({1, 1});
  fill->rect().SetSizeDelta({0, 0});
  fill->AddComponent<Image>()->color = {0, 1, 0, 1};
  auto* slider = track->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->SetValue(0.25f);
  Render();
  EXPECT_PIXEL(40, 100, kGreen);
  EXPECT_PIXEL(60, 100, kBlack);
}

// The texture has the size of the culling root, 40 x 20, and shows that root from its own corner,
// although the root lies at (100, 100) and the camera's object at the origin. The white panel is
// outside the subtree and must stay out of the picture.
TEST_P(RendererTest, ACameraDrawsItsSubtreeIntoItsRenderTextureForReadPixels) {
  GameObject* shot = Box("shot", {100, 100, 40, 20});
  Panel("left", {100, 100, 20, 20}, {1, 0, 0, 1}, shot);
  Panel("right", {120, 100, 20, 20}, {0, 1, 0, 1}, shot);
  Panel("outside", {0, 0, 100, 100}, {1, 1, 1, 1});
  auto rt = std::make_shared<RenderTexture>(40, 20, "rt");
  auto* camera = Box("camera", {0, 0, 10, 10})->AddComponent<Camera>();
  camera->targetTexture = rt;
  camera->cullingRoot = shot;
  camera->backgroundColor = {0, 0, 1, 1};
  Render();

  // ReadPixels takes its source from this global, which does not own the texture; it has to be set
  // back before the screen can be read.
  RenderTexture::active = rt.get();
  Texture2D read(40, 20);
  read.ReadPixels({0, 0, 40, 20}, 0, 0);
  EXPECT_EQ(read.GetPixel(5, 10), (Color{1, 0, 0, 1}));
  EXPECT_EQ(read.GetPixel(35, 10), (Color{0, 1, 0, 1}));

  // Without an active render texture ReadPixels reads the screen (origin bottom-left).
  RenderTexture::active = nullptr;
  Texture2D screen(10, 10);
  // This area lies within the right, green panel, which covers x from 120 to 140; the next read
  // falls on the white panel that the camera left out.
  screen.ReadPixels({125, 105, 10, 10}, 0, 0);
  EXPECT_EQ(screen.GetPixel(5, 5), (Color{0, 1, 0, 1}));
  screen.ReadPixels({10, 10, 10, 10}, 0, 0);
  EXPECT_EQ(screen.GetPixel(5, 5), (Color{1, 1, 1, 1}));

  // A hidden culling root leaves the camera's background; a disabled camera leaves the last picture.
  shot->SetActive(false);
  Render();
  EXPECT_EQ(rt->contents().GetPixel(5, 10), (Color{0, 0, 1, 1}));
  shot->SetActive(true);
  // The subtree is visible again, so a camera that still drew would turn this pixel red. Blue
  // shows that the texture kept its earlier contents.
  camera->SetEnabled(false);
  Render();
  EXPECT_EQ(rt->contents().GetPixel(5, 10), (Color{0, 0, 1, 1}));
}

// No Render call appears here: reading the screen is what makes the frame. The second read must
// show the new colour, so the frame drawn for the first read may not be handed out again once the
// world has moved on.
TEST_P(RendererTest, TheScreenIsReadBackOnDemandAfterTheWorldRanFrames) {
  Image* image = Panel("image", {0, 0, 200, 200}, {1, 0, 0, 1});
  headless->DrawOnRead(world.get());
  ASSERT_NE(ScreenReadback::current, nullptr);
  Texture2D read(1, 1);
  read.ReadPixels({100, 100, 1, 1}, 0, 0);
  EXPECT_EQ(read.GetPixel(0, 0), (Color{1, 0, 0, 1}));

  image->color = {0, 1, 0, 1};
  world->Tick(1.0f / 60);
  read.ReadPixels({100, 100, 1, 1}, 0, 0);
  EXPECT_EQ(read.GetPixel(0, 0), (Color{0, 1, 0, 1}));
  // The renderer was given a plain pointer to the world; this takes it back before the world is
  // torn down.
  headless->DrawOnRead(nullptr);
}

TEST_P(RendererTest, TheFrameFollowsTheDrawableSize) {
  Panel("image", {0, 0, 200, 200}, {1, 0, 0, 1});
  // The smaller ratio decides the scale: 400 / 200 = 2 and 100 / 200 = 0.5 give 0.5. Centred, the
  // canvas spans x from 150 to 250, so column 200 is inside and column 100 is bare.
  world->SetScreenSize(400, 100);  // the 200 x 200 canvas scales to 100 x 100, centred
  Render();
  ASSERT_NE(headless->Frame(), nullptr);
  EXPECT_EQ(headless->Frame()->width(), 400);
  EXPECT_EQ(headless->Frame()->height(), 100);
  EXPECT_PIXEL(200, 50, kRed);
  EXPECT_PIXEL(100, 50, kBlack);

  world->SetScreenSize(0, 0);  // a minimised window: nothing to draw, the last frame stays
  Render();
  EXPECT_EQ(headless->Frame()->width(), 400);
}

// The target already exists with other contents, so the write has to replace it. The folder must
// then hold a single entry, which shows that no temporary file stays behind.
TEST_P(RendererTest, AScreenshotIsAPngOfTheFrameWrittenAtomically) {
  Panel("image", {0, 0, 100, 200}, {0, 0, 1, 1});
  Render();
  // The process id keeps test processes that run at the same time out of each other's folder; what
  // an earlier process with the same id may have left is removed first.
  const auto folder =
      std::filesystem::temp_directory_path() / ("padshelf-shot-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "frame.png";
  { std::ofstream(file) << "old"; }

  ASSERT_TRUE(desktop::SaveScreenshot(*ScreenReadback::current, file));
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  auto decoded = Texture2D::DecodeImage(bytes, "frame");
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_EQ((*decoded)->width(), 200);
  EXPECT_EQ((*decoded)->GetPixel(50, 50), (Color{0, 0, 1, 1}));
  EXPECT_EQ((*decoded)->GetPixel(150, 50), (Color{0, 0, 0, 1}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1);

  // The parent folder does not exist, so the save must fail, and its message has to carry the full
  // path for the user to find the cause.
  const auto missing = folder / "no-such-folder" / "frame.png";
  auto failed = desktop::SaveScreenshot(*ScreenReadback::current, missing);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().message.find(missing.string()), std::string::npos) << failed.error().message;
  std::filesystem::remove_all(folder);
}

// The writer takes the frame as it was when asked, whatever is drawn while the PNG is written, and
// leaves the screen read-back whole; a failed write is reported when the writes are waited for.
TEST_P(RendererTest, AScreenshotWrittenAsTheAppGoesOnKeepsItsFrame) {
  Image* image = Panel("image", {0, 0, 100, 200}, {0, 0, 1, 1});
  Render();
  const auto folder =
      std::filesystem::temp_directory_path() / ("padshelf-shots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A file that does not decode is recorded as a failure and gives a default colour, so the
  // remaining files are still checked.
  auto colourAt = [&](const std::filesystem::path& file, int x, int y) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto decoded = Texture2D::DecodeImage(bytes, file.string());
    EXPECT_TRUE(decoded) << decoded.error().message;
    return decoded ? (*decoded)->GetPixel(x, y) : Color{};
  };
  const auto missing = folder / "no-such-folder" / "frame.png";
  {
    // Lives in a block of its own because its destructor is part of the test: the last file is
    // started without a Finish and read only after the block.
    desktop::ScreenshotWriter writer;
    ASSERT_TRUE(writer.Start(*ScreenReadback::current, folder / "blue.png"));
    // The picture turns red while blue.png may still be in the making; that file must come out
    // blue all the same.
    image->color = {1, 0, 0, 1};
    Render();
    Texture2D read(1, 1);
    read.ReadPixels({50, 50, 1, 1}, 0, 0);
    EXPECT_EQ(read.GetPixel(0, 0), (Color{1, 0, 0, 1}));
    // Start succeeds even for a path that cannot be written, since the failure comes to light only
    // during the write.
    ASSERT_TRUE(writer.Start(*ScreenReadback::current, missing));
    ASSERT_TRUE(writer.Start(*ScreenReadback::current, folder / "red.png"));
    // Waits for all three writes and returns the failure of the middle one. The failure does not
    // stop red.png, started after it, and it is reported once: the next Finish succeeds.
    auto finished = writer.Finish();
    ASSERT_FALSE(finished);
    EXPECT_NE(finished.error().message.find(missing.string()), std::string::npos) << finished.error().message;
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(colourAt(folder / "blue.png", 50, 50), (Color{0, 0, 1, 1}));
    EXPECT_EQ(colourAt(folder / "red.png", 50, 50), (Color{1, 0, 0, 1}));
    ASSERT_TRUE(writer.Start(*ScreenReadback::current, folder / "last.png"));
  }
  EXPECT_EQ(colourAt(folder / "last.png", 50, 50), (Color{1, 0, 0, 1}));  // the writer waited for it
  std::filesystem::remove_all(folder);
}

// Draws each text above a row of equally many characters that no font has. If the glyphs of a
// script were missing, both rows would show the same substitute shapes and hardly differ, so a
// large difference between them proves real glyphs.
TEST_P(RendererTest, LabelsInEveryScriptDrawRealGlyphs) {
  struct Case {
    const char* name;
    const char* language;
    std::string text;
    // Counts code points, not bytes or visible letters: spaces and the Thai vowel and tone marks
    // count too, which makes eight for the Thai text.
    int codePoints;
  };
  const std::vector<Case> cases = {
      {"Chinese", "ChineseSimplified", "开始游戏设置", 6},
      {"Japanese", "Japanese", "ゲームを始める", 7},
      {"Korean", "Korean", "게임 시작", 5},
      {"Thai", "Thai", "เริ่มเกม", 8},
      {"Greek", "Greek", "Έναρξη ΐΩ", 9},
      {"Ukrainian", "Ukrainian", "Почати ї є ґ", 12},
      {"Turkish", "Turkish", "başlat ş ğ ı İ", 14},
      {"Romanian", "Romanian", "Începe ș ț ă", 12},
  };
  world->SetReferenceResolution({400, 200});
  world->SetScreenSize(400, 200);
  // Both rectangles have the same size, as the comparison pairs their pixels by index.
  const Rect top{0, 110, 400, 60}, bottom{0, 20, 400, 60};
  Text* label = Label("label", top, "");
  Text* boxes = Label("boxes", bottom, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    headless->renderer().SetLanguage(c.language);
    label->text = c.text;
    boxes->text.clear();
    for (int i = 0; i < c.codePoints; ++i) boxes->text += "\xf4\x8f\xbf\xbd";  // U+10FFFD, in no font
    Render();
    Render();  // the second frame draws baked labels when baking
    const std::vector<bool> ink = Ink(top), boxInk = Ink(bottom);
    int differing = 0;
    for (std::size_t i = 0; i < ink.size(); ++i) differing += ink[i] != boxInk[i] ? 1 : 0;
    EXPECT_GT(Count(ink), 150);
    EXPECT_GT(Count(boxInk), 150);
    EXPECT_GT(differing, Count(ink) / 2);
    // Each complaint about a missing glyph must concern the deliberate one. An extra line would
    // mean that some character of the tested text has no glyph; clearing the log for each case
    // keeps the two counts to this text.
    EXPECT_EQ(CountLog("no installed font has a glyph"), CountLog("glyph for U+10FFFD")) << c.text;
  }
}

TEST_P(RendererTest, LabelsFollowTheirColourAlignmentAndFit) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    // True demands ink in that half and false demands none, so the checks work in both directions.
    bool left, right, upper, lower;  // where ink may appear in the 200 x 200 box
  };
  const std::vector<Case> cases = {
      {"upper left", TextAnchor::UpperLeft, true, false, true, false},
      {"lower right", TextAnchor::LowerRight, false, true, false, true},
      {"middle centre", TextAnchor::MiddleCenter, true, true, true, true},
  };
  Text* label = Label("label", {0, 0, 200, 200}, "Ab", 24);
  label->color = {1, 0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label->alignment = c.alignment;
    Render();
    // Counts the four quadrants once and adds them in pairs to get the halves. At size 24 the two
    // letters are small enough to stay within one quadrant when aligned to a corner.
    const int ll = Count(Ink({0, 0, 100, 100})), lr = Count(Ink({100, 0, 100, 100}));
    const int ul = Count(Ink({0, 100, 100, 100})), ur = Count(Ink({100, 100, 100, 100}));
    EXPECT_EQ(ll + ul > 0, c.left);
    EXPECT_EQ(lr + ur > 0, c.right);
    EXPECT_EQ(ul + ur > 0, c.upper);
    EXPECT_EQ(ll + lr > 0, c.lower);
  }
  // The ink is the label's colour.
  label->alignment = TextAnchor::UpperLeft;
  label->fontSize = 80;
  Render();
  // Counts only nearly pure red, which smoothed edges are not; the size of 80 gives strokes wide
  // enough to have a solid inside.
  int red = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 100; ++x) red += Near(At(x, y), kRed, 10) ? 1 : 0;
  EXPECT_GT(red, 50);

  // Best fit shrinks a long text into its rectangle; without it the lines below are cut.
  label->text = "many words that never fit on one line of this small box at the size asked";
  label->alignment = TextAnchor::UpperLeft;
  label->fontSize = 60;
  label->rect().SetSizeDelta({200, 100});
  Render();
  const int cut = Count(Ink({0, 0, 200, 100}, kBlack));
  // The upper limit equals the size used just before, so any difference in ink comes from the
  // fitting and not from a larger permitted size.
  label->bestFit = true;
  label->minSize = 8;
  label->maxSize = 60;
  Render();
  const int fitted = Count(Ink({0, 0, 200, 100}, kBlack));
  EXPECT_GT(fitted, 0);
  EXPECT_NE(fitted, cut);
}

TEST_P(RendererTest, AnUnchangedLabelIsNotLaidOutAgain) {
  Text* label = Label("label", {0, 0, 200, 200}, "hello");
  Render();
  desktop::TextLayout& layout = headless->renderer().textLayout();
  const auto computed = layout.computedCount(), hits = layout.cacheHitCount();
  Render();
  Render();
  EXPECT_EQ(layout.computedCount(), computed);
  // Not even the layout cache is asked for an unchanged label, so the renderer itself must keep
  // what it drew. A new text and a new size then cost one layout each, counted on top of the same
  // starting value.
  EXPECT_EQ(layout.cacheHitCount(), hits);
  label->text = "world";
  Render();
  EXPECT_EQ(layout.computedCount(), computed + 1);
  label->rect().SetSizeDelta({100, 100});
  Render();
  EXPECT_EQ(layout.computedCount(), computed + 2);
}

// An opaque fill or picture over the whole screen hides what is drawn before it: that is neither laid
// out nor uploaded, and the frame is the same. A cover with any transparency, or short of the
// screen, hides nothing; once the cover goes, what it hid is drawn.
TEST_P(RendererTest, WhatAnOpaqueCoverHidesIsNotDrawn) {
  struct CoverCase {
    const char* name;
    Rect rect;
    Color color;
    Color texel;  // the picture's pixels; alpha 0: a plain fill
    bool nested;  // a child of a full-screen object without a graphic
    bool hides;
  };
  const std::vector<CoverCase> cases = {
      {"an opaque fill", {0, 0, 200, 200}, {0, 0, 1, 1}, {0, 0, 0, 0}, false, true},
      {"an opaque picture", {0, 0, 200, 200}, {1, 1, 1, 1}, {0, 0, 1, 1}, false, true},
      {"a fill on a screen object", {0, 0, 200, 200}, {0, 0, 1, 1}, {0, 0, 0, 0}, true, true},
      {"a translucent fill", {0, 0, 200, 200}, {0, 0, 1, 0.5f}, {0, 0, 0, 0}, false, false},
      {"a picture with translucent pixels", {0, 0, 200, 200}, {1, 1, 1, 1}, {0, 0, 1, 0.99f}, false, false},
      {"a fill short of the screen", {0, 1, 200, 199}, {0, 0, 1, 1}, {0, 0, 0, 0}, false, false},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the world and renderer that the fixture made, so the layout and upload counts start
    // from zero in every case and nothing from the previous one is still in the scene.
    SetUp();  // each case on a world and a renderer of its own
    Panel("under", {0, 0, 100, 100}, {1, 1, 1, 1})->sprite = SpriteOf(Solid(4, 4, {1, 0, 0, 1}, "under"));
    Label("label", {0, 100, 200, 100}, "hidden");
    GameObject* screen = c.nested ? Box("screen", {0, 0, 200, 200}) : nullptr;
    Image* cover = Panel("cover", c.rect, c.color, screen);
    if (c.texel.a > 0) cover->sprite = SpriteOf(Solid(4, 4, c.texel, "cover"));
    Render();
    const desktop::Renderer& renderer = headless->renderer();
    // A cover with a picture uploads that picture itself, a plain fill uploads nothing. Beyond
    // this the count shows whether the texture under the cover was uploaded: no more when hidden,
    // one more when not.
    const std::uint64_t coverUploads = c.texel.a > 0 ? 1 : 0;
    if (c.hides) {
      EXPECT_EQ(headless->renderer().textLayout().computedCount(), 0u);
      EXPECT_EQ(renderer.stats().textureUploads, coverUploads);
      EXPECT_PIXEL(50, 50, kBlue);
    } else {
      EXPECT_GT(headless->renderer().textLayout().computedCount(), 0u);
      EXPECT_EQ(renderer.stats().textureUploads, coverUploads + 1);
    }
    cover->gameObject().SetActive(false);
    Render();
    EXPECT_PIXEL(50, 50, kRed);
    EXPECT_GT(Count(Ink({0, 100, 200, 100})), 0);
    // GoogleTest calls this once more after the last case; resetting pointers that are already
    // empty does nothing.
    TearDown();
  }
}

TEST_P(RendererTest, ABakedFrameLooksLikeTheFirst) {
  Panel("background", {0, 0, 200, 200}, {0, 0, 1, 1});
  Text* label = Label("label", {0, 100, 200, 100}, "Jogo ção 游戏", 30);
  label->color = {1, 0.5f, 0, 0.8f};
  auto icon = std::make_shared<Texture2D>(16, 16, "icon");
  // Red, green and alpha all change across the icon, so a baked copy that was scaled or blended in
  // another way than the direct drawing would differ somewhere.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) icon->SetPixel(x, y, {x / 15.0f, y / 15.0f, 1, (x + y) / 30.0f});
  auto* raw = Box("icon", {10, 10, 80, 80})->AddComponent<RawImage>();
  raw->texture = icon;
  Render();
  // A copy, because later frames may be drawn into the same texture object; holding a reference
  // would end up comparing a frame with itself.
  const Texture2D first = *headless->Frame();
  Render();
  Render();
  const Texture2D& later = *headless->Frame();
  ASSERT_EQ(first.pixels().size(), later.pixels().size());
  int differing = 0;
  for (std::size_t i = 0; i < first.pixels().size(); ++i)
    differing += std::abs(first.pixels()[i] - later.pixels()[i]) > 3 ? 1 : 0;
  EXPECT_EQ(differing, 0);
  // The two are the label and the stretched icon. The background is a plain fill and needs no
  // baked texture.
  EXPECT_EQ(headless->renderer().stats().bakedTextures, GetParam() ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Drawing, RendererTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Baked" : "Direct";
                         });

}  // namespace
