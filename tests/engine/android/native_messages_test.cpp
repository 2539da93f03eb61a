/*
 * Checks how messages addressed by object name and handler name travel from a sender, on any
 * thread, to the components of the scene. Send puts a message in a static queue, and the frame
 * pump, run directly or through Player::Step, takes it out and calls the handlers registered for
 * it. The Receiver components write what they get into one shared vector, so its order is the
 * order of delivery. Undeliverable messages and failing handlers are observed through the captured
 * log. Because the queue outlives a test, it is emptied before each one.
 */
#include "engine/android/native_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/android/message_handlers.h"
#include "engine/core/frame_pump.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

// Records "<tag>.<handler>:<text>" for every handler it declares.
class Receiver : public Component {
 public:
  // The vector is borrowed, not owned. Several receivers may share it, which is how a test sees
  // the order across components.
  Receiver(std::vector<std::string>* seen, std::string tag, std::vector<std::string> handlers)
      : seen_(seen), tag_(std::move(tag)), handlers_(std::move(handlers)) {}
  // Runs while AddComponent is still in progress, so the handlers are registered by the time the
  // caller has the component's pointer.
  void Awake() override {
    // The lambda takes its own copy of the name, since h is a reference into the loop, but it
    // holds the component by raw pointer. It must therefore not be called once the component is
    // destroyed.
    for (const auto& h : handlers_)
      MessageHandlers::Register(
          this, h, [this, h](const std::string& t) { seen_->push_back(tag_ + "." + h + ":" + t); });
  }

 private:
  std::vector<std::string>* seen_;
  std::string tag_;
  std::vector<std::string> handlers_;
};

class NativeMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops whatever an earlier test left in the static queue, which would otherwise be delivered
    // in this test's first frame.
    NativeMessages::Clear();
    EngineLog::SetConsole(false);
    // The Player member is already constructed when SetUp runs, so the object is created with a
    // player in place.
    sdk = GameObject::Create("SDKMgr");
  }
  Player player;
  LogCapture log;
  std::vector<std::string> seen;
  GameObject* sdk = nullptr;
};

TEST_F(NativeMessagesTest, DeliveredInTheFramePumpToEveryComponentDeclaringTheHandler) {
  sdk->AddComponent<Receiver>(&seen, "a", std::vector<std::string>{"OnSdkMessage", "OnAdClose"});
  sdk->AddComponent<Receiver>(&seen, "b", std::vector<std::string>{"OnSdkMessage"});
  // Declares a handler of the same name on another object: the message must be routed by object
  // name too, and "other" must stay out of the result.
  GameObject::Create("Other")->AddComponent<Receiver>(&seen, "other", std::vector<std::string>{"OnAdClose"});

  NativeMessages::Send("SDKMgr", "OnSdkMessage", "{\"method_name\":\"x\"}");
  NativeMessages::Send("SDKMgr", "OnAdClose", "");
  EXPECT_TRUE(seen.empty()) << "nothing runs before the pump";
  EXPECT_EQ(NativeMessages::Pending(), 2u);
  player.Step(0.02f);
  // Messages are handled in the order sent and, within one message, components in the order they
  // were added. An empty text is still delivered, which leaves "a.OnAdClose:" with nothing after
  // the colon.
  EXPECT_EQ(seen, (std::vector<std::string>{"a.OnSdkMessage:{\"method_name\":\"x\"}",
                                            "b.OnSdkMessage:{\"method_name\":\"x\"}", "a.OnAdClose:"}));
  EXPECT_EQ(NativeMessages::Pending(), 0u);
}

