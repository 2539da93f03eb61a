// The version check's language table (VersionCheck/VerCheckLang).
#include <stdexcept>

#include "tests/fuzz/fuzz_input.h"
#include "update/ver_check_lang.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // The table is parsed from a string copy of the input, and a runtime_error counts as a proper
    // refusal.
    quarle::VerCheckLang::ParseTable(std::string(quarle::fuzz::Text(data, size)));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
