/*
 * Checks how UI graphics turn their settings into vertices: filled and sliced images, colour
 * bytes, laid-out text and mesh effects. Layout tests call LayOutText directly with a settings
 * struct, while component tests build an object under a canvas, change it and read mesh(), which
 * rebuilds when the graphic is dirty. Font expectations are computed from the default face's own
 * metrics, so they follow whatever font that is. The last two tests fix when a rebuild happens: on
 * the first read after a change, or during the frame.
 */
#include <string>
#include <vector>

#include "engine/font/font_face.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/paint_effect.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

// One row of the fill table. Origin 0 fills from the left or bottom edge and origin 1 from the
// right or top. A horizontal 0.25 from origin 1 keeps 200 * 0.25 = 50 units, so the drawn part
// starts at x = 100 - 50 = 50.
struct FillCase {
  FillMethod method;
  int origin;
  float amount;
  Rect expected;  // drawn area in a 200 x 100 rectangle centred on its pivot
};

class ImageFillTable : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// The last row asks for 3.0 and expects the whole rectangle, which covers the upper clamp; the
// lower one has its own test below.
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
  // Has to be an ASSERT: the checks below index the vertices and would read past the end of a
  // shorter mesh.
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // Vertices 0 and 2 are opposite corners, bottom-left and top-right, so these two comparisons fix
  // the whole quad.
  EXPECT_EQ(mesh.vertices[0].position, (Vector3{c.expected.xMin(), c.expected.yMin(), 0}));
  EXPECT_EQ(mesh.vertices[2].position, (Vector3{c.expected.xMax(), c.expected.yMax(), 0}));
  // The texture is cut with the quad.
  EXPECT_FLOAT_EQ(mesh.vertices[2].uv0.x - mesh.vertices[0].uv0.x, c.expected.width / 200);
}

TEST_F(UiTest, AnEmptyFillDrawsNothingAndAmountsAreClamped) {
  auto* image = MakeRect("bar", MakeCanvas(), {200, 100})->AddComponent<Image>();
  image->SetType(ImageType::Filled);
  // A negative amount is stored as 0, and a fill of 0 gives no vertices at all rather than a quad
  // of no width.
  image->SetFillAmount(-1);
  EXPECT_EQ(image->fillAmount(), 0);
  EXPECT_TRUE(image->mesh().vertices.empty());
}

TEST(Color32Test, BytesRoundToTheNearestWithHalvesToEven) {
  EXPECT_EQ(Color32::ToByte(0.5f), 128);  // 127.5
  // A byte turned into a float by dividing by 255 comes back as the same byte.
  EXPECT_EQ(Color32::ToByte(127.0f / 255), 127);
  // Values outside 0 to 1 are clamped to the ends of the byte range instead of wrapping round.
  EXPECT_EQ(Color32::ToByte(-1), 0);
  EXPECT_EQ(Color32::ToByte(2), 255);
  EXPECT_EQ(Color32::FromColor({1, 0, 0.5f, 1}), (Color32{255, 0, 128, 255}));
}

