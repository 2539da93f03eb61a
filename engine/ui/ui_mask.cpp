/*
 * Works out which part of a graphic its masks leave visible, and whether a screen point falls
 * outside it. MaskClip and MaskAbove each climb the hierarchy from the graphic's parent, so a mask
 * on the graphic's own object does not affect it. MaskedOut combines them: first the rectangle
 * left by the enabled masks, then the shape of the nearest graphic mask. Nothing is cached, so
 * each call sees the current hierarchy.
 */
#include "engine/ui/ui_mask.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/transform_space.h"

namespace quarle::engine {
namespace {

// The screen bounding box of an object's rectangle.
std::optional<Rect> ScreenRect(const GameObject& object, const Camera* camera) {
  const RectTransform* rt = object.rectTransform();
  if (rt == nullptr) return std::nullopt;
  const Rect r = rt->rect();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool first = true;
  // Rotation makes all four corners necessary: a 100 x 100 square turned by 45 degrees about its
  // centre is about 141 wide, yet two of its opposite corners share the same x.
  for (const Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                               Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.yMin()}}) {
    const Vector3 world = TransformPoint(*rt, {corner.x, corner.y, 0});
    // Without a camera, world x and y already count as screen pixels.
    const Vector3 s = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    // The first corner replaces the initial zeros, which would otherwise stretch the box to the
    // origin.
    x0 = first ? s.x : std::min(x0, s.x), x1 = first ? s.x : std::max(x1, s.x);
    y0 = first ? s.y : std::min(y0, s.y), y1 = first ? s.y : std::max(y1, s.y);
    first = false;
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Masks(const GameObject& object) {
  const auto* rect = object.GetComponent<RectMask2D>();
  if (rect != nullptr && rect->isActiveAndEnabled()) return true;
  const auto* mask = object.GetComponent<Mask>();
  return mask != nullptr && mask->isActiveAndEnabled();
}

}  // namespace

Graphic* Mask::graphic() const {
  return gameObject() != nullptr ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Mask::ReadFields(const nlohmann::json& fields, DocumentReader&) {
  // A missing key keeps the current value.
  showMaskGraphic = fields.value("showMaskGraphic", showMaskGraphic);
}

std::optional<Rect> MaskClip(const Graphic& graphic, const Camera* camera) {
  std::optional<Rect> clip;
  for (const GameObject* o = graphic.gameObject() != nullptr ? graphic.gameObject()->parent() : nullptr;
       o != nullptr; o = o->parent()) {
    if (!Masks(*o)) continue;
    const std::optional<Rect> r = ScreenRect(*o, camera);
    // A mask object without a RectTransform has no rectangle and does not narrow the clip.
    if (!r) continue;
    // The first rectangle is taken whole, later ones only shrink it: 0..100 and 60..200 leave
    // 60..100.
    clip = clip ? Intersect(*clip, *r) : *r;
  }
  return clip;
}

const Mask* MaskAbove(const Graphic& graphic) {
  for (const GameObject* o = graphic.gameObject() != nullptr ? graphic.gameObject()->parent() : nullptr;
       o != nullptr; o = o->parent()) {
    const auto* mask = o->GetComponent<Mask>();
    // A Mask with no graphic beside it is passed over in favour of one further up, though MaskClip
    // still applies its rectangle.
    if (mask != nullptr && mask->isActiveAndEnabled() && mask->graphic() != nullptr) return mask;
  }
  return nullptr;
}

bool MaskedOut(const Graphic& graphic, Vector2 screenPoint, const Camera* camera) {
  const std::optional<Rect> clip = MaskClip(graphic, camera);
  if (clip && !clip->Contains(screenPoint)) return true;
  // A graphic mask hides what its own graphic does not take.
  const Mask* mask = MaskAbove(graphic);
  if (mask == nullptr) return false;
  // A mask graphic that is not a raycast filter hides nothing beyond the rectangle test above.
  auto* filter = dynamic_cast<ICanvasRaycastFilter*>(mask->graphic());
  return filter != nullptr && !filter->IsRaycastLocationValid(screenPoint, camera);
}

}  // namespace quarle::engine
