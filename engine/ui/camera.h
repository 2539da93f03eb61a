#pragma once
// A camera: what part of the world is shown on the screen. It looks along its local +z
// axis with +y up; screen points are in pixels from the bottom-left corner, with z the
// distance in front of the camera. The UI uses it to place screen-space-camera canvases
// and to turn pointer positions into points on UI rectangles.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace quarle::engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera> {
 public:
  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;        // drawing order among cameras: higher draws later, on top
  Rect rect{0, 0, 1, 1};  // viewport, fractions of the screen
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  int cullingMask = -1;
  // Camera::main() answers the first enabled camera marked main.
  bool mainCamera = false;

  static Camera* main();
  // Enabled cameras in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  // World height of the view at `distance` in front of the camera.
  float ViewHeightAt(float distance) const;

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
};

}  // namespace quarle::engine
