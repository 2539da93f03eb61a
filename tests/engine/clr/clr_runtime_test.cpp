// Runtime options: execution engine, start-once, the debugger agent's socket, internal
// calls. Each test needs its own process (ctest gives it one).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/log/engine_log.h"
#include "tests/engine/clr/clr_test_support.h"
#include "tests/support/process_sockets.h"

namespace quarle::engine {
namespace {

using quarle::testing::SocketsOnPort;
using testing::LoadHotFix;
using testing::StartRuntime;
using testing::TestOptions;

// Derives from the plain gtest fixture and not from HotFixTest, so the test starts the runtime and
// loads the fixture in its own body.
class ClrExecutionTest : public ::testing::TestWithParam<ClrExecution> {};

INSTANTIATE_TEST_SUITE_P(Execution, ClrExecutionTest, testing::BothEngines(), testing::EngineName);

TEST_P(ClrExecutionTest, TheChosenEngineRunsTheManagedCode) {
  if (!StartRuntime(TestOptions(GetParam()))) GTEST_SKIP() << "runtime already runs with other options";
  auto hotFix = LoadHotFix();
  // The managed method asks NativeCallerIsJitted, which inspects its own return address. The
  // answer comes from the code that is running, not from reading the options back.
  EXPECT_EQ(hotFix.main.FindMethod("NativeSeesJit", 0).Invoke(), ClrValue(GetParam() == ClrExecution::Jit));
}

TEST(ClrRuntimeTest, WithoutOptionsTheInterpreterRunsAndLaterOptionsAreRefused) {
  // StartRuntime is avoided here because it would configure options, and this test needs them
  // untouched.
  if (ClrRuntime::IsStarted()) GTEST_SKIP() << "runtime already started in this process";
  testing::RegisterTestNatives();  // before the start: kept until then
  ASSERT_EQ(ClrRuntime::Options(), ClrRuntimeOptions());
  ClrDomain domain = ClrDomain::Create("Defaults", testing::ClrFixtureDir());  // starts the runtime
  EXPECT_TRUE(ClrRuntime::IsStarted());
  // TestOptions would have turned symbols on; the defaults leave them off.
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
  // The refused call must leave nothing of its options behind.
  EXPECT_EQ(ClrRuntime::Options(), ClrRuntimeOptions());
  ClrRuntime::Start();  // a second start does nothing
}

TEST(ClrRuntimeTest, InternalCallsBindAfterTheStartAndAMissingOneIsAManagedError) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  auto hotFix = LoadHotFix();
  EXPECT_EQ(hotFix.main.FindMethod("NativeAdd", 2).Invoke({40, 2}), ClrValue(42));
  // NativeEcho adds only the brackets. The "|4" comes from the managed side and equals the UTF-16
  // length of the text sent: two ideographs and a surrogate pair.
  EXPECT_EQ(hotFix.main.FindMethod("NativeEcho", 1).Invoke({"中文😀"}), ClrValue("[中文😀]|4"));
  try {
    hotFix.main.FindMethod("NativeMissing", 0).Invoke();
    ADD_FAILURE() << "an unbound internal call ran";
  } catch (const ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.MissingMethodException");  // Mono names the call only on stderr
  }
  // One call that fails to bind must not disturb those that are bound.
  EXPECT_EQ(hotFix.main.FindMethod("NativeAdd", 2).Invoke({1, 2}), ClrValue(3));
}

TEST(ClrRuntimeTest, DebuggerAgentNeedsAPort) {
  // Once the runtime has started, Configure throws ClrError for that reason alone, and the test
  // would pass without the port having been looked at.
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
  // sin_port is still 0 from the value-initialisation, which asks the kernel to pick a free port.
  // getsockname then reads back which one it chose.
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  // The probe must let go of the port before the runtime can bind it. It never listened or
  // connected, so closing it leaves no connection state behind.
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
  // The table writes ports as four upper-case hex digits, so port 8080 is searched for as "1F90".
  std::snprintf(hexPort, sizeof hexPort, "%04X", port);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    // A row begins like "0: 0100007F:1F90 00000000:0000 0A": slot, local address and port, remote
    // address and port, state.
    fields >> slot >> local >> remote >> state;
    const std::size_t colon = local.rfind(':');
    // State 0A is TCP's LISTEN. Without this test, established connections on the same port would
    // be counted as listeners.
    if (state == "0A" && local.substr(colon + 1) == hexPort) addresses.push_back(local.substr(0, colon));
  }
  return addresses;
}

