#pragma once
// The view of a large, zoomable map: a scroll view whose content is dragged with one finger
// and held between MinScale and MaxScale. When the content's scale is outside that range
// (after a pinch, say) a spring brings it back by scaleUnit * 5 a frame, holding the anchor
// (the content's child "anchorsPoint") where GetTargetPos put it on the screen. The view can
// move the content so a marker lies inside the visible area (MoveToTarget), zoom in on a
// marker and back out (LookAt, UnLookAt), and moves two scenery layers (Vista, CloseShot)
// in parallax with the content.
//
//   map->GetTargetPos(finger0, finger1);        // a pinch begins: the anchor between the fingers
//   map->content()->SetLocalScale(...);         // the pinch zooms (the game code's part)
//   map->MoveToTarget(castle, [] { ... });      // glide until the castle is in view
//
// One finger drags; while two or more are down the content holds still, and when one of them
// lifts the drag starts again from the remaining finger, so the content does not jump.
// A content without an "anchorsPoint" child disables the view at creation ("请设置锚点").

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace quarle {

class MapScrollRect : public engine::ComponentOf<MapScrollRect, engine::ScrollRect> {
 public:
  using ZoomDelegate = std::function<void(engine::Vector3)>;

  MapScrollRect() = default;
  // A copy keeps the settings and references, not the zoom callback nor the run-time state.
  MapScrollRect(const MapScrollRect& other);

  float scaleUnit = 0.005f;
  float MaxScale = 2;
  float MinScale = 1;
  float scaleOffset = 0.2f;
  float autoInitSpeed = 5;
  bool IsEnabledDrag = true;
  bool IsLock = false;  // for the game code; the view does not read it
  engine::ObjectRef<engine::RectTransform> visualArea;
  std::array<engine::Vector2, 2> WorldPosVisualArea{engine::Vector2{-2.7f, -5.1f},
                                                    engine::Vector2{2.6f, 4.8f}};
  std::vector<float> times;  // [0] MoveToTarget, [1] LookAt and UnLookAt, in seconds
  engine::ObjectRef<engine::RectTransform> Vista;
  engine::ObjectRef<engine::RectTransform> CloseShot;
  float VistaMoveSpeed = 0.3f;
  float CloseShotMoveSpeed = 3.3f;
  ZoomDelegate _zoomCallBack;

  engine::ObjectRef<engine::RectTransform> anchorsPoint;
  engine::Vector3 WorldPos{};
  float MaxScaleOffces = 0;
  float MinScaleOffces = 0;
  float distance = 0;
  float NewDistance = 0;  // for the game code
  bool IsStartScale = false;
  bool IsInitScale = false;
  bool IsLookAt = false;
  engine::Vector3 LookAtBeforeConnetPos{};
  engine::Vector3 LookAtBeforeConnetScale{};
  std::int32_t touchNum = 0;
  bool IsReadVisualAreaPos = false;
  engine::Vector2 VistaPos{};
  engine::Vector2 CloseShotPos{};

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void FrozenScrollRect(bool i);
  // Prepares a two-finger zoom: the anchor between the two screen points, held there.
  void GetTargetPos(engine::Vector2 Pos01, engine::Vector2 Pos02);
  // Glides the content (times[0] s) until `target` lies inside the visible area, then calls
  // `moveEndAction`; at once when it is inside already. Scrolling stays off until the next
  // drag or FrozenScrollRect.
  void MoveToTarget(engine::RectTransform* target, std::function<void()> moveEndAction);
  void LookAt(engine::RectTransform* target);
  void UnLookAt();
  void TestLookAtOnClickBtn(engine::RectTransform* rect) { LookAt(rect); }
  void TestOnClickBtn(engine::RectTransform* rect) { MoveToTarget(rect, nullptr); }
  // Each point replaced by the x and y of `transform`'s local-to-world transform of (x, y, 0).
  static void TransformPoint(std::vector<engine::Vector2>& Points, const engine::Transform& transform);

  void Awake() override;
  void Update() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool DragIgnored() const { return !IsEnabledDrag || IsLookAt; }
  void Parallax();
  float Duration(std::size_t which) const;
};

}  // namespace quarle
