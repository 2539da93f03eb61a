/*
 * Tracks one play position in game seconds: Play resets it, Update advances it, and reaching the
 * clip's end wraps or stops it.
 */
#include "engine/ui/audio_source.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

// A copy starts stopped at zero, whatever the source is doing.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

void AudioSource::Play() {
  time_ = 0;
  playing_ = clip != nullptr;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (!playing_ || !clip) return;
  const float length = clip->length();
  // The sign of pitch is dropped: -2 advances at double speed, like 2.
  time_ += Time::deltaTime() * std::fabs(pitch);
  if (time_ < length) return;
  // A looping clip of zero length stops, as fmod by zero gives NaN.
  if (loop && length > 0) {
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioSource::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  if (f.contains("clip")) clip = ReadAsset<AudioClip>(reader, f["clip"]);
  volume = f.value("volume", volume);
  pitch = f.value("pitch", pitch);
  loop = f.value("loop", loop);
  mute = f.value("mute", mute);
  playOnAwake = f.value("playOnAwake", playOnAwake);
}

}  // namespace quarle::engine
