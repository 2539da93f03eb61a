#include <string>
#include <vector>

#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

struct FillCase {
  FillMethod method;
  int origin;
  float amount;
  Rect expected;  // drawn area in a 200 x 100 rectangle centred on its pivot
};

class ImageFillTable : public UiTest, public ::testing::WithParamInterface<FillCase> {};

INSTANTIATE_TEST_SUITE_P(Fills, ImageFillTable,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
                                           FillCase{FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
                                           FillCase{FillMethod::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
                                           FillCase{FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 50}},
                                           FillCase{FillMethod::Horizontal, 0, 3.0f, {-100, -50, 200, 100}}));

TEST_P(ImageFillTable, FilledImageDrawsTheFilledPart) {
  const FillCase c = GetParam();
  GameObject* root = MakeCanvas();
  auto* image = MakeRect("bar", root, {200, 100})->AddComponent<Image>();
  image->SetType(ImageType::Filled);
  image->SetFillMethod(c.method);
  image->SetFillOrigin(c.origin);
  image->SetFillAmount(c.amount);
  const UIMesh& mesh = image->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].position, (Vector3{c.expected.xMin(), c.expected.yMin(), 0}));
  EXPECT_EQ(mesh.vertices[2].position, (Vector3{c.expected.xMax(), c.expected.yMax(), 0}));
  // The texture is cut with the quad.
  EXPECT_FLOAT_EQ(mesh.vertices[2].uv0.x - mesh.vertices[0].uv0.x, c.expected.width / 200);
}

TEST_F(UiTest, AnEmptyFillDrawsNothingAndAmountsAreClamped) {
  auto* image = MakeRect("bar", MakeCanvas(), {200, 100})->AddComponent<Image>();
  image->SetType(ImageType::Filled);
  image->SetFillAmount(-1);
  EXPECT_EQ(image->fillAmount(), 0);
  EXPECT_TRUE(image->mesh().vertices.empty());
}

TEST(Color32Test, BytesRoundToTheNearestWithHalvesToEven) {
  EXPECT_EQ(Color32::ToByte(0.5f), 128);  // 127.5
  EXPECT_EQ(Color32::ToByte(127.0f / 255), 127);
  EXPECT_EQ(Color32::ToByte(-1), 0);
  EXPECT_EQ(Color32::ToByte(2), 255);
  EXPECT_EQ(Color32::FromColor({1, 0, 0.5f, 1}), (Color32{255, 0, 128, 255}));
}

TEST(TextLayoutTest, RichTextTagsColourButDoNotDraw) {
  TextLayoutSettings s;
  s.fontSize = 10;
  s.wrap = false;
  s.color = {10, 20, 30, 255};
  const TextLayout layout =
      LayOutText("a<color=#ff0000ff>b<b>c</b></color> d<size=20>e</size>", s, {0, 0, 500, 100});
  std::u32string drawn;
  for (const LayoutGlyph& g : layout.glyphs) drawn.push_back(g.codepoint);
  EXPECT_EQ(drawn, U"abc de");
  EXPECT_EQ(layout.glyphs[1].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(layout.glyphs[2].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(layout.glyphs[4].color, s.color);
  EXPECT_FALSE(layout.glyphs[3].visible);
  EXPECT_EQ(layout.glyphs[5].box.height, 20);
  EXPECT_FLOAT_EQ(layout.width, 5 * 5 + 10);
  // A tag that is not one stays text.
  EXPECT_EQ(LayOutText("<color=nope>x", s, {0, 0, 500, 100}).glyphs.size(), 13u);
}

TEST(TextLayoutTest, WrapsAtSpacesAlignsAndTruncates) {
  TextLayoutSettings s;
  s.fontSize = 10;  // a Latin character is 5 wide
  s.alignment = 4;  // middle centre
  const TextLayout layout = LayOutText("ab cd ef", s, {0, 0, 25, 100});
  ASSERT_EQ(layout.lineCount, 2);
  // "ab cd" fills the 25 units; "ef" is centred below it, the pair centred vertically.
  EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, 0);
  EXPECT_FLOAT_EQ(layout.glyphs[0].box.yMax(), 60);
  const LayoutGlyph& e = layout.glyphs[5];
  EXPECT_EQ(e.codepoint, U'e');
  EXPECT_FLOAT_EQ(e.box.x, 7.5f);
  EXPECT_FLOAT_EQ(e.box.yMax(), 50);
  EXPECT_EQ(LayOutText("ab cd ef", s, {0, 0, 25, 15}).lineCount, 1) << "the second line does not fit";
  EXPECT_FLOAT_EQ(LayOutText("中文", s, {0, 0, 100, 100}).width, 20)
      << "wide characters take their full size";
}

// Paints every vertex of its graphic green.
class Paint : public ComponentOf<Paint, BaseMeshEffect> {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      UIVertex v;
      vh.PopulateUIVertex(v, i);
      v.color = {0, 255, 0, 255};
      vh.SetUIVertex(v, i);
    }
  }
};

