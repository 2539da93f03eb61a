/*
 * Sets up a whole update run in one process: packed copies in temporary folders, a server over one
 * of them and a player stepped by hand. A test packs its bundles, then calls Serve, Reply and
 * StartPlayer in that order, because Reply reads the server's address and StartPlayer points the
 * channel at it. Managers, settings and the trusted certificate are process-wide, so TearDown
 * clears them before the next test. The server's log callback fills serverLines_ under a mutex,
 * and ServerLines() reads them under the same one.
 */
#include "tests/update/update_fixture.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "assets/asset_bundle_manager.h"
#include "engine/android/simulated_device.h"
#include "engine/io/resources.h"
#include "engine/net/web_request.h"
#include "engine/text/url_path.h"
#include "engine/ui/ui_components.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "tests/support/player_io.h"
#include "ui/framework_ui_components.h"
#include "update/update_components.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// A small linear congruential generator: the same texts on every run.
std::string NoisyText(int seed, int bytes) {
  // 64 characters plus the terminating NUL, so an index modulo 64 never picks the NUL.
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
  std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(seed);
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes));
  for (int i = 0; i < bytes; ++i) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short cycles, so the letter comes from the top
    // byte; its 256 values fall on each of the 64 letters four times.
    text += kAlphabet[(state >> 24) % 64];
  }
  return text;
}

}  // namespace

std::vector<BundleSource> Bundles(int count, int edition, int bytes) {
  std::vector<BundleSource> bundles;
  for (int i = 0; i < count; ++i) {
    // Exactly enough for the 5 characters of "Res/B", the 10 digits of the largest int and the
    // NUL.
    char name[16];
    std::snprintf(name, sizeof name, "Res/B%02d", i);
    // Bundle 2 of edition 1 gets the seed 2 * 7919 + 104729 = 120567. The size is not part of it,
    // so a shorter text is the beginning of a longer one.
    bundles.push_back({name, NoisyText(i * 7919 + edition * 104729, bytes)});
  }
  return bundles;
}

std::string FileOf(const std::string& bundlePath) {
  std::string file = bundlePath;
  // std::tolower is undefined for negative char values, hence the unsigned char parameter.
  std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
  return file + ".brund3d";
}

