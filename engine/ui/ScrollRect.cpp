// ScrollRect: bounds, clamping, normalized positions, the spring and the glide.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {
namespace {

// Moves a content object behind a view and keeps its position, speed and scrollbars in step.
// Wheel, drag, scrollbars, normalized setters and the frame update turn their input into a pixel
// offset for Move, which writes the content's anchored position. CalculateOffset gives the
// correction back to the bounds: clamped movement adds it before moving, elastic movement springs
// along it over later frames. Update takes in scrollbar changes first, then applies spring or
// glide, then measures the drag's speed, and ends with Refresh, which rewrites the public
// positions and the scrollbars.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// A critically damped spring towards `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // A polynomial approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step has reached or passed the target from the side it started on; it then lands
  // exactly there and stops, so the spring does not swing back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

// How far a drag past the bounds shows: less and less as it goes further.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 100 pixels, a pull of 100 past the edge gives s = 1.55 and shows about 35.5. The
  // result stays below viewSize however long the pull.
  const float s = std::fabs(overStretch) * 0.55f / viewSize + 1;
  return (1 - 1 / s) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

Rect ScrollRect::viewRect() const {
  const GameObject* v = viewport.get();
  return (v ? *v : gameObject()).rect().worldRect();
}

Vector2 ScrollRect::ContentPixels() const {
  const float scale = world().canvasScale();
  // Anchored positions are in reference units; the scale turns them into the pixels that drags and
  // rectangles use.
  return content->rect().anchoredPosition() * scale;
}

Rect ScrollRect::ContentRect() const {
  // The measured rectangle is reused only while the world's change stamp and the content object
  // are the same as when it was taken; a stamp of 0 means there is none.
  if (contentStamp_ == 0 || contentStamp_ != world().changeStamp() || contentOf_ != content.get()) {
    contentRect_ = content->rect().worldRect();
    contentStamp_ = world().changeStamp();
    contentOf_ = content.get();
  }
  return contentRect_;
}

// The content's rectangle; where it is smaller than the view it counts as the view's size,
// placed by the content's pivot (so a short list stays at its pivot's side).
Rect ScrollRect::ContentBounds() const {
  const RectTransform& c = content->rect();
  Rect r = ContentRect();
  const Rect view = viewRect();
  const float excessX = view.width - r.width;
  if (excessX > 0) {
    const float center = r.x + r.width / 2 - excessX * (c.pivot().x - 0.5f);
    r.width = view.width;
    r.x = center - r.width / 2;
  }
  const float excessY = view.height - r.height;
  if (excessY > 0) {
    // Grows the bounds away from the pivot. Content at y 40..100 with pivot y 1 in a view 100 high
    // has an excess of 40, so the centre is 70 - 40 * 0.5 = 50 and the bounds become 0..100: the
    // top edge stays.
    const float center = r.y + r.height / 2 - excessY * (c.pivot().y - 0.5f);
    r.height = view.height;
    r.y = center - r.height / 2;
  }
  return r;
}

// The move that would bring the content, shifted by `delta`, back inside the bounds.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Rect bounds = ContentBounds();
  const Rect view = viewRect();
  if (horizontal) {
    // A negative minOffset is a gap at the left edge, a positive maxOffset one at the right. With
    // a view of 0..100 and content shifted to 20..220, minOffset is -20, the move that closes the
    // gap. ContentBounds is at least as large as the view, so both gaps cannot be open at once.
    const float minOffset = view.x - (bounds.x + delta.x);
    const float maxOffset = view.xMax() - (bounds.xMax() + delta.x);
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    const float minOffset = view.y - (bounds.y + delta.y);
    const float maxOffset = view.yMax() - (bounds.yMax() + delta.y);
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::Move(Vector2 pixels) {
  if (!horizontal) pixels.x = 0;
  if (!vertical) pixels.y = 0;
  const float scale = world().canvasScale();
  // A zero move ends here, without a Refresh or an onValueChanged call. The scale test protects
  // the division below.
  if (!content || scale <= 0 || (pixels.x == 0 && pixels.y == 0)) return;
  RectTransform& c = content->rect();
  // A content placed by a layout group goes where the group puts it, not where its anchors say.
  bool known = contentStamp_ != 0 && contentStamp_ == world().changeStamp() && contentOf_ == content.get() &&
               !c.drivenByLayout;
  if (const GameObject* parent = content->parent(); known && parent)
    for (const auto& component : parent->components())
      if (component->asLayoutGroup()) known = false;
  const Vector2 from = c.anchoredPosition();
  // Pixels go back to reference units: at scale 2, a move of 10 pixels is 5 units.
  c.SetAnchoredPosition(from + pixels * (1 / scale));
  if (known) {
    // Only the move changed: the laid-out rectangle moves by what the anchors moved.
    const Vector2 moved = (c.anchoredPosition() - from) * scale;
    contentRect_.x += moved.x;
    contentRect_.y += moved.y;
    // Taken after the write, so a stamp advanced by SetAnchoredPosition does not make the shifted
    // rectangle count as out of date.
    contentStamp_ = world().changeStamp();
  }
  // Runs before the handlers, so they read the new normalized positions.
  Refresh();
  onValueChanged.Invoke();
}

void ScrollRect::ScrollBy(Vector2 pixels) {
  if (!content) return;
  if (!horizontal) pixels.x = 0;
  if (!vertical) pixels.y = 0;
  // The correction is worked out for the place after the move: 30 pixels asked with 10 left gives
  // -20, and 10 are moved.
  if (movementType == MovementType::Clamped) pixels = pixels + CalculateOffset(pixels);
  Move(pixels);
}

void ScrollRect::ScrollWheel(Vector2 delta) { ScrollBy(delta * scrollSensitivity); }

float ScrollRect::Normalized(int axis) const {
  // Without content it reads as scrolled to the left and top.
  if (!content) return axis == 0 ? 0.0f : 1.0f;
  const Rect bounds = ContentBounds();
  const Rect view = viewRect();
  const float hidden = Size(bounds, axis) - Size(view, axis);
  if (hidden <= 0) return Min(view, axis) > Min(bounds, axis) ? 1.0f : 0.0f;
  // It is 0 when the low edges meet and 1 when the high edges do. Bounds 300 high from y -50 in a
  // view of 0..100 give 50 / 200 = 0.25.
  return (Min(view, axis) - Min(bounds, axis)) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
  if (!content || std::isnan(value)) return;
  const Rect bounds = ContentBounds();
  const Rect view = viewRect();
  const float hidden = Size(bounds, axis) - Size(view, axis);
  // The reverse of Normalized: 0.25 with 200 hidden and the view at 0 puts the low edge at -50.
  // The value is not clamped, so one outside 0..1 places the content past its bounds.
  const float wantedMin = Min(view, axis) - value * hidden;
  Vector2 delta{};
  At(delta, axis) = wantedMin - Min(bounds, axis);
  // Otherwise an earlier glide would carry the content on from the place just set.
  At(velocity, axis) = 0;
  if (std::fabs(At(delta, axis)) > 0.001f) {
    Move(delta);
  } else {
    // Too small a change to move, but the bars and public fields are still written back to match
    // the content.
    Refresh();
  }
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalized(position.x, 0);
  SetNormalized(position.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }

void ScrollRect::BeginDrag() {
  if (!content) return;
  dragging_ = true;
  velocity = {};
  // A drag is kept as start plus total, not step by step, so the shortening past the bounds does
  // not add up and the content meets the pointer again on the way back.
  dragStart_ = ContentPixels();
  dragTotal_ = {};
}

void ScrollRect::Drag(Vector2 pixels) {
  if (!content) return;
  if (!dragging_) BeginDrag();
  dragTotal_ = dragTotal_ + pixels;
  const Vector2 now = ContentPixels();
  Vector2 target = dragStart_ + dragTotal_;
  // The bounds are measured where the content is now, so the target is passed as a shift from
  // there.
  const Vector2 offset = CalculateOffset(target - now);
  target = target + offset;
  if (movementType == MovementType::Elastic) {
    const Rect view = viewRect();
    // The target already sits on the bound; this lets it out again by the shortened pull. An
    // offset of -100 in a view 100 wide subtracts -35.5, so 35.5 pixels show past the edge.
    if (offset.x != 0) target.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) target.y -= RubberDelta(offset.y, view.height);
  }
  Move(target - now);
}

// The velocity is left as measured, and Update glides on with it.
void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::Refresh() {
  normalizedPosition = {Normalized(0), Normalized(1)};
  verticalNormalizedPosition = normalizedPosition.y;
  const Rect view = viewRect();
  const Rect bounds = content ? ContentBounds() : view;
  auto sync = [](Scrollbar* bar, float value, float share, float& written) {
    if (!bar) return;
    bar->SetSize(share);
    bar->SetValue(value);
    // Reads back what the bar holds after SetValue; Update takes a later difference from it as a
    // move of the bar.
    written = bar->value;
  };
  sync(horizontalScrollbar.get(), normalizedPosition.x, bounds.width > 0 ? view.width / bounds.width : 1,
       barH_);
  sync(verticalScrollbar.get(), normalizedPosition.y, bounds.height > 0 ? view.height / bounds.height : 1,
       barV_);
}

void ScrollRect::Start() {
  if (content) {
    // Gives the first speed measurement a real starting place.
    previous_ = ContentPixels();
    Refresh();
  }
}

void ScrollRect::Update() {
  if (!content) return;
  // A scrollbar the user moved moves the content.
  if (Scrollbar* bar = horizontalScrollbar.get(); bar && barH_ >= 0 && bar->value != barH_)
    SetNormalized(bar->value, 0);
  if (Scrollbar* bar = verticalScrollbar.get(); bar && barV_ >= 0 && bar->value != barV_)
    SetNormalized(bar->value, 1);

  const float dt = world().deltaTime();
  // With no time passed there is nothing to animate, and the speed below is divided by dt.
  if (dt <= 0) return;
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    Vector2 move{};
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        // Springs from 0 to the remaining offset, so the result is this frame's move rather than a
        // position.
        At(move, axis) = SmoothDamp(0, At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.25, two frames of 0.5 s each halve the speed.
        speed *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        // Decay alone never quite reaches zero, so speeds under 1 pixel per second are cut off to
        // let the glide end.
        if (std::fabs(speed) < 1) speed = 0;
        At(move, axis) = speed * dt;
      } else {
        speed = 0;
      }
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    if (movementType == MovementType::Clamped) move = move + CalculateOffset(move);
    Move(move);
  }
  const Vector2 now = ContentPixels();
  if (dragging_ && inertia) {
    const Vector2 measured = (now - previous_) * (1 / dt);
    // Smooths the measured speed: a frame of 0.02 s takes in 20% of the new value, one of 0.1 s or
    // longer all of it.
    const float t = std::min(1.0f, dt * 10);
    velocity = velocity + (measured - velocity) * t;
  }
  // Stored on frames without a drag too, so a new drag does not count earlier movement as its own
  // speed.
  previous_ = now;
  // The content may also have been moved or resized by other code.
  Refresh();
}

void ScrollRect::Describe(TypeInfo<ScrollRect>& t) {
  t.field("content", &ScrollRect::content)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
      .field("onValueChanged", &ScrollRect::onValueChanged)
      .field("normalizedPosition", &ScrollRect::normalizedPosition)
      .field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition)
      .field("velocity", &ScrollRect::velocity)
      .operation("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
