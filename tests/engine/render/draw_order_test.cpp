// What lands on top, probed pixel by pixel: canvases by sorting layer and order, a nested
// canvas that sorts on its own, the overlay above the cameras, a camera's viewport and
// clear colour, sprite renderers in the world, mesh effects, and the display cutouts.

#include <gtest/gtest.h>

#include "engine/render/screen_renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sorting_layer.h"
#include "engine/ui/sprite_renderer.h"
#include "tests/engine/render/render_scene.h"
#include "tests/engine/ui/paint_effect.h"

namespace quarle::engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
constexpr Color32 kRed32{255, 0, 0, 255}, kGreen32{0, 255, 0, 255}, kBlue32{0, 0, 255, 255};
constexpr Color32 kBlack32{0, 0, 0, 255};

class DrawOrderTest : public RenderTest {
 protected:
  ~DrawOrderTest() override { SortingLayer::SetLayers({"Default"}); }

  // A full-screen overlay canvas in one colour.
  Canvas* FullScreen(const char* name, Color color) {
    GameObject* o = MakeOverlayCanvas(name);
    AddImage(MakeStretched("Fill", o), color);
    return o->GetComponent<Canvas>();
  }
  Camera* OrthographicCamera(const char* name, float depth, Color background) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({0, 0, -10});
    auto* camera = o->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.2f;  // 640 pixels over 6.4 units: 100 pixels a unit
    camera->depth = depth;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
  }
};

TEST_F(DrawOrderTest, CanvasesDrawBySortingLayerThenOrderWhateverTheirCreationOrder) {
  SortingLayer::SetLayers({"Default", "Front"});
  Canvas* front = FullScreen("Front", kRed);
  front->SetSortingLayerName("Front");
  Canvas* high = FullScreen("High", kGreen);
  high->SetSortingOrder(10);
  FullScreen("Plain", kBlue);
  EXPECT_EQ(PixelAt(Shoot(), 180, 320), kRed32) << "the later layer wins over a higher order";
  front->SetSortingLayerName("Default");
  EXPECT_EQ(PixelAt(Shoot(), 180, 320), kGreen32) << "then the higher order";
}

TEST_F(DrawOrderTest, ANestedCanvasThatOverridesSortingDrawsInItsOwnPlace) {
  GameObject* root = MakeOverlayCanvas();
  GameObject* popup = MakeRect("Popup", root, {100, 100});
  AddImage(popup, kRed);
  auto* own = popup->AddComponent<Canvas>();
  // Later in the hierarchy, so drawn later within the root canvas: on top of the popup.
  AddImage(MakeRect("Cover", root, {200, 200}), kBlue);
  EXPECT_EQ(PixelAt(Shoot(), 180, 320), kBlue32);
  own->SetOverrideSorting(true);
  own->SetSortingOrder(1);
  EXPECT_EQ(PixelAt(Shoot(), 180, 320), kRed32) << "sorted on its own, above the root canvas";
}

TEST_F(DrawOrderTest, CamerasClearTheirViewportsAndTheOverlayDrawsAboveThem) {
  Camera* left = OrthographicCamera("Left", 0, kBlue);
  left->rect = {0, 0, 0.5f, 1};
  // A camera canvas of the left camera: its graphics show in the left half only.
  GameObject* world = MakeOverlayCanvas("CameraCanvas");
  auto* canvas = world->GetComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(left);
  AddImage(MakeRect("Stripe", world, {40, 1000}), kGreen);
  GameObject* overlay = MakeOverlayCanvas("Overlay");
  AddImage(MakeRect("Badge", overlay, {20, 20}, {-90, 0}), kRed);

  const PngImage shot = Shoot();
  EXPECT_EQ(PixelAt(shot, 20, 20), kBlue32) << "the left camera's clear colour";
  EXPECT_EQ(PixelAt(shot, 340, 20), kBlack32) << "no camera covers the right half";
  EXPECT_EQ(PixelAt(shot, 90, 100), kGreen32) << "the camera canvas fills the camera's view";
  EXPECT_EQ(PixelAt(shot, 90, 320), kRed32) << "the overlay draws last";
}

TEST_F(DrawOrderTest, SpriteRenderersDrawThroughTheCameraInTheirSortingOrder) {
  OrthographicCamera("Main", 0, {0, 0, 0, 1});
  // 2 x 1 pixels at 2 pixels a unit: 1 x 0.5 units, 100 x 50 screen pixels around the position.
  const auto sprite = [&](const char* name, float x, int order, std::shared_ptr<Texture2D> texture) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({x, 0, 0});
    auto* r = o->AddComponent<SpriteRenderer>();
    auto s = WholeSprite(std::move(texture));
    s->pixelsPerUnit = 2;
    r->SetSprite(s);
    r->sortingOrder = order;
    return r;
  };
  SpriteRenderer* a =
      sprite("A", 0, 1, MakeTexture(2, 1, [](int x, int) { return x == 0 ? kRed32 : kGreen32; }));
  SpriteRenderer* b = sprite("B", 0.25f, 0, MakeTexture(2, 1, [](int, int) { return Color32{}; }));
  b->color = kBlue;
  PngImage shot = Shoot();
  EXPECT_EQ(PixelAt(shot, 155, 320), kRed32) << "A's left half";
  EXPECT_EQ(PixelAt(shot, 205, 320), kGreen32) << "A's right half, drawn over B by its order";
  EXPECT_EQ(PixelAt(shot, 245, 320), kBlue32) << "B, white tinted blue, where A is not";
  EXPECT_EQ(PixelAt(shot, 180, 360), kBlack32) << "above both";
  a->flipX = true;
  b->sortingOrder = 2;
  shot = Shoot();
  EXPECT_EQ(PixelAt(shot, 140, 320), kGreen32) << "mirrored";
  EXPECT_EQ(PixelAt(shot, 205, 320), kBlue32) << "B now on top";
}

