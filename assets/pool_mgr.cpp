/*
 * Keeps two sets of pools, scene-object pools found by name and plain-object pools found by a key
 * made from the type's name. The maps own the pools, and callers get raw pointers or elements.
 */
#include "assets/pool_mgr.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"

namespace quarle {

engine::Transform* PoolMgr::PoolRootObject() {
  // Made on first use, under the manager's own transform, and reused afterwards.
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
  // Taken before the move empties `pool`. It stays valid until another pool is created under the
  // same name, which destroys this one.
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
  // Null here means an exhausted pool, reported as a warning; an unknown name is an error.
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
  // The demangler allocates its result with malloc, so it is freed here, after the copy into
  // `name`; freeing null does nothing.
  std::free(demangled);
  // The namespaces and enclosing types go; a template's arguments become their count, as
  // the game code's runtime names generic types: "quarle::Foo<int, Bar<char>>" -> "Foo`2".
  std::size_t start = 0;
  // Only a "::" outside angle brackets moves `start`: in "a::Foo<b::Bar>" the one inside the
  // arguments is passed over.
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name.compare(i, 2, "::") == 0) start = i + 2;
  }
  std::string simple = name.substr(start);
  const std::size_t open = simple.find('<');
  if (open == std::string::npos) return simple;
  // One more than the commas at depth 1: "Foo<int, Bar<char, long>>" counts 2, as the inner comma
  // sits at depth 2.
  int arity = 1;
  std::size_t close = open + 1;
  for (depth = 1; close < simple.size(); ++close) {
    if (simple[close] == '<') ++depth;
    if (simple[close] == '>' && --depth == 0) break;
    if (simple[close] == ',' && depth == 1) ++arity;
  }
  // Whatever follows the closing bracket is kept, so "Foo<int>*" becomes "Foo`1*".
  const std::string rest = close < simple.size() ? simple.substr(close + 1) : std::string();
  return simple.substr(0, open) + "`" + std::to_string(arity) + rest;
}

}  // namespace quarle
