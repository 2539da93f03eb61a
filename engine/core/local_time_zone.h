#pragma once
// The process's local time zone, fixed once at start-up.
//
// With TZ unset, glibc looks at /etc/localtime again on every mktime: a stat of the file
// under a process-wide lock. libzip converts the DOS time of every entry with mktime when it
// opens an archive, so bundle readers working side by side queue on that lock, each waiting
// for the others' stat calls. Naming the same file in TZ keeps the same zone and lets glibc
// skip the look; a change of /etc/localtime while the process runs is then not seen, as it
// would not be on a device.

namespace quarle::engine {

struct LocalTimeZone {
  // Sets TZ to ":/etc/localtime" when it is unset. Call it first thing in main, before the
  // process starts any thread: the environment is not safe to change while others read it.
  static void Pin();
};

}  // namespace quarle::engine
