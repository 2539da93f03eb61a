#include "engine/font/glyph_atlas.h"

#include <algorithm>

namespace quarle::engine {
namespace {

// A transparent pixel around every glyph, so that sampling at a quad's edge never picks up
// the neighbour's ink.
constexpr int kPadding = 1;
// Rows of a new atlas: a screen's worth of glyphs at a few sizes, 2 MB of pixels at 2048 wide
// instead of the 16 MB of the whole square.
constexpr int kFirstHeight = 256;

}  // namespace

GlyphAtlas::GlyphAtlas(Rasterizer rasterizer, int side)
    : rasterizer_(std::move(rasterizer)), side_(side), height_(std::min(side, kFirstHeight)) {}

std::optional<Rect> GlyphAtlas::Place(const GlyphKey& key, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // A glyph larger than the whole atlas is never drawn; it must not clear the others away.
  if (width + 2 * kPadding > side_ || height + 2 * kPadding > side_) return std::nullopt;
  if (const auto found = places_.find(key.Packed()); found != places_.end()) return UV(found->second);
  std::optional<Place_> place = Reserve(width, height);
  while (!place && height_ < side_) {
    Grow();
    place = Reserve(width, height);
  }
  if (!place) {
    Clear();
    place = Reserve(width, height);
    if (!place) return std::nullopt;
  }
  places_.emplace(key.Packed(), *place);
  pending_.emplace_back(key, *place);
  return UV(*place);
}

std::optional<GlyphAtlas::Place_> GlyphAtlas::Reserve(int width, int height) {
  const int w = width + 2 * kPadding, h = height + 2 * kPadding;
  if (w > side_ || h > side_) return std::nullopt;
  // The lowest shelf that is tall enough without wasting more than a quarter of its height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && s.height <= h + h / 4 + 2 && side_ - s.used >= w) {
      best = &s;
      break;
    }
  if (best == nullptr) {
    const int shelfHeight = std::min((h + 3) / 4 * 4, side_);
    if (height_ - top_ < shelfHeight) return std::nullopt;
    shelves_.push_back({top_, shelfHeight, 0});
    top_ += shelfHeight;
    best = &shelves_.back();
  }
  Place_ p{best->used + kPadding, best->y + kPadding, width, height};
  best->used += w;
  return p;
}

void GlyphAtlas::Clear() {
  places_.clear();
  pending_.clear();
  shelves_.clear();
  top_ = 0;
  height_ = std::min(side_, kFirstHeight);
  if (texture_) {
    texture_->height = height_;
    texture_->rgba.assign(static_cast<std::size_t>(side_) * height_ * 4, 0);
    for (std::size_t i = 0; i < texture_->rgba.size(); i += 4)
      texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
    texture_->rgba.shrink_to_fit();
    ++texture_->revision;
  }
  Tell();
}

// Rows are kept bottom first, places count from the bottom: the new rows go on top and every
// glyph keeps its pixels.
void GlyphAtlas::Grow() {
  height_ = std::min(side_, height_ * 2);
  if (texture_) {
    const std::size_t before = texture_->rgba.size();
    texture_->height = height_;
    texture_->rgba.resize(static_cast<std::size_t>(side_) * height_ * 4, 0);
    for (std::size_t i = before; i < texture_->rgba.size(); i += 4)
      texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
    ++texture_->revision;
  }
  Tell();
}

void GlyphAtlas::Tell() {
  ++generation_;
  // A subscriber may unsubscribe while being told.
  const auto subscribers = subscribers_;
  for (const auto& [id, onCleared] : subscribers) onCleared();
}

Rect GlyphAtlas::UV(const Place_& p) const {
  const float w = static_cast<float>(side_), h = static_cast<float>(height_);
  return {p.x / w, p.y / h, p.width / w, p.height / h};
}

Texture2D& GlyphAtlas::texture() {
  if (!texture_) {
    texture_ = std::make_shared<Texture2D>("Font Texture", side_, height_);
    texture_->rgba.assign(static_cast<std::size_t>(side_) * height_ * 4, 0);
    for (std::size_t i = 0; i < texture_->rgba.size(); i += 4)
      texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
  }
  if (pending_.empty()) return *texture_;
  const auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& [key, place] : pending) {
    const GlyphBitmap ink = rasterizer_(key);
    // The bitmap fills the place it was given from the metrics; a renderer that disagrees by
    // a pixel is cut to it rather than drawn into the neighbour.
    const int w = std::min(ink.width, place.width), h = std::min(ink.height, place.height);
    for (int row = 0; row < h; ++row) {
      // Bitmap rows run top first, texture rows bottom first.
      const int ty = place.y + place.height - 1 - row;
      std::uint8_t* dst = texture_->rgba.data() + (static_cast<std::size_t>(ty) * side_ + place.x) * 4;
      const std::uint8_t* src = ink.alpha.data() + static_cast<std::size_t>(row) * ink.width;
      for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
    }
  }
  ++texture_->revision;
  return *texture_;
}

int GlyphAtlas::Subscribe(std::function<void()> onCleared) {
  const int id = nextSubscriber_++;
  subscribers_.emplace_back(id, std::move(onCleared));
  return id;
}

void GlyphAtlas::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

}  // namespace quarle::engine
