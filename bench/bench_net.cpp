// Web requests over loopback: the cost of one request from Send to its delivery in the pump,
// many at once, a large body, and the per-frame cost of a pump with nothing to deliver.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/frame_pump.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"

namespace {

using quarle::engine::FramePump;
using quarle::engine::WebRequest;
using quarle::engine::WebRequestSystem;

class Host {
 public:
  Host() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // Otherwise Nagle holds the body back behind the headers until the client acknowledges.
    server_.set_tcp_nodelay(true);
    server_.Get("/small", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100, 's'), "application/octet-stream");
    });
    server_.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(large_, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Host() {
    WebRequestSystem::Shutdown();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  static constexpr std::size_t kLarge = 16 << 20;

 private:
  httplib::Server server_;
  std::string large_ = std::string(kLarge, 'L');
  std::thread thread_;
  int port_ = 0;
};

Host& TheHost() {
  static Host host;
  return host;
}

// Frames as fast as the machine runs them; a request is "done" at the pump that delivers it.
void PumpUntilIdle() {
  while (WebRequestSystem::InFlight() > 0) FramePump::RunAll();
}

void BM_SmallGetSendToDelivery(benchmark::State& state) {
  quarle::engine::EngineLog::SetConsole(false);
  const std::string url = TheHost().Url("/small");
  for (auto _ : state) {
    auto request = WebRequest::Get(url);
    request->Send();
    PumpUntilIdle();
    benchmark::DoNotOptimize(request->data().size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmallGetSendToDelivery)->UseRealTime();

void BM_ManySmallGetsAtOnce(benchmark::State& state) {
  const std::string url = TheHost().Url("/small");
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (std::size_t i = 0; i < count; ++i) {
      requests.push_back(WebRequest::Get(url));
      requests.back()->Send();
    }
    PumpUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManySmallGetsAtOnce)->Arg(16)->Arg(100)->UseRealTime();

void BM_LargeBody(benchmark::State& state) {
  const std::string url = TheHost().Url("/large");
  for (auto _ : state) {
    auto request = WebRequest::Get(url);
    request->Send();
    PumpUntilIdle();
    benchmark::DoNotOptimize(request->data().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Host::kLarge));
}
BENCHMARK(BM_LargeBody)->UseRealTime();

// What every frame pays once the network thread runs but nothing has finished.
void BM_PumpWithNothingToDeliver(benchmark::State& state) {
  auto warm = WebRequest::Get(TheHost().Url("/small"));
  warm->Send();
  PumpUntilIdle();
  for (auto _ : state) WebRequestSystem::Pump();
}
BENCHMARK(BM_PumpWithNothingToDeliver);

}  // namespace