void UpdateTest::SetUp() {
  engine::EngineLog::SetConsole(false);
  AppSetting::ResetForTests();
  AssetBundleManager::ResetForTests();
  VerCheckLang::ResetForTests();
  CLog::SetIsShowLog(true);
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  RegisterUpdateComponents();
  // The game folder carries the sample game's screen and texts.
  const fs::path screen = SourceDir() / "samples/demo/Resources/VersionCheck";
  fs::create_directories(game.Path() / "Resources");
  // NextCase keeps the Resources folder and runs SetUp again, so the copy has to overwrite the
  // previous case's files.
  fs::copy(screen, game.Path() / "Resources" / "VersionCheck",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  WriteAppJson("1.0.3");
}

void UpdateTest::TearDown() {
  // Tests install callbacks that capture their locals by reference, and those are gone once the
  // test body has returned.
  VersionCheckMgr::onUpdateProgress = nullptr;
  player.reset();
  // Files still being stored on a worker land before their folders go.
  Settle();
  Mgr::VersionCheck = nullptr;
  Mgr::Task = nullptr;
  // serverLines_ and its mutex are declared after server, so member destruction would end them
  // first, while the log callback could still use them.
  server.reset();
  engine::WebRequest::SetTrustedCaFile("");
  engine::WebRequest::SetLimits({});
  AssetBundleManager::ResetForTests();
  AppSetting::ResetForTests();
  VerCheckLang::ResetForTests();
  engine::EngineLog::SetConsole(true);
}

void UpdateTest::NextCase() {
  TearDown();
  // `sources` needs no emptying: packs_ keeps counting, so each pack gets a new subfolder.
  for (const TempDir* dir : {&data, &remote})
    for (const auto& entry : fs::directory_iterator(dir->Path())) fs::remove_all(entry.path());
  fs::remove_all(game.Path() / "StreamingAssets");
  log.Clear();
  {
    const std::lock_guard<std::mutex> lock(serverLinesMutex_);
    serverLines_.clear();
  }
  // This rewrites app.json too, so a version or network kind chosen for one case must be written
  // again for the next.
  SetUp();
}

void UpdateTest::WriteAppJson(const std::string& version, const std::string& network) {
  const nlohmann::json app = {
      {"version", version},
      {"device",
       {{"network", network}, {"systemLanguage", "ChineseSimplified"}, {"deviceId", "update-test-7"}}}};
  game.Write("app.json", app.dump());
}

tools::PackResult UpdateTest::PackInto(const std::vector<BundleSource>& bundles, int version,
                                       tools::ResourceListForm form, const fs::path& out) {
  // Each pack reads its own source folder, so a later pack never sees older texts.
  const fs::path source = sources.Path() / std::to_string(packs_++);
  // An explicit array makes an empty bundle list come out as [] instead of null.
  nlohmann::json list = nlohmann::json::array();
  for (const BundleSource& bundle : bundles) {
    const std::string file = bundle.path + ".txt";
    fs::create_directories((source / file).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Pack reads it.
    std::ofstream(source / file, std::ios::binary) << bundle.text;
    // Brace depth decides the JSON: the third level makes "assets" an array, as in [{"file":
    // "Res/B00.txt"}].
    list.push_back({{"path", bundle.path}, {"assets", {{{"file", file}}}}});
  }
  std::ofstream(source / "bundles.json")
      << nlohmann::json{{"platform", "Android"}, {"bundles", list}}.dump(2);
  tools::PackOptions options;
  options.source = source;
  options.out = out;
  options.form = form;
  options.resVersion = version;
  options.versionData = "data-" + std::to_string(version);
  return tools::Pack(options);
}

tools::PackResult UpdateTest::PackPackage(const std::vector<BundleSource>& bundles, int version) {
  return PackInto(bundles, version, tools::ResourceListForm::Package, PackageDir());
}

tools::PackResult UpdateTest::PackRemote(const std::vector<BundleSource>& bundles, int version) {
  return PackInto(bundles, version, tools::ResourceListForm::Remote, remote.Path());
}

tools::PackResult UpdateTest::PackPersistent(const std::vector<BundleSource>& bundles, int version) {
  return PackInto(bundles, version, tools::ResourceListForm::Remote, PersistentDir());
}

tools::ResourceServer& UpdateTest::Serve(const std::string& faults, bool tls) {
  tools::ServeOptions options;
  options.root = remote.Path();
  // The reply lies in the server root, which NextCase empties, so each case needs its own
  // WriteReply.
  options.replyFile = remote.Path() / "reply.json";
  options.faults = tools::FaultPlan::Parse(faults, "faults");
  options.log = [this](const std::string& line) {
    const std::lock_guard<std::mutex> lock(serverLinesMutex_);
    serverLines_.push_back(line);
  };
  if (tls) {
    const fs::path certificates = BuildDir() / "demo-tls";
    options.tlsCert = certificates / "server.pem";
    options.tlsKey = certificates / "server.key";
    engine::WebRequest::SetTrustedCaFile((certificates / "ca.pem").string());
  }
  server = std::make_unique<tools::ResourceServer>(std::move(options));
  server->Start();
  return *server;
}

void UpdateTest::WriteReply(const std::string& text) { remote.Write("reply.json", text); }

std::string UpdateTest::Reply(int resVersion, const nlohmann::json& extra) const {
  nlohmann::json reply = {{"Platform", "Android"},      {"AppVersion", "1.0.3"},   {"ResVersion", resVersion},
                          {"ResURL", server->ResUrl()}, {"IsForcedUpdate", false}, {"IsAPPDownLoad", false}};
  // With {"IsForcedUpdate": true, "ResURL": null} the reply says true for the first and has no
  // ResURL member at all.
  for (const auto& [key, value] : extra.items()) {
    if (value.is_null())
      reply.erase(key);
    else
      reply[key] = value;
  }
  return reply.dump();
}

void UpdateTest::StartPlayer(std::optional<GameChannel> channel, bool editor) {
  // Without this the old player would still be alive while the new one is built below.
  player.reset();
  engine::PlayerOptions options;
  options.gameDir = game.Str();
  options.dataDir = data.Str();
  options.editor = editor;
  player = std::make_unique<engine::Player>(options);
  engine::SimulatedDevice::Reset();
  Mgr::Task = CTaskMgr::Create();
  Mgr::VersionCheck = VersionCheckMgr::Create();
  AppSetting::IsRelease = true;
  AppSetting::channel = std::make_shared<GameChannel>(channel ? *channel : GameChannel::Test001());
  // A channel passed in is redirected as well; with no server running it keeps its own address.
  if (server) AppSetting::channel->SetServerUrl(server->BaseUrl());
  AppSetting::SetHttpServer();
}

VersionCheckUI* UpdateTest::OpenScreen() {
  engine::GameObject* screen = engine::Resources::Instantiate(VersionCheckMgr::kScreenTemplate);
  EXPECT_NE(screen, nullptr) << "the game folder has no version check screen";
  // ASSERT macros need a void function, so the failure is recorded above and the caller gets null.
  if (screen == nullptr) return nullptr;
  screen->SetActive(true);
  Mgr::VersionCheck->checkUI = screen->GetComponent<VersionCheckUI>();
  return Mgr::VersionCheck->checkUI.Get();
}

void UpdateTest::Settle() {
  if (!AwaitPlayerIo(std::chrono::seconds(20))) ADD_FAILURE() << "I/O did not finish within 20 s";
}

void UpdateTest::Frame(float dt) {
  Settle();
  player->Step(dt);
}

void UpdateTest::RawFrame(float dt) {
  // The pause makes a frame budget a bound on real time too: 2000 frames give the network at least
  // 4 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  player->Step(dt);
}

bool UpdateTest::StepUntil(const std::function<bool()>& done, int budget, float dt) {
  // The condition is tested before each frame and again after the loop, so one that already holds
  // costs no frame and one reached by the last frame counts. `done` must therefore bear being
  // called again after it returned true.
  for (int frame = 0; frame < budget && !done(); ++frame) Frame(dt);
  const bool reached = done();
  EXPECT_TRUE(reached) << "not reached within " << budget << " frames";
  return reached;
}

bool UpdateTest::RawStepUntil(const std::function<bool()>& done, int budget, float dt) {
  for (int frame = 0; frame < budget && !done(); ++frame) RawFrame(dt);
  const bool reached = done();
  EXPECT_TRUE(reached) << "not reached within " << budget << " frames";
  return reached;
}

void UpdateTest::Advance(float seconds, float dt) {
  const float end = player->time() + seconds;
  // Whole frames can overshoot the end: 1 s in steps of 0.4 takes three frames, 1.2 s. The cap
  // ends the loop if time stands still, as with a dt of 0.
  for (int frame = 0; player->time() < end && frame < 100000; ++frame) Frame(dt);
}

std::shared_ptr<Outcome<void>> UpdateTest::RunCheck() {
  return Run([] { return Mgr::VersionCheck->Check(); });
}

void UpdateTest::CheckToEnd(int budget, float dt) {
  const auto check = RunCheck();
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, budget, dt));
  // ended() holds for a failed check too, so success is asked separately.
  ASSERT_TRUE(check->done) << check->error;
}

