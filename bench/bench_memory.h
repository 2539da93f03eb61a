#pragma once
// Resident-memory readings for the benchmarks, from /proc/self.

#include <cstring>
#include <fstream>
#include <string>

namespace quarle::bench {

// A "Vm...:" field of /proc/self/status in KiB, 0 when absent.
inline long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return 0;
}

// Starts a fresh high-water mark of resident memory; returns the resident size now.
inline long ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKb("VmRSS:");
}

}  // namespace quarle::bench
