// Version replies from the version server: a record, or an array of them for the package
// check.
#include <stdexcept>

#include "tests/fuzz/fuzz_input.h"
#include "update/version_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(quarle::fuzz::Text(data, size));
  try {
    if (auto info = quarle::VersionInfo::FromJson(text)) info->NormaliseResURL();
  } catch (const std::runtime_error&) {
  }
  try {
    quarle::VersionInfo::ListFromJson(text);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