TEST_F(NativeMessagesTest, MessagesFromOtherThreadsArriveInTheirOrder) {
  sdk->AddComponent<Receiver>(&seen, "r", std::vector<std::string>{"OnMsg"});
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  // The thread number is captured by value because the loop variable changes while the threads
  // start.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i)
        NativeMessages::Send("SDKMgr", "OnMsg", std::to_string(t) + "/" + std::to_string(i));
    });
  // The main thread pumps while the senders run; a frame budget stops a lost message from
  // hanging the test.
  for (int frame = 0; frame < 1'000'000 && seen.size() < kThreads * kEach; ++frame) player.Step(0.0f);
  // Joining first guarantees that all 800 sends have returned, so a single further step empties
  // the queue. The vector needs no lock, as the handlers append to it from the pumping thread
  // alone.
  for (auto& th : threads) th.join();
  player.Step(0.0f);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
  // Next number expected from each sender. Order is required within a thread; how the threads
  // interleave is left open.
  std::vector<int> next(kThreads, 0);
  for (const auto& s : seen) {
    const auto slash = s.find('/');
    // For "r.OnMsg:2/17" the text after the colon is "2/17". std::stoi stops at the slash and
    // gives thread 2, and the part after the slash gives message 17.
    const int t = std::stoi(s.substr(s.find(':') + 1, slash));
    EXPECT_EQ(std::stoi(s.substr(slash + 1)), next[static_cast<std::size_t>(t)]++) << s;
  }
}

TEST_F(NativeMessagesTest, UnknownTargetsWarnAndFailingHandlersStopOnlyThemselves) {
  sdk->AddComponent<Receiver>(&seen, "r", std::vector<std::string>{"OnMsg"});
  // Created without handlers so that Awake registers none; the throwing one is then added by hand,
  // after r's in component order.
  Component* thrower = sdk->AddComponent<Receiver>(&seen, "t", std::vector<std::string>{});
  MessageHandlers::Register(thrower, "OnMsg",
                            [](const std::string&) { throw std::runtime_error("handler failed"); });
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<Receiver>(&seen, "h", std::vector<std::string>{"OnMsg"});
  // An inactive object cannot be found by name, so it gets the same warning as one that does not
  // exist.
  hidden->SetActive(false);

  NativeMessages::Send("Nobody", "OnMsg", "1");
  NativeMessages::Send("SDKMgr", "OnNothing", "2");
  NativeMessages::Send("Hidden", "OnMsg", "3");
  // Sent last on purpose: it must still arrive after three undeliverable messages in the same
  // frame.
  NativeMessages::Send("SDKMgr", "OnMsg", "4");
  player.Step(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"r.OnMsg:4"}));
  EXPECT_EQ(log.Lines(LogType::Warning), (std::vector<std::string>{"SendMessage: object Nobody not found!",
                                                                   "SendMessage OnNothing has no receiver!",
                                                                   "SendMessage: object Hidden not found!"}));
  // A C++ exception from a handler is caught by the delivery code and logged under the managed
  // exception name, with its what() text behind it.
  EXPECT_EQ(log.Lines(LogType::Error), (std::vector<std::string>{"System.Exception: handler failed"}));
}

TEST_F(NativeMessagesTest, ADestroyedComponentNoLongerReceives) {
  Component* r = sdk->AddComponent<Receiver>(&seen, "r", std::vector<std::string>{"OnMsg"});
  EXPECT_TRUE(MessageHandlers::Has(r, "OnMsg"));
  // The component goes but its object stays, so the warning is about a missing receiver and not
  // about a missing object.
  Object::DestroyImmediate(r);
  NativeMessages::Send("SDKMgr", "OnMsg", "x");
  player.Step(0.02f);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(log.Contains("SendMessage OnMsg has no receiver!"));
}

TEST_F(NativeMessagesTest, MessagesSentByAHandlerWaitForTheNextFrame) {
  Component* relay = sdk->AddComponent<Receiver>(&seen, "r", std::vector<std::string>{"OnSecond"});
  // This relay answers to two names: OnSecond from Awake and OnFirst from here.
  MessageHandlers::Register(relay, "OnFirst", [&](const std::string& t) {
    seen.push_back("first:" + t);
    NativeMessages::Send("SDKMgr", "OnSecond", t + "+1");
  });
  NativeMessages::Send("SDKMgr", "OnFirst", "a");
  // One pump delivers what was queued before it began. The reply sent inside the handler waits, so
  // handlers that keep answering each other cannot hold a frame up for ever.
  FramePump::RunAll();
  EXPECT_EQ(seen, (std::vector<std::string>{"first:a"}));
  FramePump::RunAll();
  EXPECT_EQ(seen, (std::vector<std::string>{"first:a", "r.OnSecond:a+1"}));
}

}  // namespace
}  // namespace quarle::engine
