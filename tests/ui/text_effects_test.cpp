/*
 * Checks text effects by changing colours or alpha and then reading the text's string or the mesh
 * it builds. Effects sit on the text's own object, and mesh() gives the vertices with the effect
 * applied: four to a plain glyph, six or twelve once the two- or three-colour gradient has turned
 * it into a triangle stream. One test drives the alpha with a tween, another builds its text from
 * a JSON template. The last checks how the pattern class steps past empty matches and reports a
 * bad pattern.
 */
#include <string>
#include <vector>

#include "engine/tween/dotween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_test_support.h"
#include "ui/framework_ui_components.h"
#include "ui/gradient_text.h"
#include "ui/pcre_pattern.h"
#include "ui/rich_text_alpha_updater.h"
#include "ui/text_vertical_gradient_three_color.h"
#include "ui/text_vertical_gradient_two_color.h"
#include "ui/ui_lang_text.h"

namespace quarle::testing {
namespace {

using engine::Color32;
using engine::Text;
using engine::UIVertex;

class TextEffectsTest : public engine::testing::UiTest {
 protected:
  TextEffectsTest() { canvas = MakeCanvas(); }
  // Tweens are held globally, so one still running must not reach a text that is gone.
  ~TextEffectsTest() override { engine::DOTween::KillAll(); }
  Text* MakeText(const std::string& s, engine::Vector2 size = {300, 100}) {
    Text* t = MakeRect("label", canvas, size)->AddComponent<Text>();
    t->SetText(s);
    return t;
  }
  engine::GameObject* canvas;
};

TEST_F(TextEffectsTest, ColourTagsTakeTheTextsAlphaAsTwoLowerCaseDigits) {
  // Only the two tags with eight hex digits carry an alpha to replace; the six-digit and named
  // ones must come through unchanged.
  Text* text = MakeText(
      "<color=#FF0000FF>red</color>, <color=#00ff00ff>green</color>, "
      "<color=#FF0000>six</color>, <color=red>named</color>");
  text->gameObject()->AddComponent<RichTextAlphaUpdater>();
  struct Case {
    float alpha;
    const char* digits;
  };
  // Alpha is cut, not rounded: 0.5 * 255 = 127.5 gives 7f, and 0.02 * 255 = 5.1 gives 5, padded to
  // 05. Each case rewrites the string the last one left, so the digits have to be replaced, not
  // appended.
  for (const Case& c : {Case{0.5f, "7f"}, Case{0.02f, "05"}, Case{0, "00"}, Case{1, "ff"}}) {
    text->SetAlpha(c.alpha);
    EXPECT_EQ(text->text(), std::string("<color=#FF0000") + c.digits + ">red</color>, <color=#00ff00" +
                                c.digits +
                                ">green</color>, <color=#FF0000>six</color>, <color=red>named</color>")
        << c.alpha;
  }
  EXPECT_EQ(RichTextAlphaUpdater::AlphaDigits(1.7f), "ff");
  EXPECT_EQ(RichTextAlphaUpdater::AlphaDigits(-0.3f), "00");
}

TEST_F(TextEffectsTest, AFadingTextFadesItsColouredWordsInTheSameFrame) {
  Text* text = MakeText("<color=#ff0000ff>a</color>b");
  text->gameObject()->AddComponent<RichTextAlphaUpdater>();
  Frame();
  // Linear, so that half of the one second leaves the alpha at 0.5.
  engine::DOFade(text, 0, 1).SetEase(engine::Ease::Linear);
  Frame(0.5f);
  const auto& vertices = text->mesh().vertices;
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_EQ(vertices[0].color.a, 0x7f) << "the tagged glyph";
  // The same 127.5 is rounded up here, while the tag's digits cut it to 127.
  EXPECT_EQ(vertices[4].color.a, 128) << "the plain glyph takes the text's colour";
  const int rebuilds = text->rebuildCount();
  Frame(0);  // nothing changed: the tag's rewrite raised no new notification
  EXPECT_EQ(text->rebuildCount(), rebuilds);
}

TEST_F(TextEffectsTest, TheUpdaterActsOnlyWhileEnabledAndNeedsAText) {
  Text* text = MakeText("<color=#ffffffff>w</color>");
  auto* updater = text->gameObject()->AddComponent<RichTextAlphaUpdater>();
  updater->SetEnabled(false);
  text->SetAlpha(0.5f);
  EXPECT_EQ(text->text(), "<color=#ffffffff>w</color>");
  updater->SetEnabled(true);
  text->SetAlpha(0);
  EXPECT_EQ(text->text(), "<color=#ffffff00>w</color>");
  engine::Object::DestroyImmediate(updater);
  text->SetAlpha(1);
  EXPECT_EQ(text->text(), "<color=#ffffff00>w</color>") << "a destroyed updater is no longer called";

  MakeRect("bare", canvas, {10, 10})->AddComponent<RichTextAlphaUpdater>();  // no text: nothing to do
  // Bytes that are not UTF-8 around the tag are searched all the same.
  Text* odd = MakeText("\xff\xfe<color=#12345678>x</color>\xc3");
  odd->gameObject()->AddComponent<RichTextAlphaUpdater>();
  odd->SetAlpha(0.5f);
  EXPECT_EQ(odd->text(), "\xff\xfe<color=#1234567f>x</color>\xc3");
}

TEST_F(TextEffectsTest, AGradientRunsFromTheLowestToTheHighestVertexByHeight) {
  Text* text = MakeText("ab\ncd\nef", {300, 100});  // three lines: bottom, middle and top edges
  auto* gradient = text->gameObject()->AddComponent<GradientText>();
  // Red, green and alpha rise with height while blue falls, so both directions of blending are
  // covered: halfway up gives (100, 75, 125, 155).
  gradient->topColor = {200, 100, 0, 255};
  gradient->bottomColor = {0, 50, 250, 55};
  const auto& vertices = text->mesh().vertices;
  float lowest = vertices[0].position.y, highest = lowest;
  for (const UIVertex& v : vertices) {
    lowest = std::min(lowest, v.position.y);
    highest = std::max(highest, v.position.y);
  }
  int between = 0;
  for (const UIVertex& v : vertices) {
    const float t = (v.position.y - lowest) / (highest - lowest);
    // Exact comparison works because lowest and highest were copied from these same vertices.
    if (v.position.y == lowest) {
      EXPECT_EQ(v.color, (Color32{0, 50, 250, 55}));
    } else if (v.position.y == highest) {
      EXPECT_EQ(v.color, (Color32{200, 100, 0, 255}));
    } else {
      ++between;
      EXPECT_EQ(v.color,
                (Color32{static_cast<std::uint8_t>(200 * t), static_cast<std::uint8_t>(50 + 50 * t),
                         static_cast<std::uint8_t>(250 - 250 * t), static_cast<std::uint8_t>(55 + 200 * t)}));
    }
  }
  // Without a vertex between the edges the blending branch above would not have run at all.
  EXPECT_GT(between, 0);

  // All vertices at one height: no span to divide by.
  Text* flat = MakeText("abc", {300, 0});
  flat->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  flat->gameObject()->AddComponent<GradientText>();
  // A height of 0 puts the four corners at one y, so highest minus lowest is 0; the vertices must
  // come out plain white.
  engine::Image* line = MakeRect("line", canvas, {100, 0})->AddComponent<engine::Image>();
  line->gameObject()->AddComponent<GradientText>();
  ASSERT_EQ(line->mesh().vertices.size(), 4u);
  for (const UIVertex& v : line->mesh().vertices) EXPECT_EQ(v.color, (Color32{255, 255, 255, 255}));
}

TEST_F(TextEffectsTest, TheTwoColourGradientColoursEveryGlyphsTopAndBottomEdges) {
  Text* text = MakeText("abc");
  text->gameObject()->AddComponent<TextVerticalGradientTwoColor>();
  const auto& mesh = text->mesh();
  ASSERT_EQ(mesh.vertices.size(), 18u) << "three glyphs as a stream: no vertex added";
  EXPECT_EQ(mesh.indices.size(), 18u);
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
  for (std::size_t i = 0; i < 18; ++i) {
    // A glyph's six vertices run TL, TR, BR, BR, BL, TL, so 0, 1 and 5 are the top. The height
    // check compares within the same glyph: vertex 10 is number 4 of the second glyph, a bottom
    // one, and is held against vertex 6 + 2 = 8.
    const bool top = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
    EXPECT_EQ(mesh.vertices[i].color, top ? red : green) << i;
    // The top vertices are the glyph's upper edge.
    EXPECT_EQ(mesh.vertices[i].position.y, mesh.vertices[i - i % 6 + (top ? 0 : 2)].position.y);
  }
}

TEST_F(TextEffectsTest, TheThreeColourGradientSplitsEachGlyphIntoTwoQuads) {
  Text* text = MakeText("abc");
  // Taken as a copy before the effect goes on: the mesh is different once it is there, and these
  // corners are the reference for the checks below.
  const std::vector<UIVertex> plain = text->mesh().vertices;  // four corners a glyph
  auto* effect = text->gameObject()->AddComponent<TextVerticalGradientThreeColor>();
  const auto& mesh = text->mesh();
  // Three glyphs, two quads each, six vertices a quad.
  ASSERT_EQ(mesh.vertices.size(), 36u);
  ASSERT_EQ(mesh.indices.size(), 36u) << "12 triangles";
  for (int i = 0; i < 36; ++i) EXPECT_EQ(mesh.indices[static_cast<std::size_t>(i)], i);
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
  // TL, TR, CR, CR, CL, TL, CL, CR, BR, BR, BL, CL.
  const Color32 expected[12] = {red, red, blue, blue, blue, red, blue, blue, green, green, green, blue};
  for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(mesh.vertices[i].color, expected[i % 12]) << i;
  const UIVertex& tl = plain[0];
  const UIVertex& bl = plain[3];
  const UIVertex& cl = mesh.vertices[4];
  EXPECT_FLOAT_EQ(cl.position.y, (tl.position.y + bl.position.y) / 2);
  EXPECT_FLOAT_EQ(cl.position.x, tl.position.x);
  EXPECT_FLOAT_EQ(cl.uv0.y, (tl.uv0.y + bl.uv0.y) / 2) << "halfway down the glyph in the font atlas";
  EXPECT_EQ(mesh.vertices[8].position, plain[2].position) << "BR is the glyph's bottom-right corner";

  effect->MultiplyTextColor = true;
  text->SetColor({128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1});
  const auto& multiplied = text->mesh();
  // The values fit a product divided by 256 and cut: 128 * 255 / 256 = 127.5 gives 127, and full
  // alpha, 255 * 255 / 256, gives 254, so even white times white loses one step.
  EXPECT_EQ(multiplied.vertices[0].color, (Color32{127, 0, 0, 254}));
  EXPECT_EQ(multiplied.vertices[4].color, (Color32{0, 0, 127, 254}))
      << "centre: the averaged text colour times blue";
  EXPECT_EQ(TextVerticalGradientThreeColor::Multiply({255, 255, 255, 255}, {255, 255, 255, 255}),
            (Color32{254, 254, 254, 254}));
}

TEST_F(TextEffectsTest, EffectsComeFromTemplatesAndTurningOneOffRebuildsPlainGlyphs) {
  // Both sets must be registered before the document is built, since it names its components by
  // type.
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  const auto doc = nlohmann::json::parse(R"({"name": "Title", "rect": {"sizeDelta": [300, 100]},
    "components": [{"type": "Text", "fields": {"text": "ab"}},
                   {"type": "TextVerticalGradientThreeColor",
                    "fields": {"colorTop": [1, 1, 0], "colorCenter": "#00FFFF", "colorBottom": [1, 0, 1, 0.5]}},
                   {"type": "UILangText", "fields": {"key": "title"}}]})");
  engine::GameObject* title = engine::BuildFromDocument(doc, canvas->transform());
  Frame();
  Text* text = title->GetComponent<Text>();
  EXPECT_EQ(text->text(), "ab") << "no hot-fix host yet: the language text leaves it alone";
  EXPECT_EQ(title->GetComponent<UILangText>()->key, "title");
  ASSERT_EQ(text->mesh().vertices.size(), 24u);
  EXPECT_EQ(text->mesh().vertices[0].color, (Color32{255, 255, 0, 255}));
  // Vertex 10 is BL of the first glyph, so it has the bottom colour; its alpha of 0.5 becomes 128,
  // while colorTop, given without alpha, counts as opaque.
  EXPECT_EQ(text->mesh().vertices[10].color, (Color32{255, 0, 255, 128}));
  title->GetComponent<TextVerticalGradientThreeColor>()->SetEnabled(false);
  EXPECT_EQ(text->mesh().vertices.size(), 8u);
}

}  // namespace
}  // namespace quarle::testing

namespace quarle::testing {
namespace {

TEST(PcrePatternTest, EmptyMatchesMoveOnAndABadPatternSaysWhy) {
  const PcrePattern any("x*");
  std::vector<std::size_t> at;
  // After an empty match the search must move on by a character, or it would find the same place
  // forever; the end of the text counts as a place too, hence the fourth match at 4.
  EXPECT_EQ(any.ForEachMatch("axxb", [&](const PcrePattern::Match& m) { at.push_back(m.whole.offset); }), 4u);
  EXPECT_EQ(at, (std::vector<std::size_t>{0, 1, 3, 4}))
      << "empty at 0, \"xx\" at 1, empty at 3 and at the end";
  try {
    PcrePattern bad("(unclosed");
    FAIL() << "compiled";
  } catch (const std::invalid_argument& e) {
    // The message has to quote the pattern, so that a bad one can be traced.
    EXPECT_NE(std::string(e.what()).find("(unclosed"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace quarle::testing
