#include "engine/core/object.h"

#include <unordered_map>
#include <vector>

namespace quarle::engine {
namespace {

struct Registry {
  int nextId = 1;
  std::unordered_map<int, Object*> live;
  std::vector<int> destroyQueue;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object(std::string name) : instanceId_(Reg().nextId++), name_(std::move(name)) {
  Reg().live.emplace(instanceId_, this);
}

Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() { Reg().live.erase(instanceId_); }

Object* Object::FindById(int instanceId) {
  auto& live = Reg().live;
  auto it = live.find(instanceId);
  return it == live.end() ? nullptr : it->second;
}

void Object::ForEachLive(const std::function<void(Object*)>& visit) {
  for (const auto& [id, object] : Reg().live) visit(object);
}

std::size_t Object::LiveCount() { return Reg().live.size(); }

void Object::Destroy(Object* object) {
  if (object != nullptr) Reg().destroyQueue.push_back(object->GetInstanceID());
}

void Object::DestroyImmediate(Object* object) {
  if (object != nullptr) object->DestroyNow();
}

void Object::FlushDestroyQueue() {
  // Destruction may queue more (OnDestroy of a component calling Destroy); drain until empty.
  // Ids are looked up again: an object may already be gone with its parent.
  auto& queue = Reg().destroyQueue;
  while (!queue.empty()) {
    std::vector<int> batch;
    batch.swap(queue);
    for (int id : batch)
      if (Object* object = FindById(id)) object->DestroyNow();
  }
}

}  // namespace quarle::engine
