/*
 * Exercises the shared manager object and the main-thread action queue against a live engine
 * player. The player is declared before the managers are created, and queued actions run only when
 * the test steps a frame, so the expectations after a step see the whole queue's effect.
 */
#include <gtest/gtest.h>

#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "shell/main_thread_mgr.h"

namespace quarle {
namespace {

class OtherMgr : public BaseMgr<OtherMgr> {};

TEST(BaseMgrTest, ManagersAreSingleComponentsOfOnePersistentObject) {
  engine::Player player;
  MainThreadMgr* a = MainThreadMgr::Create();
  EXPECT_EQ(MainThreadMgr::Create(), a);
  OtherMgr* b = OtherMgr::Create();
  EXPECT_EQ(a->gameObject(), b->gameObject());
  EXPECT_EQ(a->gameObject()->name(), "__Manager__");
  player.scene().Load(nlohmann::json::parse(R"({"objects": []})"));
  EXPECT_EQ(engine::GameObject::Find("__Manager__"), a->gameObject()) << "kept across scene loads";
}

TEST(MainThreadMgrTest, ActionsQueuedByActionsRunInTheSameFrameAfterTheOthers) {
  engine::Player player;
  MainThreadMgr* mgr = MainThreadMgr::Create();
  std::vector<std::string> order;
  // The nested action is queued while the queue is already being run. "second" was queued before
  // the step, so it goes ahead of the nested one, and a single step yields all three entries.
  mgr->Invoke([&] {
    order.push_back("first");
    mgr->Invoke([&] { order.push_back("queued by first"); });
  });
  mgr->Invoke([&] { order.push_back("second"); });
  player.Step(0.016f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "queued by first"}));
  EXPECT_TRUE(mgr->delegates.empty());
  player.Step(0.016f);
  EXPECT_EQ(order.size(), 3u) << "each action runs once";
}

TEST(MainThreadMgrTest, AFailingActionIsLoggedAndTheRestStillRun) {
  engine::Player player;
  engine::LogCapture log;
  MainThreadMgr* mgr = MainThreadMgr::Create();
  bool after = false;
  // The throwing action is queued first, so that `after` can become true only if the run goes on
  // past the exception.
  mgr->Invoke([] { throw std::runtime_error("broken action"); });
  mgr->Invoke([&] { after = true; });
  player.Step(0.016f);
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains("broken action"));
  EXPECT_TRUE(mgr->delegates.empty());
}

}  // namespace
}  // namespace quarle
