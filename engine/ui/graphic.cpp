/*
 * Collects graphics in drawing order, answers depth and raycast-filter questions from the
 * hierarchy, and rebuilds meshes whose vertices are dirty. MarkForRebuild puts a graphic on one
 * shared list and stores its index in dirtySlot_; RebuildDirtyGraphics empties that list, and
 * mesh() can rebuild earlier on demand. Each index must match its graphic's real place on the
 * list, since the destructor writes through it.
 */
#include "engine/ui/graphic.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle_guard.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

// The graphics marked dirty since the last rebuild pass, in the order they were marked; a
// destroyed graphic leaves a null slot.
// Never freed: a graphic destroyed during the process's exit still finds it.
std::vector<Graphic*>& DirtyGraphics() {
  static auto* graphics = new std::vector<Graphic*>;
  return *graphics;
}
bool gRebuilding = false;

void CollectDrawn(const GameObject& object, const Canvas* sorting, const Canvas* nearest,
                  std::vector<Graphic*>& out, std::vector<const Canvas*>* nearestOut) {
  // The object's own flag is enough here, because the caller has checked that the root is active
  // in the hierarchy and the walk stops at each inactive object.
  if (!object.activeSelf()) return;
  const Canvas* own = object.GetComponent<Canvas>();
  if (own != nullptr && own->enabled()) {
    // Drops the whole subtree, which is drawn through its own sorting canvas. A disabled canvas
    // has no effect, and its children count towards the canvas above.
    if (own != sorting && own->overrideSorting()) return;
    nearest = own;
  }
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->enabled()) {
      out.push_back(g);
      // Pushed together with the graphic, so the entries at the same index in both vectors belong
      // together.
      if (nearestOut != nullptr) nearestOut->push_back(nearest);
    }
  }
  for (const auto& child : object.children()) CollectDrawn(*child, sorting, nearest, out, nearestOut);
}

}  // namespace

void CollectDrawnGraphics(const Canvas& sorting, std::vector<Graphic*>& out,
                          std::vector<const Canvas*>* nearest) {
  out.clear();
  if (nearest != nullptr) nearest->clear();
  if (!sorting.gameObject()->activeInHierarchy()) return;
  CollectDrawn(*sorting.gameObject(), &sorting, &sorting, out, nearest);
}

Graphic::~Graphic() {
  // The slot is nulled, not erased: erasing would shift the indices that other graphics hold and
  // disturb a running pass.
  if (dirtySlot_ >= 0) DirtyGraphics()[static_cast<std::size_t>(dirtySlot_)] = nullptr;
}

// The list slot is not copied, or destroying the copy would null the original's entry. The copy
// starts dirty but off the list until something marks it, such as being enabled.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      raycastTarget(other.raycastTarget),
      color_(other.color_),
      material_(other.material_) {}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  SetMaterialDirty();
}

RectTransform* Graphic::rectTransform() const {
  return gameObject() != nullptr ? gameObject()->rectTransform() : nullptr;
}

Canvas* Graphic::canvas() const {
  for (GameObject* o = gameObject(); o != nullptr; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->enabled()) return c;
  return nullptr;
}

// Walks everything drawn by the sorting canvas on each call, so the cost grows with the canvas.
// The third graphic drawn gets 2.
int Graphic::depth() const {
  const Canvas* own = canvas();
  if (own == nullptr || !isActiveAndEnabled()) return -1;
  std::vector<Graphic*> drawn;
  CollectDrawnGraphics(*own->sortingCanvas(), drawn);
  for (std::size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i] == this) return static_cast<int>(i);
  return -1;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  for (GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
    // Set at an enabled canvas but acted on only after the loop, so filters on the canvas object
    // are still asked wherever they stand in component order.
    bool stop = false;
    for (const auto& c : o->components()) {
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas != nullptr && canvas->enabled()) stop = true;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (filter != nullptr && c->isActiveAndEnabled() &&
          !filter->IsRaycastLocationValid(screenPoint, eventCamera))
        return false;
    }
    if (stop) break;
  }
  return true;
}

