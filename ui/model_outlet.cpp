/*
 * Looks up model nodes by name through a hash index that GetNode fills from OutletInfos on its
 * first call. ReadFields has to run before that call, since it replaces the list but not the
 * index.
 */
#include "ui/model_outlet.h"

#include <nlohmann/json.hpp>

#include "engine/core/document.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

// The index is left out: RemapReferences corrects the list alone, so a copied index would still
// hold the original's nodes.
ModelOutlet::ModelOutlet(const ModelOutlet& other) : ComponentOf(other), OutletInfos(other.OutletInfos) {}

engine::Transform* ModelOutlet::GetNode(const std::string& name) {
  if (!indexed_) {
    indexed_ = true;
    for (const ModelOutletInfo& info : OutletInfos) index_.emplace(info.NodeName, info.transform);
  }
  auto it = index_.find(name);
  return it != index_.end() ? it->second.Get() : nullptr;
}

void ModelOutlet::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  if (!fields.contains("OutletInfos")) return;
  OutletInfos.clear();
  for (const nlohmann::json& entry : fields["OutletInfos"]) {
    ModelOutletInfo info;
    info.NodeName = entry.value("NodeName", std::string());
    if (entry.contains("transform")) {
      engine::GameObject* node = reader.Object(entry["transform"]);
      info.transform = node != nullptr ? node->transform() : nullptr;
    }
    OutletInfos.push_back(std::move(info));
  }
}

void ModelOutlet::RemapReferences(const engine::CloneMap& map) {
  for (ModelOutletInfo& info : OutletInfos) engine::Remap(info.transform, map);
}

}  // namespace quarle
