// The sample's map screen played by samples/demo/scripts/map-tour.script through play.sh, in
// the interpreter and under the JIT: the scripted fingers open it from the login screen, drag
// it, pinch it open and hold the harbour, the hot-fix code hears each, and the picture the
// script saves shows the zoomed map with the held marker under the finger, cut to its view.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/app/quarle_process.h"
#include "tests/app/saved_picture.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

TEST(MapTourTest, ScriptedFingersDragPinchAndHoldTheSampleMap) {
  for (const char* engine : {"", " --jit"}) {
    SCOPED_TRACE(*engine != 0 ? "JIT" : "interpreter");
    TempDir dir;
    const QuarleResult r =
        RunCommand("cd '" + dir.Str() + "' && " + (SourceDir() / "samples/demo/scripts/play.sh").string() +
                   " " + BuildDir().string() + " map-tour.script --fps 200" + engine);
    ASSERT_EQ(r.status, 0) << r.output;
    std::size_t at = 0;
    for (const std::string line :
         {"MapTour: the login screen tapped at, (540.0, 700.0)",
          "MapTour: the map is shown; main camera, UICamera",
          "MapTour: the view clips the map, True, inset by, (40.0, 200.0), (-40.0, -200.0)",
          "MapTour: the map dragged to, (-80.0, 100.0)",
          "MapTour: pinched to scale, 1.67", "MapTour:, Harbour, on screen at, (840.0, 308.0)",
          "MapTour: long press on, Harbour, at scale, 1.67"}) {
      at = r.output.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << " (in order) is missing:\n" << r.output;
    }
    EXPECT_EQ(r.Count("MapTour: long press on"), 1) << "once per hold";
    EXPECT_EQ(r.Count("ILRInvokeError:"), 0) << r.output;

    const engine::PngImage shot = ReadPicture(dir.Path() / "map-tour.png");
    ASSERT_EQ(shot.height, 2340);
    // The harbour marker where the log put it (y from the top), on the map's ground.
    const auto ground = Rgb(shot, 1000, 2340 - 1200);
    EXPECT_NE(Rgb(shot, 840, 2340 - 308), ground) << "the marker under the held finger";
    EXPECT_EQ(ground, (std::array<int, 3>{0x4C, 0x8F, 0x57})) << "the map's ground";
    // The map is cut to its view (49 pixels in from the sides, 244 from the top and bottom):
    // beside, below and above it the screens underneath show.
    for (const auto& [x, y] : {std::pair{30, 1200}, std::pair{1060, 1200}, std::pair{540, 130}, std::pair{540, 2310}})
      EXPECT_NE(Rgb(shot, x, 2340 - y), ground) << "(" << x << ", " << y << ") outside the view";
  }
}

}  // namespace
}  // namespace quarle::testing