void Graphic::MarkForRebuild() {
  verticesDirty_ = true;
  // Tests the slot, not the dirty flag: a graphic skipped by a pass while disabled is still dirty
  // but off the list, and has to be added again.
  if (dirtySlot_ < 0) {
    dirtySlot_ = static_cast<int>(DirtyGraphics().size());
    DirtyGraphics().push_back(this);
  }
}

void Graphic::SetVerticesDirty() {
  MarkForRebuild();
  if (inDirtyCallbacks_ || dirtyCallbacks_.empty()) return;
  inDirtyCallbacks_ = true;
  // Iterates over a copy so that callbacks may register or unregister. One that is unregistered
  // during this round is still called in it.
  const auto callbacks = dirtyCallbacks_;
  // Captured under a name of its own: clang 14 cannot capture a structured binding.
  for (const auto& [id, callback] : callbacks) Guarded([&call = callback] { call(); });
  inDirtyCallbacks_ = false;
}

int Graphic::RegisterDirtyVerticesCallback(std::function<void()> callback) {
  const int id = nextCallbackId_++;
  dirtyCallbacks_.emplace_back(id, std::move(callback));
  return id;
}

void Graphic::UnregisterDirtyVerticesCallback(int id) {
  for (auto it = dirtyCallbacks_.begin(); it != dirtyCallbacks_.end(); ++it) {
    if (it->first == id) {
      dirtyCallbacks_.erase(it);
      return;
    }
  }
}

void Graphic::Rebuild() {
  if (!verticesDirty_) return;
  // Cleared before the mesh is filled, so a change made while populating or modifying marks the
  // graphic again and is not lost.
  verticesDirty_ = false;
  VertexHelper vh;
  OnPopulateMesh(vh);
  for (const auto& c : gameObject()->components()) {
    auto* modifier = dynamic_cast<IMeshModifier*>(c.get());
    if (modifier != nullptr && c->isActiveAndEnabled()) Guarded([&] { modifier->ModifyMesh(vh); });
  }
  vh.FillMesh(mesh_);
  materialDirty_ = false;
  ++rebuildCount_;
}

void Graphic::RebuildDirtyGraphics() {
  std::vector<Graphic*>& list = DirtyGraphics();
  // A rebuild that asks for all canvases to be brought up to date (it should not) finds the
  // pass already running.
  if (list.empty() || gRebuilding) return;
  gRebuilding = true;
  // Fixed up front: graphics marked during the pass are appended beyond count and wait. Access is
  // by index because such an append may reallocate the list.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Graphic* g = list[i];
    if (g == nullptr) continue;
    // The slot is given up before rebuilding, so that marking the graphic again adds a fresh
    // entry. A graphic already rebuilt through mesh() is clean by now and is skipped.
    list[i] = nullptr;
    g->dirtySlot_ = -1;
    // Not asked whether it is under a canvas: that look-up up the parents cost more than
    // the rebuild of a simple graphic, and a graphic outside any canvas is rare.
    if (g->verticesDirty_ && g->isActiveAndEnabled()) Guarded([g] { g->Rebuild(); });
  }
  // The entries added during the pass move to the front and need new indices: with 5 handled and 2
  // added, slots 5 and 6 become 0 and 1.
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] != nullptr) list[i]->dirtySlot_ = static_cast<int>(i);
  gRebuilding = false;
}

// The reference stays with the graphic, and its contents change at the next rebuild.
const UIMesh& Graphic::mesh() {
  Rebuild();
  return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (const RectTransform* rt = rectTransform())
    vh.AddRectQuad(rt->rect(), {0, 0, 1, 1}, Color32::FromColor(color_));
}

// Fields are assigned directly and marked once at the end, so the dirty callbacks run once with
// all values in place. Missing keys keep their current values.
void Graphic::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  if (f.contains("color")) color_ = ReadColor(f["color"], color_);
  raycastTarget = f.value("raycastTarget", raycastTarget);
  if (f.contains("material")) material_ = ReadAsset<Material>(reader, f["material"]);
  SetAllDirty();
}

}  // namespace quarle::engine
