/*
 * Gathers the component registrations of the engine UI, framework UI, update code, atlases,
 * routines and Main into one call, so a further component type with its own Register needs a line
 * here.
 */
#include "shell/main/game_components.h"

#include "assets/atlas_loader.h"
#include "assets/sprite_atlas_list.h"
#include "assets/sprite_atlas_souce.h"
#include "engine/ui/ui_components.h"
#include "shell/main/main.h"
#include "tasks/routine_manager_behavior.h"
#include "ui/framework_ui_components.h"
#include "update/update_components.h"

namespace quarle {

void RegisterGameComponents() {
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  RegisterUpdateComponents();
  AtlasLoader::Register();
  SpriteAtlasList::Register();
  SpriteAtlasSouce::Register();
  RoutineManagerBehavior::Register();
  Main::Register();
}

}  // namespace quarle
