#pragma once
// Base of every engine object: an instance id that is never reused within a process and a
// name. Objects register themselves so that ObjectRef can tell a live object from a
// destroyed one without touching freed memory.

#include <functional>
#include <string>

namespace quarle::engine {

class Object {
 public:
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The live object with that id, or nullptr.
  static Object* FindById(int instanceId);
  static bool IsAlive(int instanceId) { return FindById(instanceId) != nullptr; }
  // The live object of type T at that address, or nullptr. The address is compared with the
  // live objects', never followed nor converted, so a pointer kept past its object's
  // destruction may be asked about (teardown code holding raw pointers does); a linear walk,
  // for rare checks.
  template <typename T>
  static T* FindLive(const T* address) {
    T* found = nullptr;
    if (address != nullptr)
      ForEachLive([&](Object* object) {
        if (T* t = dynamic_cast<T*>(object); t == address) found = t;
      });
    return found;
  }
  // Every live object, in no particular order; `visit` must neither create nor destroy one.
  static void ForEachLive(const std::function<void(Object*)>& visit);
  // Number of live objects (tests use it to check that nothing leaks).
  static std::size_t LiveCount();

  // Destroys the object at the end of the current frame (a game object with its children
  // and components, or a single component). Destroying twice is harmless.
  static void Destroy(Object* object);
  // Destroys the object now.
  static void DestroyImmediate(Object* object);
  // Runs the end-of-frame destructions queued by Destroy; the player calls it.
  static void FlushDestroyQueue();

 protected:
  explicit Object(std::string name = {});
  // A copy is a new object: a new instance id, the same name. Used by Instantiate.
  Object(const Object& other);
  // Destroys this object: detaches it from its owner and deletes it.
  virtual void DestroyNow() = 0;

 private:
  int instanceId_;
  std::string name_;
};

}  // namespace quarle::engine
