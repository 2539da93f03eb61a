// The screen adaptation as a person sees it on a tall phone with a notch: the UI root's
// layer nodes keep clear of the cutout at the top and of a margin at the bottom, while a
// background marked FullBackground is stretched back out to the whole screen.

#include <gtest/gtest.h>

#include "engine/render/screen_renderer.h"
#include "tests/engine/render/picture_compare.h"
#include "tests/ui/ui_root_fixture.h"

namespace quarle::testing {
namespace {

using engine::Color32;
using engine::testing::PixelAt;

// A screen: a blue ground over its whole node, a yellow bar along its top edge and a red one
// along its bottom edge.
nlohmann::json BarsScreen() {
  return nlohmann::json::parse(R"({
    "name": "BarsUI",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [
      {"name": "Ground", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Image", "fields": {"color": "#2F80EDFF"}}]},
      {"name": "Top", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]},
       "components": [{"type": "Image", "fields": {"color": "#F2C94CFF"}}]},
      {"name": "Bottom", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 60]},
       "components": [{"type": "Image", "fields": {"color": "#EB5757FF"}}]}
    ]})");
}

// A background screen whose picture the adaptation stretches over the insets again.
nlohmann::json BackgroundScreen() {
  return nlohmann::json::parse(R"({
    "name": "BackgroundUI",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [
      {"name": "Picture", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Image", "fields": {"color": "#27AE60FF"}},
                      {"type": "UIAdaptive", "fields": {"AdaptiveType": "FullBackground"}}]}
    ]})");
}

class CutoutPaddingPictureTest : public UiRootTest {};

TEST_F(CutoutPaddingPictureTest, NodesKeepClearOfTheNotchAndTheBottomMarginAndFullBackgroundsDoNot) {
  // 1080 x 2340 with a notch 80 pixels high at the top edge: 80 above, 40 below.
  SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
  MakeUIMgr();
  BuildRoot();
  templates["UI/Background/BackgroundUI"] = BackgroundScreen();
  templates["UI/Bars/BarsUI"] = BarsScreen();
  auto background = RunObject([this] { return ui->LoadUI("Background/BackgroundUI", "UIBackground"); });
  auto bars = RunObject([this] { return ui->LoadUI("Bars/BarsUI", "UIMain"); });
  ASSERT_TRUE(StepUntil([&] { return background->done && bars->done; }));
  ASSERT_EQ(ui->canvasAdaptive->CutoutsHeight, 80);
  ASSERT_EQ(ui->canvasAdaptive->CutoutsBottonHeight, 40);
  Frame();

  auto screen = engine::ScreenRenderer::Offscreen(1080, 2340);
  screen->Render();
  const engine::PngImage shot = screen->ReadPixels();
  const Color32 green{39, 174, 96, 255}, yellow{242, 201, 76, 255}, blue{47, 128, 237, 255},
      red{235, 87, 87, 255};
  // Rows counted from the top of the picture.
  EXPECT_EQ(PixelAt(shot, 540, 40), (Color32{0, 0, 0, 255})) << "the notch itself";
  EXPECT_EQ(PixelAt(shot, 100, 40), green) << "beside the notch: the stretched background only";
  EXPECT_EQ(PixelAt(shot, 100, 79), green);
  EXPECT_EQ(PixelAt(shot, 100, 80), yellow) << "the node starts below the notch's height";
  EXPECT_EQ(PixelAt(shot, 100, 199), yellow);
  EXPECT_EQ(PixelAt(shot, 100, 200), blue);
  EXPECT_EQ(PixelAt(shot, 100, 2340 - 41), red) << "the node ends 40 pixels above the bottom";
  EXPECT_EQ(PixelAt(shot, 100, 2340 - 100), red);
  EXPECT_EQ(PixelAt(shot, 100, 2340 - 40), green);
  engine::testing::ExpectMatchesGolden(shot, "cutout_padding");
}

}  // namespace
}  // namespace quarle::testing
