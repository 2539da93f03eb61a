// Native message scripts: messages to scene objects and the simulated device's answers.
#include "engine/android/native_message_script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quarle::engine::NativeMessageScript::Parse(quarle::fuzz::Text(data, size));
  } catch (const quarle::engine::NativeMessageScriptError&) {
  }
  return 0;
}
