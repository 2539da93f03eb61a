// Tiled and radially filled images as they reach the screen: a tiled sprite repeats at its own
// size with its border kept, and a radial fill shows exactly the sector its amount sweeps,
// from its origin, in its direction. One golden picture holds every kind; the checks below
// it say what the picture must show.

#include "engine/ui/image_fills.h"

#include "tests/engine/render/render_scene.h"

namespace quarle::engine::testing {
namespace {

constexpr Color32 kRed{235, 87, 87, 255}, kYellow{242, 201, 76, 255}, kGreen{39, 174, 96, 255},
    kBlue{47, 128, 237, 255};

bool Same(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

class ImageFillsTest : public RenderTest {
 protected:
  ImageFillsTest() { SetScreen(240, 160); }
  // A 16 x 16 texture of four coloured quarters (red top left, yellow top right, green bottom
  // left, blue bottom right).
  static std::shared_ptr<Texture2D> Quarters() {
    return MakeTexture(
        16, 16, [](int x, int y) { return y >= 8 ? (x < 8 ? kRed : kYellow) : (x < 8 ? kGreen : kBlue); });
  }
  // An image whose rectangle's bottom-left corner is at screen pixel (x, y).
  Image* Place(GameObject* canvas, float x, float y, Vector2 size, std::shared_ptr<Sprite> sprite) {
    GameObject* o = MakeRect("Image", canvas, size, {x + size.x / 2 - 120, y + size.y / 2 - 80});
    return AddImage(o, {1, 1, 1, 1}, std::move(sprite));
  }
  Image* Radial(GameObject* canvas, float x, float y, FillMethod method, int origin, float amount,
                bool clockwise) {
    Image* image =
        Place(canvas, x, y, {48, 48}, WholeSprite(MakeTexture(4, 4, [](int, int) { return kYellow; })));
    image->SetType(ImageType::Filled);
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillAmount(amount);
    image->SetFillClockwise(clockwise);
    return image;
  }
};

TEST_F(ImageFillsTest, TiledAndRadialImagesShowWhatTheirSettingsSay) {
  GameObject* canvas = MakeOverlayCanvas();
  // Tiled: 40 x 24 over a 16 x 16 sprite: two whole tiles and a half one across, one and a half up.
  Image* tiled = Place(canvas, 8, 8, {40, 24}, WholeSprite(Quarters()));
  tiled->SetType(ImageType::Tiled);
  // Tiled with a 4-pixel border: a 12 x 12 sprite, blue border, red middle, over 44 x 28.
  auto framed =
      MakeTexture(12, 12, [](int x, int y) { return x < 4 || x >= 8 || y < 4 || y >= 8 ? kBlue : kRed; });
  Image* bordered = Place(canvas, 64, 8, {44, 28}, WholeSprite(framed, {4, 4, 4, 4}));
  bordered->SetType(ImageType::Tiled);
  Radial(canvas, 120, 8, FillMethod::Radial90, 0, 0.5f, true);     // bottom-left corner, the upper-left half
  Radial(canvas, 180, 8, FillMethod::Radial180, 0, 0.5f, true);    // the left half of the upper half-disc
  Radial(canvas, 8, 96, FillMethod::Radial360, 0, 0.25f, true);    // bottom, a quarter clockwise: lower left
  Radial(canvas, 64, 96, FillMethod::Radial360, 0, 0.25f, false);  // counter-clockwise: lower right
  Radial(canvas, 120, 96, FillMethod::Radial360, 2, 0.75f, true);  // top, three quarters: all but upper left
  const PngImage shot = Shoot();
  ExpectMatchesGolden(shot, "image_fills");

  // Screen pixel (x, y) from the bottom-left corner.
  const auto at = [&](int x, int y) { return PixelAt(shot, x, 159 - y); };
  // The tiled sprite repeats every 16 pixels, and the cut column shows the sprite's left half.
  for (int x : {10, 12, 14})
    for (int y : {10, 13}) {
      EXPECT_TRUE(Same(at(x, y), at(x + 16, y))) << x << "," << y;
      EXPECT_TRUE(Same(at(x, y), at(x + 32, y))) << x << "," << y;
    }
  EXPECT_TRUE(Same(at(10, 10), kGreen));
  EXPECT_TRUE(Same(at(20, 10), kBlue));
  EXPECT_TRUE(Same(at(10, 28), kGreen)) << "the second row starts again from the sprite's bottom";
  // The bordered one keeps a 4-pixel blue frame and tiles its red middle.
  EXPECT_TRUE(Same(at(65, 20), kBlue));
  EXPECT_TRUE(Same(at(80, 20), kRed));
  EXPECT_TRUE(Same(at(106, 20), kBlue));

  const struct {
    const char* what;
    int x, y;
    bool filled;
  } sectors[] = {
      {"radial 90: upper left of the diagonal", 124, 48, true},
      {"radial 90: lower right of the diagonal", 164, 12, false},
      {"radial 180: upper left", 184, 30, true},
      {"radial 180: upper right", 224, 30, false},
      {"360 clockwise from bottom: lower left", 16, 104, true},
      {"360 clockwise from bottom: lower right", 48, 104, false},
      {"360 clockwise from bottom: upper left", 16, 136, false},
      {"360 counter-clockwise: lower right", 104, 104, true},
      {"360 counter-clockwise: lower left", 72, 104, false},
      {"360 from top, three quarters: upper left empty", 128, 136, false},
      {"360 from top, three quarters: lower left", 128, 104, true},
      {"360 from top, three quarters: upper right", 160, 136, true},
  };
  for (const auto& s : sectors) EXPECT_EQ(Same(at(s.x, s.y), kYellow), s.filled) << s.what;
}

TEST_F(ImageFillsTest, ATinySpriteTiledOverAHugeRectangleStaysASmallMesh) {
  VertexHelper vh;
  auto texture = MakeTexture(1, 1, [](int, int) { return kRed; });
  AddTiledQuads(vh, {0, 0, 100000, 100000}, {0, 0, 1, 1}, *WholeSprite(texture), 1, true, kRed);
  EXPECT_LE(vh.currentVertCount(), 4 * kMaxTiles);
  EXPECT_GT(vh.currentVertCount(), 0);
}

}  // namespace
}  // namespace quarle::engine::testing