bool UpdateTest::StepToDialog(const std::shared_ptr<Outcome<void>>& check, int budget, float dt) {
  // Ending is a stop condition as well, so a check that fails early does not use up the budget.
  StepUntil([&] { return DialogShows() || check->ended(); }, budget, dt);
  EXPECT_FALSE(check->ended()) << "the check ended instead of showing a dialog: " << check->error;
  return DialogShows();
}

void UpdateTest::ExpectParked(const std::shared_ptr<Outcome<void>>& check, float dt) {
  for (int i = 0; i < 40; ++i) Frame(dt);
  EXPECT_FALSE(check->ended());
  EXPECT_FALSE(Mgr::VersionCheck->isUpdateCheckComplete);
}

VersionCheckUI* UpdateTest::Screen() const {
  // The manager is null before StartPlayer; the dialog helpers then answer false or an empty text.
  return Mgr::VersionCheck != nullptr ? Mgr::VersionCheck->checkUI.Get() : nullptr;
}

bool UpdateTest::DialogShows() const { return Screen() != nullptr && Screen()->IsConfirmShowing(); }

std::string UpdateTest::DialogText() const {
  return DialogShows() ? Screen()->txtConfirmContent->text() : std::string();
}

std::string UpdateTest::DialogTitle() const {
  return DialogShows() ? Screen()->txtConfirmTitle->text() : std::string();
}

bool UpdateTest::CancelShown() const {
  return DialogShows() && Screen()->btnCancel->gameObject()->activeSelf();
}

std::string UpdateTest::InfoText() const {
  return Screen() != nullptr ? Screen()->txtInfo->text() : std::string();
}

void UpdateTest::PressConfirm() {
  ASSERT_TRUE(DialogShows());
  Screen()->btnConfirm->Press();
}

void UpdateTest::PressCancel() {
  // On a dialog without a visible cancel button this fails and returns before the press.
  ASSERT_TRUE(CancelShown());
  Screen()->btnCancel->Press();
}

int UpdateTest::Hits(const std::string& file) const {
  Settle();
  return server->Hits("/res/" + file);
}

int UpdateTest::TotalHits(const std::vector<tools::ResourceFile>& files) const {
  int hits = 0;
  for (const tools::ResourceFile& file : files) hits += Hits(file.file);
  return hits;
}

int UpdateTest::ReplyHits() const {
  Settle();
  return server->Hits("/VersionServer/Version");
}

std::vector<std::string> UpdateTest::ServerLines() const {
  // Settling comes before the lock, because the server's callback needs the same mutex to add the
  // lines being waited for.
  Settle();
  const std::lock_guard<std::mutex> lock(serverLinesMutex_);
  return serverLines_;
}

std::string UpdateTest::RegisteredUrl(const std::string& file) {
  // Unlike operator[], find adds no empty entry for an unknown file.
  auto it = AssetBundleManager::assetBundleURL.find(file);
  return it != AssetBundleManager::assetBundleURL.end() ? it->second : std::string();
}

std::string UpdateTest::PackageUrl(const std::string& file) const {
  return engine::UrlPath::FileUrl(fs::absolute(PackageDir()).lexically_normal().string() + "/" + file);
}

std::string UpdateTest::PersistentUrl(const std::string& file) const {
  // Unencoded, the '#' in the folder name would start a URL fragment and cut the path short.
  return "file:///" + engine::UrlPath::Encode(data.Str() + "/Android/" + file);
}

void UpdateTest::ExpectStoredAsRemote(const tools::PackResult& packed) const {
  for (const tools::ResourceFile& f : packed.files)
    EXPECT_EQ(ReadFile(PersistentDir() / f.file), ReadFile(remote.Path() / f.file)) << f.file;
}

}  // namespace quarle::testing
