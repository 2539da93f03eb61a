#pragma once
// Messages from native code to a named scene object and handler, as the engine's
// UnitySendMessage delivers them: Send queues from any thread; the frame pump delivers
// on the main thread, at the start of the next frame, in the order sent, to every
// component of the object that registered a handler of that name (MessageHandlers).
// An unknown object or a handler nobody registered is a warning, never an error.

#include <cstddef>
#include <string>

namespace quarle::engine {

struct NativeMessage {
  std::string object;  // scene object name, as GameObject::Find takes it
  std::string method;  // handler name
  std::string text;    // its one text argument
  bool operator==(const NativeMessage&) const = default;
};

class NativeMessages {
 public:
  // Any thread.
  static void Send(std::string object, std::string method, std::string text);
  static void Send(NativeMessage message);
  // Messages sent and not yet delivered. Any thread.
  static std::size_t Pending();
  // Drops every queued message. Any thread.
  static void Clear();

  // The frame-pump step (registered once, before main): delivers what was queued before
  // it began; messages sent by the handlers it runs wait for the next frame. Main thread.
  static void Pump();
  // Delivers one message now; returns how many handlers ran. Main thread.
  static int Deliver(const NativeMessage& message);
};

}  // namespace quarle::engine
