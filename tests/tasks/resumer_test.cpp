// Resumers: waking a waiting body from outside the tree, early and late resumes, values,
// the value-type LightResumer and the refusal of a foreign resumer.

#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using ResumerTest = TaskTest;

// Every round awaits the same resumer, so a resume that comes between two awaits counts for the
// next one. Rounds are numbered from 1 in the trace.
CTask<> AwaitTimes(IResumer<>* resumer, int times, Trace* trace) {
  for (int i = 1; i <= times; ++i) {
    co_await *resumer;
    trace->push_back("woke " + std::to_string(i));
  }
}

TEST_F(ResumerTest, AResumeBeforeTheAwaitIsRememberedAndTheAwaitContinuesAtOnce) {
  auto resumer = RoutineBase::GetResumer();
  Trace trace;
  // No body waits yet, so the resumer has to hold this resume until the await inside Run uses it
  // up.
  resumer->Resume();
  CTaskHandle handle = Manager().Run(AwaitTimes(resumer.get(), 1, &trace));
  EXPECT_EQ(trace, Trace({"woke 1"}));
  EXPECT_TRUE(handle.IsDead()) << "the body suspended although the resume had come first";
  // The await must clear the remembered resume; a flag left set would let the next await on this
  // resumer pass without a wake-up.
  EXPECT_FALSE(static_cast<Resumer<>&>(*resumer).WasResumed());
  RoutineBase::ReleaseResumer(resumer);
}

CTask<> Receive(IResumer<int>* resumer, std::vector<int>* received, int times) {
  for (int i = 0; i < times; ++i) received->push_back(co_await *resumer);
}

TEST_F(ResumerTest, AValueResumedTwiceBeforeTheAwaitYieldsTheSecondValue) {
  auto resumer = RoutineBase::GetResumer<int>();
  std::vector<int> received;
  resumer->Resume(1);
  // The resumer keeps one pending value, not a queue: 2 overwrites 1, and the single await
  // receives 2.
  resumer->Resume(2);
  Manager().Run(Receive(resumer.get(), &received, 1));
  EXPECT_EQ(received, std::vector<int>({2}));
  RoutineBase::ReleaseResumer(resumer);
}

TEST_F(ResumerTest, AValueIsDeliveredToTheWaitingBodyInsideTheResume) {
  auto resumer = RoutineBase::GetResumer<int>();
  std::vector<int> received;
  Manager().Run(Receive(resumer.get(), &received, 2));
  // No Update runs between the resume and the check, so the body must have run inside this call.
  // It has also reached its second await by then, which is why 20 finds a waiter.
  resumer->Resume(10);
  EXPECT_EQ(received, std::vector<int>({10}));
  resumer->Resume(20);
  EXPECT_EQ(received, std::vector<int>({10, 20}));
  RoutineBase::ReleaseResumer(resumer);
}

TEST_F(ResumerTest, TwoResumesWhileABodyWaitsWakeItOnceOrTwiceAsItAwaitsAgain) {
  struct Case {
    int awaits;
    Trace trace;
    bool pendingAfter;
  };
  // With one await the first resume ends the body, and the second finds no waiter and stays
  // pending. With two awaits the first resume carries the body to its second await, so the second
  // resume wakes it again and nothing is left pending.
  for (const Case& c : {Case{1, {"woke 1"}, true}, Case{2, {"woke 1", "woke 2"}, false}}) {
    auto resumer = RoutineBase::GetResumer();
    Trace trace;
    Manager().Run(AwaitTimes(resumer.get(), c.awaits, &trace));
    resumer->Resume();
    resumer->Resume();
    EXPECT_EQ(trace, c.trace) << c.awaits << " awaits";
    EXPECT_EQ(static_cast<Resumer<>&>(*resumer).WasResumed(), c.pendingAfter) << c.awaits << " awaits";
    RoutineBase::ReleaseResumer(resumer);
  }
}

