/*
 * Registration happens only when Register is called; loading this code adds nothing by itself.
 */
#include "tasks/routine_manager_behavior.h"

#include "engine/core/document.h"

namespace quarle {

void RoutineManagerBehavior::Register() {
  engine::ComponentRegistry::Register<RoutineManagerBehavior>("RoutineManagerBehavior");
}

}  // namespace quarle
