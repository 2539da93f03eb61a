#pragma once
// A view whose content is dragged inside a viewport. Movement stays within the content's
// bounds (Clamped), springs back after being pulled past them (Elastic), or is free
// (Unrestricted); released content glides on with its drag velocity when inertia is on.
// Map and list views extend it: the drag handlers and the late-frame step are virtual.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/engine_event.h"
#include "engine/ui/event_handlers.h"

namespace quarle::engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* rt) { content_ = rt; }
  // The visible area: the viewport, or the view's own rectangle without one.
  RectTransform* viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* rt) { viewport_ = rt; }
  RectTransform* viewRect() const;

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }
  // 0..1 per axis: where the view is over the content (0 = left / bottom edge).
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 n);

  EngineEvent<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void LateUpdate() override;
  void OnDisable() override;

  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  virtual void SetContentAnchoredPosition(Vector2 position);
  // How far the content (moved by `delta`) lies outside the view, per axis.
  Vector2 CalculateOffset(Vector2 delta) const;
  // The rubber-band resistance of content pulled `overStretching` past the view's edge.
  static float RubberDelta(float overStretching, float viewSize);

 private:
  struct Bounds {
    Vector2 min, max;
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;

  ObjectRef<RectTransform> content_;
  ObjectRef<RectTransform> viewport_;
  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_{};
  Vector2 contentStartPosition_{};
  Vector2 prevPosition_{};
};

}  // namespace quarle::engine
