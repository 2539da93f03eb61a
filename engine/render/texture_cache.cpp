#include "engine/render/texture_cache.h"

#include <algorithm>
#include <vector>

namespace quarle::engine {
namespace {

// Rows of a texture copied and uploaded at a time.
constexpr int kUploadBandRows = 64;

}  // namespace

// Must run while the renderer still exists: SDL_DestroyRenderer frees its textures too, and these
// pointers would then dangle.
TextureCache::~TextureCache() {
  for (auto& [id, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::Get(const Texture2D& texture) {
  const std::size_t bytes =
      static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
  if (texture.width <= 0 || texture.height <= 0 || texture.rgba.size() != bytes) return nullptr;
  Entry& e = entries_[texture.GetInstanceID()];
  e.lastUse = frame_;
  if (e.texture != nullptr && e.width == texture.width && e.height == texture.height &&
      e.revision == texture.revision)
    return e.texture;
  // One repeated column and row beyond the edge (see MeshDrawer).
  const int w = texture.width + 1, h = texture.height + 1;
  if (e.texture == nullptr || e.width != texture.width || e.height != texture.height) {
    if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (e.texture == nullptr) {
      entries_.erase(texture.GetInstanceID());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = texture.width;
    e.height = texture.height;
  }
  // Textures keep their bottom row first, SDL its top row. Uploaded in bands of rows, so that
  // a large texture is not held a second time whole while it is copied (a 2048x2048 one is
  // 16 MB).
  const std::size_t stride = static_cast<std::size_t>(texture.width) * 4;
  const std::size_t padded = static_cast<std::size_t>(w) * 4;
  const int band = std::min(h, kUploadBandRows);
  std::vector<std::uint8_t> pixels(padded * static_cast<std::size_t>(band));
  for (int first = 0; first < h; first += band) {
    const int rows = std::min(band, h - first);
    for (int y = 0; y < rows; ++y) {
      const int from = texture.height - 1 - std::min(first + y, texture.height - 1);
      std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * padded;
      std::copy_n(texture.rgba.data() + static_cast<std::size_t>(from) * stride, stride, row);
      std::copy_n(row + stride - 4, 4, row + stride);
    }
    const SDL_Rect area{0, first, w, rows};
    SDL_UpdateTexture(e.texture, &area, pixels.data(), static_cast<int>(padded));
  }
  e.revision = texture.revision;
  return e.texture;
}

void TextureCache::EndFrame(int idleFrames) {
  ++frame_;
  std::erase_if(entries_, [&](auto& kv) {
    // With 300, a texture last used in frame 10 stays through frame 310 and goes at 311.
    if (frame_ - kv.second.lastUse <= static_cast<std::uint64_t>(idleFrames)) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

}  // namespace quarle::engine
