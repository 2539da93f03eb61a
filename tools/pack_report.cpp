/*
 * Sets a finished pack against the file list of an earlier one, matching files by name and
 * comparing their MD5 digests. ReadPrevious supplies the earlier list, Of joins it with the pack's
 * result, and ToJson and Table only render the filled report. Both renderers leave out the
 * comparison when no earlier list was given.
 */
#include "tools/pack_report.h"

#include <algorithm>
#include <map>

namespace quarle::tools {
namespace {

const char* ChangeName(PackReport::Change change) {
  switch (change) {
    case PackReport::Change::New:
      return "new";
    case PackReport::Change::Changed:
      return "changed";
    case PackReport::Change::Same:
      break;
  }
  return "same";
}

}  // namespace

std::vector<ResourceFile> PackReport::ReadPrevious(const std::filesystem::path& dir) {
  auto listed = ReadResourceList(dir / "ABFiles.txt");
  if (!listed) throw PackError("--previous " + dir.string() + ": no ABFiles.txt there");
  // The vector is moved out by hand, because returning a part of a local is not an automatic move.
  return std::move(*listed);
}

PackReport PackReport::Of(const PackResult& result,
                          const std::optional<std::vector<ResourceFile>>& previous) {
  PackReport report;
  std::map<std::string, std::string> earlier;  // file -> digest
  if (previous) {
    for (const ResourceFile& f : *previous) earlier[f.file] = f.md5;
    // Set even for an empty earlier list, against which every file counts as new.
    report.compared = true;
  }
  for (const ResourceFile& f : result.files) {
    Bundle bundle{f.file, f.size, {}, Change::Same};
    if (auto deps = result.dependencies.find(f.file); deps != result.dependencies.end())
      bundle.dependencies = deps->second;
    if (report.compared) {
      const auto found = earlier.find(f.file);
      if (found == earlier.end())
        bundle.change = Change::New;
      else if (found->second != f.md5)
        bundle.change = Change::Changed;
      // Files count at full size: a new one of 100 bytes, a changed one of 50 and an unchanged one
      // of 900 add up to 150.
      if (bundle.change != Change::Same) report.downloadBytes += f.size;
      // Matched names leave the map, so what remains after the loop is what this pack no longer
      // makes. The erase must follow the digest comparison, which still reads through the
      // iterator.
      if (found != earlier.end()) earlier.erase(found);
    }
    report.bundles.push_back(std::move(bundle));
  }
  for (const auto& [file, entry] : earlier) report.removed.push_back(file);
  return report;
}

nlohmann::json PackReport::ToJson() const {
  // Starts as an array so that a report without bundles gives [] and not null.
  nlohmann::json bundlesJson = nlohmann::json::array();
  for (const Bundle& b : bundles) {
    nlohmann::json entry = {{"file", b.file}, {"size", b.size}, {"dependencies", b.dependencies}};
    if (compared) entry["change"] = ChangeName(b.change);
    bundlesJson.push_back(std::move(entry));
  }
  nlohmann::json doc = {{"bundles", std::move(bundlesJson)}};
  if (compared) {
    doc["removed"] = removed;
    doc["downloadBytes"] = downloadBytes;
  }
  return doc;
}

std::string PackReport::Table() const {
  // The length of the heading "bundle", the least width of the first column.
  std::size_t width = 6;
  for (const Bundle& b : bundles) width = std::max(width, b.file.size());
  // Pads but never cuts: "480" in a right-aligned cell of 12 gets 9 leading spaces, and a longer
  // text pushes the rest of its row along.
  const auto cell = [](std::string text, std::size_t w, bool right = false) {
    const std::string pad(text.size() < w ? w - text.size() : 0, ' ');
    return right ? pad + text : text + pad;
  };
  std::string out = cell("bundle", width) + " " + cell("bytes", 12, true) + "  " +
                    (compared ? cell("change", 9) : "") + "dependencies\n";
  for (const Bundle& b : bundles) {
    std::string deps;
    for (const std::string& d : b.dependencies) deps += (deps.empty() ? "" : ", ") + d;
    out += cell(b.file, width) + " " + cell(std::to_string(b.size), 12, true) + "  " +
           (compared ? cell(ChangeName(b.change), 9) : "") + deps + "\n";
  }
  if (compared) {
    for (const std::string& r : removed) out += r + " removed\n";
    out += "a client at the previous output downloads " + std::to_string(downloadBytes) + " bytes\n";
  }
  return out;
}

}  // namespace quarle::tools
