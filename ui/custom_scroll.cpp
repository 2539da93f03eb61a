/*
 * Runs callbacks set from outside around the scroll view's own frame work. Settings come from
 * ReadFields or the setters, Awake computes screenSize, and Update and LateUpdate call those
 * callbacks that are set. LateUpdate, ReadFields and RemapReferences run the ScrollRect version
 * first and then add their own part.
 */
#include "ui/custom_scroll.h"

#include <nlohmann/json.hpp>

#include "assets/ui_mgr.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_fields.h"
#include "shell/mgr.h"

namespace quarle {

CustomScroll::CustomScroll(const CustomScroll& other)
    : ComponentOf(other),
      IsLock(other.IsLock),
      screenSize(other.screenSize),
      imgFarBG(other.imgFarBG),
      imgCloseBG(other.imgCloseBG),
      enableDrag_(other.enableDrag_),
      enableZoom_(other.enableZoom_) {}

void CustomScroll::SetEnableDrag(bool value) {
  enableDrag_ = value;
  horizontal = value;
  vertical = value;
}

void CustomScroll::Awake() {
  const engine::Canvas* canvas = Mgr::UI != nullptr ? Mgr::UI->canvas.Get() : nullptr;
  const engine::CanvasScaler* scaler =
      canvas != nullptr ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
  // A screen width of 0 would make the division below fail, so screenSize keeps its value.
  if (scaler == nullptr || engine::Screen::width() == 0) return;
  // A reference width of 750 on a 1080 x 2340 screen gives {750, 1625}.
  const float width = scaler->referenceResolution().x;
  screenSize = {width, width * static_cast<float>(engine::Screen::height()) /
                           static_cast<float>(engine::Screen::width())};
}

void CustomScroll::Update() {
  // Tested once a frame: a callback that sets IsLock stops the calls from the next frame on.
  if (IsLock) return;
  if (enableDrag_ && DragAction) DragAction();
  if (enableZoom_ && ZoomAction) ZoomAction();
  if (UpdateAction) UpdateAction();
}

void CustomScroll::LateUpdate() {
  ScrollRect::LateUpdate();
  if (BGMoveAction) BGMoveAction();
}

void CustomScroll::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  ScrollRect::ReadFields(f, reader);
  IsLock = f.value("IsLock", IsLock);
  // Comes after the base has read its fields, so a present EnableDrag overrides whatever was set
  // for horizontal and vertical.
  if (f.contains("EnableDrag")) SetEnableDrag(f["EnableDrag"].get<bool>());
  enableZoom_ = f.value("EnableZoom", enableZoom_);
  const auto rect = [&](const char* key, engine::ObjectRef<engine::RectTransform>& out) {
    // An absent key keeps the layer; a key naming no object clears it.
    if (!f.contains(key)) return;
    engine::GameObject* o = reader.Object(f[key]);
    out = o != nullptr ? o->rectTransform() : nullptr;
  };
  rect("imgFarBG", imgFarBG);
  rect("imgCloseBG", imgCloseBG);
}

void CustomScroll::RemapReferences(const engine::CloneMap& map) {
  ScrollRect::RemapReferences(map);
  engine::Remap(imgFarBG, map);
  engine::Remap(imgCloseBG, map);
}

}  // namespace quarle