TEST_F(ResumerTest, AResumeForAStoppedWaiterIsIgnoredAndNotRemembered) {
  auto resumer = RoutineBase::GetResumer();
  Trace trace;
  CTaskHandle handle = Manager().Run(AwaitTimes(resumer.get(), 1, &trace));
  // Stopping the task leaves a dead waiter behind in the resumer. The next resume is spent on it,
  // unlike a resume that finds no waiter at all, which is remembered.
  handle.Stop();
  resumer->Resume();
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(static_cast<Resumer<>&>(*resumer).WasResumed());

  // A new waiter therefore really waits.
  CTaskHandle second = Manager().Run(AwaitTimes(resumer.get(), 1, &trace));
  EXPECT_FALSE(second.IsDead());
  resumer->Resume();
  EXPECT_EQ(trace, Trace({"woke 1"}));
  RoutineBase::ReleaseResumer(resumer);
}

TEST_F(ResumerTest, AResumerGivenBackIsIdleWhenTakenAgain) {
  auto resumer = RoutineBase::GetResumer();
  resumer->Resume();
  IResumer<>* object = resumer.get();
  RoutineBase::ReleaseResumer(resumer);
  auto again = RoutineBase::GetResumer();
  // The flag check below means something only if the pool hands out the same object. The old
  // pointer is compared here, not dereferenced.
  ASSERT_EQ(again.get(), object);
  EXPECT_FALSE(static_cast<Resumer<>&>(*again).WasResumed());
  RoutineBase::ReleaseResumer(again);
}

// Takes a next-frame marker inside a step, so the marker becomes a child of this task, and hands
// it to the test without awaiting it. The gate then keeps the parent waiting.
CTask<> TakeMarker(CTask<>* marker, IResumer<>* gate) {
  *marker = RoutineBase::WaitForNextFrame();
  co_await *gate;
}

TEST_F(ResumerTest, ALightResumerStepsItsMarkerOnlyWhileTheMarkerIsInTheSameUse) {
  enum class Then { Finished, Stopped, Reused };
  for (Then then : {Then::Finished, Then::Stopped, Then::Reused}) {
    auto gate = RoutineBase::GetResumer();
    CTask<> marker;
    std::vector<CTask<>> taken;
    Manager().Run(TakeMarker(&marker, gate.get()));
    // The resumer is bound to the marker together with its current id. The id is what tells this
    // use from a later use of the same pooled object.
    LightResumer light(marker, marker->Id());
    switch (then) {
      case Then::Finished:
        marker->Step();
        break;
      case Then::Stopped:
        marker->Stop();
        break;
      case Then::Reused: {
        gate->Resume();  // the parent ends and gives its markers back
        TaskRoutine<>* object = marker.get();
        // The marker need not be the first object the pool hands out, so up to three are taken.
        // The loop ends as soon as the marker's object is live again.
        for (int i = 0; i < 3 && marker.get() == object && marker->IsDead(); ++i) {
          taken.push_back(CTask<>(RoutineBase::Get<TaskRoutine<>>(true)));
          if (taken.back().get() == object) marker = taken.back();
        }
        ASSERT_FALSE(marker->IsDead()) << "the marker object was not taken again";
        break;
      }
    }
    // In all three cases the marker has left the use the light resumer was made for, so the resume
    // must leave its state as it is.
    const auto stateBefore = marker->GetState();
    light.Resume();
    EXPECT_EQ(marker->GetState(), stateBefore);
    if (then == Then::Reused) {
      EXPECT_FALSE(marker->IsDead()) << "the new use was stepped by a stale light resumer";
    }
    marker = {};
    RoutineBase::ReleaseResumer(gate);
  }
}

class ForeignResumer final : public IResumer<> {
 public:
  void Resume() override {}
  void Reset() override {}
};

CTask<> AwaitForeign(IResumer<>* resumer) { co_await *resumer; }

TEST_F(ResumerTest, AResumerThatIsNotAPooledResumerIsRefusedWithAClearError) {
  Ref<IResumer<>> foreign(new ForeignResumer);
  Trace trace;
  // The refusal is raised at the await inside the body, so it ends the root and reaches the stop
  // callback instead of leaving Run as an exception.
  Manager().Run(AwaitForeign(foreign.get()), RecordStop(&trace));
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(
      trace[0],
      "stop: Cannot await a resumer of type quarle::testing::(anonymous namespace)::ForeignResumer: only "
      "resumers taken from RoutineBase::GetResumer can be awaited");
}

}  // namespace
}  // namespace quarle::testing
