#pragma once
// Base of everything the UI draws: a colour (with alpha), whether pointers hit it, and its
// vertices. Changing what a graphic shows marks its vertices dirty and puts the graphic on
// the list of graphics to rebuild; the next rebuild (the canvases' late-frame phase,
// Canvas::ForceUpdateCanvases, or reading mesh()) fills a VertexHelper through
// OnPopulateMesh and then hands it to every enabled mesh effect on the same object, in
// component order. A frame in which nothing changed rebuilds nothing and walks nothing.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/vertex_helper.h"

namespace quarle::engine {

class Camera;
class Canvas;

// Components on a graphic's object (or above it, up to its canvas) that can refuse a
// pointer hit at a point: polygon-shaped buttons, alpha tests.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;
};

// Components that rewrite a graphic's vertices after it has built them.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Graphic;
// The enabled graphics drawn through `sorting` (a sorting canvas), in drawing order: the
// hierarchy depth-first, leaving out canvases below that sort on their own. `nearest`, when
// given, receives each graphic's nearest enabled canvas.
void CollectDrawnGraphics(const Canvas& sorting, std::vector<Graphic*>& out,
                          std::vector<const Canvas*>* nearest = nullptr);

class Graphic : public Component {
 public:
  ~Graphic() override;

  Color color() const { return color_; }
  void SetColor(Color c);
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
  bool raycastTarget = true;
  std::shared_ptr<Material> material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);

  RectTransform* rectTransform() const;
  // The nearest enabled canvas on this object or above it, or nullptr.
  Canvas* canvas() const;
  // Drawing position within the sorting canvas: graphics later in the hierarchy draw
  // later, on top. -1 when the graphic is not under a canvas or not drawn.
  int depth() const;

  // True unless a raycast filter on this object or above it (up to its canvas) refuses
  // the point.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  void SetVerticesDirty();
  void SetMaterialDirty() { materialDirty_ = true; }
  void SetAllDirty() {
    SetMaterialDirty();
    SetVerticesDirty();
  }
  // Rebuilds the vertices at the next pass without calling the dirty-vertices callbacks:
  // what the graphic shows is the same, what it is drawn through (its canvas's scale or
  // pixels per unit) changed.
  void MarkForRebuild();
  bool verticesDirty() const { return verticesDirty_; }
  // Called each time the vertices become dirty, before the rebuild; a callback may change
  // what the graphic shows without raising the notification again.
  int RegisterDirtyVerticesCallback(std::function<void()> callback);
  void UnregisterDirtyVerticesCallback(int id);

  // Rebuilds the vertices when they are dirty.
  void Rebuild();
  // Rebuilds the graphics marked dirty since the last pass that are active and enabled;
  // the others leave the list until they are marked again (being enabled or moved marks
  // them). Graphics marked during the pass wait for the next one.
  static void RebuildDirtyGraphics();
  // The vertices of the last rebuild, rebuilt first when dirty.
  const UIMesh& mesh();
  int rebuildCount() const { return rebuildCount_; }
  // The texture the mesh's first texture coordinates point into; nullptr draws it in its
  // vertex colours alone (a plain white texture).
  virtual Texture2D* mainTexture() { return nullptr; }

  void OnEnable() override { SetAllDirty(); }
  // A new size, or a new parent (and so maybe another canvas), changes what is drawn.
  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
  void OnTransformParentChanged() override { SetAllDirty(); }
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 protected:
  Graphic() = default;
  // A copy keeps what the graphic shows, not who listens to it.
  Graphic(const Graphic& other);

  // Default: one quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);

 private:
  Color color_{};
  std::shared_ptr<Material> material_;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  bool inDirtyCallbacks_ = false;
  int dirtySlot_ = -1;  // place on the list of graphics to rebuild, -1 when not on it
  int nextCallbackId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> dirtyCallbacks_;
  UIMesh mesh_;
  int rebuildCount_ = 0;
};

}  // namespace quarle::engine
