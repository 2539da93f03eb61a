#pragma once
// Small class-level helpers for the game code: audio clip comparison, the shader resets
// that only matter inside the editor (where bundled materials lose their shaders), the
// native web view of the version check's agreement pages, and quitting.

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"

namespace quarle {

struct Utils {
  // True when both are the same clip; two absent clips count as the same.
  static bool IsSampleAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                const std::shared_ptr<engine::AudioClip>& other);
  // Nothing at run time.
  static void ResetShader(engine::GameObject* obj);
  static void ResetMaterialShader(const std::shared_ptr<engine::Material>& material);
  // Opens `url` in the maker's native web view, titled `title`.
  static void ShowViewView(const std::string& url, const std::string& title);
  static void ApplicationQuit();
};

}  // namespace quarle