TEST(TextLayoutTest, RichTextTagsColourButDoNotDraw) {
  TextLayoutSettings s;
  s.fontSize = 10;
  // No face is set in these settings, so widths come from the font size alone: 5 for a Latin
  // character at size 10.
  s.wrap = false;
  s.color = {10, 20, 30, 255};
  const TextLayout layout =
      LayOutText("a<color=#ff0000ff>b<b>c</b></color> d<size=20>e</size>", s, {0, 0, 500, 100});
  std::u32string drawn;
  for (const LayoutGlyph& g : layout.glyphs) drawn.push_back(g.codepoint);
  // The space is in the glyph list too, so the indices below count it: a 0, b 1, c 2, space 3, d
  // 4, e 5.
  EXPECT_EQ(drawn, U"abc de");
  EXPECT_EQ(layout.glyphs[1].color, (Color32{255, 0, 0, 255}));
  // 'c' sits inside the nested <b>, so this shows that the inner tag leaves the outer colour in
  // force.
  EXPECT_EQ(layout.glyphs[2].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(layout.glyphs[4].color, s.color);
  EXPECT_FALSE(layout.glyphs[3].visible);
  EXPECT_EQ(layout.glyphs[5].box.height, 20);
  // Five glyphs at size 10, the space included, take 5 units each, and 'e' at size 20 takes 10,
  // which makes 35.
  EXPECT_FLOAT_EQ(layout.width, 5 * 5 + 10);
  // A tag that is not one stays text.
  EXPECT_EQ(LayOutText("<color=nope>x", s, {0, 0, 500, 100}).glyphs.size(), 13u);
}

TEST(TextLayoutTest, WrapsAtSpacesAlignsAndTruncates) {
  TextLayoutSettings s;
  s.fontSize = 10;  // a Latin character is 5 wide
  s.alignment = 4;  // middle centre
  const TextLayout layout = LayOutText("ab cd ef", s, {0, 0, 25, 100});
  // "ab cd" is five characters of 5 units, exactly the 25 available, so a line that just fits is
  // not broken.
  ASSERT_EQ(layout.lineCount, 2);
  // "ab cd" fills the 25 units; "ef" is centred below it, the pair centred vertically.
  EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, 0);
  // Two lines of 10 make a block of 20, centred in a height of 100: it runs from 60 down to 40.
  EXPECT_FLOAT_EQ(layout.glyphs[0].box.yMax(), 60);
  // Index 5 is 'e' because the space at which the line broke leaves no glyph behind; counting it,
  // 'e' would be at 6.
  const LayoutGlyph& e = layout.glyphs[5];
  EXPECT_EQ(e.codepoint, U'e');
  // "ef" is 10 wide, which leaves (25 - 10) / 2 = 7.5 on the left.
  EXPECT_FLOAT_EQ(e.box.x, 7.5f);
  EXPECT_FLOAT_EQ(e.box.yMax(), 50);
  EXPECT_EQ(LayOutText("ab cd ef", s, {0, 0, 25, 15}).lineCount, 1) << "the second line does not fit";
  EXPECT_FLOAT_EQ(LayOutText("中文", s, {0, 0, 100, 100}).width, 20)
      << "wide characters take their full size";
}

