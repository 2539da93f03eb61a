/*
 * Keeps the list of enabled raycasters and works out which graphics of one canvas lie under a
 * pointer. Enabling a raycaster lists it, and disabling or destroying it takes it off. Raycast
 * walks the graphics in drawing order, drops each one that fails a test, and appends the survivors
 * to the caller's list, last drawn first. A result keeps a reference to its raycaster, through
 * which its event camera is looked up later.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/sorting_layer.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_mask.h"

namespace quarle::engine {
namespace {

std::vector<GraphicRaycaster*>& Enabled() {
  static std::vector<GraphicRaycaster*> list;
  return list;
}

}  // namespace

Camera* RaycastResult::eventCamera() const {
  const GraphicRaycaster* m = module.Get();
  return m != nullptr ? m->eventCamera() : nullptr;
}

// The list holds plain pointers, so an entry left behind would dangle. Erasing is harmless when
// OnDisable has already removed it.
GraphicRaycaster::~GraphicRaycaster() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<GraphicRaycaster*>& GraphicRaycaster::all() { return Enabled(); }

void GraphicRaycaster::OnEnable() {
  auto& list = Enabled();
  // Enabling twice must not list the raycaster twice, or a walk over all() would meet it twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void GraphicRaycaster::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Canvas* GraphicRaycaster::canvas() const {
  Canvas* c = GetComponent<Canvas>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  return c != nullptr ? c->eventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) const {
  Canvas* own = canvas();
  if (own == nullptr) return;
  const Camera* cam = own->eventCamera();
  const Vector2 point = data.position;
  if (cam != nullptr && !cam->pixelRect().Contains(point)) return;
  // Collecting from the sorting canvas makes the index i a position in the whole drawing order, so
  // depths stay comparable between nested canvases that share it.
  const Canvas* sorting = own->sortingCanvas();

  std::vector<Graphic*> drawn;
  std::vector<const Canvas*> nearest;
  CollectDrawnGraphics(*sorting, drawn, &nearest);
  const int layerValue = SortingLayer::GetLayerValueFromID(sorting->sortingLayerID());
  const Ray ray = RectTransformUtility::ScreenPointToRay(cam, point);
  std::vector<RaycastResult> hits;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Graphic* g = drawn[i];
    // The two vectors run in parallel. A skipped graphic still uses up its index.
    if (!g->raycastTarget || nearest[i] != own) continue;
    const RectTransform* rt = g->rectTransform();
    // A zero scale maps every point onto the origin of the rectangle: without this a
    // hidden panel would take every tap.
    if (rt == nullptr || IsFlattened(*rt)) continue;
    Vector3 world;
    if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, point, cam, world)) continue;
    const Vector3 local = InverseTransformPoint(*rt, world);
    if (!rt->rect().Contains({local.x, local.y})) continue;
    if (MaskedOut(*g, point, cam)) continue;  // a mask above it hides it here
    // Forward along the ray gives a positive dot product; a graphic turned by 180 degrees gives a
    // negative one, and one seen edge-on gives 0 and is dropped too.
    if (ignoreReversedGraphics && Dot(Forward(*rt), ray.direction) <= 0) continue;
    const float distance = Dot(world - ray.origin, ray.direction);
    if (cam != nullptr && distance < 0) continue;  // behind the camera
    if (!g->Raycast(point, cam)) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.module = const_cast<GraphicRaycaster*>(this);
    r.distance = cam != nullptr ? distance : 0;
    r.depth = static_cast<int>(i);
    r.sortingLayer = layerValue;
    r.sortingOrder = sorting->sortingOrder();
    r.worldPosition = world;
    r.screenPosition = point;
    hits.push_back(r);
  }
  // Depths 2, 5, 9 come out as 9, 5, 2. Entries already in the caller's list keep their places.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  out.insert(out.end(), hits.begin(), hits.end());
}

void GraphicRaycaster::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  ignoreReversedGraphics = f.value("ignoreReversedGraphics", ignoreReversedGraphics);
}

}  // namespace quarle::engine