TEST_F(DrawOrderTest, ARotatedImageIsFilledAsTrianglesThroughItsTexture) {
  GameObject* canvas = MakeOverlayCanvas();
  GameObject* o = MakeRect("Diamond", canvas, {100, 100});
  o->transform()->SetLocalEulerAngles({0, 0, 45});
  // Left half red, right half green: after the turn, red is up-left, green down-right.
  AddImage(o, {1, 1, 1, 1},
           WholeSprite(MakeTexture(4, 4, [](int x, int) { return x < 2 ? kRed32 : kGreen32; })));
  const PngImage shot = Shoot();
  EXPECT_EQ(PixelAt(shot, 180 - 30, 320 - 20), kRed32);
  EXPECT_EQ(PixelAt(shot, 180 + 30, 320 + 20), kGreen32);
  EXPECT_EQ(PixelAt(shot, 180 + 45, 320 - 45), kBlack32) << "outside the diamond";
}

TEST_F(DrawOrderTest, ARawImageShowsItsPartOfTheTextureAndNewPixelsOnceTheTextureIsRevised) {
  GameObject* canvas = MakeOverlayCanvas();
  auto texture = MakeTexture(4, 1, [](int x, int) { return x < 2 ? kRed32 : kGreen32; });
  auto* raw = MakeRect("Raw", canvas, {360, 640})->AddComponent<RawImage>();
  raw->SetTexture(texture);
  raw->SetUVRect({0.5f, 0, 0.5f, 1});  // the right half only
  EXPECT_EQ(PixelAt(Shoot(), 10, 320), kGreen32);
  // The renderer keeps its own copy of the pixels until the texture says they changed.
  auto screen = ScreenRenderer::Offscreen(360, 640);
  screen->Render();
  std::fill(texture->rgba.begin(), texture->rgba.end(), std::uint8_t{255});
  screen->Render();
  EXPECT_EQ(PixelAt(screen->ReadPixels(), 10, 320), kGreen32) << "not revised: the copy stands";
  ++texture->revision;
  screen->Render();
  EXPECT_EQ(PixelAt(screen->ReadPixels(), 10, 320), (Color32{255, 255, 255, 255}));
}

// A texture taller than the renderer copies at once lands whole and the right way up: each
// stripe of rows shows where it belongs, the last, shorter band of rows too.
TEST_F(DrawOrderTest, ATallTextureShowsEveryStripeOfRowsInItsPlace) {
  SetScreen(40, 150);
  GameObject* canvas = MakeOverlayCanvas();
  constexpr int kStripe = 10;
  const auto shade = [](int stripe) { return static_cast<std::uint8_t>(stripe * 16); };
  auto texture = MakeTexture(8, 150, [&](int, int y) {
    return Color32{shade(y / kStripe), static_cast<std::uint8_t>(255 - shade(y / kStripe)), 0, 255};
  });
  AddImage(MakeRect("Tall", canvas, {40, 150}), {1, 1, 1, 1}, WholeSprite(texture));
  const PngImage shot = Shoot();
  for (int stripe = 0; stripe < 150 / kStripe; ++stripe) {
    const int fromTop = 149 - (stripe * kStripe + kStripe / 2);
    EXPECT_EQ(PixelAt(shot, 20, fromTop), (Color32{shade(stripe), static_cast<std::uint8_t>(255 - shade(stripe)), 0, 255}))
        << "stripe " << stripe;
  }
}

TEST_F(DrawOrderTest, TextIsDrawnFromItsGlyphsInTheColoursItsMeshEffectsLeave) {
  GameObject* canvas = MakeOverlayCanvas();
  GameObject* label = MakeRect("Label", canvas, {360, 200});
  AddText(label, "中", 160, {1, 1, 1, 1});
  const auto inked = [](const PngImage& shot, Color32 want) {
    int n = 0;
    for (int y = 220; y < 420; ++y)
      for (int x = 100; x < 260; ++x)
        if (PixelAt(shot, x, y) == want) ++n;
    return n;
  };
  const PngImage white = Shoot();
  EXPECT_GT(inked(white, {255, 255, 255, 255}), 1000) << "the glyph's strokes";
  EXPECT_GT(inked(white, kBlack32), 10000) << "and the clear ground between them";
  label->AddComponent<Paint>()->colour = kRed32;
  EXPECT_GT(inked(Shoot(), kRed32), 1000) << "the effect's colour reaches the pixels";
}

TEST_F(DrawOrderTest, DisplayCutoutsAreBlackUnlessSwitchedOff) {
  player.device().cutouts = {{140, 600, 80, 40}};  // at the top edge, in pixels from the bottom
  FullScreen("Fill", kGreen);
  player.Step(1.0f / 30);
  auto screen = ScreenRenderer::Offscreen(360, 640);
  screen->Render();
  PngImage shot = screen->ReadPixels();
  EXPECT_EQ(PixelAt(shot, 180, 20), kBlack32);
  EXPECT_EQ(PixelAt(shot, 180, 45), kGreen32);
  EXPECT_EQ(PixelAt(shot, 130, 20), kGreen32);
  screen->drawCutouts = false;
  screen->Render();
  EXPECT_EQ(PixelAt(screen->ReadPixels(), 180, 20), kGreen32);
}

}  // namespace
}  // namespace quarle::engine::testing
