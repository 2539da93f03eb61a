/*
 * Converts points between world, viewport and screen space, and keeps the list of enabled cameras.
 * World points go through the camera's position and rotation, then are divided by half the view
 * size at their depth to give viewport fractions; pixelRect turns those into pixels. The reverse
 * path undoes the same steps in opposite order, with z carrying the depth through.
 */
#include "engine/ui/camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/time.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

// A copy is a new camera: it joins the enabled list through its own OnEnable.
Camera::Camera(const Camera& other) = default;

// The list holds raw pointers, so a camera that dies without OnDisable must still be taken out.
Camera::~Camera() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->mainCamera) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  // A viewport without height answers 1 rather than dividing by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::ViewHeightAt(float distance) const {
  if (orthographic) return 2 * orthographicSize;
  // Half the angle spans half the height: 60 degrees at distance 10 gives 2 * 10 * tan(30) =
  // 11.55.
  return 2 * distance * std::tan(fieldOfView * 0.5f * kDegToRad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = *transform();
  // The transform's own scale is left out, so scaling the camera object does not zoom the view.
  const Vector3 local = Inverse(t.rotation()) * (world - t.position());
  const float halfH = ViewHeightAt(local.z) * 0.5f;
  const float halfW = halfH * aspect();
  // In perspective the view shrinks to a point at the camera's own depth, so the centre is
  // answered instead of a division by zero.
  if (halfH == 0) return {0.5f, 0.5f, local.z};
  return {0.5f + local.x / halfW * 0.5f, 0.5f + local.y / halfH * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = *transform();
  const float halfH = ViewHeightAt(viewport.z) * 0.5f;
  const float halfW = halfH * aspect();
  // Maps 0..1 to -1..1 around the view axis: x 0.75 becomes 0.5 * halfW, a quarter of the width
  // right of centre.
  const Vector3 local{(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, viewport.z};
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 dir;
  if (orthographic) {
    dir = Forward(*transform());
  } else {
    // Perspective rays fan out from the camera, while orthographic ones are parallel. A near plane
    // of 0 puts nearPoint on the camera, which leaves no direction to normalise, so forward is
    // used.
    dir = nearPoint - transform()->position();
    const float len = dir.magnitude();
    dir = len > 0 ? dir * (1 / len) : Forward(*transform());
  }
  return {nearPoint, dir};
}

void Camera::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  orthographic = f.value("orthographic", orthographic);
  orthographicSize = f.value("orthographicSize", orthographicSize);
  fieldOfView = f.value("fieldOfView", fieldOfView);
  nearClipPlane = f.value("nearClipPlane", nearClipPlane);
  farClipPlane = f.value("farClipPlane", farClipPlane);
  depth = f.value("depth", depth);
  if (f.contains("rect")) rect = ReadRectValue(f["rect"], rect);
  clearFlags = ReadEnum(f, "clearFlags", {"Skybox", "SolidColor", "Depth", "Nothing"}, clearFlags);
  if (f.contains("backgroundColor")) backgroundColor = ReadColor(f["backgroundColor"], backgroundColor);
  cullingMask = f.value("cullingMask", cullingMask);
  mainCamera = f.value("main", mainCamera);
}

}  // namespace quarle::engine
