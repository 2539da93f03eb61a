/*
 * Computes world position, rotation and scale by walking up the parent chain, and turns world
 * values back into local ones when they are set. No world value is cached, so a change to one
 * object shows in its descendants on the next read. The hierarchy itself lives in the game
 * objects, whose child lists the sibling methods read and reorder.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"

namespace quarle::engine {
namespace {
// The conjugate, which equals the inverse only for a unit quaternion.
Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
// An axis scaled to 0 cannot be undone; 0 keeps infinities and NaN out of the local values.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p != nullptr ? p->transform() : nullptr;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  if (p == nullptr) return localPosition();
  // Scale, then rotate, then offset: under an unrotated parent at x = 10 with scale 2, local x = 3
  // gives 10 + 3 * 2 = 16.
  return p->position() + p->rotation() * localPosition().Scale(p->lossyScale());
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  if (p == nullptr) {
    SetLocalPosition(world);
    return;
  }
  // Undoes position() in reverse order: world x = 16 gives rel.x = 6, and 6 / 2 = 3.
  const Vector3 rel = Inverse(p->rotation()) * (world - p->position());
  const Vector3 s = p->lossyScale();
  SetLocalPosition({SafeDiv(rel.x, s.x), SafeDiv(rel.y, s.y), SafeDiv(rel.z, s.z)});
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p == nullptr ? localRotation_ : p->rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p == nullptr ? localScale_ : p->lossyScale().Scale(localScale_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Taken before Reparent, because afterwards they would be computed through the new parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  gameObject()->Reparent(newParent != nullptr ? newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    // Position, rotation and scale in the world stay as they were.
    const Transform* p = parent();
    localRotation_ = p == nullptr ? worldRot : Inverse(p->rotation()) * worldRot;
    const Vector3 ps = p == nullptr ? Vector3::one() : p->lossyScale();
    localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    SetPosition(worldPos);
  }
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* p = gameObject()->parent();
  if (p == nullptr) return 0;
  const auto& siblings = p->children();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* p = gameObject()->parent();
  if (p == nullptr) return;
  auto& siblings = p->children_;
  const int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto owned = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  // The index applies to the list after the erase, so it is the final place: moving A to 2 in A B
  // C D gives B C A D.
  siblings.insert(siblings.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // An empty path yields this transform. Among children of the same name the first is taken, with
  // no return to try the others.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject()->children()) {
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
  // false.
  for (const Transform* t = this; t != nullptr; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace quarle::engine
