// The demo as a newcomer runs it: the production copy of the sample game, updated over https
// from `quarle serve`, then running its hot-fix code, with pictures of both screens; and a
// second run that has nothing to do.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "engine/crypto/md5.h"
#include "tests/app/resource_list_file.h"
#include "tests/app/saved_picture.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

struct DemoRun {
  int status = -1;
  std::string output;
  bool Has(const std::string& fragment) const { return output.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (auto at = output.find(fragment); at != std::string::npos; at = output.find(fragment, at + 1)) ++n;
    return n;
  }
};

DemoRun RunDemo(const std::filesystem::path& data) {
  const std::string command = "bash '" + (SourceDir() / "samples/demo/run/demo.sh").string() + "' '" +
                              BuildDir().string() + "' '" + data.string() + "' 2>&1";
  DemoRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) run.output += buf.data();
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Every entry of the persistent list names a file of the data folder with the listed digest.
void ExpectListedFilesVerified(const std::filesystem::path& platform) {
  const ResourceList list = ReadResourceList(platform / "ABFiles.txt");
  EXPECT_EQ(list.header, "2|") << "the header of a complete update";
  EXPECT_FALSE(list.entries.empty());
  for (const ListEntry& entry : list.entries) {
    if (entry.inPackage) continue;
    const auto path = platform / entry.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << entry.file;
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::OfFile(path)), entry.md5) << entry.file;
  }
}

// The demo's picture `name`, which it names in its output.
engine::PngImage DemoPicture(const DemoRun& run, const std::filesystem::path& shots,
                             const std::string& name) {
  const auto file = shots / (name + ".png");
  EXPECT_TRUE(run.Has("demo: screenshot " + file.string())) << run.output;
  return ReadPicture(file);
}

TEST(DemoTest, TheFirstRunUpdatesOverHttpsAndStartsTheNewHotFixCodeTheSecondFindsNothingToDo) {
  TempDir dir;
  const auto data = dir.Path() / "data";

  const DemoRun first = RunDemo(data);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(first.Has("Channel info:    Taptap    TAPTAP    PRODUCTION")) << first.output;
  EXPECT_TRUE(first.Has("VersionUrl: https://127.0.0.1:"));
  EXPECT_TRUE(first.Has("开始热更"));
  EXPECT_TRUE(first.Has("bundles updated")) << first.output;
  EXPECT_TRUE(first.Has("热更完成"));
  // The hot-fix assembly came from its downloaded bundle, and so did the screen it added.
  EXPECT_TRUE(first.Has("hot-fix code:, the update from the resource host, resource version:, 2"));
  EXPECT_TRUE(first.Has("screen loaded:, NoticeUI(Clone), (new in this update)"));
  EXPECT_EQ(first.Count("ILRMainCall.BackPress"), 1);
  EXPECT_EQ(first.Count("ILRMainCall.OnFocus"), 1) << "gaining focus only";
  EXPECT_EQ(first.Count("ILRMainCall.OnApplicationQuit"), 1);
  ExpectListedFilesVerified(data / "Android");
  // At frame 30 the progress bar (260 pixels above the bottom, 900 wide) is partly filled:
  // the hot-fix code's bundle is still on its way.
  const auto shots = dir.Path() / "demo-screenshots";
  const engine::PngImage check = DemoPicture(first, shots, "version-check");
  ASSERT_EQ(check.width, 1080);
  EXPECT_EQ(Rgb(check, 100, 2340 - 260), (std::array<int, 3>{0x56, 0xCC, 0xF2})) << "filled at the left";
  EXPECT_EQ(Rgb(check, 980, 2340 - 260), (std::array<int, 3>{0x2D, 0x31, 0x42})) << "not yet at the right";
  const engine::PngImage end = DemoPicture(first, shots, "hot-fix");
  EXPECT_NE(Rgb(end, 100, 2340 - 260), Rgb(check, 100, 2340 - 260)) << "the version check screen is gone";
  // The hot-fix code's tour: a banner whose ground it shades light at the top and dark at the
  // bottom (its sprite alone runs the other way), and a figure set walking.
  EXPECT_TRUE(first.Has("visual tour shown:, VisualTourUI(Clone)"));
  const std::array<int, 3> bannerTop = Rgb(end, 100, 275), bannerBottom = Rgb(end, 100, 450);
  EXPECT_GT(bannerTop[0] + bannerTop[1] + bannerTop[2],
            bannerBottom[0] + bannerBottom[1] + bannerBottom[2] + 20);

  const DemoRun second = RunDemo(data);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(second.Has("设置更新完成"));
  EXPECT_TRUE(second.Has("nothing to download")) << second.output;
  EXPECT_FALSE(second.Has("开始热更"));
  EXPECT_TRUE(second.Has("the resource host answered 0 resource requests")) << second.output;
  EXPECT_TRUE(second.Has("hot-fix code:, the update from the resource host, resource version:, 2"));
}

}  // namespace
}  // namespace quarle::testing
