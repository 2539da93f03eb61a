// The default font's metrics and glyphs, and the glyph atlas that text meshes point into:
// places are stable and apart, pixels are drawn only when the texture is read, and a full
// atlas starts over and tells the texts that point into it.

#include "engine/font/font_face.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/assets.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

FontFace& Face() {
  FontFace* face = FontFace::Default();
  if (face == nullptr) throw std::runtime_error("the default font did not open");
  return *face;
}

TEST(FontFaceTest, TheDefaultFontMeasuresLatinAndChineseAndScalesWithTheSize) {
  FontFace& face = Face();
  const GlyphMetrics i = face.Glyph(U'i', 40, GlyphStyle::Normal);
  const GlyphMetrics w = face.Glyph(U'W', 40, GlyphStyle::Normal);
  const GlyphMetrics zhong = face.Glyph(U'中', 40, GlyphStyle::Normal);
  EXPECT_TRUE(zhong.HasInk()) << "the font covers Chinese";
  EXPECT_LT(i.advance, w.advance);
  EXPECT_EQ(zhong.advance, 40) << "CJK characters take the full em";
  EXPECT_FALSE(face.Glyph(U' ', 40, GlyphStyle::Normal).HasInk());
  EXPECT_GT(face.Glyph(U' ', 40, GlyphStyle::Normal).advance, 0);
  // Twice the size, about twice the measures (hinting rounds to whole pixels).
  EXPECT_NEAR(face.Glyph(U'W', 80, GlyphStyle::Normal).advance, 2 * w.advance, 2);
  const LineMetrics line = face.Line(40, GlyphStyle::Normal);
  EXPECT_GT(line.ascent, 0);
  EXPECT_LT(line.descent, 0);
  EXPECT_GE(line.lineSkip, line.ascent - line.descent);
  EXPECT_GE(face.Glyph(U'W', 40, GlyphStyle::Bold).maxX, w.maxX) << "bold ink is no narrower";
}

TEST(FontFaceTest, AGlyphBitmapIsItsInkBoxWithInkInside) {
  FontFace& face = Face();
  for (char32_t c : {U'A', U'j', U'中', U'.'}) {
    SCOPED_TRACE(static_cast<int>(c));
    const GlyphMetrics m = face.Glyph(c, 32, GlyphStyle::Normal);
    const GlyphBitmap ink = face.Render(c, 32, GlyphStyle::Normal);
    ASSERT_EQ(ink.width, m.maxX - m.minX);
    ASSERT_EQ(ink.height, m.maxY - m.minY);
    // Ink reaches each edge of its box: the bitmap is cut at the metrics, not shifted.
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = 0; x < ink.width; ++x) {
      top = std::max<int>(top, ink.alpha[x]);
      bottom = std::max<int>(bottom, ink.alpha[(ink.height - 1) * ink.width + x]);
    }
    for (int y = 0; y < ink.height; ++y) {
      left = std::max<int>(left, ink.alpha[y * ink.width]);
      right = std::max<int>(right, ink.alpha[y * ink.width + ink.width - 1]);
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
  }
  EXPECT_EQ(face.Render(U' ', 32, GlyphStyle::Normal).width, 0);
}

