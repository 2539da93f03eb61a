#pragma once
// Which components answer which native messages: a component declares named handlers that
// take the message's text, the way a script declares a method that SendMessage finds by
// name. A destroyed component's handlers are never called (ids are not reused); they are
// dropped at the next registration. Main thread.

#include <functional>
#include <string>
#include <string_view>

namespace quarle::engine {

class Component;
class GameObject;

class MessageHandlers {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // A second handler of the same name on the same component replaces the first.
  static void Register(const Component* component, std::string method, Handler handler);
  static void Unregister(const Component* component);
  static bool Has(const Component* component, std::string_view method);
  // Runs `method` on every live component of `object` that declares it, in component
  // order; an exception in one is logged as an error and the others still run. Returns
  // how many ran.
  static int Dispatch(const GameObject* object, std::string_view method, const std::string& text);
};

}  // namespace quarle::engine
