// Play scripts (`quarle play --script`): keys, focus, clicks, touches, quit, native messages
// and device answers, one frame-stamped line each.
#include "app/play_script.h"
#include "engine/android/native_message_script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quarle::app::PlayScript::Parse(quarle::fuzz::Text(data, size));
  } catch (const quarle::engine::NativeMessageScriptError&) {
  }
  return 0;
}
