#pragma once
// The object hierarchy of a running game as `quarle play` prints it (`--tree FRAME`, a
// script's `<frame> tree`): one line an object, its path as `click` takes it, whether it is
// inactive, and its components (the transform left out).
//   UICanvas  [Canvas, CanvasScaler, GraphicRaycaster]
//     UICanvas/UIRoot(Clone)
//       UICanvas/UIRoot(Clone)/UITop  (inactive)
//
// And, for a click path that names nothing, the active paths nearest to it.

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace quarle::app {

std::string SceneTree(const engine::Scene& scene);

// Up to `count` paths of active objects closest to `path` (fewest edits first).
std::vector<std::string> NearestPaths(const engine::Scene& scene, const std::string& path,
                                      std::size_t count = 3);

}  // namespace quarle::app
