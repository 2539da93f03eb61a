#pragma once
// What one frame draws, in order, as a game engine's player orders it:
//   1. the cameras by depth (lower first); each clears its viewport as its clear flags say,
//      then draws its screen-space-camera canvases, the world-space canvases and the sprite
//      renderers, sorted by sorting layer, then sorting order, then farther first;
//   2. the screen-space-overlay canvases (and camera canvases that lost their camera) on top
//      of everything, sorted by sorting layer, then sorting order.
// A canvas that overrides sorting is sorted on its own, in its root canvas's place; the
// graphics of a sorting canvas draw in hierarchy order (CollectDrawnGraphics).

#include <vector>

#include "engine/ui/camera.h"

namespace quarle::engine {

class Graphic;
class SpriteRenderer;

struct DrawStep {
  enum class Kind { ClearCamera, Graphic, Sprite };
  Kind kind = Kind::Graphic;
  const Camera* camera = nullptr;  // the camera it is seen through; nullptr: screen pixels
  Graphic* graphic = nullptr;
  SpriteRenderer* sprite = nullptr;
};

// The steps of the current player's scene.
std::vector<DrawStep> CollectDrawSteps();

}  // namespace quarle::engine
