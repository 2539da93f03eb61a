// Runtime options: execution engine, start-once, the debugger agent's socket, internal
// calls. Each test needs its own process (ctest gives it one).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "tests/engine/clr/clr_test_support.h"

namespace quarle::engine {
namespace {

using testing::LoadHotFix;
using testing::StartRuntime;
using testing::TestOptions;

class ClrExecutionTest : public ::testing::TestWithParam<ClrExecution> {};

INSTANTIATE_TEST_SUITE_P(Execution, ClrExecutionTest, testing::BothEngines(), testing::EngineName);

TEST_P(ClrExecutionTest, TheChosenEngineRunsTheManagedCode) {
  if (!StartRuntime(TestOptions(GetParam()))) GTEST_SKIP() << "runtime already runs with other options";
  auto hotFix = LoadHotFix();
  EXPECT_EQ(hotFix.main.FindMethod("NativeSeesJit", 0).Invoke(), ClrValue(GetParam() == ClrExecution::Jit));
}

TEST(ClrRuntimeTest, WithoutOptionsTheInterpreterRunsAndLaterOptionsAreRefused) {
  if (ClrRuntime::IsStarted()) GTEST_SKIP() << "runtime already started in this process";
  testing::RegisterTestNatives();  // before the start: kept until then
  ASSERT_EQ(ClrRuntime::Options(), ClrRuntimeOptions());
  ClrDomain domain = ClrDomain::Create("Defaults", testing::ClrFixtureDir());  // starts the runtime
  EXPECT_TRUE(ClrRuntime::IsStarted());
  EXPECT_FALSE(ClrRuntime::KeepsSymbols());
  ClrType main =
      domain.LoadAssemblyFile(testing::ClrFixtureDir() / "HotFix_Quarle.dll").FindType("HotFix_Quarle.Main");
  EXPECT_EQ(main.FindMethod("NativeAdd", 2).Invoke({3, 4}), ClrValue(7));
  EXPECT_EQ(main.FindMethod("NativeSeesJit", 0).Invoke(), ClrValue(false));  // the interpreter is the default

  try {
    ClrRuntime::Configure(TestOptions(ClrExecution::Jit));
    ADD_FAILURE() << "options were taken after the start";
  } catch (const ClrError& e) {
    EXPECT_NE(std::string(e.what()).find("fixed once the runtime has started"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ClrRuntime::Options(), ClrRuntimeOptions());
  ClrRuntime::Start();  // a second start does nothing
}

TEST(ClrRuntimeTest, InternalCallsBindAfterTheStartAndAMissingOneIsAManagedError) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  auto hotFix = LoadHotFix();
  EXPECT_EQ(hotFix.main.FindMethod("NativeAdd", 2).Invoke({40, 2}), ClrValue(42));
  EXPECT_EQ(hotFix.main.FindMethod("NativeEcho", 1).Invoke({"中文😀"}), ClrValue("[中文😀]|4"));
  try {
    hotFix.main.FindMethod("NativeMissing", 0).Invoke();
    ADD_FAILURE() << "an unbound internal call ran";
  } catch (const ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.MissingMethodException");  // Mono names the call only on stderr
  }
  EXPECT_EQ(hotFix.main.FindMethod("NativeAdd", 2).Invoke({1, 2}), ClrValue(3));
}

TEST(ClrRuntimeTest, DebuggerAgentNeedsAPort) {
  if (ClrRuntime::IsStarted()) GTEST_SKIP() << "runtime already started in this process";
  ClrRuntimeOptions options;
  options.debuggerAgent = true;
  options.debuggerPort = 0;
  EXPECT_THROW(ClrRuntime::Configure(options), ClrError);
}

// A port that was free a moment ago.
std::uint16_t FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

// Local addresses (as /proc writes them, e.g. "0100007F") of sockets listening on `port`.
std::vector<std::string> ListeningAddresses(const char* table, std::uint16_t port) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // header
  std::vector<std::string> addresses;
  char hexPort[8];
  std::snprintf(hexPort, sizeof hexPort, "%04X", port);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const std::size_t colon = local.rfind(':');
    if (state == "0A" && local.substr(colon + 1) == hexPort) addresses.push_back(local.substr(0, colon));
  }
  return addresses;
}

TEST(ClrRuntimeTest, DebuggerAgentListensOnLoopbackOnly) {
  ClrRuntimeOptions options = TestOptions();
  options.debuggerAgent = true;
  options.debuggerPort = FreeLoopbackPort();
  if (!StartRuntime(options)) GTEST_SKIP() << "runtime already runs with other options";
  EXPECT_TRUE(ClrRuntime::KeepsSymbols());

  EXPECT_EQ(ListeningAddresses("/proc/net/tcp", options.debuggerPort), std::vector<std::string>{"0100007F"});
  EXPECT_TRUE(ListeningAddresses("/proc/net/tcp6", options.debuggerPort).empty());

  // The agent answers the soft debugger's handshake.
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  timeval timeout{5, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options.debuggerPort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string handshake = "DWP-Handshake";
  ASSERT_EQ(send(client, handshake.data(), handshake.size(), 0), static_cast<ssize_t>(handshake.size()));
  std::string reply(handshake.size(), '\0');
  ASSERT_EQ(recv(client, reply.data(), reply.size(), MSG_WAITALL), static_cast<ssize_t>(reply.size()));
  EXPECT_EQ(reply, handshake);
  close(client);

  auto hotFix = LoadHotFix();  // code still runs with the agent on
  EXPECT_EQ(hotFix.main.FindMethod("Version", 0).Invoke(), ClrValue(1));
}

}  // namespace
}  // namespace quarle::engine
