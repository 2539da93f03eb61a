/*
 * Recycles template copies through a stack, so the copy returned last is handed out first.
 * Creating and returning both go through AddObjectToPool, while NextAvailableObject pops and
 * activates. Copies in use are not tracked, and poolSize does not fall when copies are returned or
 * dropped.
 */
#include "assets/scene_object_pool.h"

#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"

namespace quarle {

SceneObjectPool::SceneObjectPool(std::string name, engine::TemplateSource tpl, int initCount, int max,
                                 engine::Transform* pool)
    : maxSize(max),
      poolSize(initCount),
      poolName(std::move(name)),
      poolRoot(pool),
      poolObjectTemplate(std::move(tpl)) {
  for (int i = 0; i < initCount; ++i) AddObjectToPool(NewObjectInstance());
}

engine::GameObject* SceneObjectPool::NewObjectInstance() { return poolObjectTemplate.Instantiate(); }

void SceneObjectPool::AddObjectToPool(engine::GameObject* go) {
  if (go == nullptr) return;
  go->SetActive(false);
  availableObjStack.push(go);
  // With false the copy keeps its local placement under the new parent, not its world placement.
  go->transform()->SetParent(poolRoot.Get(), false);
}

engine::GameObject* SceneObjectPool::NextAvailableObject() {
  // Copies destroyed by their holders while idle are dropped, not handed out.
  while (!availableObjStack.empty() && !availableObjStack.top()) availableObjStack.pop();
  if (availableObjStack.empty()) {
    // The new copy passes through the stack, so one pop below serves both cases.
    AddObjectToPool(NewObjectInstance());
    poolSize += 1;
    // With initCount 2 and maxSize 2, a third take while both are out makes poolSize 3 and warns.
    if (poolSize > maxSize) engine::EngineLog::Warning("No object available & cannot grow pool: " + poolName);
  }
  if (availableObjStack.empty()) return nullptr;  // the template itself is gone
  engine::GameObject* go = availableObjStack.top().Get();
  availableObjStack.pop();
  go->SetActive(true);
  return go;
}

void SceneObjectPool::ReturnObjectToPool(const std::string& pool, engine::GameObject* po) {
  if (pool == poolName) {
    AddObjectToPool(po);
  } else {
    engine::EngineLog::Error("Trying to add object to incorrect pool " + poolName + " ");
  }
}

}  // namespace quarle
