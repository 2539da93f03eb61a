/*
 * Passes small requests on to the audio tools, the Android bridge and the application, and keeps
 * no state of its own.
 */
#include "ui/utils.h"

#include "engine/android/android_java_class.h"
#include "engine/android/simulated_device.h"
#include "engine/core/application.h"
#include "ui/audio_clip_tools.h"

namespace quarle {

bool Utils::IsSampleAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                              const std::shared_ptr<engine::AudioClip>& other) {
  return AudioClipTools::Instance().IsSampleAudioClip(clip, other);
}

// A player build finds every shader in place: the reset is an editor repair.
void Utils::ResetShader(engine::GameObject*) {}
void Utils::ResetMaterialShader(const std::shared_ptr<engine::Material>&) {}

void Utils::ShowViewView(const std::string& url, const std::string& title) {
  // The activity is fetched first because init takes it. init and the setting then run before the
  // page is shown, and the whole sequence is repeated on each call.
  const engine::AndroidJavaObject activity = engine::AndroidJavaClass(engine::SimulatedDevice::kPlayerClass)
                                                 .GetStatic<engine::AndroidJavaObject>("currentActivity");
  const engine::AndroidJavaClass web("com.orvane.nimbel_utilities.NimbelUtilities");
  web.CallStatic("init", activity);
  web.CallStatic("setHookMacAddress", true);
  web.CallStatic("showWebView", url, title);
}

void Utils::ApplicationQuit() { engine::Application::Quit(); }

}  // namespace quarle
