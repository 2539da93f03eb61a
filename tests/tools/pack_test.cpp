// `quarle pack` on the sample game's bundle sources and on small sources made here: the
// output loads as bundles, is the same bytes on every run, lists with the real `unzip -l`,
// and ABFiles.txt carries the digests the real `md5sum` computes.

#include "tools/pack.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/png_codec.h"
#include "engine/core/document.h"
#include "engine/crypto/ed25519.h"
#include "engine/log/engine_log.h"
#include "tests/support/hostile_input.h"
#include "tests/support/test_support.h"
#include "tests/tools/sample_pack.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;
using quarle::testing::NestedArrays;
using quarle::testing::NestedTemplate;
using quarle::testing::ReadFile;
using quarle::testing::TempDir;

using quarle::testing::SampleBuiltFiles;
using quarle::testing::SampleSource;

// Why packing `source` into `out` was refused; empty, with a failure, when it packed.
std::string PackRefusal(const TempDir& source, const TempDir& out) {
  PackOptions options;
  options.source = source.Path();
  options.out = out.Path();
  try {
    Pack(options);
  } catch (const PackError& e) {
    return e.what();
  }
  ADD_FAILURE() << "packed";
  return {};
}

// Output of a shell command, and its exit status.
std::pair<std::string, int> Shell(const std::string& command) {
  std::string out;
  // Joining stderr to stdout puts the tool's own error text into the returned output, which the
  // assertions print when a command fails.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // pclose waits for the command to end and returns a wait status, not the exit code: on Linux an
  // exit code of 2 arrives as 512, and WEXITSTATUS turns it back into 2.
  const int status = pclose(pipe);
  return {out, WEXITSTATUS(status)};
}

// Maps each regular file's path, relative to the root, to its bytes. Relative keys let outputs in
// different temporary folders be compared directly, and the map's sorted order fixes the order in
// which differences are reported.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
  return files;
}

PackResult PackSample(const fs::path& out, ResourceListForm form = ResourceListForm::Package) {
  PackOptions options;
  options.source = SampleSource();
  options.out = out;
  options.form = form;
  options.resVersion = 7;
  options.versionData = "1.0.3";
  options.files = SampleBuiltFiles();
  return Pack(options);
}

std::string Png(int w, int h) {
  engine::PngImage image;
  image.width = w;
  image.height = h;
  // Four bytes a pixel, all of value 200: a 4x4 image takes 64 bytes. The cast comes first so that
  // the whole product is computed as size_t.
  image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
  const auto bytes = engine::PngCodec::Encode(image);
  return {bytes.begin(), bytes.end()};
}

TEST(PackTest, PackingTwiceGivesTheSameBytes) {
  TempDir first, second;
  PackSample(first.Path());
  PackSample(second.Path());
  const auto a = FilesUnder(first.Path());
  const auto b = FilesUnder(second.Path());
  EXPECT_EQ(a.size(), 11u);  // nine bundles, the manifest bundle, ABFiles.txt
  EXPECT_TRUE(a == b);
}

TEST(PackTest, UnzipListsEveryEntryOfAPackedBundle) {
  TempDir out;
  PackSample(out.Path());
  const auto [listing, status] =
      Shell("unzip -l " + (out.Path() / "uiatlas/common.spriteatlas.brund3d").string());
  ASSERT_EQ(status, 0) << listing;
  for (const char* entry :
       {"index.json", "assets/common.png", "assets/btn_start.sprite.json", "assets/common.spriteatlas.json"})
    EXPECT_NE(listing.find(entry), std::string::npos) << entry << "\n" << listing;
  // Four entries are looked up by name above; the total also catches an entry too many or too few.
  EXPECT_NE(listing.find("6 files"), std::string::npos) << listing;
  // The -t option makes unzip extract each entry in memory and check its CRC, which a listing does
  // not do. It runs on the manifest bundle, so both kinds of output meet the real tool.
  const auto [test, testStatus] = Shell("unzip -tq " + (out.Path() / "Android").string());
  EXPECT_EQ(testStatus, 0) << test;
}

