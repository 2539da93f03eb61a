#pragma once
// Registers the framework's UI component types under their names, so that scene and
// template documents can create them: the UI root's UIAdaptive and LayerManager, the canvas
// adaptation, the element registries, skins, lifecycle and lightmap components, the pointer
// triggers, text effects, path animation and the other widgets. Call once at start, with
// the engine's UI types; calling again is harmless.

namespace quarle {

void RegisterFrameworkUiComponents();

}  // namespace quarle
