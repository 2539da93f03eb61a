#pragma once
// Writes the resource list "ABFiles.txt": UTF-8 without byte-order mark, lines ended by a
// single line feed, fields separated by "|".
//   header        <version>|<versionData>
//   package form  <file>|<md5>|<size>                (read as in the package: streaming, the
//                                                     header's version)
//   remote form   <file>|<md5>|<size>|False|<version> (read as downloaded in that version)
// Entries are sorted by file name, so the list is the same for the same files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarle::tools {

enum class ResourceListForm { Package, Remote };

struct ResourceFile {
  std::string file;  // relative to the platform folder, forward slashes
  std::string md5;   // 32 lower-case hex digits
  std::uint64_t size = 0;
};

// Throws PackError for a field that would break the format (a "|" or a line break in a file
// name or in `versionData`).
std::string WriteResourceList(ResourceListForm form, int version, const std::string& versionData,
                              std::vector<ResourceFile> files);

// The entries of a list this writer made (either form), read back by a later pack: lines that
// do not carry a file, a digest and a size are skipped. Nothing when the file cannot be read.
std::optional<std::vector<ResourceFile>> ReadResourceList(const std::filesystem::path& path);

}  // namespace quarle::tools
