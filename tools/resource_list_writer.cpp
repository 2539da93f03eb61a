/*
 * Builds the whole list in memory, checking the version data and each file name before appending
 * it, so a bad one throws and no partial list is returned.
 */
#include "tools/resource_list_writer.h"

#include <algorithm>

#include "tools/pack_source.h"

namespace quarle::tools {
namespace {

void CheckField(const std::string& field, const char* what) {
  if (field.find_first_of("|\n\r") != std::string::npos)
    throw PackError(std::string(what) + " '" + field +
                    "' holds a \"|\" or a line break, which the list cannot carry");
}

}  // namespace

std::string WriteResourceList(ResourceListForm form, int version, const std::string& versionData,
                              std::vector<ResourceFile> files) {
  CheckField(versionData, "version data");
  // `files` is this function's own copy, so the caller's order stays; names compare bytewise, "B"
  // before "a".
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  std::string out = std::to_string(version) + "|" + versionData + "\n";
  for (const auto& f : files) {
    CheckField(f.file, "file name");
    out += f.file + "|" + f.md5 + "|" + std::to_string(f.size);
    // For version 7, a 12-byte file's line ends in "|12|False|7".
    if (form == ResourceListForm::Remote) out += "|False|" + std::to_string(version);
    out += "\n";
  }
  return out;
}

}  // namespace quarle::tools
