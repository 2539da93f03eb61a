#pragma once
// A queue of actions run on the main thread, once, in the next frame. Not synchronised:
// only main-thread code queues actions.

#include <functional>
#include <vector>

#include "shell/base_mgr.h"

namespace quarle {

class MainThreadMgr : public BaseMgr<MainThreadMgr> {
 public:
  void Invoke(std::function<void()> _delegate) { delegates.push_back(std::move(_delegate)); }
  // Runs every queued action in order, including actions queued by those actions, then
  // empties the queue. An action that throws is logged and the others still run.
  void Execute();
  void Update() override { Execute(); }

  std::vector<std::function<void()>> delegates;
};

// An empty manager kept for the game code; nothing creates it.
class NetMgr : public BaseMgr<NetMgr> {};

}  // namespace quarle
