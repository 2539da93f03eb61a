#pragma once
// Base of the components that draw in the world (sprites, meshes, effects): the sorting
// layer and order they are drawn in, their materials, and the baked lightmap they read
// (index into LightmapSettings' list, -1 for none, and the scale-offset of their area in it).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/ui/vector4.h"

namespace quarle::engine {

class Renderer : public Component {
 public:
  int sortingLayerID = 0;
  std::string sortingLayerName() const;
  void SetSortingLayerName(const std::string& name);
  int sortingOrder = 0;

  int lightmapIndex = -1;
  Vector4 lightmapScaleOffset{1, 1, 0, 0};

  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::shared_ptr<Material> sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
  }
  void SetSharedMaterial(std::shared_ptr<Material> m);

  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 protected:
  Renderer() = default;
  Renderer(const Renderer& other) = default;
};

// The renderer of a mesh (3D models, effect quads).
class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other) = default;
};

}  // namespace quarle::engine