TEST(TextLayoutTest, WithAFontGlyphsTakeItsMetricsAtThePixelSizeTheCanvasShows) {
  FontFace* face = FontFace::Default();
  ASSERT_NE(face, nullptr);
  TextLayoutSettings s;
  s.face = face;
  s.fontSize = 20;
  s.pixelsPerUnit = 2;  // a canvas at scale 2: glyphs are measured at 40 pixels
  s.wrap = false;
  // Metrics are in pixels at size 20 * 2 = 40. The expectations below halve them to get back to
  // canvas units.
  const auto at40 = [&](char32_t c) { return face->Glyph(c, 40, GlyphStyle::Normal); };
  const TextLayout one = LayOutText("W中", s, {0, 0, 500, 100});
  ASSERT_EQ(one.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(one.width, (at40(U'W').advance + at40(U'中').advance) / 2.0f);
  // The box spans the glyph's ink, from minX to maxX, and not its advance, which only moves the
  // pen.
  EXPECT_FLOAT_EQ(one.glyphs[0].box.width, (at40(U'W').maxX - at40(U'W').minX) / 2.0f);
  EXPECT_EQ(one.glyphs[0].pixelSize, 40);
  EXPECT_FLOAT_EQ(one.height, face->Line(40, GlyphStyle::Normal).lineSkip / 2.0f);
  // The first baseline is one ascent below the top.
  const float baseline = 100 - face->Line(40, GlyphStyle::Normal).ascent / 2.0f;
  // A box's y is its bottom edge, so the glyph's minY is added to the baseline, with y pointing
  // up.
  EXPECT_FLOAT_EQ(one.glyphs[1].box.y, baseline + at40(U'中').minY / 2.0f);

  // Lines break where the font's advances no longer fit, and <b> draws bold.
  s.wrap = true;
  // Measured in a rectangle wide enough for one line; half a unit less then forces the break at
  // the space.
  const float wordsWidth = LayOutText("ab cd", s, {0, 0, 500, 100}).width;
  const TextLayout two = LayOutText("ab <b>cd</b>", s, {0, 0, wordsWidth - 0.5f, 100});
  EXPECT_EQ(two.lineCount, 2);
  EXPECT_EQ(two.glyphs.back().style, GlyphStyle::Bold);
  EXPECT_EQ(two.glyphs.front().style, GlyphStyle::Normal);
  const auto bold40 = [&](char32_t c) { return face->Glyph(c, 40, GlyphStyle::Bold); };
  // The pen restarts at 0 on the second line, so 'd' lies one bold advance of 'c' plus its own
  // left bearing from the edge.
  EXPECT_FLOAT_EQ(two.glyphs.back().box.x, (bold40(U'c').advance + bold40(U'd').minX) / 2.0f)
      << "the second line starts at the left edge";
}

// One way to slice a 24 x 24 sprite with borders of 6. The full grid has 3 x 3 = 9 quads, and
// dropping the centre leaves 8. In a width of 8 the two borders of 6 shrink to 4 each, so the
// middle column vanishes and 2 x 3 = 6 quads remain.
struct SliceCase {
  const char* what;
  Vector2 size;
  float spritePixelsPerUnit;
  bool fillCenter;
  int quads;
  float leftEdge;  // width of the left column, in units
};

TEST_F(UiTest, SlicedImagesKeepTheirBordersAndStretchTheMiddle) {
  auto texture = std::make_shared<Texture2D>("frame", 24, 24);
  // Four bytes a pixel, all opaque white.
  texture->rgba.assign(24 * 24 * 4, 255);
  const SliceCase cases[] = {
      {"stretched wide", {200, 40}, 100, true, 9, 6},
      {"a sprite of 200 pixels a unit has borders half as wide", {200, 40}, 200, true, 9, 3},
      {"no centre", {200, 40}, 100, false, 8, 6},
      {"borders wider than the rectangle shrink to meet", {8, 40}, 100, true, 6, 4},
  };
  GameObject* canvas = MakeCanvas();
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto sprite = std::make_shared<Sprite>("frame");
    sprite->texture = texture;
    sprite->rect = {0, 0, 24, 24};
    sprite->pixelsPerUnit = c.spritePixelsPerUnit;
    sprite->border = {6, 6, 6, 6};
    auto* image = MakeRect("sliced", canvas, c.size)->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    image->fillCenter = c.fillCenter;
    // fillCenter is assigned directly and not through a setter, so the vertices are marked dirty
    // by hand before the mesh is read.
    image->SetVerticesDirty();
    const UIMesh& mesh = image->mesh();
    ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(c.quads * 4));
    // The first quad is the bottom-left corner: the border's size, the border's texels.
    const UIVertex& bl = mesh.vertices[0];
    const UIVertex& tr = mesh.vertices[2];
    EXPECT_FLOAT_EQ(tr.position.x - bl.position.x, c.leftEdge);
    EXPECT_FLOAT_EQ(bl.position.x, -c.size.x / 2);
    // The texture cut stays at the sprite's own border, 6 of 24 texels, even where the drawn
    // border is scaled to 3 or squeezed to 4.
    EXPECT_FLOAT_EQ(tr.uv0.x, 6.0f / 24);
    EXPECT_FLOAT_EQ(tr.uv0.y, 6.0f / 24);
  }
  // Without a border, a sliced image is one quad.
  auto plain = std::make_shared<Sprite>("plain");
  plain->texture = texture;
  plain->rect = {0, 0, 24, 24};
  auto* image = MakeRect("plain", canvas, {100, 100})->AddComponent<Image>();
  image->SetSprite(plain);
  image->SetType(ImageType::Sliced);
  EXPECT_EQ(image->mesh().vertices.size(), 4u);
}

