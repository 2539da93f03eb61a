#pragma once
// The main-thread side of the player's web requests: the requests in flight, the network
// thread that runs their transfers, and the frame-pump step that delivers their outcome.
// The step is registered with FramePump the first time a request is sent; a transfer that
// ends on the network thread turns its request done only when the step next runs.

#include <cstddef>
#include <memory>
#include <string>

namespace quarle::engine {

class WebRequest;

class WebRequestSystem {
 public:
  // The frame-pump step: delivers aborts, arrived headers and finished transfers, running
  // OnCompleted callbacks in the order the transfers ended. Main thread only.
  static void Pump();
  // Requests sent (or aborted) and not yet done.
  static std::size_t InFlight();
  // Transfers the network thread has finished whose requests the next Pump completes.
  static std::size_t FinishedWaiting();
  // Stops and joins the network thread, then completes every request not yet done with
  // "Request aborted". Sending again afterwards starts a new thread. Process exit without
  // Shutdown stops the thread too, but runs no callbacks.
  static void Shutdown();
  // What process exit does, before it: joins the network thread and drops every callback of
  // the requests not yet done, unrun. For a program that ends while transfers are in flight:
  // libraries the thread uses (OpenSSL under libcurl) may clean up at exit before this
  // system's own state would, and the thread must have stopped by then.
  static void Stop();

 private:
  friend class WebRequest;
  static void Start(const std::shared_ptr<WebRequest>& request);
  static void Abort(const std::shared_ptr<WebRequest>& request);
  // Completes `request` with `error` at the next pump; until then it counts as in flight.
  static void Refuse(const std::shared_ptr<WebRequest>& request, std::string error);
};

}  // namespace quarle::engine