TEST(FontFaceTest, AFontAssetUsesItsOwnFileAndOneWhoseFileIsNoFontFallsBackToTheDefaultOnce) {
  EngineLog::SetConsole(false);
  LogCapture log;
  Font broken("Broken", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  EXPECT_EQ(FontFace::ForAsset(&broken), FontFace::Default());
  EXPECT_EQ(FontFace::ForAsset(&broken), FontFace::Default());
  EXPECT_EQ(log.Count("font 'Broken' is not usable, the default font stands in"), 1);
  // A font asset with its own file gets a face of its own, with that file's metrics.
  const auto file = FileIO::ReadBytes(FontFace::Default()->name());
  ASSERT_TRUE(file);
  Font own("Own", *file);
  FontFace* face = FontFace::ForAsset(&own);
  EXPECT_NE(face, FontFace::Default());
  EXPECT_EQ(face->Glyph(U'中', 30, GlyphStyle::Normal).advance,
            FontFace::Default()->Glyph(U'中', 30, GlyphStyle::Normal).advance);
  EXPECT_EQ(FontFace::ForAsset(&own), face) << "opened once";
  Font empty("NameOnly");
  EXPECT_EQ(FontFace::ForAsset(&empty), FontFace::Default());
  EXPECT_EQ(FontFace::ForAsset(nullptr), FontFace::Default());
}

// An atlas over a rasterizer that counts its calls and fills every glyph with full ink.
struct CountingAtlas {
  explicit CountingAtlas(int side = 64) : atlas(Rasterizer(), side) {}
  GlyphAtlas::Rasterizer Rasterizer() {
    return [this](const GlyphKey& key) {
                     ++rasterized;
                     GlyphBitmap b;
                     b.width = key.pixelSize;
                     b.height = key.pixelSize;
                     b.alpha.assign(static_cast<std::size_t>(b.width * b.height), 255);
                     return b;
    };
  }
  int rasterized = 0;
  GlyphAtlas atlas;
};

TEST(GlyphAtlasTest, PlacesAreStableAndApartAndPixelsAreDrawnOnlyWhenRead) {
  CountingAtlas a;
  const auto first = a.atlas.Place({U'a', 10, GlyphStyle::Normal}, 10, 10);
  const auto second = a.atlas.Place({U'b', 10, GlyphStyle::Normal}, 10, 10);
  const auto bold = a.atlas.Place({U'a', 10, GlyphStyle::Bold}, 10, 10);
  ASSERT_TRUE(first && second && bold);
  EXPECT_EQ(a.atlas.Place({U'a', 10, GlyphStyle::Normal}, 10, 10), first) << "a glyph keeps its place";
  const auto overlap = [](Rect p, Rect q) {
    return p.x < q.xMax() && q.x < p.xMax() && p.y < q.yMax() && q.y < p.yMax();
  };
  EXPECT_FALSE(overlap(*first, *second));
  EXPECT_FALSE(overlap(*first, *bold));
  EXPECT_EQ(a.rasterized, 0) << "placing draws nothing";
  EXPECT_FALSE(a.atlas.Place({U' ', 10, GlyphStyle::Normal}, 0, 0)) << "an empty glyph takes no place";

  Texture2D& t = a.atlas.texture();
  EXPECT_EQ(a.rasterized, 3);
  const auto alphaAt = [&](Rect uv) {
    const int x = static_cast<int>(uv.center().x * 64), y = static_cast<int>(uv.center().y * 64);
    return t.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3];
  };
  EXPECT_EQ(alphaAt(*first), 255);
  EXPECT_EQ(t.rgba[3], 0) << "a padding pixel stays clear";
  const int revision = t.revision;
  a.atlas.texture();
  EXPECT_EQ(a.rasterized, 3) << "nothing new to draw";
  EXPECT_EQ(t.revision, revision);
}

TEST(GlyphAtlasTest, AFullAtlasStartsOverAndTellsItsSubscribers) {
  CountingAtlas a;
  int told = 0;
  const int id = a.atlas.Subscribe([&] { ++told; });
  // 20 x 20 glyphs (22 with padding, shelves of 24) in a 64 x 64 atlas: two shelves of two.
  std::set<char32_t> placed;
  char32_t c = U'a';
  for (; a.atlas.generation() == 0; ++c) {
    ASSERT_TRUE(a.atlas.Place({c, 20, GlyphStyle::Normal}, 20, 20));
    placed.insert(c);
  }
  EXPECT_EQ(placed.size(), 5u) << "the fifth glyph found no room";
  EXPECT_EQ(told, 1);
  EXPECT_EQ(a.atlas.glyphCount(), 1u) << "only the glyph that cleared it is in the fresh atlas";
  EXPECT_FALSE(a.atlas.Place({U'Z', 80, GlyphStyle::Normal}, 80, 80)) << "larger than the whole atlas";
  EXPECT_EQ(a.atlas.generation(), 1) << "and it clears nothing";
  a.atlas.Unsubscribe(id);
  for (; a.atlas.generation() == 1; ++c) a.atlas.Place({c, 20, GlyphStyle::Normal}, 20, 20);
  EXPECT_EQ(told, 1) << "unsubscribed: not told again";
}

