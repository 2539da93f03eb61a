#pragma once
// The project's sorting layers: named groups that canvases and renderers are drawn in, in
// a fixed order. "Default" always exists with id 0. The game defines its layers once at
// start; a name that is not defined stands for "Default", as in the editor-built players.

#include <string>
#include <vector>

namespace quarle::engine {

class SortingLayer {
 public:
  // The layers in drawing order (drawn first = lowest value). "Default" is kept where it
  // appears, or put first when missing. A name keeps its id when the list is set again.
  static void SetLayers(const std::vector<std::string>& namesInOrder);
  static std::vector<std::string> layerNames();

  // 0 ("Default") for an unknown name.
  static int NameToID(const std::string& name);
  // "" for an unknown id.
  static std::string IDToName(int id);
  static bool IsValid(int id);
  // The drawing position of the layer; unknown ids answer Default's position.
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(const std::string& name);
};

}  // namespace quarle::engine
