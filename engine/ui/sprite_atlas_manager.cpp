/*
 * Matches sprite requests with atlases that arrive later. A request whose atlas is known is bound
 * at once; otherwise it joins a waiting list and the tag is announced through an event, unless a
 * request for it is already in flight. The answer comes back through Register, which stores the
 * atlas and serves the waiters of its name. All of this shares one static state.
 */
#include "engine/ui/sprite_atlas_manager.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

struct Waiter {
  std::string tag;
  std::string spriteName;
  int ownerId;
  SpriteAtlasManager::SpriteBinder bind;
};

struct State {
  // Weak pointers: registering does not keep an atlas alive, so whoever loaded it must hold it.
  std::map<std::string, std::weak_ptr<SpriteAtlas>> atlases;
  std::vector<Waiter> waiting;
  std::set<std::string> inFlight;
};

State& S() {
  static State state;
  return state;
}

void DropDeadWaiters() {
  auto& w = S().waiting;
  w.erase(std::remove_if(w.begin(), w.end(), [](const Waiter& x) { return !Object::IsAlive(x.ownerId); }),
          w.end());
}

void Ask(const std::string& tag) {
  State& s = S();
  if (s.inFlight.count(tag) != 0) return;
  auto& event = SpriteAtlasManager::atlasRequested();
  if (event.listenerCount() == 0) {
    EngineLog::Warning("SpriteAtlasManager: nobody answers the request for atlas '" + tag + "'");
    return;
  }
  // Marked before the event is raised, because a listener may answer inside Invoke. Marking
  // afterwards would leave the tag in flight for good and block later requests.
  s.inFlight.insert(tag);
  event.Invoke(tag, [tag](std::shared_ptr<SpriteAtlas> atlas) {
    // A null answer also clears the mark, so the next RequestSprite for this tag asks again; the
    // waiters stay queued.
    S().inFlight.erase(tag);
    if (atlas) SpriteAtlasManager::Register(std::move(atlas));
  });
}

}  // namespace

EngineEvent<const std::string&, SpriteAtlasManager::AtlasCallback>& SpriteAtlasManager::atlasRequested() {
  static EngineEvent<const std::string&, AtlasCallback> event;
  return event;
}

EngineEvent<std::shared_ptr<SpriteAtlas>>& SpriteAtlasManager::atlasRegistered() {
  static EngineEvent<std::shared_ptr<SpriteAtlas>> event;
  return event;
}

void SpriteAtlasManager::Register(std::shared_ptr<SpriteAtlas> atlas) {
  if (!atlas) return;
  State& s = S();
  const std::string tag = atlas->name();
  s.atlases[tag] = atlas;
  s.inFlight.erase(tag);
  atlasRegistered().Invoke(atlas);
  DropDeadWaiters();
  // Matching waiters leave the list before any binder runs, since a binder may call RequestSprite
  // and change the list during the walk.
  std::vector<Waiter> ready;
  auto& w = s.waiting;
  for (auto it = w.begin(); it != w.end();) {
    if (it->tag == tag) {
      ready.push_back(std::move(*it));
      it = w.erase(it);
    } else {
      ++it;
    }
  }
  // A binder may destroy other waiting components: check each owner right before its call.
  for (Waiter& x : ready)
    if (Object::IsAlive(x.ownerId)) x.bind(atlas->GetSprite(x.spriteName));
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::GetAtlas(const std::string& tag) {
  auto& atlases = S().atlases;
  auto it = atlases.find(tag);
  if (it == atlases.end()) return nullptr;
  std::shared_ptr<SpriteAtlas> atlas = it->second.lock();
  if (!atlas || atlas->unloaded()) {
    atlases.erase(it);
    return nullptr;
  }
  return atlas;
}

void SpriteAtlasManager::RequestSprite(const std::string& tag, const std::string& spriteName,
                                       const Component* owner, SpriteBinder bind) {
  if (owner == nullptr || !bind) return;
  if (std::shared_ptr<SpriteAtlas> atlas = GetAtlas(tag)) {
    bind(atlas->GetSprite(spriteName));
    return;
  }
  DropDeadWaiters();
  auto& w = S().waiting;
  const int id = owner->GetInstanceID();
  w.erase(std::remove_if(w.begin(), w.end(), [id](const Waiter& x) { return x.ownerId == id; }), w.end());
  w.push_back({tag, spriteName, id, std::move(bind)});
  // The waiter must already be queued here: a listener that answers immediately runs Register
  // before Ask returns.
  Ask(tag);
}

std::size_t SpriteAtlasManager::pendingCount() {
  DropDeadWaiters();
  return S().waiting.size();
}

void SpriteAtlasManager::Reset() {
  State& s = S();
  s.atlases.clear();
  s.waiting.clear();
  s.inFlight.clear();
}

}  // namespace quarle::engine
