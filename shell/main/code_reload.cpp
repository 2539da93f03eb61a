// The development reload of the game's code (Main::ReloadCode). The old code must not run
// again once its reload began, so everything that could call into it goes before its domain
// is unloaded: the tasks of the task manager (the old code's async methods and waits), every
// tween (their callbacks are its delegates), the UI root with its screens and whatever the
// code added to the scene (components of its screens hold its click handlers), and the pools
// it filled. What is still held after that is released with the domain (ClrDomain::Unload).
// The bundles stay loaded, so the new code finds the templates it loads already there.

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "assets/pool_mgr.h"
#include "assets/ui_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/transform.h"
#include "engine/tween/dotween.h"
#include "hotfix/ilr_mgr.h"
#include "shell/main/main.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tasks/error_text.h"

namespace quarle {
namespace {

engine::Transform* CanvasOf() {
  engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
  return canvas != nullptr ? canvas->transform() : nullptr;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

std::vector<std::int32_t> Main::ObjectsBeforeCode() {
  std::vector<std::int32_t> ids;
  for (const auto& root : engine::Player::Current()->scene().roots()) ids.push_back(root->GetInstanceID());
  if (engine::Transform* canvas = CanvasOf())
    for (int i = 0; i < canvas->childCount(); ++i)
      ids.push_back(canvas->GetChild(i)->gameObject()->GetInstanceID());
  return ids;
}

void Main::UnloadCode() {
  isStart = false;
  if (Mgr::Task != nullptr) Mgr::Task->StopAll();
  engine::DOTween::KillAll();

  const auto kept = [this](const engine::GameObject* object) {
    return std::find(keptObjects_.begin(), keptObjects_.end(), object->GetInstanceID()) != keptObjects_.end();
  };
  std::vector<engine::GameObject*> made;
  for (const auto& root : engine::Player::Current()->scene().roots())
    if (!kept(root.get())) made.push_back(root.get());
  if (engine::Transform* canvas = CanvasOf())
    for (int i = 0; i < canvas->childCount(); ++i)
      if (engine::GameObject* child = canvas->GetChild(i)->gameObject(); !kept(child)) made.push_back(child);
  if (PoolMgr* pools = Mgr::PoolMgr) {
    pools->m_SceneObjectPools.clear();
    pools->m_ObjectPools.clear();
    if (engine::GameObject* idle = engine::GameObject::Find("__PoolRoot__")) made.push_back(idle);
  }
  // Now, not at the frame's end: their components must not see another frame.
  for (engine::GameObject* object : made) engine::Object::DestroyImmediate(object);

  if (UIMgr* ui = Mgr::UI) {
    ui->UIRoot = {};
    ui->uiNodeList.clear();
  }
  if (Mgr::ILR != nullptr) Mgr::ILR->Unload();
}

void Main::ReloadCode(std::function<void(std::exception_ptr, const ReloadTimes&)> done) {
  const Clock::time_point begin = Clock::now();
  UnloadCode();
  const Clock::time_point unloaded = Clock::now();
  // A root of its own, started after the old code's tasks were stopped; its end (an error
  // of a stage, or none) goes to `done`.
  Mgr::Task->Run(StartCode(), [this, done = std::move(done), begin, unloaded](std::exception_ptr failure) {
    ReloadTimes times{.unload = Seconds(unloaded - begin)};
    if (!failure && !isStart)
      failure = std::make_exception_ptr(std::runtime_error("the start was stopped before the entry point"));
    // What the run reports at its end is the last start's outcome.
    if (failure)
      startError = ErrorText(failure);
    else
      startError.reset();
    times.loaded = failure ? Clock::now() : loadedAt_;
    times.load = Seconds(times.loaded - unloaded);
    if (done) done(failure, times);
  });
}

}  // namespace quarle
