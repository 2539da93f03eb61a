#pragma once
// The downloaded bundles of the persistent folder as the version check left them: the digest
// each one's list entry gives, and the repair of one that turns out damaged on the device
// (truncated, or bytes changed since it was verified). A stored bundle is otherwise trusted
// because it exists, so a damaged one would fail the same way at every start; repaired, the
// next check downloads it again.
//
//   StoredBundles::Remember("data/hotfix/a.brund3d", md5);      // the version check, per entry
//   StoredBundles::Repair("data/hotfix/a.brund3d", "not a ZIP"); // the loader, on a failure
//
// Main thread.

#include <optional>
#include <string>

namespace quarle {

class StoredBundles {
 public:
  // The bundle `name` is read from the persistent folder and its list entry says `md5`.
  static void Remember(const std::string& name, const std::string& md5);
  // The digest remembered for `name`; none for a bundle read from the package.
  static std::optional<std::string> ListedDigest(const std::string& name);
  // When `name` is a stored bundle: removes its file and marks the persistent list as an
  // update that did not finish (header 0), so that the next check fetches the remote list,
  // keeps the stored files that still match it and downloads this one again. Logged once per
  // bundle and process. False when `name` is not a stored bundle.
  static bool Repair(const std::string& name, const std::string& why);
  static void ResetForTests();
};

}  // namespace quarle
