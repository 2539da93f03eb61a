#pragma once
// A named pool of copies of one object template. Idle copies are inactive children of the
// pool root; a copy taken out stays under the root until the caller re-parents it.

#include <stack>
#include <string>

#include "engine/core/object_ref.h"
#include "engine/core/template_source.h"

namespace quarle {

class SceneObjectPool {
 public:
  SceneObjectPool(std::string poolName, engine::TemplateSource poolObjectTemplate, int initCount, int maxSize,
                  engine::Transform* pool);

  // An idle copy, activated; a new copy when none is idle (a warning once the pool has
  // grown past maxSize — it grows all the same).
  engine::GameObject* NextAvailableObject();
  // Takes `po` back when `pool` names this pool; otherwise logs an error and leaves it.
  void ReturnObjectToPool(const std::string& pool, engine::GameObject* po);

  int maxSize;
  int poolSize;
  std::string poolName;
  engine::ObjectRef<engine::Transform> poolRoot;
  engine::TemplateSource poolObjectTemplate;
  std::stack<engine::ObjectRef<engine::GameObject>> availableObjStack;

 private:
  engine::GameObject* NewObjectInstance();
  void AddObjectToPool(engine::GameObject* go);
};

// A plain record describing a pool; nothing in the pools reads it.
struct PoolInfo {
  std::string poolName;
  engine::TemplateSource templateObject;  // `template` in the game code
  int poolSize = 0;
  bool fixedSize = false;
};

}  // namespace quarle
