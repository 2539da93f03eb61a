#pragma once
// Registers every component type of the player's UI, rendering and audio layer in the
// component registry under its engine name, so that scene and template documents can
// create them. Call once at start, before the first document is built; calling again is
// harmless.

namespace quarle::engine {

void RegisterUiComponents();

}  // namespace quarle::engine
