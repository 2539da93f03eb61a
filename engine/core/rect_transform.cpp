/*
 * Derives size and position on demand from the anchors, pivot, size delta and anchored position,
 * walking up through rectangle parents, so nothing is cached that a parent's change could make
 * stale. Setters that alter the shape go through Change, which notifies immediately and down the
 * hierarchy.
 */
#include "engine/core/rect_transform.h"

#include "engine/core/game_object.h"

namespace quarle::engine {

const RectTransform* RectTransform::parentRect() const {
  const Transform* p = parent();
  return p != nullptr ? dynamic_cast<const RectTransform*>(p) : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  if (const RectTransform* p = parentRect()) {
    const Vector2 ps = p->rect().size();
    // The anchor span takes its share of the parent: a parent 200 wide, anchors 0.25 to 0.75 and a
    // size delta of 20 give 100 + 20 = 120.
    size = size + ps.Scale(anchorMax_ - anchorMin_);
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  // Moved before Change, whose callbacks must see the final placement. With pivot 0.5, size 100
  // and position 0, raising offsetMin from -50 to -40 gives position 5 and size 90; offsetMax
  // stays 50.
  anchoredPosition_ = anchoredPosition_ + offset.Scale(Vector2::one() - pivot_);
  Change(sizeDelta_, sizeDelta_ - offset);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  anchoredPosition_ = anchoredPosition_ + offset.Scale(pivot_);
  Change(sizeDelta_, sizeDelta_ + offset);
}

// Solves rect() for the size delta: size 150 in a parent 200 wide with a span of 0.5 needs 50.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  float parentSize = 0;
  if (const RectTransform* p = parentRect()) parentSize = axis == 0 ? p->rect().width : p->rect().height;
  const float span = axis == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
  Vector2 sizeDelta = sizeDelta_;
  (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
  Change(sizeDelta_, sizeDelta);
}

void RectTransform::DimensionsChanged() {
  GameObject* o = gameObject();
  // A false result from TellComponents ends the notification here, before the children.
  if (o == nullptr || !o->activeInHierarchy() ||
      !o->TellComponents(&Component::OnRectTransformDimensionsChange))
    return;
  // A child with both anchors at one point keeps its size whatever the parent's is.
  for (std::size_t i = 0; i < o->children().size(); ++i) {
    GameObject* child = o->children()[i].get();
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    if (rt != nullptr && child->activeSelf() && rt->anchorMin_ != rt->anchorMax_) rt->DimensionsChanged();
  }
}

Vector3 RectTransform::localPosition() const {
  const float z = Transform::localPosition().z;
  const RectTransform* p = parentRect();
  if (p == nullptr) return {anchoredPosition_.x, anchoredPosition_.y, z};
  // The anchor reference point: between the anchor corners at the pivot's fraction.
  const Rect pr = p->rect();
  const Vector2 amin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  const Vector2 amax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  const Vector2 ref{amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
  const Vector3 current = localPosition();
  anchoredPosition_ = anchoredPosition_ + Vector2{p.x - current.x, p.y - current.y};
  // The base class keeps only z; x and y live in anchoredPosition_.
  Transform::SetLocalPosition({0, 0, p.z});
}

}  // namespace quarle::engine
