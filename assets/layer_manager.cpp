/*
 * Takes the element's canvas on enable and, when SetLayer is called, writes the sorting values
 * read from the document to it.
 */
#include "assets/layer_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace quarle {

void LayerManager::OnEnable() { canvas = GetComponent<engine::Canvas>(); }

void LayerManager::SetLayer(const std::string& UINode, int baselayer) {
  engine::Canvas* c = canvas.Get();
  if (c == nullptr) return;  // an element without a canvas of its own has nothing to sort
  c->SetOverrideSorting(true);
  if (customLayer) {
    c->SetSortingLayerName(sortingLayer);
    c->SetSortingOrder(layer);
  } else {
    c->SetSortingLayerName(UINode);
    // Relative to the node: base order 100 and `layer` 5 give 105.
    c->SetSortingOrder(baselayer + layer);
  }
}

void LayerManager::ReadFields(const nlohmann::json& fields, engine::DocumentReader&) {
  // A key missing from the document leaves the member at its current value.
  layer = fields.value("layer", layer);
  rayCaster = fields.value("rayCaster", rayCaster);
  customLayer = fields.value("customLayer", customLayer);
  sortingLayer = fields.value("sortingLayer", sortingLayer);
}

}  // namespace quarle
