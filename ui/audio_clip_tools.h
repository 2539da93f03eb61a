#pragma once
// Audio clip queries for the game code, through one shared instance.

#include <memory>

#include "engine/core/assets.h"
#include "engine/ui/audio_source.h"

namespace quarle {

class AudioClipTools {
 public:
  // Made on first use.
  static AudioClipTools& Instance();

  // The source's clip; none without a source.
  std::shared_ptr<engine::AudioClip> getClip(const engine::AudioSource* audioSource) const;
  // True when both are the same clip; two absent clips count as the same.
  bool IsSampleAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                         const std::shared_ptr<engine::AudioClip>& other) const;
  // Seconds; 0 without a clip.
  float getAudioClipLength(const std::shared_ptr<engine::AudioClip>& clip) const;

 private:
  AudioClipTools() = default;
};

}  // namespace quarle
