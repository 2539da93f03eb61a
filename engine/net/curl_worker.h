#pragma once
// The network thread: one curl multi handle and the transfers it runs. The main thread hands
// transfers in (Submit, Cancel) and takes events out (TakeEvents) under one mutex; it never
// waits for the network. The loop is curl's own: perform, collect finished transfers,
// refill free slots up to the cap, then poll until a socket is ready or the main thread
// wakes it.

#include <curl/curl.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/web_transfer.h"

namespace quarle::engine {

struct TransferEvent {
  enum class Kind {
    // The final response's status and headers are in; the body is on its way.
    HeadersReady,
    // The transfer is over; its response fields now belong to the main thread.
    Finished,
  };
  Kind kind;
  std::shared_ptr<WebTransfer> transfer;
  long responseCode = 0;
  std::string statusLine;
  HeaderList headers;
};

class CurlWorker {
 public:
  // Transfers running at once; the rest wait in submission order.
  static constexpr std::size_t kMaxConcurrent = 16;

  // Creates the multi handle and starts the thread. Returns null, with curl's message in
  // `error`, when either cannot be had.
  static std::unique_ptr<CurlWorker> Start(std::string& error);
  // Stops and joins the thread, then frees every handle still held.
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  // Main thread.
  void Submit(std::shared_ptr<WebTransfer> transfer);
  // Drops the transfer wherever it is; no event follows for it once the worker sees this.
  void Cancel(std::shared_ptr<WebTransfer> transfer);
  std::vector<TransferEvent> TakeEvents();
  // Finished transfers whose events wait for the main thread.
  std::size_t FinishedWaiting() const;

  // Worker thread (transfer callbacks).
  void PostHeaders(std::shared_ptr<WebTransfer> transfer, long code, std::string statusLine,
                   HeaderList headers);

 private:
  explicit CurlWorker(CURLM* multi);
  void Run();
  void Refill();
  bool CollectFinished();
  void Drop(const std::shared_ptr<WebTransfer>& transfer);
  void PostFinished(std::shared_ptr<WebTransfer> transfer);

  CURLM* multi_;

  mutable std::mutex mutex_;
  bool stop_ = false;
  std::vector<std::shared_ptr<WebTransfer>> submitted_;
  std::vector<std::shared_ptr<WebTransfer>> cancelled_;
  std::vector<TransferEvent> events_;

  // Worker thread only (and the destructor, after the join).
  std::deque<std::shared_ptr<WebTransfer>> waiting_;
  std::unordered_map<WebTransfer*, std::shared_ptr<WebTransfer>> active_;

  std::thread thread_;
};

}  // namespace quarle::engine
