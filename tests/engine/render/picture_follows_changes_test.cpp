// What the screen shows follows each change to the UI from the next picture on: the canvas
// rebuilds only what was marked changed, so a change that marks nothing stays unseen.

#include <functional>
#include <vector>

#include "engine/ui/canvas_scaler.h"
#include "tests/engine/render/render_scene.h"

namespace quarle::engine::testing {
namespace {

struct Panel {
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  Image* image = nullptr;
  std::function<void(int, int)> setScreen;
};

struct PictureChange {
  const char* what;
  int x, y;  // the pixel looked at, from the top-left corner
  Color32 before, after;
  std::function<void(Panel&)> change;
  std::function<void(Panel&)> prepare = nullptr;
};

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// On the 360 x 640 screen, a red image covers a 200 x 200 panel in the middle: x 80..280,
// y 220..420.
const std::vector<PictureChange>& Changes() {
  static const std::vector<PictureChange> table = {
      {"colour", 180, 320, kRed, kBlue,
       [](Panel& p) {
         p.image->SetColor({0, 0, 1, 1});
       }},
      {"panel resized", 50, 320, kBlack, kRed,
       [](Panel& p) {
         p.panel->rectTransform()->SetSizeDelta({300, 200});
       }},
      {"panel moved", 180, 150, kBlack, kRed,
       [](Panel& p) {
         p.panel->rectTransform()->SetAnchoredPosition({0, 200});
       }},
      {"panel hidden", 180, 320, kRed, kBlack, [](Panel& p) { p.panel->SetActive(false); }},
      {"filled half", 250, 320, kRed, kBlack, [](Panel& p) { p.image->SetFillAmount(0.5f); },
       [](Panel& p) {
         p.image->SetType(ImageType::Filled);
         p.image->SetFillMethod(FillMethod::Horizontal);
       }},
      {"screen shorter, panel stretched", 180, 300, kRed, kBlack, [](Panel& p) { p.setScreen(360, 320); },
       [](Panel& p) {
         p.panel->rectTransform()->SetAnchorMin({0, 0});
         p.panel->rectTransform()->SetAnchorMax({1, 1});
         p.panel->rectTransform()->SetSizeDelta({-160, -160});
       }},
      {"canvas scaled up", 50, 320, kBlack, kRed,
       [](Panel& p) {
         p.canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({180, 320});
       },
       [](Panel& p) {
         auto* scaler = p.canvas->AddComponent<CanvasScaler>();
         scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
         scaler->SetReferenceResolution({360, 640});
       }},
  };
  return table;
}

TEST_F(RenderTest, EachChangeShowsInTheNextPicture) {
  for (const PictureChange& c : Changes()) {
    SCOPED_TRACE(c.what);
    SetScreen(360, 640);
    Panel p;
    p.canvas = MakeOverlayCanvas();
    p.panel = MakeRect("panel", p.canvas, {200, 200});
    p.image = AddImage(MakeStretched("image", p.panel), {1, 0, 0, 1});
    p.setScreen = [this](int w, int h) { SetScreen(w, h); };
    if (c.prepare) c.prepare(p);
    Shoot();
    EXPECT_EQ(PixelAt(Shoot(), c.x, c.y), c.before);
    c.change(p);
    EXPECT_EQ(PixelAt(Shoot(), c.x, c.y), c.after);
    Object::DestroyImmediate(p.canvas);
  }
}

}  // namespace
}  // namespace quarle::engine::testing
