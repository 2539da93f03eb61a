#pragma once
// Named pools of scene-object copies and type-keyed pools of plain objects, for the game
// code. Pools live as long as the manager; idle copies sit under "__PoolRoot__" on the
// managers' persistent object.

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "assets/object_pool.h"
#include "assets/scene_object_pool.h"
#include "shell/base_mgr.h"

namespace quarle {

class PoolMgr : public BaseMgr<PoolMgr> {
 public:
  SceneObjectPool* CreatePool(const std::string& poolName, int initSize, int maxSize,
                              engine::TemplateSource tpl);
  SceneObjectPool* GetPool(const std::string& poolName);
  engine::GameObject* Get(const std::string& poolName);
  void Release(const std::string& poolName, engine::GameObject* go);

  template <typename T>
  ObjectPool<T>* CreatePool(typename ObjectPool<T>::Action actionOnGet,
                            typename ObjectPool<T>::Action actionOnRelease) {
    auto pool = std::make_unique<ObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
    ObjectPool<T>* raw = pool.get();
    m_ObjectPools[TypeKey(typeid(T))] = std::move(pool);
    return raw;
  }
  template <typename T>
  ObjectPool<T>* GetPool() {
    auto it = m_ObjectPools.find(TypeKey(typeid(T)));
    return it == m_ObjectPools.end() ? nullptr : dynamic_cast<ObjectPool<T>*>(it->second.get());
  }
  // An element, or T{} when there is no pool for T.
  template <typename T>
  T Get() {
    ObjectPool<T>* pool = GetPool<T>();
    return pool != nullptr ? pool->Get() : T{};
  }
  template <typename T>
  void Release(T obj) {
    if (ObjectPool<T>* pool = GetPool<T>()) pool->Release(std::move(obj));
  }

  // The simple name of a type: no namespaces or enclosing types, and a template with its
  // argument count instead of its arguments ("Foo`1").
  static std::string TypeKey(const std::type_info& type);

  void Dispose() override {}

  std::map<std::string, std::unique_ptr<SceneObjectPool>> m_SceneObjectPools;
  std::map<std::string, std::unique_ptr<ObjectPoolBase>> m_ObjectPools;

 private:
  engine::Transform* PoolRootObject();
  engine::ObjectRef<engine::Transform> m_PoolRootObject;
};

}  // namespace quarle
