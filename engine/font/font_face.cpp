#include "engine/font/font_face.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

// Open sizes kept per face before the least recently used is closed.
constexpr std::size_t kMaxOpenSizes = 24;

void EnsureTtf() {
  // Runs TTF_Init once; after a failure each later call throws without trying again.
  static const bool ready = TTF_Init() == 0;
  if (!ready) throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
}

// Distinct for each pair as long as the style values lie in 0..3: size 16 with style value 2 gives
// 66.
int SizeKey(int pixelSize, GlyphStyle style) { return pixelSize * 4 + static_cast<int>(style); }

int TtfStyle(GlyphStyle style) {
  switch (style) {
    case GlyphStyle::Bold:
      return TTF_STYLE_BOLD;
    case GlyphStyle::Italic:
      return TTF_STYLE_ITALIC;
    case GlyphStyle::BoldAndItalic:
      return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case GlyphStyle::Normal:
      break;
  }
  return TTF_STYLE_NORMAL;
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, FontFace::kMaxPixelSize); }

}  // namespace

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path, int faceIndex) {
  // One read of the file's size: the default font is 5 MB, read at every start, and copying it
  // in blocks into a growing buffer took three times as long.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot read the font file " + path);
  std::vector<std::uint8_t> bytes;
  struct stat info {};
  bool read = ::fstat(fd, &info) == 0 && info.st_size >= 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // A file that shrank meanwhile ends the read early and is taken as it is now.
    while (read && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        read = n == 0;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (!read) throw std::runtime_error("cannot read the font file " + path);
  return FromBytes(std::move(bytes), path, faceIndex);
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                              int faceIndex) {
  std::shared_ptr<FontFace> face(new FontFace(std::move(bytes), std::move(name), faceIndex));
  // Opening one size proves the bytes are a font.
  face->Sized(16, GlyphStyle::Normal);
  return face;
}

FontFace* FontFace::Default() {
  // The static also keeps a failure, so the file is tried and the error logged once per process.
  // Callers then get nullptr.
  static std::shared_ptr<FontFace> face = [] {
    try {
      return FromFile(QUARLE_DEFAULT_FONT);
    } catch (const std::exception& e) {
      EngineLog::Error(std::string("text: no default font, texts get fixed metrics and are not drawn: ") +
                       e.what());
      return std::shared_ptr<FontFace>();
    }
  }();
  return face.get();
}

FontFace* FontFace::ForAsset(const Font* font) {
  // Marks a font whose file failed to open, so that the error is logged once.
  static int unusable = 0;
  if (font == nullptr || font->data.empty()) return Default();
  if (!font->face) {
    try {
      font->face = FromBytes(font->data, font->name());
    } catch (const std::exception& e) {
      EngineLog::Error("text: font '" + font->name() +
                       "' is not usable, the default font stands in: " + e.what());
      // The aliasing constructor makes a pointer that is not null but owns nothing: the test above
      // sees the face as set, and nothing tries to delete the marker.
      font->face = std::shared_ptr<void>(std::shared_ptr<void>(), &unusable);
    }
  }
  if (font->face.get() == &unusable) return Default();
  return static_cast<FontFace*>(font->face.get());
}

FontFace::FontFace(std::vector<std::uint8_t> bytes, std::string name, int faceIndex)
    : bytes_(std::move(bytes)),
      name_(std::move(name)),
      faceIndex_(faceIndex),
      atlas_([this](const GlyphKey& key) { return Render(key.codepoint, key.pixelSize, key.style); }) {
  EnsureTtf();
}

FontFace::~FontFace() {
  // The open fonts read from bytes_, so they are closed here, before the members are destroyed.
  for (auto& [key, open] : sizes_) TTF_CloseFont(open.font);
}

// The returned font stays owned by the cache and is valid only until a later call evicts it, so
// callers fetch it again rather than keep it.
TTF_Font* FontFace::Sized(int pixelSize, GlyphStyle style) {
  const int key = SizeKey(pixelSize, style);
  if (auto found = sizes_.find(key); found != sizes_.end()) {
    found->second.lastUse = ++useClock_;
    return found->second.font;
  }
  if (sizes_.size() >= kMaxOpenSizes) {
    auto oldest = std::min_element(sizes_.begin(), sizes_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    sizes_.erase(oldest);
  }
  // SDL reads this memory in place without a copy, so bytes_ must not change while a size is open.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 hands the stream to SDL2_ttf, which closes it even when opening fails.
  TTF_Font* font = rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex_) : nullptr;
  if (font == nullptr) throw std::runtime_error("cannot open the font " + name_ + ": " + TTF_GetError());
  TTF_SetFontStyle(font, TtfStyle(style));
  // Stored only after a successful open, so a failure leaves no null font in the cache.
  sizes_[key] = {font, ++useClock_};
  return font;
}

GlyphMetrics FontFace::Glyph(char32_t c, int pixelSize, GlyphStyle style) {
  pixelSize = ClampSize(pixelSize);
  const std::uint64_t key = GlyphKey{c, pixelSize, style}.Packed();
  if (auto found = metrics_.find(key); found != metrics_.end()) return found->second;
  GlyphMetrics m;
  if (TTF_GlyphMetrics32(Sized(pixelSize, style), static_cast<Uint32>(c), &m.minX, &m.maxX, &m.minY, &m.maxY,
                         &m.advance) != 0)
    m = {};
  metrics_.emplace(key, m);
  return m;
}

LineMetrics FontFace::Line(int pixelSize, GlyphStyle style) {
  TTF_Font* font = Sized(ClampSize(pixelSize), style);
  return {TTF_FontAscent(font), TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

GlyphBitmap FontFace::Render(char32_t c, int pixelSize, GlyphStyle style) {
  pixelSize = ClampSize(pixelSize);
  const GlyphMetrics m = Glyph(c, pixelSize, style);
  GlyphBitmap out;
  if (!m.HasInk()) return out;
  out.width = m.maxX - m.minX;
  out.height = m.maxY - m.minY;
  out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  // Fetched after Glyph, whose own call to Sized could have evicted a font obtained earlier.
  TTF_Font* font = Sized(pixelSize, style);
  SDL_Surface* surface =
      TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
  // The bitmap keeps its size with all alpha 0, so the glyph is blank but its box still matches
  // the metrics.
  if (surface == nullptr) return out;
  // SDL2_ttf draws the glyph with its baseline `ascent` rows from the top and its pen moved
  // right by a negative left bearing; the ink box of the metrics is cut out of that.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (argb == nullptr) return out;
  // With minX = -2 the pen sits at column 2 and the ink starts at 2 - 2 = 0; with minX = 1 it
  // starts at column 1.
  const int originX = std::max(0, -m.minX);
  const int baseline = TTF_FontAscent(font);
  SDL_LockSurface(argb);
  for (int row = 0; row < out.height; ++row) {
    // With an ascent of 20 and maxY = 14, the first ink row is 6. Rows and columns outside the
    // surface are skipped and stay transparent.
    const int sy = baseline - m.maxY + row;
    if (sy < 0 || sy >= argb->h) continue;
    // Rows are stepped by pitch in bytes, since a surface row may be padded beyond its pixels.
    const auto* line = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                       static_cast<std::ptrdiff_t>(sy) * argb->pitch);
    for (int x = 0; x < out.width; ++x) {
      const int sx = originX + m.minX + x;
      if (sx < 0 || sx >= argb->w) continue;
      // The glyph is drawn in white, so its coverage is in the alpha alone, the top 8 bits of an
      // ARGB8888 pixel.
      out.alpha[static_cast<std::size_t>(row) * out.width + x] = static_cast<std::uint8_t>(line[sx] >> 24);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace quarle::engine
