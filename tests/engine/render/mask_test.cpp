// The UI's masks on the screen: a rectangle mask cuts its children to its rectangle (nested
// ones to the intersection), a graphic mask shows its children only where its own graphic is
// opaque, with or without drawing that graphic, and a pointer never hits what a mask hides.
// Masks read from a template behave the same.

#include "engine/core/document.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_mask.h"
#include "tests/engine/render/render_scene.h"

namespace quarle::engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class MaskTest : public RenderTest {
 protected:
  MaskTest() {
    SetScreen(200, 100);
    RegisterUiComponents();
    canvas = MakeOverlayCanvas();
    canvas->AddComponent<GraphicRaycaster>();
  }
  // A rectangle whose bottom-left corner is at screen pixel (x, y) of the canvas (or relative
  // to its parent's bottom-left corner).
  GameObject* Box(const char* name, GameObject* parent, float x, float y, float w, float h) {
    GameObject* o = MakeRect(name, parent, {w, h});
    RectTransform* rt = o->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    return o;
  }
  // A disc of radius 20 in a 40 x 40 texture: opaque inside, transparent outside.
  static std::shared_ptr<Sprite> Disc() {
    return WholeSprite(MakeTexture(40, 40, [](int x, int y) {
      const float dx = x + 0.5f - 20, dy = y + 0.5f - 20;
      return dx * dx + dy * dy < 400 ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 0};
    }));
  }
  std::string HitAt(float x, float y) {
    PointerEventData data;
    data.position = {x, y};
    std::vector<RaycastResult> hits;
    canvas->GetComponent<GraphicRaycaster>()->Raycast(data, hits);
    return hits.empty() ? std::string() : hits.front().gameObject.Get()->name();
  }
  GameObject* canvas = nullptr;
};

TEST_F(MaskTest, RectangleAndGraphicMasksShowOnlyTheirPartAndTakeOnlyThoseTouches) {
  // Rectangle masks: A covers 10..60 x 10..60; B inside it reaches out to 80 x 80, so its
  // child shows only where A and B overlap (30..60).
  GameObject* a = Box("A", canvas, 10, 10, 50, 50);
  a->AddComponent<RectMask2D>();
  AddImage(Box("RedUnderA", a, -10, -10, 30, 30), kRed);  // 0..30 on screen, cut to 10..30
  GameObject* b = Box("B", a, 20, 20, 50, 50);
  b->AddComponent<RectMask2D>();
  AddImage(Box("BlueUnderB", b, -30, -30, 100, 100), kBlue);

  // Graphic masks: a disc at 100..140 hiding its graphic, a disc at 150..190 showing it.
  for (const bool show : {false, true}) {
    GameObject* m = Box(show ? "Shown" : "Hidden", canvas, show ? 150 : 100, 30, 40, 40);
    AddImage(m, kWhite, Disc());
    m->AddComponent<Mask>()->showMaskGraphic = show;
    // The child covers the disc's lower half only, in red.
    AddImage(Box(show ? "ShownChild" : "HiddenChild", m, -10, -10, 60, 30), kRed);
  }
  const PngImage shot = Shoot();
  ExpectMatchesGolden(shot, "masks");

  const auto at = [&](int x, int y) { return PixelAt(shot, x, 99 - y); };
  const auto is = [](Color32 c, Color want) {
    const Color32 w = Color32::FromColor(want);
    return std::abs(c.r - w.r) < 8 && std::abs(c.g - w.g) < 8 && std::abs(c.b - w.b) < 8;
  };
  const Color kBlack{0, 0, 0, 1};
  const struct {
    const char* what;
    int x, y;
    Color colour;
  } pixels[] = {
      {"red inside A", 15, 15, kRed},
      {"red cut at A's left edge", 5, 15, kBlack},
      {"blue where A and B meet", 45, 45, kBlue},
      {"blue cut by A beyond 60", 65, 45, kBlack},
      {"blue cut by B below 30", 45, 25, kBlack},
      {"hidden mask: the child inside the disc", 120, 35, kRed},
      {"hidden mask: the disc's graphic not drawn", 120, 60, kBlack},
      {"hidden mask: the child outside the disc", 101, 31, kBlack},
      {"shown mask: the child inside the disc", 170, 35, kRed},
      {"shown mask: the disc's graphic drawn", 170, 60, kWhite},
      {"shown mask: nothing outside the disc", 151, 69, kBlack},
  };
  for (const auto& p : pixels) EXPECT_TRUE(is(at(p.x, p.y), p.colour)) << p.what;

  // Touches: what the masks hide is not hit.
  EXPECT_EQ(HitAt(45.5f, 45.5f), "BlueUnderB");
  EXPECT_EQ(HitAt(65.5f, 45.5f), "") << "cut away by A";
  EXPECT_EQ(HitAt(15.5f, 15.5f), "RedUnderA");
  EXPECT_EQ(HitAt(5.5f, 5.5f), "") << "outside A";
  EXPECT_EQ(HitAt(120.5f, 35.5f), "HiddenChild");
  EXPECT_EQ(HitAt(95.5f, 25.5f), "") << "outside the mask's rectangle";
}

TEST_F(MaskTest, MasksAreReadFromTemplates) {
  const GameObject* built = BuildFromDocument(ParseDocument(
      R"({"name":"Panel","rect":{},"components":[{"type":"Image"},{"type":"Mask","fields":{"showMaskGraphic":false}}],)"
      R"("children":[{"name":"Clip","rect":{},"components":[{"type":"RectMask2D"}]}]})"));
  ASSERT_NE(built, nullptr);
  ASSERT_NE(built->GetComponent<Mask>(), nullptr);
  EXPECT_FALSE(built->GetComponent<Mask>()->showMaskGraphic);
  EXPECT_NE(built->GetComponent<Mask>()->graphic(), nullptr);
  EXPECT_NE(built->transform()->GetChild(0)->gameObject()->GetComponent<RectMask2D>(), nullptr);
}

}  // namespace
}  // namespace quarle::engine::testing
