/*
 * Turns a scene's object hierarchy into text and ranks its object paths by closeness to a given
 * one. Both jobs share one walk, which hands a visitor each object with its slash-joined path and
 * its depth, parents before their children; SceneTree prints what it receives, while NearestPaths
 * scores it. Nothing is kept between calls, and the scene is only read.
 */
#include "app/scene_tree.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace quarle::app {
namespace {

// A component's type as templates name it: the class name without its namespace.
std::string TypeName(const engine::Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; when it fails, the
  // mangled name is used as it is.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

// Depth-first over the hierarchy with each object's path; the transform tree is the owner, so
// this walk is as deep as the scene (template depth is bounded when a document is built).
template <typename F>
void Walk(const engine::GameObject& object, const std::string& parentPath, int depth, const F& visit) {
  const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
  visit(object, path, depth);
  const engine::Transform* t = object.transform();
  for (int i = 0; i < t->childCount(); ++i) Walk(*t->GetChild(i)->gameObject(), path, depth + 1, visit);
}

template <typename F>
void WalkScene(const engine::Scene& scene, const F& visit) {
  for (const auto& root : scene.roots())
    if (root != nullptr) Walk(*root, "", 0, visit);
}

// Levenshtein distance in a single row: after round i, row[j] is the cost of turning the first i
// bytes of a into the first j of b. For "ab" and "b" the row goes 0 1, then 1 1, then 2 1, so the
// result is 1.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Kept before the overwrite, because the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string SceneTree(const engine::Scene& scene) {
  std::string out;
  WalkScene(scene, [&](const engine::GameObject& object, const std::string& path, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ').append(path);
    // The object's own flag; NearestPaths filters on activeInHierarchy instead.
    if (!object.activeSelf()) out += "  (inactive)";
    std::string components;
    for (const auto& c : object.components()) {
      if (c.get() == object.transform()) continue;
      components += (components.empty() ? "" : ", ") + TypeName(*c);
    }
    if (!components.empty()) out += "  [" + components + "]";
    out += "\n";
  });
  return out;
}

std::vector<std::string> NearestPaths(const engine::Scene& scene, const std::string& path,
                                      std::size_t count) {
  std::vector<std::pair<std::size_t, std::string>> ranked;
  WalkScene(scene, [&](const engine::GameObject& object, const std::string& p, int) {
    if (object.activeInHierarchy()) ranked.emplace_back(EditDistance(path, p), p);
  });
  // Pairs compare by distance first and path second, so equal distances come out in path order,
  // whatever the scene's order.
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < ranked.size() && i < count; ++i) nearest.push_back(ranked[i].second);
  return nearest;
}

}  // namespace quarle::app
