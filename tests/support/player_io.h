#pragma once
// Header only, for suites that link the network and bundle layers: waiting until the
// transfers and bundle reads started so far have finished on their worker threads, so that
// the next frame delivers all of them and every run of a test sees the same frames.

#include <chrono>
#include <thread>

#include "engine/bundle/bundle_worker.h"
#include "engine/net/web_request_system.h"

namespace quarle::testing {

// False when `budget` ran out first.
inline bool AwaitPlayerIo(std::chrono::milliseconds budget = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  while (engine::WebRequestSystem::InFlight() > engine::WebRequestSystem::FinishedWaiting() ||
         engine::BundleWorker::InFlight() > engine::BundleWorker::FinishedWaiting()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace quarle::testing