// A wide atlas starts a few shelves tall and doubles its rows as glyphs take them: the glyphs
// keep their pixels, their texture coordinates follow the new height, and the texts are told.
// Full at its whole height it starts over, small again, every pixel white with no ink.
TEST(GlyphAtlasTest, AnAtlasGrowsItsRowsAsGlyphsTakeThemAndStartsOverSmall) {
  CountingAtlas a(1024);
  int told = 0;
  a.atlas.Subscribe([&] { ++told; });
  const auto alphaAt = [&](Rect uv) {
    Texture2D& t = a.atlas.texture();
    const int x = static_cast<int>(uv.center().x * static_cast<float>(t.width));
    const int y = static_cast<int>(uv.center().y * static_cast<float>(t.height));
    return t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
  };
  const GlyphKey first{U'a', 60, GlyphStyle::Normal};
  const Rect firstUv = *a.atlas.Place(first, 60, 60);
  EXPECT_EQ(a.atlas.texture().height, 256);
  EXPECT_EQ(a.atlas.texture().rgba.size(), 1024u * 256 * 4);
  EXPECT_EQ(alphaAt(firstUv), 255);
  // 60 x 60 glyphs take 62 x 64: sixteen a shelf, four shelves in 256 rows.
  char32_t c = U'b';
  for (; a.atlas.height() == 256; ++c) ASSERT_TRUE(a.atlas.Place({c, 60, GlyphStyle::Normal}, 60, 60));
  EXPECT_EQ(a.atlas.glyphCount(), 65u) << "the 65th glyph made it grow";
  EXPECT_EQ(a.atlas.height(), 512);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(a.atlas.generation(), 1);
  const Rect grown = *a.atlas.Place(first, 60, 60);
  EXPECT_FLOAT_EQ(grown.x, firstUv.x);
  EXPECT_FLOAT_EQ(grown.height, firstUv.height / 2) << "the same pixels in a texture twice as tall";
  EXPECT_EQ(a.atlas.texture().height, 512);
  EXPECT_EQ(alphaAt(grown), 255) << "drawn before the growth, kept after it";
  for (; a.atlas.generation() < 3; ++c) a.atlas.Place({c, 60, GlyphStyle::Normal}, 60, 60);
  EXPECT_EQ(told, 3) << "grown to 512 and 1024, then cleared";
  EXPECT_EQ(a.atlas.glyphCount(), 1u);
  Texture2D& fresh = a.atlas.texture();
  EXPECT_EQ(fresh.height, 256) << "a fresh atlas is small again";
  bool white = true;
  for (std::size_t i = 0; i < fresh.rgba.size(); i += 4)
    white = white && fresh.rgba[i] == 255 && fresh.rgba[i + 1] == 255 && fresh.rgba[i + 2] == 255;
  EXPECT_TRUE(white) << "glyphs drawn after a clear are white ink, as before it";
}

// A font file is read whole, in one piece; what cannot be read, or is no font, is refused with
// the file named.
TEST(FontFaceTest, AFontFileOpensWholeAndAnUnreadableOneIsRefusedByName) {
  testing::TempDir dir;
  const auto font = FileIO::ReadBytes(QUARLE_DEFAULT_FONT);
  ASSERT_TRUE(font.has_value());
  FileIO::WriteAtomic(dir.Path() / "copy.ttc", *font);
  const std::shared_ptr<FontFace> copy = FontFace::FromFile((dir.Path() / "copy.ttc").string());
  EXPECT_EQ(copy->Glyph(U'中', 40, GlyphStyle::Normal).advance, Face().Glyph(U'中', 40, GlyphStyle::Normal).advance);
  dir.Write("half.ttc", std::string(font->begin(), font->begin() + static_cast<std::ptrdiff_t>(font->size() / 2)));
  dir.Write("text.ttf", "not a font");
  std::filesystem::create_directories(dir.Path() / "folder.ttf");
  for (const char* name : {"missing.ttf", "folder.ttf", "text.ttf", "half.ttc"}) {
    const std::string path = (dir.Path() / name).string();
    try {
      FontFace::FromFile(path);
      ADD_FAILURE() << name << " opened";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace quarle::engine
