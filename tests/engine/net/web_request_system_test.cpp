// When and how outcomes reach the main thread: only in the pump, with live progress before
// it, aborts, dropped owners, many transfers at once and shutdown.

#include "engine/net/web_request_system.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/frame_pump.h"
#include "engine/net/curl_worker.h"
#include "engine/net/web_request.h"
#include "tests/engine/net/web_test_fixture.h"

namespace quarle::engine::testing {
namespace {

TEST_F(WebRequestTest, FinishedTransferIsDoneOnlyAfterThePump) {
  auto request = WebRequest::Get(Url("/hello"));
  int completions = 0;
  request->OnCompleted([&] { ++completions; });
  const std::size_t steps = FramePump::Count();
  request->Send();
  EXPECT_EQ(FramePump::Count(), steps + 1);  // the delivery step, registered by the first send

  ASSERT_TRUE(WaitUntil([] { return WebRequestSystem::FinishedWaiting() == 1; }));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(request->downloadedBytes(), 11u);  // live, before any pump
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "");

  WebRequestSystem::Pump();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(request->text(), "hello world");
  EXPECT_EQ(WebRequestSystem::InFlight(), 0u);
  WebRequestSystem::Pump();
  EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, ProgressAndHeadersAreSeenWhileTheBodyArrives) {
  struct Case {
    std::string path;
    float midProgress;  // unknown length: no progress until done
    std::string contentLength;
  };
  for (const Case& c :
       {Case{"/slow-known", 0.1f, std::to_string(kSlowTotal)}, Case{"/slow-chunked", 0.0f, ""}}) {
    SCOPED_TRACE(c.path);
    auto request = WebRequest::Get(Url(c.path));
    EXPECT_EQ(request->downloadedBytes(), 0u);
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return request->downloadedBytes() >= kSlowFirst; }));
    FramePump::RunAll();  // delivers the headers that came before those bytes

    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->downloadedBytes(), kSlowFirst);
    EXPECT_FLOAT_EQ(request->downloadProgress(), c.midProgress);
    EXPECT_FLOAT_EQ(request->progress(), c.midProgress);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), c.contentLength);

    gate_.Open();
    ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadedBytes(), kSlowTotal);
    EXPECT_EQ(request->data().size(), kSlowTotal);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    gate_.Close();  // the next case starts held again
  }
}

TEST_F(WebRequestTest, AbortCompletesAtTheNextPumpAndWinsOverALateFinish) {
  auto running = WebRequest::Get(Url("/slow-known"));
  std::vector<std::string> completed;
  running->OnCompleted([&] { completed.push_back("running:" + running->error()); });
  running->Send();
  ASSERT_TRUE(PumpUntil([&] { return running->downloadedBytes() >= kSlowFirst; }));

  auto finished = WebRequest::Get(Url("/hello"));
  finished->OnCompleted([&] { completed.push_back("finished:" + finished->error()); });
  finished->Send();
  ASSERT_TRUE(WaitUntil([] { return WebRequestSystem::FinishedWaiting() == 1; }));

  auto unsent = WebRequest::Get(Url("/hello"));
  unsent->OnCompleted([&] { completed.push_back("unsent:" + unsent->error()); });

  running->Abort();
  finished->Abort();
  unsent->Abort();
  unsent->Send();  // an aborted request stays aborted
  running->Abort();
  EXPECT_FALSE(running->isDone());
  EXPECT_EQ(WebRequestSystem::InFlight(), 3u);

  WebRequestSystem::Pump();
  EXPECT_EQ(completed, (std::vector<std::string>{"running:Request aborted", "finished:Request aborted",
                                                 "unsent:Request aborted"}));
  EXPECT_EQ(running->downloadedBytes(), kSlowFirst);
  EXPECT_TRUE(finished->text().empty());
  EXPECT_EQ(WebRequestSystem::InFlight(), 0u);

  // The worker let go of the aborted transfer: a new request still runs to its end.
  gate_.Open();
  auto next = WebRequest::Get(Url("/slow-known"));
  SendAndWait(next);
  EXPECT_EQ(next->error(), "");
  EXPECT_EQ(completed.size(), 3u);
}

TEST_F(WebRequestTest, RequestDroppedByItsOwnerStillCompletesAndIsReleased) {
  bool completed = false;
  std::weak_ptr<WebRequest> watch;
  {
    auto request = WebRequest::Get(Url("/slow-known"));
    watch = request;
    request->OnCompleted([&completed, raw = request.get()] { completed = raw->error().empty(); });
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return request->downloadedBytes() >= kSlowFirst; }));
  }
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(WebRequestSystem::InFlight(), 1u);
  gate_.Open();
  ASSERT_TRUE(PumpUntil([&] { return completed; }));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(WebRequestSystem::InFlight(), 0u);
}

TEST_F(WebRequestTest, FiftyRequestsAtOnceAllCompleteWithTheirOwnBodies) {
  constexpr int kCount = 50;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(WebRequest::Get(Url("/n/" + std::to_string(i))));
    requests.back()->Send();
  }
  EXPECT_EQ(WebRequestSystem::InFlight(), static_cast<std::size_t>(kCount));
  ASSERT_TRUE(PumpUntil([&] { return WebRequestSystem::InFlight() == 0; }));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_TRUE(requests[i]->isDone());
    EXPECT_EQ(requests[i]->error(), "") << i;
    EXPECT_EQ(requests[i]->text(), "body-" + std::to_string(i));
  }
  // Transfers overlap, but never more than the cap.
  EXPECT_GT(mostRunning_.load(), 1);
  EXPECT_LE(mostRunning_.load(), static_cast<int>(CurlWorker::kMaxConcurrent));
}

TEST_F(WebRequestTest, ShutdownAbortsWhatIsPendingAndTheSystemStartsAgain) {
  std::vector<std::string> completed;
  auto first = WebRequest::Get(Url("/stall"));
  auto second = WebRequest::Get(Url("/slow-known"));
  first->OnCompleted([&] { completed.push_back("first:" + first->error()); });
  second->OnCompleted([&] { completed.push_back("second:" + second->error()); });
  first->Send();
  second->Send();
  ASSERT_TRUE(PumpUntil([&] { return second->downloadedBytes() >= kSlowFirst; }));
  const std::size_t steps = FramePump::Count();

  WebRequestSystem::Shutdown();
  EXPECT_EQ(completed, (std::vector<std::string>{"first:Request aborted", "second:Request aborted"}));
  EXPECT_EQ(WebRequestSystem::InFlight(), 0u);
  EXPECT_EQ(FramePump::Count(), steps - 1);
  WebRequestSystem::Shutdown();  // twice is harmless

  auto again = WebRequest::Get(Url("/hello"));
  SendAndWait(again);
  EXPECT_EQ(again->text(), "hello world");
}

// Process exit with transfers running and no Shutdown: the network thread is joined by the
// system's own teardown instead of terminating or hanging the process, and the unrun
// callback is destroyed even though the request outlives the system (`request` is never
// destroyed by exit, as a bundle request its own callback holds is not).
TEST(WebRequestExitTest, ExitWithATransferInFlightEndsTheProcessCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Released {
    ~Released() { std::fputs("the callback's captures are released\n", stderr); }
  };
  EXPECT_EXIT(
      {
        // A server that accepts connections (the kernel does) but never answers.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(fd, 8);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
        request->OnCompleted(
            [released = std::make_shared<Released>()] { std::_Exit(3); });  // must not run at exit
        request->Send();
        std::this_thread::sleep_for(100ms);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "the callback's captures are released");
}

}  // namespace
}  // namespace quarle::engine::testing