// What a child process started by fork and exec, or by posix_spawn, holds open: the output
// of `ls -l /proc/self/fd` run in it.
std::string ChildsOpenFiles(bool fork) {
  int out[2];
  if (pipe(out) != 0) return "(no pipe)";
  // The exec and spawn functions take pointers to non-const char, hence arrays and not string
  // literals. /proc/self is resolved by ls itself, so the listing shows what is still open after
  // the exec, when close-on-exec descriptors are gone.
  char ls[] = "ls", l[] = "-l", fds[] = "/proc/self/fd";
  char* argv[] = {ls, l, fds, nullptr};
  pid_t child = -1;
  if (fork) {
    // The parameter hides the function of the same name, hence the leading colons.
    child = ::fork();
    if (child == 0) {
      dup2(out[1], 1);
      execvp("ls", argv);
      // Reached only when the exec fails. _exit ends the child without running the exit handlers
      // or flushing the stdio buffers it copied from the test process.
      _exit(127);
    }
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawnp(&child, "ls", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
  }
  // The parent has to close its own write end, or the read loop below would never see the end of
  // the output.
  close(out[1]);
  std::string listing;
  char buffer[4096];
  // Reading until the pipe ends comes before waitpid: a child blocked on a full pipe would never
  // exit while the parent waited for it.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    listing.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return listing;
}

// An IPv4 address of this machine that is not a loopback one, or nothing.
std::optional<in_addr> OutsideAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<in_addr> found;
  for (ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
    // getifaddrs may report an interface without an address, so the null check has to come before
    // the family is read.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    const in_addr address = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr;
    if ((ntohl(address.s_addr) >> 24) != 127) found = address;
  }
  freeifaddrs(list);
  return found;
}

TEST(ClrRuntimeTest, DebuggerAgentListensOnLoopbackOnly) {
  ClrRuntimeOptions options = TestOptions();
  options.debuggerAgent = true;
  options.debuggerPort = FreeLoopbackPort();
  if (!StartRuntime(options)) GTEST_SKIP() << "runtime already runs with other options";
  EXPECT_TRUE(ClrRuntime::KeepsSymbols());

  EXPECT_EQ(ListeningAddresses("/proc/net/tcp", options.debuggerPort), std::vector<std::string>{"0100007F"});
  // An IPv6 socket can accept IPv4 connections too and would be listed only in this second table.
  EXPECT_TRUE(ListeningAddresses("/proc/net/tcp6", options.debuggerPort).empty());

  // Through any other address of this machine nothing answers.
  if (const auto outside = OutsideAddress()) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in there{};
    there.sin_family = AF_INET;
    there.sin_port = htons(options.debuggerPort);
    there.sin_addr = *outside;
    EXPECT_NE(connect(probe, reinterpret_cast<sockaddr*>(&there), sizeof there), 0) << inet_ntoa(*outside);
    close(probe);
  }

  // A child process, however it is started, does not hold the listening socket.
  const std::vector<std::string> listening = SocketsOnPort(options.debuggerPort);
  // The size is asserted, not just expected, because the loop below reads listening[0].
  ASSERT_EQ(listening.size(), 1u);
  for (const bool fork : {true, false}) {
    const std::string open = ChildsOpenFiles(fork);
    // Descriptor 1 is the pipe, so a listing that worked has to show it. An empty listing would
    // otherwise pass the next check without proving anything.
    EXPECT_NE(open.find(" 1 -> "), std::string::npos) << "the child listed nothing: " << open;
    EXPECT_EQ(open.find(listening[0]), std::string::npos) << (fork ? "fork" : "posix_spawn") << ":\n" << open;
  }

  // The agent answers the soft debugger's handshake.
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  // Five seconds at most: without a limit, recv would block for ever if the agent accepted the
  // connection but stayed silent.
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
  // MSG_WAITALL waits for all 13 bytes, since TCP may deliver the reply in pieces. The agent is
  // expected to send the same text back.
  ASSERT_EQ(recv(client, reply.data(), reply.size(), MSG_WAITALL), static_cast<ssize_t>(reply.size()));
  EXPECT_EQ(reply, handshake);
  // Nor, once forked, the debugger's connection.
  for (const std::string& socket : SocketsOnPort(options.debuggerPort))
    EXPECT_EQ(ChildsOpenFiles(true).find(socket), std::string::npos) << socket;
  close(client);

  auto hotFix = LoadHotFix();  // code still runs with the agent on
  EXPECT_EQ(hotFix.main.FindMethod("Version", 0).Invoke(), ClrValue(1));
}

TEST(ClrRuntimeTest, WithTheAgentsPortTakenTheStartLineSaysThereIsNoAgent) {
  // Unlike the probe in FreeLoopbackPort, this socket listens and stays open until the end of the
  // test, so the port is certainly taken when the agent wants it.
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(holder, 1), 0);
  socklen_t length = sizeof address;
  getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));

  ClrRuntimeOptions options = TestOptions();
  options.debuggerAgent = true;
  options.debuggerPort = ntohs(address.sin_port);
  // Has to exist before StartRuntime, since the lines it is searched for are written during the
  // start.
  LogCapture log;
  if (!StartRuntime(options)) GTEST_SKIP() << "runtime already runs with other options";
  EXPECT_TRUE(log.Contains("CLR debugger agent: 127.0.0.1:" + port + " is in use; remote debugging is off"));
  EXPECT_TRUE(log.Contains("no debugger agent (127.0.0.1:" + port + " is in use)"));
  // The warning and the start line have to agree, so the wording for a running agent must be
  // absent.
  EXPECT_FALSE(log.Contains("debugger agent on")) << "the start line contradicted the warning";
  // A taken port costs only the agent: the runtime has started and runs managed code.
  EXPECT_EQ(LoadHotFix().main.FindMethod("Version", 0).Invoke(), ClrValue(1));
  close(holder);
}

}  // namespace
}  // namespace quarle::engine
