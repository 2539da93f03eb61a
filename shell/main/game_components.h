#pragma once
// Every component type that the game's scenes and templates may name, registered with the
// player's component registry: the engine's UI, the framework's UI components, the version
// check screens, the atlas loaders, the routine manager and the start-up component.

namespace quarle {

void RegisterGameComponents();

}  // namespace quarle
