/*
 * Moves a content rectangle behind a view in answer to drags, the wheel and its own momentum.
 * Handlers work out a wanted anchored position, CalculateOffset tells how far that would uncover
 * the view's edge, and SetContentAnchoredPosition applies the result and tells listeners. While a
 * drag lasts, LateUpdate measures the content's speed; once it ends, LateUpdate uses that speed to
 * glide, or springs the content back. Bounds are compared in the view's local space.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x), which keeps the step stable for long frames. From 0 towards 10 at rest,
  // with smoothTime 0.1 and dt 0.02, x is 0.4, decay about 0.67, the result about 0.62 and the new
  // velocity about 53.6. The caller must hand that velocity back on the next frame.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

// Copies the settings and references but not the listeners, the velocity or a drag in progress.
// The references still name the source's objects until RemapReferences runs.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf(other),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity),
      content_(other.content_),
      viewport_(other.viewport_) {}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject()->rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = viewRect();
  if (view == nullptr) return {};
  const Rect r = view->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* view = viewRect();
  const RectTransform* c = content_.Get();
  if (view == nullptr || c == nullptr) return {};
  // Starts inside out, so the first corner sets both ends.
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Going through world space takes in scale and rotation between content and view; the result is
  // the upright box around the four corners.
  for (const Vector3& corner : RectTransformUtility::GetWorldCorners(*c)) {
    const Vector3 p = InverseTransformPoint(*view, corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view is treated as view-sized, around its pivot.
  const Bounds v = ViewBounds();
  for (int a = 0; a < 2; ++a) {
    // With a view of 0..100 and content of 10..70, diff is 40. Pivot 0 gives 10..110 and pivot 0.5
    // gives -10..90, so small content is pulled to the place its pivot chooses.
    const float diff = (Axis(v.max, a) - Axis(v.min, a)) - (Axis(b.max, a) - Axis(b.min, a));
    if (diff > 0) {
      const float pivot = Axis(c->pivot(), a);
      Axis(b.min, a) -= diff * pivot;
      Axis(b.max, a) += diff * (1 - pivot);
    }
  }
  return b;
}

// Returns the correction to add, not a distance: with a view of 0..100 and content of 0..300, a
// delta of 20 uncovers the left edge and gives -20. ContentBounds is at least as large as the
// view, so one edge per axis can be uncovered at a time. Axes that are switched off stay at zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  const bool enabledAxis[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabledAxis[a]) continue;
    const float min = Axis(c.min, a) + Axis(delta, a);
    const float max = Axis(c.max, a) + Axis(delta, a);
    if (min > Axis(v.min, a))
      Axis(offset, a) = Axis(v.min, a) - min;
    else if (max < Axis(v.max, a))
      Axis(offset, a) = Axis(v.max, a) - max;
  }
  return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Grows ever more slowly and stays below viewSize: a pull of 50 on a view of 100 shows as about
  // 21.6. The sign follows the pull.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Drags, wheel, glide and SetNormalizedPosition all move the content through here, so an override
// sees each of them. A disabled axis keeps its current value, and an unchanged position raises no
// event.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const Vector2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  c->SetAnchoredPosition(position);
  // Raised after the move, so listeners get the new place.
  onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  Vector2 n{};
  for (int a = 0; a < 2; ++a) {
    const float range = (Axis(c.max, a) - Axis(c.min, a)) - (Axis(v.max, a) - Axis(v.min, a));
    // A view of 0..100 over content of -50..250 has a range of 200 and gives 0.25. Without room to
    // scroll, the answer is 0 or 1 instead of a division by zero.
    Axis(n, a) = range > 0 ? (Axis(v.min, a) - Axis(c.min, a)) / range
                           : (Axis(v.min, a) > Axis(c.min, a) ? 1.0f : 0.0f);
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  Vector2 position = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float range = (Axis(b.max, a) - Axis(b.min, a)) - (Axis(v.max, a) - Axis(v.min, a));
    // The inverse of normalizedPosition: 0.25 with a range of 200 puts the content's lower edge 50
    // below the view's. The value is not clamped, so one outside 0..1 asks for a place past the
    // edge.
    const float wantedMin = Axis(v.min, a) - Axis(n, a) * range;
    Axis(position, a) += wantedMin - Axis(b.min, a);
  }
  SetContentAnchoredPosition(position);
  // Stops any glide, which would otherwise carry the content away from the place just set.
  velocity_ = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  // Stops a glide before OnBeginDrag, so a press alone is enough to catch moving content.
  if (eventData.button == InputButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  const RectTransform* view = viewRect();
  const RectTransform* c = content_.Get();
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || view == nullptr || c == nullptr)
    return;
  // Stays zero if the pointer's ray misses the view's plane.
  pointerStartLocalCursor_ = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *view, eventData.position, eventData.pressEventCamera(), pointerStartLocalCursor_);
  contentStartPosition_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  const RectTransform* view = viewRect();
  const RectTransform* c = content_.Get();
  if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled() || view == nullptr ||
      c == nullptr)
    return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                eventData.pressEventCamera(), local))
    return;
  // Measured from where the drag began rather than added up event by event, so rounding does not
  // build up and the content follows the pointer back after a pull past the edge.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  // The bounds are those of the content where it stands now, so the wanted position is passed as a
  // difference from it.
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Bounds v = ViewBounds();
    for (int a = 0; a < 2; ++a)
      if (Axis(offset, a) != 0)
        Axis(position, a) -= RubberDelta(Axis(offset, a), Axis(v.max, a) - Axis(v.min, a));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  RectTransform* c = content_.Get();
  if (c == nullptr || !isActiveAndEnabled()) return;
  Vector2 delta = eventData.scrollDelta;
  delta.y = -delta.y;  // wheel up moves the content down
  // A view that scrolls along one axis also accepts the wheel's other axis when that is the
  // stronger one.
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped)
    position = position + CalculateOffset(position - c->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const float dt = Time::unscaledDeltaTime();
  // A zero step would divide by zero when the drag speed is measured.
  if (dt <= 0) return;
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // Past the edge the spring takes over from the glide, even with inertia off. It starts from
      // the glide's velocity, so the change of motion is smooth.
      if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
        float speed = Axis(velocity_, a);
        Axis(position, a) =
            SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(velocity_, a) = speed;
      } else if (inertia) {
        // Raising to the power of dt makes the slowing independent of the frame rate: at 0.135,
        // half a second keeps about 0.37 of the speed in one frame or in many. Below one unit per
        // second it stops, since decay alone would never reach zero.
        Axis(velocity_, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(velocity_, a)) < 1) Axis(velocity_, a) = 0;
        Axis(position, a) += Axis(velocity_, a) * dt;
      } else {
        Axis(velocity_, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped)
      position = position + CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia) {
    // Blends towards the latest speed to even out jitter: a dt of 0.02 gives it a weight of 0.2,
    // and from 0.1 up it replaces the old value. Holding the pointer still brings the velocity
    // down, so a later release hardly glides.
    const Vector2 moved = (c->anchoredPosition() - prevPosition_) * (1 / dt);
    velocity_ = {std::lerp(velocity_.x, moved.x, std::min(1.0f, dt * 10)),
                 std::lerp(velocity_.y, moved.y, std::min(1.0f, dt * 10))};
  }
  // Kept up to date outside drags too, so the first frame of a drag measures from the right place.
  prevPosition_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  if (f.contains("content")) {
    GameObject* o = reader.Object(f["content"]);
    // A key that is present but finds no object clears the reference; a missing key keeps it.
    content_ = o != nullptr ? o->rectTransform() : nullptr;
  }
  if (f.contains("viewport")) {
    GameObject* o = reader.Object(f["viewport"]);
    viewport_ = o != nullptr ? o->rectTransform() : nullptr;
  }
  horizontal = f.value("horizontal", horizontal);
  vertical = f.value("vertical", vertical);
  movementType = ReadEnum(f, "movementType", {"Unrestricted", "Elastic", "Clamped"}, movementType);
  elasticity = f.value("elasticity", elasticity);
  inertia = f.value("inertia", inertia);
  decelerationRate = f.value("decelerationRate", decelerationRate);
  scrollSensitivity = f.value("scrollSensitivity", scrollSensitivity);
}

void ScrollRect::RemapReferences(const CloneMap& map) {
  Remap(content_, map);
  Remap(viewport_, map);
}

}  // namespace quarle::engine
