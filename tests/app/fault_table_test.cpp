// What goes wrong on the way to a device, one case a row: the production copy of the sample
// game starts against `quarle serve` (in this process, over https, with scripted faults) and
// the newer resource version. Every case must end the same three ways: a clear line in the
// log, nothing torn under a name the list gives, and a state from which the next start, on a
// healthy network, completes the update and runs the hot-fix code.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/bundle/bundle_writer.h"
#include "engine/crypto/ed25519.h"
#include "engine/crypto/md5.h"
#include "tests/app/quarle_child.h"
#include "tests/app/resource_list_file.h"
#include "tests/support/hostile_input.h"
#include "tests/support/test_support.h"
#include "tools/serve.h"

namespace quarle::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kHotFixBundle = "data/hotfix/hotfix_quarle.bytes.brund3d";
constexpr const char* kUIRootBundle = "ui/uiroot.template.brund3d";

// What a case changes before the first start.
struct Rig {
  TempDir dir;
  fs::path root = dir.Path() / "remote";  // a copy of the newer version, served under /res/
  fs::path data = dir.Path() / "data";    // the device's persistent folder
  std::string faults;                     // `quarle serve` faults of the first start
  std::optional<std::string> reply;       // the first start's reply; nothing: the good one
  bool serverDown = false;                // the first start finds no version server at all
  std::optional<std::uint64_t> fileSizeLimit;
  std::string script;  // what the device and its user do in the first start
  // The first start stored something bad that the list vouched for: the team then publishes
  // resource version 3, which the next start fetches.
  bool fixedRelease = false;
  // Both starts check the host's list against the demo's publisher key (--update-key).
  bool signedLists = false;

  // Replaces a served bundle, and its digest and size in the served list.
  void Serve(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(root / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::istringstream list(ReadFile(root / "ABFiles.txt"));
    std::string text;
    for (std::string line; std::getline(list, line);) {
      if (line.rfind(file + "|", 0) == 0) {
        const std::string tail = line.substr(line.find("|False|"));
        line = file + "|" + engine::Md5::ToHex(engine::Md5::Of(bytes)) + "|" + std::to_string(bytes.size()) +
               tail;
      }
      text += line + "\n";
    }
    std::ofstream(root / "ABFiles.txt", std::ios::binary) << text;
  }
};

struct FaultCase {
  const char* name;
  void (*arrange)(Rig&);
  const char* logLine;  // a part of the clear line the first start writes
  bool firstCompletes;  // whether the first start still completes the update and starts
};
inline void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The served list's signature replaced by `bytes` (the demo's host copy is signed).
void ServeSignature(Rig& r, const std::string& bytes) {
  r.signedLists = true;
  std::ofstream(r.root / "ABFiles.txt.sig", std::ios::binary) << bytes;
}

