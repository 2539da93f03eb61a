/*
 * Lays root screen-space canvases over their view and climbs the object tree to find which canvas
 * supplies scale, sorting and camera. Setters that affect the layout apply it at once, and Update
 * repeats it each frame to follow changes of the screen or camera. Scalers must run before the
 * layout, which divides by the scale factor, and graphics are rebuilt last, when both are settled.
 * Enabled canvases share one list, while the climb looks at the objects themselves.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sorting_layer.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

// The search starts at the parent, so a canvas never finds itself, and it passes over disabled
// canvases.
Canvas* EnabledCanvasAbove(const Component& c) {
  for (GameObject* o = c.gameObject()->parent(); o != nullptr; o = o->parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) return canvas;
  }
  return nullptr;
}

}  // namespace

Canvas::Canvas(const Canvas& other) = default;

Canvas::~Canvas() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Canvas*>& Canvas::allCanvases() { return Enabled(); }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  UpdateRect();
}

Camera* Canvas::worldCamera() const {
  // The lookup by name is repeated on later calls until an object with a camera is found, as the
  // camera may appear after the canvas.
  if (!worldCamera_ && !worldCameraName_.empty()) {
    if (GameObject* o = GameObject::Find(worldCameraName_)) worldCamera_ = o->GetComponent<Camera>();
  }
  return worldCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  // Without this, setting nullptr would bring the named camera back on the next worldCamera()
  // call.
  worldCameraName_.clear();
  UpdateRect();
}

void Canvas::SetPlaneDistance(float d) {
  planeDistance_ = d;
  UpdateRect();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // The root is its own root, so this recursion goes one step deep.
  return root == this ? scaleFactor_ : root->scaleFactor();
}

void Canvas::SetScaleFactor(float factor) {
  // UpdateRect divides by the factor, so zero, negative and NaN values become 1.
  factor = factor > 0 ? factor : 1;
  if (factor == scaleFactor_) return;
  scaleFactor_ = factor;
  UpdateRect();
  // Text measures its glyphs at the pixel size the canvas shows them at.
  MarkGraphicsBelowDirty();
}

void Canvas::MarkGraphicsBelowDirty() {
  if (gameObject() == nullptr) return;
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>()) g->MarkForRebuild();
}

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Canvas::SetSortingLayerName(const std::string& name) { sortingLayerID_ = SortingLayer::NameToID(name); }

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(*this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* above = EnabledCanvasAbove(*c)) c = above;
  return const_cast<Canvas*>(c);
}

Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  while (!c->overrideSorting_) {
    Canvas* above = EnabledCanvasAbove(*c);
    if (above == nullptr) break;
    c = above;
  }
  return const_cast<Canvas*>(c);
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root->renderMode_ == RenderMode::ScreenSpaceCamera) return root->worldCamera();
  // A world canvas without its own camera is seen through the main one, which may also be nullptr.
  Camera* cam = root->worldCamera();
  return cam != nullptr ? cam : Camera::main();
}

Rect Canvas::pixelRect() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceCamera) {
    if (const Camera* cam = root->worldCamera()) return cam->pixelRect();
  }
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::UpdateRect() {
  if (gameObject() == nullptr || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
  RectTransform* rt = gameObject()->rectTransform();
  if (rt == nullptr) return;
  const Rect view = pixelRect();
  const float s = scaleFactor_;
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // In overlay mode a 1920x1080 view at factor 2 gives a 960x540 rectangle, which the local scale
  // of 2 brings back to the full view.
  rt->SetSizeDelta({view.width / s, view.height / s});
  const Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
  if (cam == nullptr) {
    SetWorldRotation(*rt, Quaternion::identity());
    rt->SetLocalScale({s, s, s});
    rt->SetPosition({view.x + view.width / 2, view.y + view.height / 2, 0});
    return;
  }
  const Transform& ct = *cam->transform();
  // World height of the view divided by the rectangle's height, view.height / s. With 10 world
  // units, 1000 pixels and s 2, unit is 0.02, and the 500 high rectangle spans 10 units.
  const float unit = view.height > 0 ? cam->ViewHeightAt(planeDistance_) * s / view.height : 1.0f;
  SetWorldRotation(*rt, ct.rotation());
  rt->SetLocalScale({unit, unit, unit});
  rt->SetPosition(ct.position() + Forward(ct) * planeDistance_);
}

void Canvas::ForceUpdateCanvases() {
  // A copy is walked, so a canvas enabled or disabled by these calls cannot invalidate the loops.
  const std::vector<Canvas*> canvases = Enabled();
  for (Canvas* c : canvases)
    if (CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->isActiveAndEnabled())
      scaler->Handle();
  for (Canvas* c : canvases) c->UpdateRect();
  Graphic::RebuildDirtyGraphics();
}

void Canvas::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  // The scaler goes first so that the first layout already uses its factor.
  if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->isActiveAndEnabled())
    scaler->Handle();
  UpdateRect();
  // The graphics below are drawn through this canvas now: its scale and pixels per unit.
  MarkGraphicsBelowDirty();
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The graphics below may now belong to a canvas further up, with another scale.
  MarkGraphicsBelowDirty();
}

void Canvas::Update() { UpdateRect(); }

// The first canvas of the late-frame phase rebuilds what changed before it; the others find
// the list empty unless a component between them changed a graphic.
void Canvas::LateUpdate() { Graphic::RebuildDirtyGraphics(); }

void Canvas::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  renderMode_ =
      ReadEnum(f, "renderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}, renderMode_);
  if (f.contains("worldCamera")) {
    const nlohmann::json& ref = f["worldCamera"];
    // Just the name is kept here, since the named object may not exist yet while fields are read.
    if (ref.is_object() && ref.contains("find"))
      worldCameraName_ = ref["find"].get<std::string>();
    else
      worldCamera_ = reader.Component<Camera>(ref);
  }
  planeDistance_ = f.value("planeDistance", planeDistance_);
  sortingOrder_ = f.value("sortingOrder", sortingOrder_);
  if (f.contains("sortingLayerName")) SetSortingLayerName(f["sortingLayerName"].get<std::string>());
  overrideSorting_ = f.value("overrideSorting", overrideSorting_);
  pixelPerfect = f.value("pixelPerfect", pixelPerfect);
  referencePixelsPerUnit = f.value("referencePixelsPerUnit", referencePixelsPerUnit);
}

// The name needs no remapping: a clone that copied an unresolved one looks it up itself.
void Canvas::RemapReferences(const CloneMap& map) { Remap(worldCamera_, map); }

}  // namespace quarle::engine
