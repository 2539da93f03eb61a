// FileUtils from hot-fix code, in both execution engines: each operation's effect on the
// files, and its failures as the class library's exception types.

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/png_codec.h"
#include "engine/clr/clr_runtime.h"
#include "engine/core/assets.h"
#include "hotfix/framework_classes.h"
#include "hotfix/native_call.h"
#include "shell/file_utils.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;
using engine::ClrValue;

// Calls the file operations through hot-fix test methods, then looks at the disk with the standard
// library, libzip and the PNG decoder to see what they did. HotFixFiles gives paths in the work
// folder and a small source tree, and registers TextureOf so that managed code can get a wrapper
// for a native texture. A call that works answers "done"; a failure comes back as the managed
// exception's type and message. Steps within a test run on the same folder, so later ones rely on
// what earlier ones left.
const char* kCases = "HotFix_Quarle.FileCases";

std::vector<std::string> ZipEntries(const fs::path& path) {
  int err = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &err);
  // A file that cannot be opened gives one odd entry and not an empty list, so the failed
  // comparison says what went wrong.
  if (archive == nullptr) return {"not an archive"};
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
    names.emplace_back(zip_get_name(archive, i, 0));
  // The names were copied into strings first, since libzip's pointers belong to the archive and
  // end with it.
  zip_close(archive);
  // Sorted because the order of entries in the archive is not what the test is about.
  std::sort(names.begin(), names.end());
  return names;
}

// The wrapper of a texture asset, as the asset front hands them out.
MonoObject* TextureOf(std::int32_t instanceId) {
  return NativeCall([&] {
    // mono_object_new runs no constructor, so the instance id set below is all that ties the
    // wrapper to a native texture.
    MonoClass* type = FrameworkClasses::Find("Texture2D");
    MonoObject* wrapper = mono_object_new(mono_domain_get(), type);
    MonoClassField* id = mono_class_get_field_from_name(FrameworkClasses::Find("Object"), "m_InstanceID");
    // Mono takes a value-type field by address, hence the pointer to the parameter.
    mono_field_set_value(wrapper, id, &instanceId);
    return wrapper;
  });
}

class HotFixFiles : public HotFixEngineTest {
 protected:
  void SetUp() override {
    // Registered before the base SetUp brings the host up, so the name is known before any hot-fix
    // code can call it.
    engine::ClrRuntime::AddInternalCall("HotFix_Quarle.FileTestNative::TextureOf", &TextureOf);
    HotFixEngineTest::SetUp();
  }
  // work/src: a.txt, b.bin, sub/c.txt.
  void MakeSource() {
    work.Write("src/a.txt", "alpha");
    work.Write("src/b.bin", "beta");
    work.Write("src/sub/c.txt", "gamma");
  }
  // P("") is the work folder itself with a trailing separator, which the zip cases pass as their
  // parent folder.
  std::string P(const std::string& relative) const { return (work.Path() / relative).string(); }
};

TEST_P(HotFixFiles, EachOperationHasItsEffectOnTheFiles) {
  MakeSource();
  struct Case {
    const char* what;
    std::string method;
    std::vector<ClrValue> args;
    std::function<void()> check;
  };
  // The cases are one chain and cannot be reordered. For example, "copy" is made by the second,
  // replaced by the third, emptied by the move of c.txt and renamed to "moved" by the move after
  // it; the last two delete "moved" and then find it gone.
  const std::vector<Case> cases = {
      {"save a file, replacing one",
       "SaveFile",
       {"näme ✓", P("src"), "a.txt"},
       [&] { EXPECT_EQ(ReadFile(P("src/a.txt")), "näme ✓"); }},
      {"copy into a new folder",
       "Copy",
       {false, P("src"), P("copy")},
       [&] {
         EXPECT_EQ(ReadFile(P("copy/sub/c.txt")), "gamma");
         // The text saved by the first case and not "alpha", as the copy comes after it.
         EXPECT_EQ(ReadFile(P("copy/a.txt")), "näme ✓");
       }},
      {"replace a folder: files the source lacks go",
       "Copy",
       {true, P("src/sub"), P("copy")},
       [&] {
         // The content of src/sub lands directly in the target, so c.txt is now at the top and the
         // old copy/sub is not its parent.
         EXPECT_EQ(ReadFile(P("copy/c.txt")), "gamma");
         EXPECT_FALSE(fs::exists(P("copy/a.txt")));
       }},
      {"move a file onto another",
       "Move",
       {P("copy/c.txt"), P("src/b.bin")},
       [&] {
         // b.bin held "beta" until now, so "gamma" shows that the existing file was overwritten.
         EXPECT_EQ(ReadFile(P("src/b.bin")), "gamma");
         EXPECT_FALSE(fs::exists(P("copy/c.txt")));
       }},
      {"move a folder",
       "Move",
       {P("copy"), P("moved")},
       [&] {
         // The folder is empty by now, its one file having just been moved out, and must still
         // arrive as a folder.
         EXPECT_TRUE(fs::is_directory(P("moved")));
         EXPECT_FALSE(fs::exists(P("copy")));
       }},
      {"move what is not there",
       "Move",
       {P("nothing"), P("moved")},
       [&] { EXPECT_TRUE(fs::exists(P("moved"))); }},
      {"zip a folder under its own name",
       "Zip",
       {P(""), "src", ""},
       [&] {
         // Entry names are relative to the zipped folder, with no "src/" in front; the empty zip
         // name in the arguments became src.zip.
         EXPECT_EQ(ZipEntries(P("src.zip")), (std::vector<std::string>{"a.txt", "b.bin", "sub/c.txt"}));
       }},
      {"zip under a name",
       "Zip",
       {P(""), "src/sub", "named.zip"},
       [&] { EXPECT_EQ(ZipEntries(P("named.zip")), (std::vector<std::string>{"c.txt"})); }},
      {"delete a file", "Delete", {false, P("src.zip")}, [&] { EXPECT_FALSE(fs::exists(P("src.zip"))); }},
      {"delete a folder", "Delete", {true, P("moved")}, [&] { EXPECT_FALSE(fs::exists(P("moved"))); }},
      {"delete what is not there", "Delete", {true, P("moved")}, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(kCases, c.method, c.args), "done");
    c.check();
  }
  // The filter drops b.bin, and the recursive search finds sub/c.txt; the next call turns both
  // round, taking every file but only from the top folder.
  EXPECT_EQ(Text(kCases, "FileList", {P("src"), true, ".txt"}), P("src/a.txt") + "\n" + P("src/sub/c.txt"));
  EXPECT_EQ(Text(kCases, "FileList", {P("src"), false, "*"}), P("src/a.txt") + "\n" + P("src/b.bin"));
  // A missing folder gives an empty list, not an exception.
  EXPECT_EQ(Text(kCases, "FileList", {P("nothing"), true, "*"}), "");
}

