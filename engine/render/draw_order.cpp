/*
 * Turns the current player's scene into a flat list of draw steps for one frame. Sorting canvases
 * and enabled sprite renderers are gathered once; then, for each active camera, those it shows go
 * into a batch list that is sorted and expanded into steps. A last pass does the same for canvases
 * with no camera to be seen through. DrawsBefore decides the order inside one batch list, and the
 * order of the passes decides it between lists, so a high sorting order cannot lift a canvas above
 * a later camera's picture.
 */
#include "engine/render/draw_order.h"

#include <algorithm>

#include "engine/core/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sorting_layer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/transform_space.h"

namespace quarle::engine {
namespace {

// One sorted unit: a sorting canvas with its graphics, or one sprite renderer.
struct Batch {
  // The value GetLayerValueFromID returns, not the layer's ID.
  int layer = 0;
  int order = 0;
  float distance = 0;   // from the camera, along its view; farther draws first
  std::size_t seq = 0;  // the order they were found in, for a stable sort
  // A batch sets either canvas or sprite; AppendSorted tests sprite to tell them apart.
  const Canvas* canvas = nullptr;
  SpriteRenderer* sprite = nullptr;
};

bool DrawsBefore(const Batch& a, const Batch& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.distance != b.distance) return a.distance > b.distance;
  return a.seq < b.seq;
}

// The camera a root canvas is seen through: nullptr for the overlay.
const Camera* ViewOf(const Canvas& root) {
  // A world-space root yields nullptr too, so callers check the render mode before they read
  // nullptr as "over the screen".
  switch (root.renderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root.worldCamera();
    case RenderMode::WorldSpace:
      break;
  }
  return nullptr;
}

// Measures depth along the view axis, not straight-line distance: from a camera at (0, 0, -10)
// facing (0, 0, 1), the point (3, 0, 0) is at 10. Points behind the camera come out negative.
float DistanceFrom(const Camera* camera, const Transform& t) {
  if (camera == nullptr) return 0;
  const Transform& ct = *camera->transform();
  return Dot(t.position() - ct.position(), Forward(ct));
}

void AppendSorted(std::vector<Batch>& batches, const Camera* camera, std::vector<DrawStep>& out) {
  std::stable_sort(batches.begin(), batches.end(), DrawsBefore);
  std::vector<Graphic*> graphics;
  for (const Batch& b : batches) {
    if (b.sprite != nullptr) {
      out.push_back({DrawStep::Kind::Sprite, camera, nullptr, b.sprite});
      continue;
    }
    CollectDrawnGraphics(*b.canvas, graphics);
    for (Graphic* g : graphics) out.push_back({DrawStep::Kind::Graphic, camera, g, nullptr});
  }
}

// An inactive object hides its whole subtree, while a disabled renderer hides only itself.
void CollectSprites(const GameObject& object, std::vector<SpriteRenderer*>& out) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components())
    if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s != nullptr && s->enabled()) out.push_back(s);
  for (const auto& child : object.children()) CollectSprites(*child, out);
}

}  // namespace

std::vector<DrawStep> CollectDrawSteps() {
  std::vector<DrawStep> out;
  Player* player = Player::Current();
  if (player == nullptr) return out;

  // Sorting canvases: roots and those that override sorting, each with its root's view.
  struct Sorted {
    const Canvas* canvas;
    const Canvas* root;
  };
  std::vector<Sorted> canvases;
  for (const Canvas* c : Canvas::allCanvases())
    if (c->isActiveAndEnabled() && c->sortingCanvas() == c) canvases.push_back({c, c->rootCanvas()});
  std::vector<SpriteRenderer*> sprites;
  for (const auto& root : player->scene().roots()) CollectSprites(*root, sprites);

  std::vector<const Camera*> cameras(Camera::allCameras().begin(), Camera::allCameras().end());
  std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  // Stable, so cameras of equal depth keep the order they have in allCameras().
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  std::size_t seq = 0;
  std::vector<Batch> batches;
  for (const Camera* camera : cameras) {
    out.push_back({DrawStep::Kind::ClearCamera, camera, nullptr, nullptr});
    batches.clear();
    for (const Sorted& s : canvases) {
      const bool world = s.root->renderMode() == RenderMode::WorldSpace;
      // World-space canvases go to every camera in the list; a camera canvas goes only to its own.
      if (!world && ViewOf(*s.root) != camera) continue;
      batches.push_back({SortingLayer::GetLayerValueFromID(s.canvas->sortingLayerID()),
                         s.canvas->sortingOrder(), DistanceFrom(camera, *s.canvas->transform()), seq++,
                         s.canvas, nullptr});
    }
    for (SpriteRenderer* r : sprites)
      batches.push_back({SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder,
                         DistanceFrom(camera, *r->transform()), seq++, nullptr, r});
    AppendSorted(batches, camera, out);
  }
  // The overlay, and camera canvases without a camera, which lay themselves over the screen.
  batches.clear();
  for (const Sorted& s : canvases) {
    // A canvas whose camera is set but inactive fails this test and matched no camera above, so it
    // draws nothing.
    if (s.root->renderMode() == RenderMode::WorldSpace || ViewOf(*s.root) != nullptr) continue;
    batches.push_back({SortingLayer::GetLayerValueFromID(s.canvas->sortingLayerID()),
                       s.canvas->sortingOrder(), 0, seq++, s.canvas, nullptr});
  }
  AppendSorted(batches, nullptr, out);
  return out;
}

}  // namespace quarle::engine
