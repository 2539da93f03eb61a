/*
 * Finds or adds the listener on a game object, with the component overload going through the
 * object that owns the component.
 */
#include "ui/event_listener.h"

namespace quarle {

EventListener* EventListener::Get(engine::GameObject* go) {
  return go != nullptr ? go->GetOrAddComponent<EventListener>() : nullptr;
}

EventListener* EventListener::Get(const engine::Component* component) {
  return component != nullptr ? Get(component->gameObject()) : nullptr;
}

}  // namespace quarle
