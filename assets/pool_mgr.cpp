#include "assets/pool_mgr.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"

namespace quarle {

engine::Transform* PoolMgr::PoolRootObject() {
  if (!m_PoolRootObject) {
    engine::GameObject* root = engine::GameObject::Create("__PoolRoot__", transform());
    root->transform()->SetLocalScale({1, 1, 1});
    root->transform()->SetLocalPosition({0, 0, 0});
    m_PoolRootObject = root->transform();
  }
  return m_PoolRootObject.Get();
}

SceneObjectPool* PoolMgr::CreatePool(const std::string& poolName, int initSize, int maxSize,
                                     engine::TemplateSource tpl) {
  // A replaced pool's copies stay where they are.
  auto pool =
      std::make_unique<SceneObjectPool>(poolName, std::move(tpl), initSize, maxSize, PoolRootObject());
  SceneObjectPool* raw = pool.get();
  m_SceneObjectPools[poolName] = std::move(pool);
  return raw;
}

SceneObjectPool* PoolMgr::GetPool(const std::string& poolName) {
  auto it = m_SceneObjectPools.find(poolName);
  return it == m_SceneObjectPools.end() ? nullptr : it->second.get();
}

engine::GameObject* PoolMgr::Get(const std::string& poolName) {
  SceneObjectPool* pool = GetPool(poolName);
  if (pool == nullptr) {
    engine::EngineLog::Error("Invalid pool name specified: " + poolName);
    return nullptr;
  }
  engine::GameObject* go = pool->NextAvailableObject();
  if (go == nullptr)
    engine::EngineLog::Warning("No object available in pool. Consider setting fixedSize to false.: " +
                               poolName);
  return go;
}

void PoolMgr::Release(const std::string& poolName, engine::GameObject* go) {
  if (SceneObjectPool* pool = GetPool(poolName))
    pool->ReturnObjectToPool(poolName, go);
  else
    engine::EngineLog::Warning("No pool available with name: " + poolName);
}

std::string PoolMgr::TypeKey(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  // Drop the template arguments, then the namespaces: "quarle::Foo<int>" -> "Foo".
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace quarle
