#pragma once
// A scroll view whose behaviour the hot-fix code supplies: every frame it calls DragAction
// (while drag is on), ZoomAction (while zoom is on) and UpdateAction, unless IsLock is set;
// after the scroll view's own late-frame movement it calls BGMoveAction, locked or not, so
// the code can move its background layers (imgFarBG, imgCloseBG) with the content. Drag
// events go to the scroll view unchanged.

#include <functional>

#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace quarle {

class CustomScroll : public engine::ComponentOf<CustomScroll, engine::ScrollRect> {
 public:
  CustomScroll() = default;
  // A copy keeps the settings and layers, not the callbacks the code set on the original.
  CustomScroll(const CustomScroll& other);

  bool IsLock = false;
  bool EnableDrag() const { return enableDrag_; }
  // Also turns the scroll view's scrolling on or off on both axes.
  void SetEnableDrag(bool value);
  bool EnableZoom() const { return enableZoom_; }
  void SetEnableZoom(bool value) { enableZoom_ = value; }
  // x: the reference width of the UI root's canvas scaler; y: x scaled by the screen's
  // height over its width. Zero without a UI root or scaler.
  engine::Vector2 screenSize{};
  std::function<void()> BGMoveAction, DragAction, ZoomAction, UpdateAction;
  engine::ObjectRef<engine::RectTransform> imgFarBG, imgCloseBG;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool enableDrag_ = true;
  bool enableZoom_ = true;
};

}  // namespace quarle
