/*
 * Gives TZ a value only when unset, then has the C library load it.
 */
#include "engine/core/local_time_zone.h"

#include <cstdlib>
#include <ctime>

namespace quarle::engine {

void LocalTimeZone::Pin() {
  if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
  ::tzset();
}

}  // namespace quarle::engine
