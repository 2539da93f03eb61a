/*
 * Keeps the handlers of all components in one static table, keyed by instance id and then by
 * handler name. Registering and unregistering edit that table; dispatching walks an object's
 * components and looks each id up in it. The table holds ids and not pointers, so a component's
 * liveness is tested through its id before its handler runs.
 */
#include "engine/android/message_handlers.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle_guard.h"

namespace quarle::engine {
namespace {

using Table = std::unordered_map<int, std::map<std::string, MessageHandlers::Handler, std::less<>>>;

Table& Handlers() {
  static Table table;
  return table;
}

}  // namespace

void MessageHandlers::Register(const Component* component, std::string method, Handler handler) {
  auto& table = Handlers();
  std::erase_if(table, [](const auto& entry) { return !Object::IsAlive(entry.first); });
  table[component->GetInstanceID()][std::move(method)] = std::move(handler);
}

void MessageHandlers::Unregister(const Component* component) { Handlers().erase(component->GetInstanceID()); }

bool MessageHandlers::Has(const Component* component, std::string_view method) {
  const auto& table = Handlers();
  auto it = table.find(component->GetInstanceID());
  return it != table.end() && it->second.find(method) != it->second.end();
}

int MessageHandlers::Dispatch(const GameObject* object, std::string_view method, const std::string& text) {
  // Ids first: a handler may add or destroy components of this very object.
  std::vector<int> ids;
  for (const auto& c : object->components()) ids.push_back(c->GetInstanceID());
  int ran = 0;
  for (int id : ids) {
    if (!Object::IsAlive(id)) continue;
    // Looked up afresh for each id, since a handler that registers can rehash the table and leave
    // an older iterator dangling.
    auto& table = Handlers();
    auto entry = table.find(id);
    if (entry == table.end()) continue;
    auto handler = entry->second.find(method);
    if (handler == entry->second.end()) continue;
    const Handler call = handler->second;  // the handler may re-register and replace itself
    // Counted before the call, so a handler that throws still counts as run.
    ++ran;
    Guarded([&] { call(text); });
  }
  return ran;
}

}  // namespace quarle::engine
