/*
 * Brings the process to the state the CLR tests need and supplies the native side of the fixture's
 * internal calls. StartRuntime registers those calls, then configures and starts the runtime, an
 * order that matters because options are fixed by the start. LoadHotFix then creates a domain and
 * loads the fixture into it, and HotFixTest joins both steps in SetUp. The registration flag and
 * the kept delegate are process-wide, so they outlive any one test.
 */
#include "tests/engine/clr/clr_test_support.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/clr/clr_string.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {
namespace {

std::int32_t NativeAdd(std::int32_t a, std::int32_t b) { return a + b; }

MonoString* NativeEcho(MonoString* text) {
  std::string echoed = "[";
  echoed += ClrStringToUtf8(text);
  echoed += ']';
  return ClrStringFromUtf8(echoed);
}

// Whether the managed caller is generated code: the JIT's code is in Mono's table of
// compiled methods, while under the interpreter the caller is Mono's own C code.
__attribute__((noinline)) MonoBoolean NativeCallerIsJitted() {
  // Level 0 is the return address of this function's own frame. Inlining would make that the frame
  // of some other function, hence noinline.
  void* caller = __builtin_return_address(0);
  return mono_jit_info_table_find(mono_domain_get(), static_cast<char*>(caller)) != nullptr;
}

void NativeKeep(MonoObject* function) { KeptDelegate() = ClrDelegate(function); }

}  // namespace

std::filesystem::path ClrFixtureDir() {
  // The suite sits in <build>/tests, so this holds however the binary is started.
  const std::filesystem::path besideSuite = ClrDomain::ExecutableDir() / "fixtures" / "clr";
  if (std::filesystem::exists(besideSuite)) return besideSuite;
  return quarle::testing::BuildDir() / "tests" / "fixtures" / "clr";
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ClrRuntimeOptions TestOptions(ClrExecution execution) {
  ClrRuntimeOptions options;
  options.execution = execution;
  options.symbols = true;
  return options;
}

std::int32_t NativeDepth() { return 2; }

void RegisterTestNatives() {
  // Tests may call this directly before StartRuntime calls it again; the flag keeps the second
  // call from adding everything twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  ClrRuntime::AddInternalCall("HotFix_Quarle.Native::Add", &NativeAdd);
  ClrRuntime::AddInternalCall("HotFix_Quarle.Native::Echo", &NativeEcho);
  ClrRuntime::AddInternalCall("HotFix_Quarle.Native::CallerIsJitted", &NativeCallerIsJitted);
  ClrRuntime::AddInternalCall("HotFix_Quarle.Native::Keep", &NativeKeep);
  ClrRuntime::AddInternalCall("HotFix_Quarle.Native/Inner::Depth", &NativeDepth);
}

bool StartRuntime(const ClrRuntimeOptions& options) {
  // A running runtime is good enough only if its options are equal, since they can no longer be
  // changed.
  if (ClrRuntime::IsStarted()) return ClrRuntime::Options() == options;
  RegisterTestNatives();
  ClrRuntime::Configure(options);
  ClrRuntime::Start();
  return true;
}

std::optional<ClrDelegate>& KeptDelegate() {
  static std::optional<ClrDelegate> kept;
  return kept;
}

HotFix LoadHotFix(bool withSymbols, const std::filesystem::path& dll) {
  ClrDomain domain = ClrDomain::Create("HotFix", ClrFixtureDir());
  const std::vector<std::uint8_t> symbols =
      withSymbols ? ReadBytes(dll.string() + ".mdb") : std::vector<std::uint8_t>();
  ClrAssembly assembly = domain.LoadAssembly("HotFix_Quarle.dll", ReadBytes(dll), symbols);
  ClrType main = assembly.FindType("HotFix_Quarle.Main");
  return {std::move(domain), assembly, main};
}

void HotFixTest::SetUp() {
  // GTEST_SKIP returns from SetUp, so no domain is created in a runtime with the wrong engine.
  if (!StartRuntime(TestOptions(GetParam()))) GTEST_SKIP() << "runtime already runs with other options";
  hotFix_.emplace(LoadHotFix());
}

ClrValue HotFixTest::Call(const char* method, std::vector<ClrValue> args) const {
  ClrMethod found = hotFix_->main.FindMethod(method, static_cast<int>(args.size()));
  // Throwing with the name makes a misspelt method easy to tell from a failing call.
  if (!found) throw std::runtime_error(std::string("no method ") + method);
  return found.Invoke(args);
}

}  // namespace quarle::engine::testing