TEST_F(UiTest, TextGlyphsAreQuadsThatMeshEffectsRewrite) {
  GameObject* go = MakeRect("label", MakeCanvas(), {300, 50});
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("H i!");
  ASSERT_EQ(text->mesh().vertices.size(), 12u) << "three glyphs, the space draws nothing";
  VertexHelper vh;
  // Copies the finished mesh into a helper, whose stream expands the indices: three glyphs of two
  // triangles give 3 * 6 = 18 vertices.
  for (const UIVertex& v : text->mesh().vertices) vh.AddVert(v);
  for (std::size_t i = 0; i < text->mesh().indices.size(); i += 3)
    vh.AddTriangle(text->mesh().indices[i], text->mesh().indices[i + 1], text->mesh().indices[i + 2]);
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 18u);
  // Each glyph: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left, around
  // its ink box: the font's metrics from the pen on the first baseline (canvas scale 1).
  FontFace* face = FontFace::Default();
  ASSERT_NE(face, nullptr);
  const GlyphMetrics h = face->Glyph(U'H', 20, GlyphStyle::Normal);
  const Rect r = go->rectTransform()->rect();
  const float left = r.xMin() + static_cast<float>(h.minX);
  const float baseline = r.yMax() - static_cast<float>(face->Line(20, GlyphStyle::Normal).ascent);
  const float top = baseline + static_cast<float>(h.maxY), bottom = baseline + static_cast<float>(h.minY);
  const float right = left + static_cast<float>(h.maxX - h.minX);
  EXPECT_EQ(stream[0].position, (Vector3{left, top, 0}));
  EXPECT_EQ(stream[1].position, (Vector3{right, top, 0}));
  EXPECT_EQ(stream[2].position, (Vector3{right, bottom, 0}));
  // The two triangles of a glyph share a diagonal, so entries 3 and 5 repeat the corners at 2 and
  // 0.
  EXPECT_EQ(stream[3].position, stream[2].position);
  EXPECT_EQ(stream[4].position, (Vector3{left, bottom, 0}));
  EXPECT_EQ(stream[5].position, stream[0].position);
  // The 'i' starts one advance of 'H' and one of the space further on.
  const float iLeft =
      r.xMin() + static_cast<float>(h.advance + face->Glyph(U' ', 20, GlyphStyle::Normal).advance +
                                    face->Glyph(U'i', 20, GlyphStyle::Normal).minX);
  // Entry 6 begins the second drawn glyph. The space adds no vertices, but its advance still moves
  // the pen.
  EXPECT_EQ(stream[6].position.x, iLeft);

  auto* paint = go->AddComponent<Paint>();
  // Nothing marks the text dirty here: adding the effect, and disabling it below, must each make
  // the mesh rebuild.
  EXPECT_EQ(text->mesh().vertices[0].color, (Color32{0, 255, 0, 255}));
  paint->SetEnabled(false);
  EXPECT_EQ(text->mesh().vertices[0].color, Color32{}) << "a disabled effect no longer applies";
}

TEST_F(UiTest, DirtyCallbackMayRewriteTheTextWithoutBeingCalledAgain) {
  auto* text = MakeRect("label", MakeCanvas(), {300, 50})->AddComponent<Text>();
  int calls = 0;
  // The callback changes the text that triggered it. Were it called again for its own change, it
  // would append "!" without end.
  text->RegisterDirtyVerticesCallback([&] {
    ++calls;
    text->SetText(text->text() + "!");
  });
  text->SetText("hi");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text->text(), "hi!");
  // Taken before the mesh is read, so the count below shows that both text changes cost one
  // rebuild and the second read none.
  const int rebuilds = text->rebuildCount();
  text->mesh();
  text->mesh();
  EXPECT_EQ(text->rebuildCount(), rebuilds + 1) << "rebuilt once, on first use after the change";
  text->SetText("hi!");
  EXPECT_EQ(calls, 1) << "the same text changes nothing";
}

TEST_F(UiTest, CanvasRebuildsChangedGraphicsInTheLateFrame) {
  auto* image = MakeRect("img", MakeCanvas(), {10, 10})->AddComponent<Image>();
  // Lets the new image build its first mesh, so that the count taken next leaves it out.
  Frame();
  const int before = image->rebuildCount();
  image->SetAlpha(0.5f);
  EXPECT_TRUE(image->verticesDirty());
  Frame();
  EXPECT_FALSE(image->verticesDirty());
  // The count is compared before mesh() is called, since that call could do the rebuild itself and
  // hide a frame that did not.
  EXPECT_EQ(image->rebuildCount(), before + 1);
  EXPECT_EQ(image->mesh().vertices[0].color.a, 128);
}

}  // namespace
}  // namespace quarle::engine::testing
