#pragma once
// What an update cut short leaves in the persistent platform folder, and its removal: the
// temporary files of writes that a kill (or a file-size signal) ended before their rename,
// and the parts of downloads once nothing will continue them. Only these names are touched:
// every listed file, and anything else in the folder, stays.

#include <filesystem>

namespace quarle {

class ABResInfo;

struct UpdateLeftovers {
  // At the start of a check: every "<name>.tmp<pid>-<n>" under `folder` that another process
  // wrote (this one's writes may be under way). Returns how many went.
  static int SweepTemporaryFiles(const std::filesystem::path& folder);
  // Once the check is complete: every "<name>.part" and "<name>.part.info" under `folder`
  // that `list` does not name. Returns how many went.
  static int SweepParts(const std::filesystem::path& folder, const ABResInfo& list);
};

}  // namespace quarle
