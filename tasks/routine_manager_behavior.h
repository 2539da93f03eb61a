#pragma once
// A component with its own RoutineManager, wired like CTaskMgr (frame phase: Update,
// late-frame phase: Flush, destruction: StopAll), for scenes that carry one. The framework
// creates none.

#include "engine/core/component.h"
#include "tasks/detail/routine_manager_host.h"

namespace quarle {

class RoutineManagerBehavior : public detail::RoutineManagerHost<engine::Component> {
 public:
  // Makes the type known to scene and template documents as "RoutineManagerBehavior".
  static void Register();
};

}  // namespace quarle
