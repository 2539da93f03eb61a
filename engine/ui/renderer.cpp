/*
 * Keeps the sorting and material settings that renderers share. The sorting layer is stored as an
 * id; its name is looked up through SortingLayer whenever it is read or set.
 */
#include "engine/ui/renderer.h"

#include <nlohmann/json.hpp>

#include "engine/ui/sorting_layer.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }

void Renderer::SetSortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToID(name); }

// Replaces the first slot and keeps the others, so it matches what sharedMaterial() returns.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

void Renderer::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  if (f.contains("sortingLayerName")) SetSortingLayerName(f["sortingLayerName"].get<std::string>());
  sortingOrder = f.value("sortingOrder", sortingOrder);
  lightmapIndex = f.value("lightmapIndex", lightmapIndex);
  if (f.contains("lightmapScaleOffset"))
    lightmapScaleOffset = ReadVector4(f["lightmapScaleOffset"], lightmapScaleOffset);
  if (f.contains("materials")) {
    // A list in the document replaces the old one whole; an empty list leaves no material, and
    // sharedMaterial() is then null.
    sharedMaterials.clear();
    for (const auto& m : f["materials"]) sharedMaterials.push_back(ReadAsset<Material>(reader, m));
  }
}

}  // namespace quarle::engine