const FaultCase kCases[] = {
    {"VersionServerDown", [](Rig& r) { r.serverDown = true; }, "URL Error[https://127.0.0.1:", false},
    {"VersionServer500", [](Rig& r) { r.faults = "/VersionServer/Version * status 500"; }, "URL Error[",
     false},
    {"ResourceList404", [](Rig& r) { r.faults = "/res/ABFiles.txt * status 404"; },
     "/res/ABFiles.txt]:", false},
    {"Bundle500Twice", [](Rig& r) { r.faults = "/res/ui/notice/noticeui.template.brund3d 1-2 status 500"; },
     "DownLoad Error:", true},
    {"ResetMidBody", [](Rig& r) { r.faults = std::string("/res/") + kHotFixBundle + " 1 drop 1000"; },
     "DownLoad Error:", true},
    {"WrongDigest", [](Rig& r) { r.faults = std::string("/res/") + kHotFixBundle + " 1 corrupt"; },
     "文件MD5值错误 配置MD5:", true},
    // The host's copy was cut short: it is served whole, and never matches its digest.
    {"TruncatedBody", [](Rig& r) { fs::resize_file(r.root / kHotFixBundle, 3000); },
     "文件MD5值错误 配置MD5:", false},
    // Files stop growing at 4 KiB, as on a full disk: the 6.5 KiB hot-fix bundle cannot be stored.
    {"DiskFull", [](Rig& r) { r.fileSizeLimit = 4096; },
     "文件保存失败！！！！data/hotfix/hotfix_quarle.bytes.brund3d", false},
    {"CorruptedResourceList", [](Rig& r) { r.faults = "/res/ABFiles.txt * corrupt"; },
     "/res/ABFiles.txt]:", false},
    // Signed lists: what a mirror or a misissued certificate could serve is refused.
    {"SignatureMissing",
     [](Rig& r) {
       r.signedLists = true;
       fs::remove(r.root / "ABFiles.txt.sig");
     },
     "resource list signature does not verify", false},
    {"SignatureByAnotherKey",
     [](Rig& r) {
       const auto stranger = engine::Ed25519::Generate();
       const std::string list = ReadFile(r.root / "ABFiles.txt");
       const auto sig = engine::Ed25519::Sign(stranger.privatePem, Bytes(list));
       ServeSignature(r, std::string(sig.begin(), sig.end()));
     },
     "resource list signature does not verify", false},
    {"ListChangedAfterSigning",
     [](Rig& r) {
       r.signedLists = true;
       std::ofstream(r.root / "ABFiles.txt", std::ios::binary | std::ios::app)
           << "ui/evil.template.brund3d|0123456789abcdef0123456789abcdef|3|False|2\n";
     },
     "resource list signature does not verify", false},
    {"CorruptedVersionReply", [](Rig& r) { r.reply = R"({"Platform":"Android","ResVersion":)"; },
     "Version reply refused: version reply is not JSON", false},
    {"CorruptedVersionFile", [](Rig& r) { r.dir.Write("data/v", "\xff\xfe\x01garbage"); },
     "Read version file failed!", true},
    // The same application ran before (no upgrade reset clears the folder), and left a list
    // that cannot be read.
    {"CorruptedLocalList",
     [](Rig& r) {
       r.dir.Write("data/v", "1.0.3");
       r.dir.Write("data/Android/ABFiles.txt", "\x01\x02|||\nnot|a|list\n");
     },
     "Load PersistentData ABFiles Error:", true},
    {"CorruptedSdkMessage",
     [](Rig& r) {
       r.script =
           "30 OnSdkMessage {\"method_name\":\"OnAdShow\",\"method_params\":" + NestedArrays(100) + "}\n";
     },
     "nested deeper than 64 levels", true},
    // A bundle that is no archive, yet listed with its own digest: stored, then refused when read.
    {"CorruptedBundle",
     [](Rig& r) {
       r.Serve(kUIRootBundle, Bytes(std::string(700, 'z')));
       r.fixedRelease = true;
     },
     "is not a valid bundle", false},
    // A sound bundle whose template nests 50,000 levels deep.
    {"CorruptedTemplate",
     [](Rig& r) {
       engine::BundleWriter writer(kUIRootBundle);
       writer.Add("UIRoot", engine::AssetType::GameObject, Bytes(NestedTemplate(50000)));
       r.Serve(kUIRootBundle, writer.Write());
       r.fixedRelease = true;
     },
     "nested deeper than 128 levels", false},
};

std::string Reply(const std::string& resUrl, int resVersion) {
  return R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":)" + std::to_string(resVersion) +
         R"(,"IsForcedUpdate":false,"IsAPPDownLoad":false,"ApkState":0,"ServState":1,"ResURL":")" + resUrl +
         "\"}";
}

std::vector<std::string> Play(const Rig& rig, const std::string& server, const std::string& script) {
  std::vector<std::string> args = {"play",
                                   "--game",
                                   (BuildDir() / "demo-game-production").string(),
                                   "--data",
                                   rig.data.string(),
                                   "--server",
                                   server,
                                   "--trust-ca",
                                   (BuildDir() / "demo-tls" / "ca.pem").string(),
                                   "--fps",
                                   "60",
                                   "--seconds",
                                   "60"};
  if (rig.signedLists)
    args.insert(args.end(), {"--update-key", (BuildDir() / "demo-signing" / "update-signing.pub").string()});
  if (!script.empty()) {
    rig.dir.Write("first.script", script);
    args.insert(args.end(), {"--script", (rig.dir.Path() / "first.script").string()});
  }
  return args;
}

