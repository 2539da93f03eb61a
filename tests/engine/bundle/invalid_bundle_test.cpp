// Files that are not valid bundles, and assets whose bytes do not fit their type: each is
// reported with a message that says what is wrong, and nothing crashes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_create_request.h"
#include "engine/bundle/asset_bundle_request.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_error.h"
#include "engine/core/document.h"
#include "engine/log/engine_log.h"
#include "tests/engine/bundle/bundle_test_support.h"
#include "tests/support/hostile_input.h"

namespace quarle::engine::testing {
namespace {

using quarle::testing::NestedTemplate;

// A ZIP archive with exactly these entries, written with libzip itself.
std::vector<std::uint8_t> RawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* za = zip_open_from_source(out, ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The archive takes over `out` and gives it up in zip_close. This extra reference keeps the
  // buffer alive so that the result can be read afterwards.
  zip_source_keep(out);
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the data with the caller. libzip reads it only in zip_close, so
    // `entries` must live until then.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_file_add(za, name.c_str(), src, 0);
  }
  // The archive is written into `out` here; before this call there is nothing to measure or read.
  zip_close(za);
  zip_stat_t st;
  zip_source_stat(out, &st);
  std::vector<std::uint8_t> bytes(st.size);
  zip_source_open(out);
  zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  // Gives back the reference kept above, which frees the buffer; the bytes have been copied out by
  // now.
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

std::vector<std::uint8_t> Good() {
  return MakeBundle("good.brund3d", {{"icon", AssetType::Texture2D, PngCodec::Encode(Gradient(4, 4))},
                                     {"cfg", AssetType::TextAsset, Bytes(std::string(300, 'x'))}});
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
  // `keep` must not be larger than the size, since resize would then append zeros and not cut.
  bytes.resize(keep);
  return bytes;
}

// The good bundle with one byte changed inside the stored PNG data of "icon".
std::vector<std::uint8_t> DamagedIcon() {
  auto bytes = Good();
  const std::uint8_t sig[] = {0x89, 'P', 'N', 'G'};
  // The signature can be found in the archive because the PNG is stored there uncompressed.
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(sig), std::end(sig));
  // The XOR with a nonzero value is sure to change the byte, while the checksum the archive holds
  // for the entry stays the same.
  at[30] ^= 0x5a;
  return bytes;
}

// Sets the uncompressed size that the local and the central header of `entry` declare.
void DeclareSize(std::vector<std::uint8_t>& zip, const std::string& entry, std::uint32_t size) {
  const auto put = [&](std::size_t at) { std::memcpy(zip.data() + at, &size, sizeof size); };
  // 46 is the fixed size of a central header and a local one has 30, so this bound keeps the reads
  // of both kinds inside the buffer.
  for (std::size_t i = 0; i + 46 + entry.size() <= zip.size(); ++i) {
    std::uint32_t signature;
    // Headers can start at any offset, so the signature is copied out and not read through a cast
    // pointer.
    std::memcpy(&signature, zip.data() + i, sizeof signature);
    // A local header has the uncompressed size at 22 and the name at 30, a central one at 24 and
    // 46. Both must be changed, and the compressed size and checksum stay true to the data.
    if (signature == 0x04034b50 && std::memcmp(zip.data() + i + 30, entry.data(), entry.size()) == 0)
      put(i + 22);
    if (signature == 0x02014b50 && std::memcmp(zip.data() + i + 46, entry.data(), entry.size()) == 0)
      put(i + 24);
  }
}

// The process's virtual memory now, from /proc/self/statm (pages).
std::uint64_t VirtualBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  // The first number in statm is the total size of the address space, counted in pages.
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Reads the entry with 256 MiB of address space to spare, where a buffer sized by a header
// declaring 400 MiB cannot be allocated: the exit code says what happened.
int ReadUnderLimit(const std::vector<std::uint8_t>& zip) {
  // The limit is set relative to what is mapped already, so the room left is 256 MiB however large
  // the test program is.
  const rlimit limit{VirtualBytes() + (256u << 20), RLIM_INFINITY};
  // The limit applies to the whole process and is not lifted again, so this function may run only
  // in a child that exits afterwards.
  setrlimit(RLIMIT_AS, &limit);
  try {
    BundleArchive::Open(zip, "big.brund3d")->ReadEntry("a.txt");
    std::fprintf(stderr, "read\n");
    return 1;
  } catch (const BundleError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    // Exit code 0 stands for the expected refusal, 1 for an entry that was read, 2 for another
    // bundle error and 3 for a failed allocation.
    return std::strstr(e.what(), "entry 'a.txt' is damaged") != nullptr ? 0 : 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "out of memory\n");
    return 3;
  }
}

