#include "ui/utils.h"

#include "ui/audio_clip_tools.h"

namespace quarle {

bool Utils::IsSampleAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                              const std::shared_ptr<engine::AudioClip>& other) {
  return AudioClipTools::Instance().IsSampleAudioClip(clip, other);
}

// A player build finds every shader in place: the reset is an editor repair.
void Utils::ResetShader(engine::GameObject*) {}
void Utils::ResetMaterialShader(const std::shared_ptr<engine::Material>&) {}

}  // namespace quarle
