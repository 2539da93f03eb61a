#include "engine/android/native_messages.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/android/message_handlers.h"
#include "engine/core/frame_pump.h"
#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"

namespace quarle::engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<NativeMessage> messages;
};

Queue& TheQueue() {
  // Constructed on first use, so a Send made during another file's static initialisation finds it
  // ready; the language makes that construction thread-safe.
  static Queue queue;
  return queue;
}

// Registered during static initialisation, while only one thread runs: FramePump is a
// main-thread registry, and Send may be the first use of this file on any thread.
const bool pumpRegistered = (FramePump::Register(&NativeMessages::Pump), true);

}  // namespace

void NativeMessages::Send(std::string object, std::string method, std::string text) {
  Send(NativeMessage{std::move(object), std::move(method), std::move(text)});
}

void NativeMessages::Send(NativeMessage message) {
  auto& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.messages.push_back(std::move(message));
}

std::size_t NativeMessages::Pending() {
  auto& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.messages.size();
}

void NativeMessages::Clear() {
  auto& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.messages.clear();
}

void NativeMessages::Pump() {
  (void)pumpRegistered;
  std::vector<NativeMessage> batch;
  {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    // Swapped out under the lock and delivered after its release: a handler that sends would
    // otherwise lock this mutex a second time on the same thread.
    batch.swap(q.messages);
  }
  for (const auto& m : batch) Deliver(m);
}

int NativeMessages::Deliver(const NativeMessage& message) {
  GameObject* target = GameObject::Find(message.object);
  if (target == nullptr) {
    EngineLog::Warning("SendMessage: object " + LoggableText(message.object) + " not found!");
    return 0;
  }
  const int ran = MessageHandlers::Dispatch(target, message.method, message.text);
  if (ran == 0) EngineLog::Warning("SendMessage " + LoggableText(message.method) + " has no receiver!");
  return ran;
}

}  // namespace quarle::engine
