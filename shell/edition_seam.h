#pragma once
// Test-only seam: lets a test run the code of another edition. Release code never calls it;
// the edition of a build is QUARLE_PLATFORM_TYPE.

#include <optional>

#include "shell/e_platform_type.h"

namespace quarle::testing_seams {

void OverridePlatformType(std::optional<EPlatformType> type);

}  // namespace quarle::testing_seams
