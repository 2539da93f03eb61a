// Damaged assembly images are refused with a reason before Mono reads them: Mono trusts the
// metadata and aborts the process on a bad offset, row or signature.

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_image_file.h"
#include "engine/clr/clr_method.h"
#include "engine/log/engine_log.h"
#include "tests/engine/clr/clr_test_support.h"

namespace quarle::engine {
namespace {

using testing::ClrFixtureDir;
using testing::ReadBytes;
using testing::StartRuntime;
using testing::TestOptions;

using Change = std::function<void(std::vector<std::uint8_t>&)>;

std::size_t Find(const std::vector<std::uint8_t>& bytes, const std::string& text) {
  const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  return at == bytes.end() ? 0 : static_cast<std::size_t>(at - bytes.begin());
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST(ClrImageCheckTest, DamagedImagesAreRefusedWithTheReasonAndTheDomainStaysUsable) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::uint8_t> good = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll");
  ASSERT_EQ(ClrImageFile::Check(good), std::nullopt);
  const std::size_t pe = U32(good, 0x3C);
  const struct {
    const char* name;
    Change change;
    const char* reason;
  } cases[] = {
      {"half copied", [](auto& b) { b.resize(b.size() / 2); }, "lies outside the file (a partial copy?)"},
      {"no MZ header", [](auto& b) { b[0] = 'X'; }, "not a PE image (no MZ header)"},
      {"PE header moved", [&](auto& b) { PutU32(b, 0x3C, pe + 8); }, "no PE signature"},
      {"metadata root broken", [](auto& b) { b[Find(b, "BSJB")] = 'X'; }, "the metadata root has no BSJB signature"},
      {"strings heap grown", [](auto& b) { PutU32(b, Find(b, "#Strings") - 4, 0x7FFFFFF0); },
       "a metadata stream lies outside the metadata"},
      {"strings heap shrunk", [](auto& b) { PutU32(b, Find(b, "#Strings") - 4, 4); },
       "the #Strings heap does not end with a terminated name"},
      {"blob heap shrunk", [](auto& b) { PutU32(b, Find(b, "#Blob") - 4, 4); }, "outside the #Blob heap"},
      {"no tables", [](auto& b) { b[Find(b, "#~") + 1] = 'X'; }, "no metadata tables stream"},
  };
  ClrDomain domain = ClrDomain::Create("Damaged", ClrFixtureDir());
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.change(bytes);
    const auto reason = ClrImageFile::Check(bytes);
    ASSERT_TRUE(reason.has_value()) << c.name;
    EXPECT_NE(reason->find(c.reason), std::string::npos) << c.name << ": " << *reason;
    try {
      domain.LoadAssembly("HotFix_Quarle.dll", bytes);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const ClrError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot load assembly HotFix_Quarle.dll: the image is damaged (" + *reason + ")");
    }
  }
  ClrAssembly assembly = domain.LoadAssembly("HotFix_Quarle.dll", good);
  EXPECT_EQ(assembly.FindType("HotFix_Quarle.Main").FindMethod("Version", 0).Invoke(), ClrValue(1));
}

// What the host and the hot-fix code reach of an assembly: every class by name, its methods'
// signatures, its fields, and a call.
void UseEveryType(MonoDomain* domain, MonoImage* image) {
  const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
  for (int row = 0; row < mono_table_info_get_rows(types); ++row) {
    std::uint32_t columns[MONO_TYPEDEF_SIZE];
    mono_metadata_decode_row(types, row, columns, MONO_TYPEDEF_SIZE);
    MonoClass* type = mono_class_from_name(image, mono_metadata_string_heap(image, columns[MONO_TYPEDEF_NAMESPACE]),
                                           mono_metadata_string_heap(image, columns[MONO_TYPEDEF_NAME]));
    if (type == nullptr) continue;
    void* cursor = nullptr;
    while (MonoMethod* method = mono_class_get_methods(type, &cursor)) {
      mono_method_signature(method);
      if (std::string_view(mono_method_get_name(method)) != "Version") continue;
      try {
        ClrMethod(domain, method).Invoke();
      } catch (const ClrError&) {
        // A damaged class or method body fails as a call.
      }
    }
    cursor = nullptr;
    while (mono_class_get_fields(type, &cursor) != nullptr) {
    }
  }
}

TEST(ClrImageCheckTest, ImagesWithEightFlippedBytesAreRefusedOrLoadAndRunSafely) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::uint8_t> good = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll");
  LogCapture log;  // Mono's warnings about what it could not resolve
  int refused = 0, loaded = 0;
  for (int copy = 1; copy <= 200; ++copy) {
    std::mt19937 random(copy);
    std::vector<std::uint8_t> bytes = good;
    for (int flip = 0; flip < 8; ++flip)
      bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    ClrDomain domain = ClrDomain::Create("Flipped" + std::to_string(copy), ClrFixtureDir());
    try {
      const ClrAssembly assembly = domain.LoadAssembly("HotFix_Quarle.dll", bytes);
      ++loaded;
      UseEveryType(domain.Raw(), assembly.Image());
    } catch (const ClrError& e) {
      ++refused;
      EXPECT_TRUE(std::string(e.what()).starts_with("cannot load assembly HotFix_Quarle.dll: ")) << e.what();
    }
  }
  // Without the check about a third of these copies end the process.
  EXPECT_GT(refused, 100);
  EXPECT_GT(loaded, 10);
}

TEST(ClrImageCheckTest, SoundAssembliesPass) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::string> assemblies = {
      mono_image_get_filename(mono_get_corlib()),  // compiled by another compiler, with every table
      (ClrFixtureDir() / "HotFix_Quarle.dll").string(),
      (ClrFixtureDir() / "ClrLib.dll").string(),
  };
  for (const std::string& path : assemblies) EXPECT_EQ(ClrImageFile::Check(ReadBytes(path)), std::nullopt) << path;
}

}  // namespace
}  // namespace quarle::engine
