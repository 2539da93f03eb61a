#pragma once
// The renderer's copies of the player's textures: one SDL texture per Texture2D, uploaded
// when first drawn and again when its pixels' revision changes, one texel wider and taller
// than the original (its last column and row repeated; see MeshDrawer). Copies of textures that
// have not been drawn for a while are released, so unloaded bundles give their memory back.

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/assets.h"

namespace quarle::engine {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // nullptr for a texture without readable pixels (drawn as plain white).
  SDL_Texture* Get(const Texture2D& texture);
  // Called once a frame: releases copies not drawn for `idleFrames` frames.
  void EndFrame(int idleFrames = 300);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, revision = -1;
    std::uint64_t lastUse = 0;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<int, Entry> entries_;  // by instance id: ids are never reused
  std::uint64_t frame_ = 0;
};

}  // namespace quarle::engine
