/*
 * Null-tolerant lookups on audio sources and clips: a missing source gives a null clip and a
 * missing clip a length of 0.
 */
#include "ui/audio_clip_tools.h"

namespace quarle {

AudioClipTools& AudioClipTools::Instance() {
  static AudioClipTools instance;
  return instance;
}

std::shared_ptr<engine::AudioClip> AudioClipTools::getClip(const engine::AudioSource* audioSource) const {
  return audioSource != nullptr ? audioSource->clip : nullptr;
}

bool AudioClipTools::IsSampleAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                       const std::shared_ptr<engine::AudioClip>& other) const {
  // Compares the pointers, so two separate clip objects with equal sound still differ.
  return clip == other;
}

float AudioClipTools::getAudioClipLength(const std::shared_ptr<engine::AudioClip>& clip) const {
  return clip != nullptr ? clip->length() : 0.0f;
}

}  // namespace quarle
