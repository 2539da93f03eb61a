#pragma once
// Checks that a frame brought a graphic's mesh up to date by itself: the vertices are no
// longer dirty (so reading the mesh rebuilds nothing) and they are what a fresh copy of the
// object, placed beside it, draws from scratch.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace quarle::engine::testing {

inline bool SameMesh(const UIMesh& a, const UIMesh& b) {
  return a.vertices == b.vertices && a.indices == b.indices;
}

inline ::testing::AssertionResult RebuiltAsAFreshCopyDraws(Graphic& g) {
  if (g.verticesDirty()) return ::testing::AssertionFailure() << "the frame left the vertices dirty";
  const UIMesh shown = g.mesh();
  GameObject* twin = GameObject::Instantiate(g.gameObject(), g.transform()->parent());
  const UIMesh fresh = twin->GetComponent<Graphic>()->mesh();
  Object::DestroyImmediate(twin);
  if (SameMesh(shown, fresh)) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the mesh shown (" << shown.vertices.size() << " vertices) is not what a fresh copy draws ("
          << fresh.vertices.size() << " vertices)";
  for (std::size_t i = 0; i < shown.vertices.size() && i < fresh.vertices.size(); ++i) {
    const UIVertex& s = shown.vertices[i];
    const UIVertex& f = fresh.vertices[i];
    if (s == f) continue;
    failure << "; first difference at vertex " << i << ": (" << s.position.x << ", " << s.position.y
            << ") colour a=" << int{s.color.a} << " instead of (" << f.position.x << ", " << f.position.y
            << ") colour a=" << int{f.color.a};
    break;
  }
  return failure;
}

}  // namespace quarle::engine::testing
