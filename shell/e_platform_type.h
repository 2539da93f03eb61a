#pragma once
// The edition's platform; selects per-edition behaviour of the version check screen and
// the SDK bridge.

#include <cstdint>

namespace quarle {

enum class EPlatformType : std::int32_t {
  AccountPwd = 1,
  OWN_GP = 101,
  OWN_IOS = 102,
  OWN_WEBGL = 103,
  OWN_TAPTAP = 104,
  OWN_ORVANE = 110,
  OWN_LUMARO = 111,
  OWN_BRELLING = 112,
};

const char* EPlatformTypeName(EPlatformType type);

}  // namespace quarle
