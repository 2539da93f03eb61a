#pragma once
// Plays an audio clip. The player has no audio output: playing is bookkeeping of the play
// position in game time, so that code waiting for a sound to end sees it end.

#include <memory>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace quarle::engine {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const { return time_; }
  void Play();
  void Stop();
  void Pause() { playing_ = false; }
  void UnPause() { playing_ = clip != nullptr && paused(); }

  void Awake() override;
  void Update() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 private:
  bool paused() const { return !playing_ && time_ > 0; }

  bool playing_ = false;
  float time_ = 0;
};

}  // namespace quarle::engine