TEST(PackTest, ResourceListDigestsAreThoseOfMd5sum) {
  TempDir out;
  PackSample(out.Path());
  const std::string list = ReadFile(out.Path() / "ABFiles.txt");
  ASSERT_EQ(list.rfind("7|1.0.3\n", 0), 0u) << list;
  ASSERT_EQ(list.back(), '\n');
  std::size_t lines = 0;
  std::size_t at = list.find('\n') + 1;
  while (at < list.size()) {
    const std::string line = list.substr(at, list.find('\n', at) - at);
    at += line.size() + 1;
    ++lines;
    const std::size_t p1 = line.find('|'), p2 = line.find('|', p1 + 1);
    ASSERT_NE(p2, std::string::npos) << line;
    ASSERT_EQ(line.find('|', p2 + 1), std::string::npos) << "package lines have three fields: " << line;
    const std::string file = line.substr(0, p1), md5 = line.substr(p1 + 1, p2 - p1 - 1);
    const auto [sum, status] = Shell("md5sum " + (out.Path() / file).string());
    ASSERT_EQ(status, 0) << sum;
    EXPECT_EQ(sum.substr(0, 32), md5) << file;
    EXPECT_EQ(line.substr(p2 + 1), std::to_string(fs::file_size(out.Path() / file))) << file;
  }
  EXPECT_EQ(lines, 10u);  // the nine bundles and the manifest bundle
  EXPECT_NE(list.find("\nAndroid|"), std::string::npos);
  EXPECT_NE(list.find("\ndata/hotfix/hotfix_quarle.bytes.brund3d|"), std::string::npos);
}

// Builds the expected list from the PackResult and compares the whole text, so the order of the
// lines must follow result.files too. The trailing 7 on each line repeats the resource version set
// by PackSample.
TEST(PackTest, TheRemoteFormCarriesFlagAndVersionOnEveryLine) {
  TempDir out;
  const PackResult result = PackSample(out.Path(), ResourceListForm::Remote);
  std::string expected = "7|1.0.3\n";
  for (const auto& f : result.files)
    expected += f.file + "|" + f.md5 + "|" + std::to_string(f.size) + "|False|7\n";
  EXPECT_EQ(ReadFile(out.Path() / "ABFiles.txt"), expected);
}

TEST(PackTest, ThePackedSampleLoadsWithItsManifest) {
  engine::EngineLog::SetConsole(false);
  TempDir out;
  const PackResult result = PackSample(out.Path());
  std::string error;
  auto manifestBundle = engine::AssetBundle::LoadFromFile((out.Path() / "Android").string(), &error);
  ASSERT_NE(manifestBundle, nullptr) << error;
  auto manifest = manifestBundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->GetAllAssetBundles().size(), 9u);
  for (const auto& f : result.files) {
    if (f.file == "Android") continue;
    EXPECT_EQ(manifest->GetAssetBundleHash(f.file), f.md5) << f.file;
  }
  EXPECT_EQ(manifest->GetAllDependencies("ui/main/mainui.template.brund3d"),
            std::vector<std::string>{"uiatlas/common.spriteatlas.brund3d"});

  auto root = engine::AssetBundle::LoadFromFile((out.Path() / "ui/uiroot.template.brund3d").string(), &error);
  ASSERT_NE(root, nullptr) << error;
  auto uiRoot = root->LoadAsset<engine::GameObjectTemplate>("UIRoot");
  ASSERT_NE(uiRoot, nullptr);
  EXPECT_EQ(uiRoot->document["children"][1]["name"], "UIMain");

  auto atlasBundle =
      engine::AssetBundle::LoadFromFile((out.Path() / "uiatlas/common.spriteatlas.brund3d").string(), &error);
  ASSERT_NE(atlasBundle, nullptr) << error;
  auto atlas = atlasBundle->LoadAsset<engine::SpriteAtlas>("common");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetSprite("btn_close")->rect, (engine::Rect{32, 32, 32, 32}));

  auto hotfix = engine::AssetBundle::LoadFromFile(
      (out.Path() / "data/hotfix/hotfix_quarle.bytes.brund3d").string(), &error);
  ASSERT_NE(hotfix, nullptr) << error;
  EXPECT_NE(hotfix->LoadAsset<engine::TextAsset>("HotFix_Quarle"), nullptr);
  for (auto& b : engine::AssetBundle::GetAllLoadedAssetBundles()) b->Unload(true);
}

