// Filling and disposing the manager registry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "assets/assetbundle_mgr.h"
#include "assets/pool_mgr.h"
#include "assets/ui_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "hotfix/ilr_mgr.h"
#include "shell/main_thread_mgr.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tasks/tasks.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

// Points at the running test's list between SetUp and TearDown and is null otherwise, so whatever
// notes a disposal must run within that span.
std::vector<std::string>* gDisposed = nullptr;

// A manager that notes its Dispose instead of releasing anything.
template <typename Base>
class Noting : public Base {
 public:
  // AddComponent hands its argument to this constructor; the name tells the managers apart in the
  // list.
  explicit Noting(std::string name = {}) : name_(std::move(name)) {}
  // Does not call the base version, so the list shows just which managers were reached and in what
  // order.
  void Dispose() override { gDisposed->push_back(name_); }

 private:
  std::string name_;
};

class MgrLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineLog::SetConsole(false);
    gDisposed = &disposed;
  }
  // The player goes first, while gDisposed is still set: destroying the task manager stops its
  // root task, and that callback writes to the list. Clearing the pointer earlier would make it
  // write through null.
  void TearDown() override {
    player.reset();
    Mgr::ResetForTests();
    gDisposed = nullptr;
    engine::EngineLog::SetConsole(true);
  }
  // Every slot filled with a noting manager on one holder; a root task whose stop is noted
  // as "Task".
  void FillNoting() {
    // The same name that Mgr::Initialize gives its holder, so tests can find either one with the
    // same lookup.
    engine::GameObject* holder = engine::GameObject::Create("__Manager__");
    Mgr::Assetbundle = holder->AddComponent<Noting<AssetbundleMgr>>("Assetbundle");
    Mgr::UI = holder->AddComponent<Noting<UIMgr>>("UI");
    Mgr::ILR = holder->AddComponent<Noting<ILRMgr>>("ILR");
    Mgr::VersionCheck = holder->AddComponent<Noting<VersionCheckMgr>>("VersionCheck");
    // A real task manager, which does not note its own disposal; the root task started below does
    // that for it.
    Mgr::Task = holder->AddComponent<CTaskMgr>();
    Mgr::MainThread = holder->AddComponent<Noting<MainThreadMgr>>("MainThread");
    Mgr::PoolMgr = holder->AddComponent<Noting<PoolMgr>>("PoolMgr");
    // No test here steps a frame, so the wait cannot run out, and "Task" appears only when the
    // root is stopped.
    Mgr::Task->Run(RoutineBase::WaitForSeconds(1000.0f),
                   [](std::exception_ptr) { gDisposed->push_back("Task"); });
  }

  // Declared before the list and so destroyed after it if left to the destructors; TearDown resets
  // it while the list still exists.
  std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
  std::vector<std::string> disposed;
};

TEST_F(MgrLifecycleTest, InitializeCreatesEachManagerOnTheOneHolderInRegistryOrder) {
  Mgr::Initialize();
  engine::GameObject* holder = engine::GameObject::Find("__Manager__");
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->persistent());
  std::vector<std::string> types;
  // The holder also carries its transform, which the cast leaves out. typeid on the dereferenced
  // pointer gives the actual class, so the names can be compared in order.
  for (const auto& c : holder->components())
    if (dynamic_cast<IBaseMgr*>(c.get()) != nullptr) types.push_back(typeid(*c).name());
  const std::vector<std::string> expected = {typeid(AssetbundleMgr).name(), typeid(UIMgr).name(),
                                             typeid(ILRMgr).name(),         typeid(VersionCheckMgr).name(),
                                             typeid(CTaskMgr).name(),       typeid(MainThreadMgr).name(),
                                             typeid(PoolMgr).name()};
  EXPECT_EQ(types, expected);
  // The slots must hold the holder's own components, not separate instances.
  EXPECT_EQ(Mgr::Assetbundle, holder->GetComponent<AssetbundleMgr>());
  EXPECT_EQ(Mgr::UI, holder->GetComponent<UIMgr>());
  EXPECT_EQ(Mgr::ILR, holder->GetComponent<ILRMgr>());
  EXPECT_EQ(Mgr::VersionCheck, holder->GetComponent<VersionCheckMgr>());
  EXPECT_EQ(Mgr::Task, holder->GetComponent<CTaskMgr>());
  EXPECT_EQ(Mgr::MainThread, holder->GetComponent<MainThreadMgr>());
  EXPECT_EQ(Mgr::PoolMgr, holder->GetComponent<PoolMgr>());

  // A second call finds the same managers.
  ILRMgr* ilr = Mgr::ILR;
  Mgr::Initialize();
  EXPECT_EQ(Mgr::ILR, ilr);
  // A second set of managers on the holder would give 15 components instead of 8.
  EXPECT_EQ(holder->components().size(), expected.size() + 1) << "the transform and the seven managers";
}

TEST_F(MgrLifecycleTest, DisposeGoesInOrderLeavesTheMainThreadQueueAndKeepsTheSlots) {
  FillNoting();
  // Leaves one delegate waiting, since no frame runs to take it; a Dispose that emptied the queue
  // would make the count below 0.
  Mgr::MainThread->Invoke([] {});
  ILRMgr* ilr = Mgr::ILR;
  Mgr::Dispose();
  // The MainThread slot holds a noting manager as well, so its absence from this list shows that
  // Dispose passes it over.
  EXPECT_EQ(disposed,
            (std::vector<std::string>{"Assetbundle", "UI", "ILR", "VersionCheck", "Task", "PoolMgr"}));
  EXPECT_EQ(Mgr::ILR, ilr);
  EXPECT_NE(Mgr::PoolMgr, nullptr);
  EXPECT_EQ(Mgr::MainThread->delegates.size(), 1u) << "the queue is not touched";
}

TEST_F(MgrLifecycleTest, DisposeSkipsEmptySlotsAndManagersThatWereDestroyed) {
  FillNoting();
  // The component itself stays alive on the holder; only the slot is empty, which is a different
  // case from the destroyed manager below.
  Mgr::UI = nullptr;
  Mgr::Task = nullptr;
  // Destroyed first, as the player's teardown destroys "__Manager__" before the start-up
  // component: the slot still holds the address.
  engine::Object::DestroyImmediate(Mgr::ILR);
  Mgr::Dispose();
  // Seven slots less the two empty ones, the destroyed ILR and the MainThread that is passed over
  // leave three.
  EXPECT_EQ(disposed, (std::vector<std::string>{"Assetbundle", "VersionCheck", "PoolMgr"}));

  // And with the whole holder gone, nothing is reached at all.
  engine::Object::DestroyImmediate(engine::GameObject::Find("__Manager__"));
  disposed.clear();  // the task manager stopped its root when it was destroyed
  // Slots such as Assetbundle still hold their old addresses here, so Dispose has to recognise a
  // destroyed manager before calling it.
  Mgr::Dispose();
  EXPECT_TRUE(disposed.empty());
}

}  // namespace
}  // namespace quarle
