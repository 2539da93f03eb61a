#pragma once
// A custom wait condition: a body awaiting one (directly, or through
// RoutineBase::WaitForCustomYieldInstruction) goes on in the first frame whose test says it
// may; the test runs on the main thread, once at the await and then once per frame. The
// awaiting body does not own the condition: it must outlive the wait.

namespace quarle {

class CustomYieldInstruction {
 public:
  CustomYieldInstruction() = default;
  CustomYieldInstruction(const CustomYieldInstruction&) = default;
  CustomYieldInstruction& operator=(const CustomYieldInstruction&) = default;
  virtual ~CustomYieldInstruction() = default;
  // True while the wait must go on.
  virtual bool keepWaiting() = 0;
};

// The framework's own condition: never keeps waiting, so awaiting it ends at its first test.
class WaitForUpdate final : public CustomYieldInstruction {
 public:
  bool keepWaiting() override { return false; }
};

}  // namespace quarle