TEST(PackTest, ABuiltFileReplacesItsSourceAndChangesOnlyItsOwnDigests) {
  TempDir built, before, after;
  PackSample(before.Path());
  const auto dll = built.Write("HotFix_Quarle.dll", std::string("MZ\x90\0compiled", 12));
  PackOptions options;
  options.source = SampleSource();
  options.out = after.Path();
  options.resVersion = 7;
  options.versionData = "1.0.3";
  options.files = SampleBuiltFiles();
  options.files["Data/HotFix/HotFix_Quarle.bytes"] = dll;
  Pack(options);

  const auto a = FilesUnder(before.Path());
  const auto b = FilesUnder(after.Path());
  std::vector<std::string> changed;
  for (const auto& [file, bytes] : a)
    if (b.at(file) != bytes) changed.push_back(file);
  EXPECT_EQ(changed,
            (std::vector<std::string>{"ABFiles.txt", "Android", "data/hotfix/hotfix_quarle.bytes.brund3d"}));

  std::string error;
  auto bundle = engine::AssetBundle::LoadFromFile(
      (after.Path() / "data/hotfix/hotfix_quarle.bytes.brund3d").string(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("HotFix_Quarle")->text(),
            std::string("MZ\x90\0compiled", 12));
  bundle->Unload(true);
}

TEST(PackTest, BadSourcesFailWithTheReason) {
  struct Case {
    const char* what;
    std::string json;
    const char* reason;
  };
  const std::string png = R"({"file": "a.png"})";
  const Case cases[] = {
      {"no bundles", R"({})", "bundles.json"},
      {"missing file", R"({"bundles":[{"path":"x","assets":[{"file":"gone.bytes"}]}]})",
       "gone.bytes cannot be read"},
      {"json without type", R"({"bundles":[{"path":"x","assets":[{"file":"ui.json"}]}]})",
       "needs a \"type\""},
      {"unknown type", R"({"bundles":[{"path":"x","assets":[{"file":"a.png","type":"Mesh"}]}]})",
       "unknown type 'Mesh'"},
      {"escaping path", R"({"bundles":[{"path":"x","assets":[{"file":"../secret.bytes"}]}]})",
       "must be a relative path"},
      {"escaping bundle", R"({"bundles":[{"path":"../x","assets":[]}]})", "bundle path '../x'"},
      {"unknown dependency", R"({"bundles":[{"path":"x","assets":[],"dependencies":["y"]}]})",
       "depends on 'y', which is not packed"},
      {"same file twice", R"({"bundles":[{"path":"X","assets":[]},{"path":"x","assets":[]}]})",
       "both make x.brund3d"},
      {"asset twice", R"({"bundles":[{"path":"x","assets":[)" + png + "," + png + "]}]}", "listed twice"},
      {"broken image", R"({"bundles":[{"path":"x","assets":[{"file":"broken.png"}]}]})", "not a PNG image"},
      {"broken template", R"({"bundles":[{"path":"x","assets":[{"file":"bad.json","type":"GameObject"}]}]})",
       "not valid JSON"},
      {"sprite outside",
       R"({"bundles":[{"path":"x","assets":[)" + png +
           R"(,{"name":"s","type":"Sprite","data":{"texture":"a","rect":[2,2,4,4]}}]}]})",
       "rect lies outside its 4x4 texture"},
      {"sprite without texture",
       R"({"bundles":[{"path":"x","assets":[{"name":"s","type":"Sprite","data":{}}]}]})", "texture"},
      // What the player would refuse to parse is refused here, from a file or inline.
      {"deep template file",
       R"({"bundles":[{"path":"x","assets":[{"file":"deep.json","type":"GameObject"}]}]})",
       "x.template.brund3d: asset 'deep' (GameObject): nested deeper than 128 levels"},
      {"deep inline template",
       R"({"bundles":[{"path":"x","assets":[{"name":"d","type":"GameObject","data":)" + NestedTemplate(65) +
           "}]}]}",
       "asset 'd' (GameObject): nested deeper than 128 levels"},
      {"deep source", R"({"bundles":[],"x":)" + NestedArrays(50000) + "}", "nested deeper than 134 levels"},
      // What the player could not build: named by bundle, asset and the object's path.
      {"unknown component",
       R"({"bundles":[{"path":"x","assets":[{"file":"imag.json","type":"GameObject"}]}]})",
       "x.template.brund3d: asset 'imag' (GameObject): object 'Panel/Icon': unknown component type 'Imag'"},
      {"misspelt sprite",
       R"({"bundles":[{"path":"x","assets":[{"file":"sprite.json","type":"GameObject"},)" + png +
           R"(,{"name":"btn_ok","type":"Sprite","data":{"texture":"a","rect":[0,0,4,4]}},)"
           R"({"name":"common","type":"SpriteAtlas","data":{"sprites":["btn_ok"]}}]}]})",
       "object 'Panel/Icon': atlas 'common' lists no sprite 'btn_ko'"},
      {"unknown atlas", R"({"bundles":[{"path":"x","assets":[{"file":"sprite.json","type":"GameObject"}]}]})",
       "names atlas 'common', which no bundle of the pack holds"},
      {"built file without --file", R"({"bundles":[{"path":"x","assets":[{"file":"a.png","built":true}]}]})",
       "give the built file with --file a.png=PATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir source, out;
    source.Write("bundles.json", c.json);
    source.Write("a.png", Png(4, 4));
    source.Write("broken.png", "not an image");
    source.Write("ui.json", "{}");
    source.Write("bad.json", "{\"name\":");
    source.Write("deep.json", NestedTemplate(50000));
    source.Write("imag.json",
                 R"({"name":"Panel","rect":{},"children":[{"name":"Icon","rect":{},"components":[)"
                 R"({"type":"Imag"}]}]})");
    source.Write("sprite.json",
                 R"({"name":"Panel","rect":{},"children":[{"name":"Icon","rect":{},"components":[)"
                 R"({"type":"Image","fields":{"sprite":{"atlas":"common","sprite":"btn_ko"}}}]}]})");
    const std::string refusal = PackRefusal(source, out);
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
  }
}

TEST(PackTest, ADocumentLargerThanThePlayerTakesIsRefusedWithItsBundleAndAsset) {
  TempDir source, out;
  std::string huge(engine::kMaxDocumentBytes + 1, ' ');
  huge.replace(0, 2, "{}");
  source.Write("huge.json", huge);
  source.Write("bundles.json", R"({"bundles":[{"path":"ui/big","assets":[{"file":"huge.json","type":"GameObject"}]}]})");
  const std::string refusal = PackRefusal(source, out);
  EXPECT_NE(refusal.find("bundle 'ui/big': asset 'huge' (GameObject, huge.json) is " + std::to_string(huge.size()) +
                         " bytes, more than the " + std::to_string(engine::kMaxDocumentBytes)),
            std::string::npos)
      << refusal;
  EXPECT_TRUE(std::filesystem::is_empty(out.Path())) << "nothing is written";
}

TEST(PackTest, AFailedPackLeavesTheOutputExactlyAsItWasAndASuccessfulOneDropsUnlistedBundles) {
  TempDir source, out;
  auto Source = [&](const std::vector<std::string>& names) {
    std::string json = R"({"bundles":[)";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) json += ",";
      json += R"({"path":")" + names[i] + R"(","assets":[{"file":")" + names[i] + R"(.bytes"}]})";
    }
    source.Write("bundles.json", json + "]}");
  };
  for (const char* name : {"a", "b", "c"})
    source.Write(std::string(name) + ".bytes", std::string("v1 ") + name);
  Source({"a", "b", "c"});
  PackOptions options;
  options.source = source.Path();
  options.out = out.Path();
  Pack(options);
  out.Write("notes.txt", "not the pack's");
  const auto before = FilesUnder(out.Path());

  // The second bundle changes, the third is missing: nothing of the new pack may show.
  source.Write("a.bytes", "v2 a");
  fs::remove(source.Path() / "c.bytes");
  EXPECT_THROW(Pack(options), PackError);
  EXPECT_EQ(FilesUnder(out.Path()), before);
  for (const auto& e : fs::directory_iterator(out.Path().parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".packing"), std::string::npos) << e.path();

  // A pack that no longer lists "b" removes it; files no list named stay.
  Source({"a", "c"});
  source.Write("c.bytes", "v2 c");
  Pack(options);
  EXPECT_FALSE(fs::exists(out.Path() / "b.brund3d"));
  EXPECT_EQ(ReadFile(out.Path() / "notes.txt"), "not the pack's");
  const std::string list = ReadFile(out.Path() / "ABFiles.txt");
  EXPECT_NE(list.find("a.brund3d|"), std::string::npos);
  EXPECT_EQ(list.find("b.brund3d|"), std::string::npos);
  EXPECT_TRUE(fs::exists(out.Path() / "c.brund3d"));
}

