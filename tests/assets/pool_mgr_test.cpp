/*
 * Tests the two kinds of pool behind PoolMgr: named pools that copy a template, and pools keyed by
 * element type. A named pool makes its copies up front, hands them out active and takes them back
 * inactive, growing when it runs out. A typed pool holds only what was released into it. Misuse
 * mostly shows up in the log, so the tests compare whole lists of warnings and errors, in the
 * order of the calls that caused them.
 */
#include "assets/pool_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/player.h"
#include "engine/log/engine_log.h"

namespace quarle {
namespace {

using engine::LogCapture;
using engine::LogType;

class PoolMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The player is a member and thus constructed before SetUp runs, so the manager is created
    // with a player in place.
    mgr = PoolMgr::Create();
    tpl = std::make_shared<engine::GameObjectTemplate>(
        "Coin", nlohmann::json::parse(R"({"name":"Coin","children":[{"name":"Glow"}]})"));
  }
  engine::Player player;
  PoolMgr* mgr = nullptr;
  std::shared_ptr<engine::GameObjectTemplate> tpl;
  LogCapture log;
};

TEST_F(PoolMgrTest, PoolGrowsPastItsInitialSizeAndWarnsOnceBeyondTheMaximum) {
  // Three copies are made at once, and the maximum is five.
  SceneObjectPool* pool = mgr->CreatePool("coins", 3, 5, tpl);
  engine::Transform* root = engine::GameObject::Find("__Manager__")->transform()->Find("__PoolRoot__");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->childCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(root->GetChild(i)->gameObject()->activeSelf());

  std::vector<engine::GameObject*> got;
  // The first three calls empty the pool and the fourth makes a new copy, which takes the size
  // from 3 to 4.
  for (int i = 0; i < 4; ++i) got.push_back(mgr->Get("coins"));
  // Copies that are handed out stay children of the pool root, so the child indexes still hold
  // here.
  EXPECT_EQ(got[0], root->GetChild(2)->gameObject()) << "the last copy made comes out first";
  EXPECT_EQ(got[2], root->GetChild(0)->gameObject());
  EXPECT_EQ(pool->poolSize, 4);
  EXPECT_TRUE(log.Lines(LogType::Warning).empty());
  // The fifth copy reaches the maximum silently. The sixth goes past it: the pool warns, yet still
  // returns a copy.
  got.push_back(mgr->Get("coins"));
  got.push_back(mgr->Get("coins"));
  EXPECT_EQ(pool->poolSize, 6);
  EXPECT_EQ(log.Lines(LogType::Warning),
            std::vector<std::string>{"No object available & cannot grow pool: coins"});
  for (auto* go : got) {
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->name(), "Coin(Clone)");
    EXPECT_NE(go->transform()->Find("Glow"), nullptr);
  }
}

TEST_F(PoolMgrTest, ReleaseReturnsCopiesAndWrongNamesAreReported) {
  mgr->CreatePool("coins", 1, 1, tpl);
  engine::GameObject* go = mgr->Get("coins");
  // A copy that its user has moved elsewhere must still be accepted back.
  go->transform()->SetParent(nullptr);
  mgr->Release("coins", go);
  EXPECT_FALSE(go->activeSelf());
  // The same pointer shows that the copy was reused and not made anew.
  EXPECT_EQ(mgr->Get("coins"), go);

  engine::GameObject* stray = engine::GameObject::Create("stray");
  mgr->Release("nope", stray);
  mgr->GetPool("coins")->ReturnObjectToPool("other", stray);
  EXPECT_EQ(mgr->Get("nope"), nullptr);
  EXPECT_TRUE(stray->activeSelf()) << "left alone";
  EXPECT_EQ(stray->transform()->parent(), nullptr);
  EXPECT_EQ(log.Lines(LogType::Warning), std::vector<std::string>{"No pool available with name: nope"});
  // The first error comes from ReturnObjectToPool with a wrong name, the second from Get. Release
  // with an unknown name only warns.
  EXPECT_EQ(log.Lines(LogType::Error),
            (std::vector<std::string>{"Trying to add object to incorrect pool coins ",
                                      "Invalid pool name specified: nope"}));
}

TEST_F(PoolMgrTest, IdleCopiesDestroyedByOthersAreNotHandedOut) {
  mgr->CreatePool("coins", 2, 5, tpl);
  engine::Transform* root = engine::GameObject::Find("__Manager__")->transform()->Find("__PoolRoot__");
  // The second child is the copy made last and so the next to come out, which means that Get meets
  // the destroyed one first.
  engine::Object::DestroyImmediate(root->GetChild(1)->gameObject());
  engine::GameObject* go = mgr->Get("coins");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->activeSelf());
}

struct Bullet {
  int id;
};

template <typename A, typename B>
struct Pair {
  struct Inner {};
};

TEST(PoolTypeKeyTest, SimpleNamesWithTheArityOfGenericTypes) {
  // The key drops namespaces, enclosing types and the arguments themselves, keeping only the
  // number of outermost arguments. The third case has commas at two depths but two outer
  // arguments, hence "Pair`2". Inner has no parameters of its own, so its key has no number
  // although Pair has two.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {PoolMgr::TypeKey(typeid(Bullet)), "Bullet"},
      {PoolMgr::TypeKey(typeid(ObjectPool<Bullet*>)), "ObjectPool`1"},
      {PoolMgr::TypeKey(typeid(Pair<int, ObjectPool<Pair<char, int>>>)), "Pair`2"},
      {PoolMgr::TypeKey(typeid(Pair<int, char>::Inner)), "Inner"},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

TEST_F(PoolMgrTest, TypeKeyedPoolsNeverMakeElementsAndReportDoubleRelease) {
  EXPECT_EQ(mgr->Get<Bullet*>(), nullptr) << "no pool yet";
  int gets = 0, releases = 0;
  ObjectPool<Bullet*>* pool =
      mgr->CreatePool<Bullet*>([&](Bullet*) { ++gets; }, [&](Bullet*) { ++releases; });
  EXPECT_EQ(mgr->GetPool<Bullet*>(), pool);
  // The key of a pointer type keeps its star, so Bullet and Bullet* would not share a pool.
  EXPECT_EQ(mgr->m_ObjectPools.count("Bullet*"), 1u);
  // An empty pool throws when asked directly, while the manager returned null when there was no
  // pool. The get callback does not run for the failed call, as the final count of 1 shows.
  EXPECT_THROW(pool->Get(), std::out_of_range);
  Bullet b{1};
  mgr->Release<Bullet*>(&b);
  // The second release is reported but still carried out: the callback runs again and the same
  // pointer lies in the pool twice.
  mgr->Release<Bullet*>(&b);
  EXPECT_EQ(
      log.Lines(LogType::Error),
      std::vector<std::string>{"Internal error. Trying to destroy object that is already released to pool."});
  EXPECT_EQ(pool->countInactive(), 2) << "pushed a second time all the same";
  EXPECT_EQ(mgr->Get<Bullet*>(), &b);
  EXPECT_EQ(gets, 1);
  EXPECT_EQ(releases, 2);
  // There were two releases against one successful Get, and the active count must still not fall
  // below zero.
  EXPECT_GE(pool->countActive(), 0);
}

}  // namespace
}  // namespace quarle