TEST_F(UiTest, TextGlyphsAreQuadsThatMeshEffectsRewrite) {
  GameObject* go = MakeRect("label", MakeCanvas(), {300, 50});
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("H i!");
  ASSERT_EQ(text->mesh().vertices.size(), 12u) << "three glyphs, the space draws nothing";
  VertexHelper vh;
  for (const UIVertex& v : text->mesh().vertices) vh.AddVert(v);
  for (std::size_t i = 0; i < text->mesh().indices.size(); i += 3)
    vh.AddTriangle(text->mesh().indices[i], text->mesh().indices[i + 1], text->mesh().indices[i + 2]);
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 18u);
  // Each glyph: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
  const Rect r = go->rectTransform()->rect();
  EXPECT_EQ(stream[0].position, (Vector3{r.xMin(), r.yMax(), 0}));
  EXPECT_EQ(stream[1].position, (Vector3{r.xMin() + 10, r.yMax(), 0}));
  EXPECT_EQ(stream[2].position, (Vector3{r.xMin() + 10, r.yMax() - 20, 0}));
  EXPECT_EQ(stream[3].position, stream[2].position);
  EXPECT_EQ(stream[4].position, (Vector3{r.xMin(), r.yMax() - 20, 0}));
  EXPECT_EQ(stream[5].position, stream[0].position);

  auto* paint = go->AddComponent<Paint>();
  EXPECT_EQ(text->mesh().vertices[0].color, (Color32{0, 255, 0, 255}));
  paint->SetEnabled(false);
  EXPECT_EQ(text->mesh().vertices[0].color, Color32{}) << "a disabled effect no longer applies";
}

TEST_F(UiTest, DirtyCallbackMayRewriteTheTextWithoutBeingCalledAgain) {
  auto* text = MakeRect("label", MakeCanvas(), {300, 50})->AddComponent<Text>();
  int calls = 0;
  text->RegisterDirtyVerticesCallback([&] {
    ++calls;
    text->SetText(text->text() + "!");
  });
  text->SetText("hi");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text->text(), "hi!");
  const int rebuilds = text->rebuildCount();
  text->mesh();
  text->mesh();
  EXPECT_EQ(text->rebuildCount(), rebuilds + 1) << "rebuilt once, on first use after the change";
  text->SetText("hi!");
  EXPECT_EQ(calls, 1) << "the same text changes nothing";
}

TEST_F(UiTest, CanvasRebuildsChangedGraphicsInTheLateFrame) {
  auto* image = MakeRect("img", MakeCanvas(), {10, 10})->AddComponent<Image>();
  Frame();
  const int before = image->rebuildCount();
  image->SetAlpha(0.5f);
  EXPECT_TRUE(image->verticesDirty());
  Frame();
  EXPECT_FALSE(image->verticesDirty());
  EXPECT_EQ(image->rebuildCount(), before + 1);
  EXPECT_EQ(image->mesh().vertices[0].color.a, 128);
}

}  // namespace
}  // namespace quarle::engine::testing