TEST(PackTest, AReportGivesSizesDependenciesAndWhatAClientAtThePreviousOutputDownloads) {
  TempDir source, v1, v2;
  source.Write("a.bytes", "same");
  source.Write("b.bytes", "first");
  source.Write("c.bytes", "going");
  source.Write("bundles.json", R"({"bundles":[{"path":"a","assets":[{"file":"a.bytes"}]},)"
                               R"({"path":"b","assets":[{"file":"b.bytes"}],"dependencies":["a"]},)"
                               R"({"path":"c","assets":[{"file":"c.bytes"}]}]})");
  const auto Run = [&](std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return PackMain(static_cast<int>(argv.size()), argv.data());
  };
  ASSERT_EQ(
      Run({"--source", source.Str(), "--out", v1.Str(), "--quiet", "--report", v1.Str() + "/../r1.json"}), 0);
  const auto first = nlohmann::json::parse(ReadFile(v1.Path().parent_path() / "r1.json"));
  ASSERT_EQ(first["bundles"].size(), 4u);  // a, b, c and the manifest
  for (const auto& b : first["bundles"])
    if (b["file"] == "b.brund3d") {
      EXPECT_EQ(b["dependencies"], nlohmann::json::array({"a.brund3d"}));
    }
  EXPECT_FALSE(first.contains("downloadBytes")) << "nothing to compare with";

  source.Write("b.bytes", "second");
  source.Write("d.bytes", "added");
  source.Write("bundles.json", R"({"bundles":[{"path":"a","assets":[{"file":"a.bytes"}]},)"
                               R"({"path":"b","assets":[{"file":"b.bytes"}],"dependencies":["a"]},)"
                               R"({"path":"d","assets":[{"file":"d.bytes"}]}]})");
  const std::string report = v2.Str() + "/../r2.json";
  ASSERT_EQ(Run({"--source", source.Str(), "--out", v2.Str(), "--quiet", "--previous", v1.Str(), "--report",
                 report}),
            0);
  const auto second = nlohmann::json::parse(ReadFile(report));
  std::map<std::string, std::string> change;
  std::uint64_t expected = 0;
  for (const auto& b : second["bundles"]) {
    change[b["file"]] = b["change"];
    if (b["change"] != "same") expected += b["size"].get<std::uint64_t>();
  }
  EXPECT_EQ(
      change,
      (std::map<std::string, std::string>{
          {"a.brund3d", "same"}, {"b.brund3d", "changed"}, {"d.brund3d", "new"}, {"Android", "changed"}}));
  EXPECT_EQ(second["removed"], nlohmann::json::array({"c.brund3d"}));
  EXPECT_EQ(second["downloadBytes"].get<std::uint64_t>(), expected);
  EXPECT_EQ(expected, fs::file_size(v2.Path() / "b.brund3d") + fs::file_size(v2.Path() / "d.brund3d") +
                          fs::file_size(v2.Path() / "Android"));
}

