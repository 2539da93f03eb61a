#pragma once
// The rectangle transform of UI objects. Its rectangle is placed in the parent's rectangle
// by anchors (fractions of the parent size), a pivot, a size delta and an anchored
// position; the offsets are the same placement seen as corner distances:
//   offsetMin = anchoredPosition - sizeDelta * pivot
//   offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
// A rectangle transform without a rectangle parent measures its size delta alone.
// A change of size or pivot is told to the object's components and, down the hierarchy, to
// every child that stretches with it (OnRectTransformDimensionsChange); moving the rectangle
// tells nobody.

#include "engine/core/transform.h"

namespace quarle::engine {

class RectTransform final : public Transform {
 public:
  RectTransform() = default;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vector2 v) { Change(anchorMin_, v); }
  void SetAnchorMax(Vector2 v) { Change(anchorMax_, v); }
  void SetPivot(Vector2 v) { Change(pivot_, v); }
  void SetSizeDelta(Vector2 v) { Change(sizeDelta_, v); }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }

  Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_.Scale(pivot_); }
  Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_.Scale(Vector2::one() - pivot_); }
  // Keep the other corner where it is.
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space: its origin is the pivot.
  Rect rect() const;
  // Sets the size along one axis (0 = horizontal, 1 = vertical) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The local position follows the anchors: the pivot's place in the parent rectangle.
  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;

 private:
  const RectTransform* parentRect() const;
  // Sets a value that shapes the rectangle; telling who depends on it when it changed.
  void Change(Vector2& field, Vector2 value) {
    if (field == value) return;
    field = value;
    DimensionsChanged();
  }
  void DimensionsChanged();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};
};

}  // namespace quarle::engine
