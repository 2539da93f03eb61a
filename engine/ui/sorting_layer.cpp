/*
 * Holds one program-wide table of layer names in two parts: the current drawing order and a
 * name-to-id map that only grows. SetLayers replaces the order and gives ids to new names. The
 * lookups by name search the order first, so a name dropped from it is unknown although its id
 * stays stored.
 */
#include "engine/ui/sorting_layer.h"

#include <algorithm>
#include <map>

namespace quarle::engine {
namespace {

struct Layers {
  std::vector<std::string> order{"Default"};
  std::map<std::string, int> ids{{"Default", 0}};
  int nextId = 1;
};

Layers& L() {
  static Layers layers;
  return layers;
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
  Layers& l = L();
  l.order.clear();
  for (const std::string& name : namesInOrder)
    if (std::find(l.order.begin(), l.order.end(), name) == l.order.end()) l.order.push_back(name);
  if (std::find(l.order.begin(), l.order.end(), "Default") == l.order.end())
    l.order.insert(l.order.begin(), "Default");
  for (const std::string& name : l.order)
    if (l.ids.count(name) == 0) l.ids[name] = l.nextId++;
}

std::vector<std::string> SortingLayer::layerNames() { return L().order; }

int SortingLayer::NameToID(const std::string& name) {
  const Layers& l = L();
  if (std::find(l.order.begin(), l.order.end(), name) == l.order.end()) return 0;
  return l.ids.at(name);
}

std::string SortingLayer::IDToName(int id) {
  for (const std::string& name : L().order)
    if (L().ids.at(name) == id) return name;
  return {};
}

bool SortingLayer::IsValid(int id) { return !IDToName(id).empty(); }

// Ids and positions differ: setting {"UI", "Default"} on a fresh table gives "UI" id 1 but
// position 0, while id 0 and any unknown id answer 1.
int SortingLayer::GetLayerValueFromID(int id) {
  const Layers& l = L();
  std::string name = IDToName(id);
  if (name.empty()) name = "Default";
  return static_cast<int>(std::find(l.order.begin(), l.order.end(), name) - l.order.begin());
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  return GetLayerValueFromID(NameToID(name));
}

}  // namespace quarle::engine
