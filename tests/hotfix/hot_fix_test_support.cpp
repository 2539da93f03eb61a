/*
 * Gives a test its own player, managers and hot-fix host, puts the fixture assembly where the host
 * reads it, and drives everything frame by frame. The order is SetUp, Prepare, Initialize, then
 * Call or Text, with CreateUIRoot for tests that need screens. Prepare writes static settings and
 * either fills a development folder or packs bundles with a manifest. Asynchronous work runs as
 * roots of the task manager whose stop callbacks set local flags, while StepUntil steps frames
 * until a flag changes. Much of this state is static, so TearDown has to undo it.
 */
#include "tests/hotfix/hot_fix_test_support.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "assets/pool_mgr.h"
#include "assets/ui_mgr.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/clr/clr_error.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "engine/io/player_prefs.h"
#include "engine/net/web_request_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "hotfix/hot_fix_tasks.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/support/loopback_server.h"

namespace quarle::testing {
namespace {

const char* kDll = "HotFix_Quarle.dll";

void Pack(const std::filesystem::path& folder, const std::string& bundle, const std::string& asset,
          const std::vector<std::uint8_t>& bytes, std::vector<engine::ManifestBundle>& manifest,
          HostSetup::Damage damage = HostSetup::Damage::None) {
  engine::BundleWriter writer(bundle);
  writer.Add(asset, engine::AssetType::TextAsset, bytes);
  std::vector<std::uint8_t> packed = writer.Write();
  // The middle of the file is inside the asset's entry, whose CRC then fails; without its
  // second half the archive has no directory.
  if (damage == HostSetup::Damage::Entry) packed[packed.size() / 2] ^= 0x55;
  if (damage == HostSetup::Damage::Bundle) packed.resize(packed.size() / 2);
  engine::FileIO::WriteAtomic(folder / bundle, packed);
  // The hash is taken after the damage, so the manifest agrees with the file on disk and a damaged
  // bundle has to be caught by its content, not by a hash mismatch.
  manifest.push_back({bundle, engine::Md5::ToHex(engine::Md5::Of(packed)), {}});
}

// Stands in for a bundle load of a UI template: the bundle name is ignored and the asset name
// alone decides which child nodes the copy gets. "UIRoot" gives "UIRoot(Clone)" with a child
// "UIMain"; a name without a case here gives a bare object.
CTask<engine::GameObject*> TemplateCopy(std::string /*assetBundleName*/, std::string assetName) {
  co_await RoutineBase::WaitForNextFrame();
  auto* copy = engine::GameObject::Create(assetName + "(Clone)", nullptr, engine::TransformKind::Rect);
  if (assetName == "UIRoot")
    engine::GameObject::Create("UIMain", copy->transform(), engine::TransformKind::Rect);
  if (assetName == "TipsUI") {  // the sample's code writes its welcome into Box/Message
    auto* box = engine::GameObject::Create("Box", copy->transform(), engine::TransformKind::Rect);
    engine::GameObject::Create("Message", box->transform(), engine::TransformKind::Rect)
        ->AddComponent<engine::Text>();
  }
  co_return copy;
}

}  // namespace

const char* SourceName(AssemblySource source) {
  return source == AssemblySource::Bundle ? "Bundle" : "DevelopmentFolder";
}

std::filesystem::path HotFixFixtureDir() { return QUARLE_HOTFIX_FIXTURES; }

std::vector<std::uint8_t> ReadFixture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void HotFixTest::SetUp() {
  // Test processes run side by side: each gives its debugger agent a port of its own.
  static const std::uint16_t port = static_cast<std::uint16_t>(engine::testing::ClosedPort());
  // The port stays the same for the whole process because OptionsFor copies it into the options
  // that Prepare compares with those of the running runtime.
  ILRMgr::DebuggerPort = port;
  engine::EngineLog::SetConsole(false);
  // Saved before Prepare, which may move the process into this test's work folder.
  savedCwd_ = std::filesystem::current_path();
  AppSetting::ResetForTests();
  AssetBundleManager::ResetForTests();
  CLog::SetIsShowLog(true);
  Log::SetLevel(Log::Level::ALL);
  ILRMgr::FrameworkDir = QUARLE_FRAMEWORK_DIR;
  engine::PlayerOptions options;
  options.gameDir = game.Str();
  options.dataDir = data.Str();
  player = std::make_unique<engine::Player>(options);
  engine::PlayerPrefs::Reload();
  Mgr::Task = CTaskMgr::Create();
  Mgr::PoolMgr = PoolMgr::Create();
  ilr = ILRMgr::Create();
  Mgr::ILR = ilr;
}

void HotFixTest::TearDown() {
  HotFixTasks::ReleaseFloating();
  // The player goes while the Mgr pointers are still set, so code that runs during its destruction
  // can still reach the managers.
  player.reset();
  Mgr::Task = nullptr;
  Mgr::PoolMgr = nullptr;
  Mgr::Assetbundle = nullptr;
  Mgr::UI = nullptr;
  Mgr::ILR = nullptr;
  AssetBundleManager::ResetForTests();
  for (auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(true);
  AppSetting::ResetForTests();
  // Leaves the work folder before the fixture's TempDir members are destroyed.
  std::filesystem::current_path(savedCwd_);
  engine::EngineLog::SetConsole(true);
}

// A production setup turns both symbols and the debugger agent off, any other turns both on. Two
// setups that differ in production or execution therefore cannot share one process.
engine::ClrRuntimeOptions HotFixTest::OptionsFor(const HostSetup& setup) {
  engine::ClrRuntimeOptions options;
  options.execution = setup.execution;
  options.symbols = !setup.production;
  options.debuggerAgent = !setup.production;
  options.debuggerPort = ILRMgr::DebuggerPort;
  return options;
}

bool HotFixTest::Prepare(const HostSetup& setup) {
  // Tested before any setting is written, so a refused setup changes nothing. A runtime that has
  // not started yet accepts any setup.
  if (engine::ClrRuntime::IsStarted() && engine::ClrRuntime::Options() != OptionsFor(setup)) return false;
  ILRMgr::Execution = setup.execution;
  AppSetting::channel =
      std::make_shared<GameChannel>(setup.production ? GameChannel::Taptap() : GameChannel::TaptapTest001());
  // An explicit assembly path wins over the variant and is used as it stands; kDll is appended
  // only to the fixture folders. With no assembly and variant "nomain" the result is
  // nomain/HotFix_Quarle.dll under the fixture folder.
  const std::filesystem::path dll =
      !setup.assembly.empty()
          ? setup.assembly
          : (setup.variant.empty() ? HotFixFixtureDir() : HotFixFixtureDir() / setup.variant) / kDll;
  // The suffix is added to the full name, giving "HotFix_Quarle.dll.mdb". An assembly with no such
  // file beside it borrows the symbols of the full fixture.
  symbols_ = dll.string() + ".mdb";
  if (!std::filesystem::exists(symbols_)) symbols_ = HotFixFixtureDir() / "HotFix_Quarle.dll.mdb";
  if (setup.source == AssemblySource::DevelopmentFolder) {
    PlaceInDevelopmentFolder(setup, dll);
    return true;
  }
  return PlaceInBundles(setup, dll);
}

void HotFixTest::PlaceInDevelopmentFolder(const HostSetup& setup, const std::filesystem::path& dll) {
  // An editor run: the development folder is "../Product/ILR/" from the working directory.
  AppSetting::IsRelease = false;
  const std::filesystem::path ilrDir = work.Path() / "Product" / "ILR";
  std::filesystem::create_directories(ilrDir);
  std::filesystem::create_directories(work.Path() / "bin");
  std::filesystem::current_path(work.Path() / "bin");
  // copy_file throws when the target exists, so a test can place an assembly in its development
  // folder only once.
  if (setup.withAssembly) std::filesystem::copy_file(dll, ilrDir / kDll);
  const std::filesystem::path& mdb = symbols_;
  // Only the name differs between the two symbol choices: the ".pdb" file holds the same mdb
  // bytes.
  if (setup.symbols == HostSetup::Symbols::Pdb) std::filesystem::copy_file(mdb, ilrDir / "HotFix_Quarle.pdb");
  if (setup.symbols == HostSetup::Symbols::Mdb)
    std::filesystem::copy_file(mdb, ilrDir / "HotFix_Quarle.dll.mdb");
}

// The result is true even when the asset front fails to start. That failure is recorded by the
// expectations below, so a false from Prepare keeps its one meaning: skip the test.
bool HotFixTest::PlaceInBundles(const HostSetup& setup, const std::filesystem::path& dll) {
  // A device: the assembly is a text asset of its bundle, the symbols one of theirs.
  AppSetting::IsRelease = true;
  AppSetting::ILRNotABTest = false;
  std::vector<engine::ManifestBundle> manifest;
  const std::vector<std::uint8_t> bytes = ReadFixture(dll);
  // Without the assembly the bundle is there but holds another asset.
  Pack(bundles.Path(), "data/hotfix/hotfix_quarle.bytes.brund3d",
       setup.withAssembly ? "HotFix_Quarle" : "Other", bytes, manifest, setup.damage);
  // Pdb and Mdb give the same bundle here. The damage setting is not passed on, so the symbols
  // stay intact when the assembly's bundle is damaged.
  if (setup.symbols != HostSetup::Symbols::None) {
    Pack(bundles.Path(), "data/hotfix/hotfix_quarle_pdb.bytes.brund3d", "HotFix_Quarle_pdb",
         ReadFixture(symbols_), manifest);
  }
  // Has to run before the manifest is turned into JSON and the URLs are filled in, since both read
  // the finished list.
  if (setup.moreBundles) setup.moreBundles(bundles.Path(), manifest);
  engine::BundleWriter writer("Android");
  const std::string json = engine::AssetBundleManifest::ToJson(manifest);
  writer.Add(engine::AssetBundleManifest::kAssetName, engine::AssetType::AssetBundleManifest,
             std::vector<std::uint8_t>(json.begin(), json.end()));
  engine::FileIO::WriteAtomic(bundles.Path() / "Android", writer.Write());
  const std::string base = "file://" + bundles.Str() + "/";
  // The manifest's own bundle is not an entry of the manifest, so the loop over the entries would
  // miss it and it gets its URL here.
  AssetBundleManager::assetBundleURL["Android"] = base + "Android";
  for (const auto& bundle : manifest) AssetBundleManager::assetBundleURL[bundle.name] = base + bundle.name;
  AssetBundleManager::loadAssetFromAssetBundle = true;

  Mgr::Assetbundle = AssetbundleMgr::Create();
  bool ready = false;
  std::string error;
  // A null exception means the root ended without an error. Either outcome ends the wait below, so
  // a failed start is reported at once instead of using up the frame budget.
  Mgr::Task->Run(Mgr::Assetbundle->Initialize(), [&](std::exception_ptr e) {
    if (e) error = ErrorOf(e);
    ready = !e;
  });
  EXPECT_TRUE(StepUntil([&] { return ready || !error.empty(); })) << "the asset front did not start";
  EXPECT_EQ(error, "");
  return true;
}

void HotFixTest::CreateUIRoot() {
  engine::GameObject::Create("UICanvas", nullptr, engine::TransformKind::Rect)
      ->AddComponent<engine::Canvas>();
  Mgr::UI = UIMgr::Create();
  // The template hooks are replaced before InitializeUIRoot runs, so the root itself is already
  // made by TemplateCopy. Release does nothing because the copies are built in place and hold no
  // bundle.
  Mgr::UI->templates.load = &TemplateCopy;
  Mgr::UI->templates.release = [](const std::string&) {};
  Mgr::UI->Initialize();
  bool ready = false;
  std::string error;
  Mgr::Task->Run(Mgr::UI->InitializeUIRoot(), [&](std::exception_ptr e) {
    if (e) error = ErrorOf(e);
    ready = !e;
  });
  EXPECT_TRUE(StepUntil([&] { return ready || !error.empty(); }, 5)) << "the UI root did not load";
  EXPECT_EQ(error, "");
}

void HotFixTest::ExpectOutcomes(const std::string& type, const std::vector<CallCase>& cases) {
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(type, c.method, c.args), c.outcome);
  }
}

