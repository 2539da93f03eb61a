#pragma once
// What a pack made, for the team that ships it: each bundle's size and direct dependencies
// and, against an earlier output (`--previous DIR`), what is new, changed and removed and how
// many bytes a client at that earlier version downloads to catch up.
//
//   auto earlier = PackReport::ReadPrevious(previousDir);   // before the pack: it may be --out
//   PackReport report = PackReport::Of(Pack(options), earlier);
//   std::cout << report.Table();
//   FileIO::WriteAtomic("report.json", report.ToJson().dump(2));

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack.h"

namespace quarle::tools {

struct PackReport {
  enum class Change { Same, New, Changed };
  struct Bundle {
    std::string file;
    std::uint64_t size = 0;
    std::vector<std::string> dependencies;
    Change change = Change::Same;  // against the earlier output; Same without one
  };
  std::vector<Bundle> bundles;  // by file name
  bool compared = false;        // an earlier output was given
  std::vector<std::string> removed;
  std::uint64_t downloadBytes = 0;  // new and changed files, what a client at the earlier output fetches

  // The list of an earlier output folder (its ABFiles.txt, either form); PackError when it
  // holds none.
  static std::vector<ResourceFile> ReadPrevious(const std::filesystem::path& dir);
  static PackReport Of(const PackResult& result, const std::optional<std::vector<ResourceFile>>& previous);
  nlohmann::json ToJson() const;
  std::string Table() const;
};

}  // namespace quarle::tools
