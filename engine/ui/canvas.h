#pragma once
// The root of a UI: graphics below a canvas are drawn (and hit by pointers) through it. A
// root canvas in a screen-space mode drives its own rectangle transform: its rectangle is
// the screen (or the camera's view) divided by the scale factor, placed so that it covers
// the view exactly:
//   overlay: world units are screen pixels, the rectangle's centre at the screen centre;
//   camera:  the rectangle faces the camera at `planeDistance` in front of it, scaled so
//            that it fills the camera's view (without a camera it behaves as overlay);
//   world:   nothing is driven.
// A canvas below another canvas is nested: it inherits the scale factor and, unless it
// overrides sorting, its drawing position.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/camera.h"

namespace quarle::engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public ComponentOf<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // The camera of a screen-space-camera or world canvas; a template may name it by object
  // name ({"find": "UICamera"}), resolved on first use.
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);
  // A nested canvas answers its root's factor.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit = 100;
  bool pixelPerfect = false;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id) { sortingLayerID_ = id; }
  std::string sortingLayerName() const;
  void SetSortingLayerName(const std::string& name);
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  // No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting layer and order this canvas is drawn with: itself when it is
  // a root or overrides sorting, else that of the canvas above.
  Canvas* sortingCanvas() const;
  // The camera that pointer positions are seen through: nullptr for overlay canvases.
  Camera* eventCamera() const;
  // The pixel area the canvas covers: the camera's view in camera mode, else the screen.
  Rect pixelRect() const;

  // Lays a root screen-space canvas over its view; nested and world canvases are left alone.
  void UpdateRect();
  // Runs every enabled canvas scaler, lays out root canvases and rebuilds dirty graphics,
  // so that geometry read right after a change is current.
  static void ForceUpdateCanvases();
  // Enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& allCanvases();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Graphics changed since the last rebuild are rebuilt once, after every component's frame
  // phase (Graphic::RebuildDirtyGraphics).
  void LateUpdate() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // After a change of what the graphics below are drawn with (scale, pixels per unit).
  void MarkGraphicsBelowDirty();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  mutable ObjectRef<Camera> worldCamera_;
  mutable std::string worldCameraName_;
  float planeDistance_ = 100;
  float scaleFactor_ = 1;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace quarle::engine
