// Template and scene documents: parsed with their depth bound, then built into a hierarchy
// (with the component types the player registers) and destroyed again.
#include <stdexcept>

#include "engine/core/document.h"
#include "engine/core/player.h"
#include "engine/ui/ui_components.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quarle::engine::Player* player = [] {
    quarle::engine::RegisterUiComponents();
    return new quarle::engine::Player();
  }();
  (void)player;
  try {
    const nlohmann::json document = quarle::engine::ParseDocument(quarle::fuzz::Text(data, size));
    quarle::engine::GameObject* built = quarle::engine::BuildFromDocument(document);
    quarle::engine::Object::DestroyImmediate(built);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