TEST_P(HotFixFiles, ATextureIsSavedAsAPngOfItsPixels) {
  // A 3 × 2 texture whose pixel i holds the bytes i, 2i, 3i, 255.
  auto texture = std::make_shared<engine::Texture2D>("badge", 3, 2);
  // Pixel 5 is 5, 10, 15, 255. As the pixels differ and so do the colour channels of all but the
  // first, swapped rows, columns or channels would show in the comparison.
  for (int i = 0; i < 6; ++i)
    texture->rgba.insert(texture->rgba.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                                               static_cast<std::uint8_t>(3 * i), 255});
  ASSERT_EQ(Text(kCases, "SavePNG", {texture->GetInstanceID(), work.Str(), "shot.png"}), "done");
  // The file is decoded again and its pixels compared, so the test does not depend on how the PNG
  // was compressed.
  const engine::PngImage image = engine::PngCodec::Decode(ReadFixture(work.Path() / "shot.png"));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba, texture->rgba);

  // The id has to be read before the reset; afterwards it is all that the managed side gets to
  // look the texture up with.
  const std::int32_t gone = texture->GetInstanceID();
  texture.reset();
  EXPECT_EQ(Text(kCases, "SavePNG", {gone, work.Str(), "gone.png"}),
            "System.ArgumentNullException: Value cannot be null.\nParameter name: texture")
      << "a texture nothing holds any more reads as null";
}

TEST_P(HotFixFiles, FailuresArriveAsTheClassLibrarysExceptions) {
  MakeSource();
  // The target lies inside the source, so replacing it would first delete part of what is to be
  // copied. The call is made here and its answer is checked after the table.
  const std::string nested = Text(kCases, "Copy", {true, P("src"), P("src/sub")});
  ExpectOutcomes(kCases,
                 {
                     {"no bytes",
                      "SaveFile",
                      {nullptr, work.Str(), "a"},
                      "System.ArgumentNullException: Value cannot be null.\nParameter name: bytes"},
                     {"no file name",
                      "SaveFile",
                      {"x", work.Str(), ""},
                      "System.ArgumentNullException: Value cannot be null.\nParameter name: fileName"},
                     {"no texture",
                      "SavePNG",
                      {0, work.Str(), "a.png"},
                      "System.ArgumentNullException: Value cannot be null.\nParameter name: texture"},
                     {"a missing folder to save into",
                      "SaveFile",
                      {"x", P("absent"), "a"},
                      "System.IO.DirectoryNotFoundException: " + P("absent")},
                     {"a missing folder to zip",
                      "Zip",
                      {work.Str(), "absent", ""},
                      "System.IO.DirectoryNotFoundException: " + P("absent")},
                 });
  EXPECT_TRUE(nested.starts_with("System.ArgumentException: CopyAndReplaceDirectory:")) << nested;
  EXPECT_TRUE(fs::exists(P("src/sub/c.txt"))) << "refused before anything was deleted";

  // A missing folder to copy from is only logged.
  log.Clear();
  // Unlike saving and zipping, which throw for a missing folder, this call still answers "done".
  EXPECT_EQ(Text(kCases, "Copy", {false, P("absent"), P("copy")}), "done");
  EXPECT_TRUE(log.Contains("Directory not found: " + P("absent")));
}

TEST_P(HotFixFiles, DeviceFactsAreTheFrameworks) {
  const std::string facts = Text(kCases, "Device");
  // The answer is two values parted by a space: the API level, compared with the native one, and a
  // number that only has to be positive.
  EXPECT_EQ(facts.substr(0, facts.find(' ')), std::to_string(FileUtils::AndroidAPILevel()));
  EXPECT_GT(std::stoll(facts.substr(facts.find(' ') + 1)), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixFiles, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
