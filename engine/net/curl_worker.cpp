/*
 * Runs transfers on one background thread. Submit and Cancel queue work under the mutex and wake
 * the poll; Run moves that work into its own lists, starts what fits, drives curl and posts
 * events, which the main thread collects with TakeEvents. The waiting and active lists need no
 * lock, because the destructor touches them only after joining the thread.
 */
#include "engine/net/curl_worker.h"

#include <algorithm>
#include <system_error>

namespace quarle::engine {
namespace {
// The poll wakes on socket activity and on curl_multi_wakeup; this only bounds a sleep when
// neither comes (curl's own timers are honoured inside the poll).
constexpr int kPollTimeoutMs = 1000;
}  // namespace

std::unique_ptr<CurlWorker> CurlWorker::Start(std::string& error) {
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) {
    error = curl_easy_strerror(CURLE_FAILED_INIT);
    return nullptr;
  }
  std::unique_ptr<CurlWorker> worker(new CurlWorker(multi));
  try {
    worker->thread_ = std::thread([w = worker.get()] { w->Run(); });
  } catch (const std::system_error& e) {
    // Returning destroys the worker; its thread is not joinable, so the destructor goes straight
    // to freeing the multi handle.
    error = e.what();
    return nullptr;
  }
  return worker;
}

CurlWorker::CurlWorker(CURLM* multi) : multi_(multi) {}

CurlWorker::~CurlWorker() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
  }
  // Reverse of set-up: easy handles leave the multi handle before either is freed.
  for (auto& [ptr, transfer] : active_) {
    curl_multi_remove_handle(multi_, transfer->Easy());
    // The request may still share the transfer, so clearing the list alone might not free its curl
    // handles.
    transfer->Release();
  }
  active_.clear();
  waiting_.clear();
  curl_multi_cleanup(multi_);
}

void CurlWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    submitted_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(multi_);
}

void CurlWorker::Cancel(std::shared_ptr<WebTransfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    cancelled_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(multi_);
}

std::vector<TransferEvent> CurlWorker::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

std::size_t CurlWorker::FinishedWaiting() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [](const TransferEvent& e) {
    return e.kind == TransferEvent::Kind::Finished;
  }));
}

void CurlWorker::PostHeaders(std::shared_ptr<WebTransfer> transfer, long code, std::string statusLine,
                             HeaderList headers) {
  std::lock_guard lock(mutex_);
  events_.push_back(TransferEvent{TransferEvent::Kind::HeadersReady, std::move(transfer), code,
                                  std::move(statusLine), std::move(headers)});
}

void CurlWorker::PostFinished(std::shared_ptr<WebTransfer> transfer) {
  std::lock_guard lock(mutex_);
  // The status stays 0 here because WebRequest::Finish reads the outcome from the transfer itself.
  events_.push_back(TransferEvent{TransferEvent::Kind::Finished, std::move(transfer), 0, {}, {}});
}

void CurlWorker::Run() {
  for (;;) {
    std::vector<std::shared_ptr<WebTransfer>> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      // Submissions move over before cancels are applied, so a transfer submitted and cancelled
      // between two passes is found in waiting_ and never begun.
      for (auto& transfer : submitted_) waiting_.push_back(std::move(transfer));
      submitted_.clear();
      cancelled.swap(cancelled_);
    }
    for (const auto& transfer : cancelled) Drop(transfer);
    Refill();
    int running = 0;
    // The mutex must be free here: transfer callbacks run inside this call, and PostHeaders locks
    // it.
    curl_multi_perform(multi_, &running);
    // Slots freed with work waiting: fill them now rather than after the next poll.
    if (CollectFinished() && !waiting_.empty()) continue;
    curl_multi_poll(multi_, nullptr, 0, kPollTimeoutMs, nullptr);
  }
}

void CurlWorker::Refill() {
  // With 16 active and 3 waiting, two finishing lets the next call begin two and leave one. A
  // transfer that fails to start takes no slot, so the loop moves on to the next.
  while (active_.size() < kMaxConcurrent && !waiting_.empty()) {
    std::shared_ptr<WebTransfer> transfer = std::move(waiting_.front());
    waiting_.pop_front();
    if (!transfer->Begin(this)) {
      PostFinished(std::move(transfer));
      continue;
    }
    const CURLMcode mc = curl_multi_add_handle(multi_, transfer->Easy());
    if (mc != CURLM_OK) {
      // Error and release come before the event, since posting it passes the transfer's fields to
      // the main thread.
      transfer->error = curl_multi_strerror(mc);
      transfer->Release();
      PostFinished(std::move(transfer));
      continue;
    }
    // std::move is only a cast, so get() still yields the pointer for the key; the share moves
    // inside emplace.
    active_.emplace(transfer.get(), std::move(transfer));
  }
}

bool CurlWorker::CollectFinished() {
  bool any = false;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message dies with the handle's removal; read it first.
    CURL* easy = msg->easy_handle;
    const CURLcode result = msg->data.result;
    void* owner = nullptr;
    // Begin stored the transfer's address as the private pointer, which is also its key in
    // active_.
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    auto found = active_.find(static_cast<WebTransfer*>(owner));
    curl_multi_remove_handle(multi_, easy);
    if (found == active_.end()) continue;
    std::shared_ptr<WebTransfer> transfer = std::move(found->second);
    active_.erase(found);
    // End frees the easy handle, so it must follow the removal from the multi handle.
    transfer->End(result);
    PostFinished(std::move(transfer));
    any = true;
  }
  return any;
}

// A transfer that has already finished is in neither list, so nothing happens here; its queued
// event stays and the pump skips it.
void CurlWorker::Drop(const std::shared_ptr<WebTransfer>& transfer) {
  if (auto found = active_.find(transfer.get()); found != active_.end()) {
    curl_multi_remove_handle(multi_, transfer->Easy());
    transfer->Release();
    active_.erase(found);
    return;
  }
  auto queued = std::find(waiting_.begin(), waiting_.end(), transfer);
  if (queued != waiting_.end()) waiting_.erase(queued);
}

}  // namespace quarle::engine