TEST(PackTest, ASignedPackCarriesTheListsSignatureAndTheKeyNeverShips) {
  TempDir keys, source, out;
  const engine::Ed25519::KeyPair pair = engine::Ed25519::Generate();
  keys.Write("update-signing.pem", pair.privatePem);
  source.Write("a.bytes", "a");
  source.Write("bundles.json", R"({"bundles":[{"path":"a","assets":[{"file":"a.bytes"}]}]})");
  PackOptions options;
  options.source = source.Path();
  options.out = out.Path();
  options.form = ResourceListForm::Remote;
  options.signingKey = keys.Path() / "update-signing.pem";
  Pack(options);
  const std::string list = ReadFile(out.Path() / "ABFiles.txt");
  const std::string signature = ReadFile(out.Path() / "ABFiles.txt.sig");
  EXPECT_TRUE(engine::Ed25519::Verify(*engine::Ed25519::PublicKeyFromBase64(pair.publicBase64),
                                      std::vector<std::uint8_t>(list.begin(), list.end()),
                                      std::vector<std::uint8_t>(signature.begin(), signature.end())));

  // A key inside what ships, or one that is no key, is refused before anything is written.
  const auto before = FilesUnder(out.Path());
  source.Write("keys/update-signing.pem", pair.privatePem);
  keys.Write("broken.pem", "-----BEGIN PRIVATE KEY-----\nnope\n");
  const std::pair<fs::path, const char*> refused[] = {
      {source.Path() / "keys/update-signing.pem", "must not lie inside"},
      {out.Path() / "../t/update.pem", "must not lie inside"},
      {keys.Path() / "broken.pem", "not an Ed25519 private key"},
      {keys.Path() / "none.pem", "cannot be read"},
  };
  for (const auto& [key, reason] : refused) {
    options.signingKey = key;
    try {
      Pack(options);
      ADD_FAILURE() << key;
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(FilesUnder(out.Path()), before) << key;
  }

  // Packed again without a key: the old signature is over another list and goes.
  source.Write("a.bytes", "a2");
  options.signingKey.clear();
  Pack(options);
  EXPECT_FALSE(fs::exists(out.Path() / "ABFiles.txt.sig"));
}

TEST(PackTest, TheCommandLineHelpsAndRefusesBadUse) {
  TempDir out;
  const std::string outDir = out.Str();
  const std::string source = SampleSource().string();
  std::vector<std::string> built;
  for (const auto& [file, path] : SampleBuiltFiles()) built.push_back(file + "=" + path.string());
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--source", source}, 2},
      {{"--source", source, "--out", outDir, "--form", "zip"}, 2},
      {{"--source", source, "--out", outDir, "--res-version", "7x"}, 2},
      {{"--source", source, "--out", outDir, "--bogus", "1"}, 2},
      {{"--source", source, "--out", outDir, "--frobnicate"}, 2},  // unknown, not "needs a value"
      {{"--source", source, "--out", outDir, "--previous", outDir + "/none"}, 1},
      {{"--source", source, "--out", outDir, "--file", "nothing=" + outDir + "/no-such-file"}, 1},
      {{"--source", source, "--out", outDir, "--quiet"}, 1},  // the hot-fix assembly is a build output
      {{"--source", source, "--out", outDir, "--quiet", "--res-version", "3", "--file", built[0], "--file",
        built[1]},
       0},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(PackMain(static_cast<int>(argv.size()), argv.data()), c.status);
  }
  EXPECT_EQ(ReadFile(out.Path() / "ABFiles.txt").rfind("3|\n", 0), 0u);
}

}  // namespace
}  // namespace quarle::tools
