#pragma once
// A resource list file (ABFiles.txt) as the tests read it: the header line and, for each
// entry, its file, its digest and whether it is read from the package copy.

#include <filesystem>
#include <string>
#include <vector>

namespace quarle::testing {

struct ListEntry {
  std::string file, md5;
  bool inPackage = false;  // read from the package copy, not downloaded
};

struct ResourceList {
  std::string header;
  std::vector<ListEntry> entries;
};

ResourceList ReadResourceList(const std::filesystem::path& path);

}  // namespace quarle::testing
