#include "engine/net/web_request_system.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/frame_pump.h"
#include "engine/net/curl_worker.h"
#include "engine/net/web_request.h"

namespace quarle::engine {
namespace {

constexpr const char* kAborted = "Request aborted";

struct SystemState {
  bool curlReady = false;
  std::unique_ptr<CurlWorker> worker;
  // The system's share of every request in flight: an owner may drop its request, which then
  // still completes and runs its callbacks. Keyed by the transfer the worker's events name.
  std::unordered_map<WebTransfer*, std::shared_ptr<WebRequest>> inFlight;
  // Requests to complete with an error at the next pump (aborted, or refused at start).
  std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> failing;
  bool pumping = false;

  // Process exit: the thread must be joined before the statics it uses go away. Callbacks
  // are dropped unrun, since whatever they would touch may already be destroyed; dropping
  // them also frees an owner that its own callback holds (a bundle request holds its
  // download, whose callback holds the bundle request).
  ~SystemState() { Stop(); }
  void Stop() {
    worker.reset();
    for (auto& [transfer, request] : inFlight) request->DropCallbacks();
    inFlight.clear();
    failing.clear();
    if (curlReady) curl_global_cleanup();
    curlReady = false;
  }
};

SystemState& State() {
  static SystemState state;
  return state;
}

}  // namespace

void WebRequestSystem::Refuse(const std::shared_ptr<WebRequest>& request, std::string error) {
  SystemState& s = State();
  FramePump::Register(&WebRequestSystem::Pump);
  s.inFlight.emplace(request->transfer_.get(), request);
  s.failing.emplace_back(request, std::move(error));
}

void WebRequestSystem::Start(const std::shared_ptr<WebRequest>& request) {
  SystemState& s = State();
  FramePump::Register(&WebRequestSystem::Pump);
  if (!s.curlReady) {
    const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) {
      Refuse(request, curl_easy_strerror(rc));
      return;
    }
    s.curlReady = true;
  }
  if (!s.worker) {
    std::string error;
    s.worker = CurlWorker::Start(error);
    if (!s.worker) {
      Refuse(request, std::move(error));
      return;
    }
  }
  s.inFlight.emplace(request->transfer_.get(), request);
  s.worker->Submit(request->transfer_);
}

void WebRequestSystem::Abort(const std::shared_ptr<WebRequest>& request) {
  SystemState& s = State();
  Refuse(request, kAborted);
  if (request->sent_ && s.worker) s.worker->Cancel(request->transfer_);
}

void WebRequestSystem::Pump() {
  SystemState& s = State();
  // A callback that pumps again would deliver out of order; the outer pass finishes the work.
  if (s.pumping) return;
  s.pumping = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{s.pumping};

  // Aborts first: a request aborted before this frame stays aborted even if its transfer
  // ended meanwhile.
  auto failing = std::exchange(s.failing, {});
  for (auto& [request, error] : failing) {
    s.inFlight.erase(request->transfer_.get());
    request->Fail(std::move(error));
  }

  if (!s.worker) return;
  for (TransferEvent& event : s.worker->TakeEvents()) {
    auto found = s.inFlight.find(event.transfer.get());
    // Gone: aborted (the abort is delivered above or at the next pump) or shut down.
    if (found == s.inFlight.end() || found->second->aborted_) continue;
    if (event.kind == TransferEvent::Kind::HeadersReady) {
      found->second->ApplyHeaders(event.responseCode, std::move(event.headers));
      continue;
    }
    // The local share keeps the request alive through its own callbacks.
    std::shared_ptr<WebRequest> request = std::move(found->second);
    s.inFlight.erase(found);
    request->Finish();
    // A callback may have shut the system down.
    if (!s.worker) return;
  }
}

std::size_t WebRequestSystem::InFlight() { return State().inFlight.size(); }

std::size_t WebRequestSystem::FinishedWaiting() {
  const SystemState& s = State();
  return s.worker ? s.worker->FinishedWaiting() : 0;
}

void WebRequestSystem::Stop() {
  State().Stop();
  FramePump::Unregister(&WebRequestSystem::Pump);
}

void WebRequestSystem::Shutdown() {
  SystemState& s = State();
  s.worker.reset();
  auto inFlight = std::exchange(s.inFlight, {});
  auto failing = std::exchange(s.failing, {});
  FramePump::Unregister(&WebRequestSystem::Pump);
  if (s.curlReady) {
    curl_global_cleanup();
    s.curlReady = false;
  }

  // Callbacks run last, in the order the requests were created: one of them may send a new
  // request, which starts everything afresh. Everything in `failing` is also in `inFlight`.
  failing.clear();
  std::vector<std::shared_ptr<WebRequest>> pending;
  for (auto& [transfer, request] : inFlight) pending.push_back(std::move(request));
  std::sort(pending.begin(), pending.end(),
            [](const auto& a, const auto& b) { return a->sequence_ < b->sequence_; });
  for (const auto& request : pending) request->Fail(kAborted);
}

}  // namespace quarle::engine