TEST(InvalidBundleTest, AnEntryDeclaringHundredsOfMegabytesCostsOnlyTheBytesThatReallyArrive) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory leaves no room for an address-space limit";
#else
  const std::string index =
      R"({"format":1,"name":"x","assets":[{"name":"a","type":"TextAsset","entry":"a.txt"}]})";
  auto zip = RawZip({{"index.json", index}, {"a.txt", std::string(4000, 'a')}});
  // The entry really holds 4000 bytes, so the headers now promise about a hundred thousand times
  // more than will arrive.
  DeclareSize(zip, "a.txt", 400u << 20);
  // The statement runs in a child process, where _Exit passes the code on without running
  // destructors or exit handlers. Both the code and the text on stderr must match.
  EXPECT_EXIT(std::_Exit(ReadUnderLimit(zip)), ::testing::ExitedWithCode(0), "entry 'a.txt' is damaged");
#endif
}

TEST(InvalidBundleTest, FilesThatAreNotBundlesAreRefusedWithTheReason) {
  const std::string index =
      R"({"format":1,"name":"x","assets":[{"name":"a","type":"TextAsset","entry":"a.txt"}]})";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const auto good = Good();
  // ZIP readers start from the record that closes the file, so losing 5 bytes at the end is as
  // fatal as losing half. The index at the top is sound and serves the last case, where only the
  // entry it names is absent.
  const Case cases[] = {
      {"empty file", {}, "the file is empty"},
      {"plain text", Bytes("just some text, no archive"), "not a ZIP archive"},
      {"first half only", Cut(good, good.size() / 2), "not a ZIP archive"},
      {"last bytes missing", Cut(good, good.size() - 5), "not a ZIP archive"},
      {"no index", RawZip({{"a.txt", "hello"}}), "no index entry 'index.json'"},
      {"index not JSON", RawZip({{"index.json", "{not json"}}), "index is not a JSON object"},
      {"index of another format", RawZip({{"index.json", R"({"format":2,"name":"x","assets":[]})"}}),
       "format 2"},
      {"index without assets", RawZip({{"index.json", R"({"format":1,"name":"x"})"}}), "index:"},
      {"unknown asset type",
       RawZip({{"index.json", R"({"format":1,"name":"x","assets":[{"name":"a","type":"Mesh","entry":"a"}]})"},
               {"a", ""}}),
       "unknown type 'Mesh'"},
      {"entry missing", RawZip({{"index.json", index}}),
       "names entry 'a.txt', which the archive does not hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, &error), nullptr);
    // Each error carries this general part as well as the reason specific to its case.
    EXPECT_NE(error.find("is not a valid bundle"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(InvalidBundleTest, AsynchronousLoadsReportTheSameErrors) {
  quarle::testing::TempDir dir;
  const auto path = dir.Write("cut.brund3d", std::string(200, 'z'));
  auto fromFile = AssetBundle::LoadFromFileAsync(path.string());
  // Nothing was written under this name. The failure must arrive through the request like that of
  // a damaged file, not as an exception from this call.
  auto missing = AssetBundle::LoadFromFileAsync((dir.Path() / "absent.brund3d").string());
  ASSERT_TRUE(PumpUntil([&] { return fromFile->isDone() && missing->isDone(); }));
  EXPECT_EQ(fromFile->assetBundle(), nullptr);
  EXPECT_NE(fromFile->error().find(path.string() + " is not a valid bundle: not a ZIP archive"),
            std::string::npos)
      << fromFile->error();
  EXPECT_EQ(missing->assetBundle(), nullptr);
  EXPECT_NE(missing->error().find("absent.brund3d: the file cannot be read"), std::string::npos)
      << missing->error();
}

TEST(InvalidBundleTest, AssetsWhoseBytesDoNotFitTheirTypeGiveNothingAndAnErrorLine) {
  EngineLog::SetConsole(false);
  LogCapture log;
  std::string error;
  // The load succeeds despite the contents, because assets are decoded only when they are read.
  // The sound is given its length of 12 explicitly, since its zero bytes would otherwise end the
  // string early.
  auto bundle = AssetBundle::LoadFromMemory(
      MakeBundle("bad.brund3d",
                 {
                     {"tex", AssetType::Texture2D, Bytes("GIF89a....")},
                     {"ui", AssetType::GameObject, Bytes("{\"name\": ")},
                     {"list", AssetType::GameObject, Bytes("[1, 2]")},
                     {"orphan", AssetType::Sprite, Bytes(R"({"texture":"nowhere"})")},
                     {"broken", AssetType::Sprite, Bytes(R"({"texture":"tex"})")},
                     {"beep", AssetType::AudioClip, Bytes(std::string("RIFF\x04\0\0\0WAVE", 12))},
                     {"mat", AssetType::Material, Bytes(R"({"colors":{"_Color":"red"}})")},
                     {"deep", AssetType::GameObject, Bytes(NestedTemplate(50000))},
                 }),
      &error);
  ASSERT_NE(bundle, nullptr) << error;
  struct Case {
    const char* name;
    AssetType type;
    const char* reason;
  };
  // The JSON of "broken" is fine but its texture is not, so the error names 'tex', the asset that
  // failed, and not the sprite that was asked for.
  const Case cases[] = {
      {"tex", AssetType::Texture2D, "asset 'tex' (Texture2D): not a PNG image"},
      {"ui", AssetType::GameObject, "asset 'ui' (GameObject): not valid JSON"},
      {"list", AssetType::GameObject, "must be a JSON object"},
      {"orphan", AssetType::Sprite, "texture 'nowhere' is not in the bundle"},
      {"broken", AssetType::Sprite, "asset 'tex' (Texture2D): not a PNG image"},
      {"beep", AssetType::AudioClip, "WAV: no format chunk"},
      {"mat", AssetType::Material, "expected a colour"},
      // Refused while parsed: its copy would otherwise overflow the stack when built.
      {"deep", AssetType::GameObject, "asset 'deep' (GameObject): nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first means that the single line expected below belongs to this read and not to an
    // earlier case.
    log.Clear();
    EXPECT_EQ(bundle->LoadAsset(c.name, c.type), nullptr);
    ASSERT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogType::Error)[0].find("Bundle 'bad.brund3d': "), std::string::npos);
    EXPECT_NE(log.Lines(LogType::Error)[0].find(c.reason), std::string::npos) << log.Lines(LogType::Error)[0];

    // The same read again, now asynchronous: the reason must also be found in the request. It
    // shows that the failed attempt before it left no half-built asset behind to be returned.
    auto request = bundle->LoadAssetAsync(c.name, c.type);
    ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->asset(), nullptr);
    EXPECT_NE(request->error().find(c.reason), std::string::npos) << request->error();
  }
  bundle->Unload(true);
}

TEST(InvalidBundleTest, ADocumentInflatingPastTheBoundIsRefusedBeforeItIsInflatedWithBundleAndEntryNamed) {
  // Spaces around a real document: a few kilobytes in the bundle, megabytes inflated.
  const auto padded = [](const std::string& document, std::size_t size) {
    std::string text(size, ' ');
    text.replace(size / 2, document.size(), document);
    return Bytes(text);
  };
  const std::size_t bound = kMaxDocumentBytes;
  struct Case {
    const char* name;
    AssetType type;
    std::size_t size;
    bool loads;
  };
  const Case cases[] = {
      {"atTheBound", AssetType::GameObject, bound, true},
      {"pastTheBound", AssetType::GameObject, bound + 1, false},
      {"hugeMaterial", AssetType::Material, 2 * bound, false},
      {"hugeText", AssetType::TextAsset, bound + 1, true},  // no document: only the entry cap holds
  };
  std::vector<AssetSpec> assets;
  for (const Case& c : cases)
    assets.push_back({c.name, c.type, padded(c.type == AssetType::TextAsset ? "text" : R"({"name":"ui"})", c.size)});
  EngineLog::SetConsole(false);
  LogCapture log;
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(MakeBundle("huge.brund3d", assets), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_LT(bundle->byteSize(), 1u << 20) << "the fixture is a small bundle";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const bool loaded = bundle->LoadAsset(c.name, c.type) != nullptr;
    EXPECT_EQ(loaded, c.loads);
    if (c.loads) continue;
    ASSERT_EQ(log.Lines(LogType::Error).size(), 1u);
    const std::string line = log.Lines(LogType::Error)[0];
    EXPECT_NE(line.find("Bundle 'huge.brund3d': "), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("entry 'assets/") + c.name), std::string::npos) << line;
    EXPECT_NE(line.find("inflates to " + std::to_string(c.size) + " bytes, more than the " +
                        std::to_string(bound) + " allowed"),
              std::string::npos)
        << line;
  }
  bundle->Unload(true);
}

TEST(InvalidBundleTest, ADamagedEntryIsFoundWhenReadAndTheRestStillLoads) {
  EngineLog::SetConsole(false);
  LogCapture log;
  std::string error;
  // Opening does not check the contents of the entries, so the damage goes unnoticed until "icon"
  // is read.
  auto bundle = AssetBundle::LoadFromMemory(DamagedIcon(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->LoadAsset("icon"), nullptr);
  EXPECT_TRUE(log.Contains("entry 'assets/icon.png' is damaged")) << log.Lines(LogType::Error).at(0);
  // The other entry lies outside the damage and has a checksum of its own, so it must still come
  // back complete.
  auto cfg = bundle->LoadAsset<TextAsset>("cfg");
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->text(), std::string(300, 'x'));
  bundle->Unload(true);
}

}  // namespace
}  // namespace quarle::engine::testing
