#pragma once
// Base of every manager: a single component on the persistent object "__Manager__".

#include "engine/core/game_object.h"

namespace quarle {

class IBaseMgr : public engine::Component {
 public:
  // Releases what the manager holds; called when the start-up component is destroyed.
  virtual void Dispose() {}
};

template <typename T>
class BaseMgr : public IBaseMgr {
 public:
  // The one T on "__Manager__", creating the object (kept across scene loads) and the
  // component when missing.
  static T* Create() {
    engine::GameObject* holder = engine::GameObject::Find("__Manager__");
    if (holder == nullptr) {
      holder = engine::GameObject::Create("__Manager__");
      holder->DontDestroyOnLoad();
    }
    if (T* existing = holder->GetComponent<T>()) return existing;
    return holder->AddComponent<T>();
  }
};

}  // namespace quarle
