#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy
// seen from the transform side (parent, children, find by path).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace quarle::engine {

class Transform : public ComponentOf<Transform> {
 public:
  Transform() = default;

  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e.x, e.y, e.z); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  // World space (no shear: rotation and scale compose per level).
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  Vector3 lossyScale() const;

  Transform* parent() const;
  // Moves the object under `parent` (nullptr: to the scene roots), as its last child.
  // With `worldPositionStays` the world position is kept; otherwise the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by a path of child names separated by '/' ("Top/Dialog/Ok"), or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

 private:
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace quarle::engine