// Every file under a name of `list` in the data folder holds what the list says.
void ExpectNothingTorn(const fs::path& platform, const ResourceList& list) {
  for (const ListEntry& entry : list.entries) {
    const fs::path path = platform / entry.file;
    if (fs::exists(path)) {
      EXPECT_EQ(engine::Md5::ToHex(engine::Md5::OfFile(path)), entry.md5) << entry.file << " is torn";
    }
  }
}

class FaultTable : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, EndsWithAClearLineNothingTornAndAStateTheNextStartCompletes) {
  const FaultCase& c = GetParam();
  Rig rig;
  fs::copy(BuildDir() / "demo-remote", rig.root, fs::copy_options::recursive);
  c.arrange(rig);
  const ResourceList served = ReadResourceList(rig.root / "ABFiles.txt");

  tools::ServeOptions options;
  options.root = rig.root;
  options.replyFile = rig.dir.Path() / "reply.json";
  options.tlsCert = BuildDir() / "demo-tls" / "server.pem";
  options.tlsKey = BuildDir() / "demo-tls" / "server.key";
  options.faults = tools::FaultPlan::Parse(rig.faults, "faults");
  tools::ResourceServer server(std::move(options));
  server.Start();
  rig.dir.Write("reply.json", rig.reply.value_or(Reply(server.ResUrl(), 2)));

  // The first start: the clear line, and with a fault that heals, the update all the same.
  {
    // Port 1 on loopback: nothing listens there.
    const std::string url = rig.serverDown ? "https://127.0.0.1:1/" : server.BaseUrl();
    QuarleChild first(Play(rig, url, rig.script), {.fileSize = rig.fileSizeLimit});
    ASSERT_TRUE(first.WaitFor(c.logLine, 30s)) << first.Output();
    if (c.firstCompletes) {
      ASSERT_TRUE(first.WaitFor("HotFix_Quarle started", 30s)) << first.Output();
    }
    first.Kill();
  }
  ExpectNothingTorn(rig.data / "Android", served);

  // The next start, on a healthy network (and, after a bad release, the release that mends it).
  server.SetFaults({});
  int resVersion = 2;
  fs::remove_all(rig.root);
  fs::copy(BuildDir() / "demo-remote", rig.root, fs::copy_options::recursive);
  if (rig.fixedRelease) {
    resVersion = 3;
    std::string list = ReadFile(rig.root / "ABFiles.txt");
    list.replace(0, 2, "3|");
    std::ofstream(rig.root / "ABFiles.txt", std::ios::binary) << list;
  }
  rig.dir.Write("reply.json", Reply(server.ResUrl(), resVersion));
  QuarleChild next(Play(rig, server.BaseUrl(), ""));
  ASSERT_TRUE(next.WaitFor("HotFix_Quarle started", 30s)) << next.Output();
  next.Kill();

  const ResourceList expected = ReadResourceList(rig.root / "ABFiles.txt");
  const ResourceList stored = ReadResourceList(rig.data / "Android" / "ABFiles.txt");
  EXPECT_EQ(stored.header, expected.header) << next.Output();
  ASSERT_EQ(stored.entries.size(), expected.entries.size());
  for (std::size_t i = 0; i < stored.entries.size(); ++i) {
    EXPECT_EQ(stored.entries[i].md5, expected.entries[i].md5) << stored.entries[i].file;
    if (stored.entries[i].inPackage) continue;
    const fs::path path = rig.data / "Android" / stored.entries[i].file;
    ASSERT_TRUE(fs::exists(path)) << stored.entries[i].file;
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::OfFile(path)), stored.entries[i].md5) << stored.entries[i].file;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quarle::testing