// A refused setup returns false without a failure, while a load error returns false and also fails
// the test.
bool HotFixTest::Load(const HostSetup& setup) {
  if (!Prepare(setup)) return false;
  const std::string error = Initialize();
  EXPECT_EQ(error, "") << "the hot-fix assembly did not load";
  return error.empty();
}

// An error that ends the root is only returned, so a test can expect a particular text. Running
// out of frames is different: StepUntil records a failure as well.
std::string HotFixTest::Initialize() {
  bool finished = false;
  std::string error;
  Mgr::Task->Run(ilr->Initialize(), [&](std::exception_ptr e) {
    if (e) error = ErrorOf(e);
    finished = !e;
  });
  if (!StepUntil([&] { return finished || !error.empty(); })) return "Initialize did not end";
  return error;
}

void HotFixTest::Frame(float dt) {
  // Transfers and bundle jobs run on worker threads: wait (bounded) until everything started
  // so far is ready, so that every run sees the same frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A job counts as in flight until its result is delivered: with 3 in flight and 2 finished the
  // loop sleeps, with 3 and 3 the frame may run and deliver them.
  while (engine::WebRequestSystem::InFlight() > engine::WebRequestSystem::FinishedWaiting() ||
         engine::BundleWorker::InFlight() > engine::BundleWorker::FinishedWaiting()) {
    // One deadline covers both kinds of work. Passing it fails the test but still steps the frame,
    // so the caller's loop goes on to its own budget.
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "I/O did not finish within 10 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  player->Step(dt);
}

bool HotFixTest::StepUntil(const std::function<bool()>& done, int budget, float dt) {
  // The condition is tested before each frame and once more after the loop, so one that already
  // holds costs no frame, and a budget of 5 allows 5 frames and up to 6 tests. It must bear being
  // asked again after it has turned true.
  for (int frame = 0; frame < budget && !done(); ++frame) Frame(dt);
  const bool reached = done();
  EXPECT_TRUE(reached) << "not reached within " << budget << " frames";
  return reached;
}

engine::ClrValue HotFixTest::Call(const std::string& type, const std::string& method,
                                  std::vector<engine::ClrValue> args) {
  if (ilr->appdomain() == nullptr) throw std::logic_error("no hot-fix domain");
  const engine::ClrType found = ilr->appdomain()->FindType(type);
  if (!found) throw std::runtime_error("no class " + type);
  // The lookup uses the name and the number of arguments, not their types, so fixture overloads
  // need different argument counts.
  const engine::ClrMethod target = found.FindMethod(method, static_cast<int>(args.size()));
  if (!target) throw std::runtime_error("no method " + type + "." + method);
  return target.Invoke(args);
}

std::string HotFixTest::Text(const std::string& type, const std::string& method,
                             std::vector<engine::ClrValue> args) {
  const engine::ClrValue value = Call(type, method, std::move(args));
  // A null result becomes "<null>", which keeps it apart from an empty string in a comparison.
  return value.IsNull() ? "<null>" : value.AsString();
}

// Uses the HostSetup defaults apart from the engine: development folder, production channel,
// symbols as ".pdb". The skip and the assertion return from this method only, so an override that
// calls it continues after either one.
void HotFixEngineTest::SetUp() {
  HotFixTest::SetUp();
  HostSetup setup;
  setup.execution = GetParam();
  if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
  ASSERT_EQ(Initialize(), "");
}

// The pointer must not be null, which is why the stop callbacks test it first. Managed errors keep
// their type name, as in "System.InvalidOperationException: boom"; native ones give only their
// message. Anything not derived from either caught type passes through to the caller.
std::string HotFixTest::ErrorOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const engine::ClrException& e) {
    return e.TypeName() + ": " + e.Message();
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace quarle::testing
