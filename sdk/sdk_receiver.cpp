/*
 * Finds or creates the named scene objects that take an outside SDK's messages, and ties each
 * handler name to its action.
 */
#include "sdk/sdk_receiver.h"

#include "engine/core/game_object.h"

namespace quarle {

SdkReceiver& SdkReceiver::Ensure(const std::string& objectName, const Declare& declare) {
  // A receiver found here is returned before `declare` runs, so a repeated call adds no handlers.
  if (engine::GameObject* existing = engine::GameObject::Find(objectName))
    if (SdkReceiver* receiver = existing->GetComponent<SdkReceiver>()) return *receiver;
  engine::GameObject* holder = engine::GameObject::Create(objectName);
  holder->DontDestroyOnLoad();
  SdkReceiver* receiver = holder->AddComponent<SdkReceiver>();
  declare(*receiver);
  return *receiver;
}

void SdkReceiver::On(std::string handler, engine::MessageHandlers::Handler action) {
  engine::MessageHandlers::Register(this, std::move(handler), std::move(action));
}

}  // namespace quarle
