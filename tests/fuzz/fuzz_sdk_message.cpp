// SDK messages from native code: the message, its kind and its params as the handlers read
// them.
#include <nlohmann/json.hpp>

#include "sdk/sdk_message.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const quarle::SdkMessage message = quarle::SdkMessage::Parse(quarle::fuzz::Text(data, size));
    message.ParamsText();
    for (const char* member : {"userId", "reciept", "ErrorDes"}) message.ParamsMember(member);
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
