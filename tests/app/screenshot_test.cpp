// quarle play --screenshot and the script's screenshot lines: pictures of the packed sample
// game's version check screen at the device's size, as their frames leave them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/app/quarle_process.h"
#include "tests/app/saved_picture.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// Builds the command line without running it. Runs made with the same dir share one data folder,
// and extra goes last so that each test can add its own frame count and screenshot options.
std::string Play(const TempDir& dir, const std::string& extra) {
  return "play --game " + (BuildDir() / "demo-game").string() + " --data " + dir.Str() + "/data --fps 200 " +
         extra;
}

TEST(QuarlePlayScreenshotTest, PicturesOfChosenFramesOfScriptLinesAndOfTheEndAreSaved) {
  TempDir dir;
  // The script asks for its picture on frame 3, in a folder that does not exist yet. The script's
  // own name is relative too, which is why the run gets dir as its working folder.
  dir.Write("script.txt", "3 screenshot shots/from-script.png\n");
  // Relative files are in the working folder; missing folders are made.
  const QuarleResult r = RunQuarle(Play(dir,
                                        "--frames 6 --script script.txt --screenshot early.png@5"
                                        " --screenshot shots/end.png --screenshot late.png@99"),
                                   dir.Path());
  // Six frames alone would end with 3, as the start is not complete by then. The picture that was
  // never taken turns the status into 1.
  ASSERT_EQ(r.status, 1) << "late.png was not saved\n" << r.output;
  EXPECT_NE(r.output.find("[Error] quarle play: 1 screenshot not saved"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("quarle play: screenshot of frame 3 saved to " +
                          (dir.Path() / "shots/from-script.png").string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(
      r.output.find("quarle play: screenshot of frame 5 saved to " + (dir.Path() / "early.png").string()),
      std::string::npos);
  // end.png has no frame number, so it is taken at the last frame, which is 6 here.
  EXPECT_NE(
      r.output.find("quarle play: screenshot of frame 6 saved to " + (dir.Path() / "shots/end.png").string()),
      std::string::npos)
      << "without a frame: when the run ends";
  EXPECT_NE(r.output.find("no screenshot late.png: the run ended at frame 6, before frame 99"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir.Path() / "late.png"));

  const engine::PngImage early = ReadPicture(dir.Path() / "early.png");
  ASSERT_EQ(early.width, 1080) << "the sample's screen (app.json)";
  ASSERT_EQ(early.height, 2340);
  // Rgb counts rows from the top while the decoded image holds them from the bottom: y = 1200 of
  // 2340 reads stored row 2340 - 1 - 1200 = 1139.
  EXPECT_EQ(Rgb(early, 100, 1200), (std::array<int, 3>{0x10, 0x18, 0x2A}))
      << "the version check screen's ground";
  // x = 540 is the middle of the 1080 pixel width, and y = 50 lies close to the top edge.
  EXPECT_EQ(Rgb(early, 540, 50), (std::array<int, 3>{0, 0, 0})) << "the sample device's notch";
  EXPECT_NO_THROW(ReadPicture(dir.Path() / "shots/from-script.png"));
}

TEST(QuarlePlayScreenshotTest, BadRequestsAreRefusedAndAPictureThatCannotBeSavedIsAnError) {
  TempDir dir;
  const std::pair<std::string, std::string> refused[] = {
      {"--screenshot x.png@0", "--screenshot x.png@0: frames count from 1"},
      {"--screenshot @5", "--screenshot needs a file: FILE or FILE@FRAME"},
  };
  // These requests are wrong as written, so they end with 2, unlike a well-formed request whose
  // picture cannot be saved.
  for (const auto& [option, message] : refused) {
    const QuarleResult r = RunQuarle(Play(dir, "--frames 2 " + option), dir.Path());
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
  // A file name with '@' but no frame after it is a file name.
  EXPECT_EQ(RunQuarle(Play(dir, "--frames 2 --screenshot me@home.png"), dir.Path()).status, 3)
      << "saved; two frames end the run before the start completes";
  EXPECT_TRUE(fs::exists(dir.Path() / "me@home.png"));

  // A plain file stands where the picture's folder would have to be, so the folder cannot be made
  // and saving fails while the run is under way.
  dir.Write("blocker", "a file, not a folder");
  const QuarleResult r = RunQuarle(Play(dir, "--frames 2 --screenshot blocker/x.png@1"), dir.Path());
  EXPECT_EQ(r.status, 1) << "the run goes on, and ends failed";
  EXPECT_NE(r.output.find("[Error] quarle play: 1 screenshot not saved"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("quarle play: screenshot blocker/x.png not saved:"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace quarle::testing

namespace quarle::testing {
namespace {

TEST(QuarlePlayWindowTest, WithoutADisplayAWindowIsRefusedInsteadOfRunningUnseen) {
  TempDir data;
  const std::string exe = (BuildDir() / "app" / "quarle").string();
  const std::string game = (BuildDir() / "demo-game").string();
  // env -u removes the variables that could lead to a display, so the result does not depend on
  // the desktop the tests run on. 2>&1 is needed because popen reads stdout alone.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + exe +
                              "' play --game '" + game + "' --data '" + data.Str() +
                              "' --window --frames 2 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) output += buf.data();
  // The output has been read to its end before this call, so the child cannot be stuck on a full
  // pipe while pclose waits for it.
  const int status = ::pclose(pipe);
  // A child ended by a signal counts as -1, so a crash cannot pass for the expected failure status
  // 1.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << output;
  EXPECT_NE(output.find("no display to show a window on"), std::string::npos) << output;
}

}  // namespace
}  // namespace quarle::testing
