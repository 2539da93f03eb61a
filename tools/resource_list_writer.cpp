/*
 * Turns resource entries into list text and parses such text back. The writer sorts its own copy
 * of the entries and throws on a name or version string that would split a field; the reader
 * passes over the header and drops lines it cannot parse, so the version is not returned.
 */
#include "tools/resource_list_writer.h"

#include <algorithm>
#include <charconv>

#include "engine/io/file_io.h"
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
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  std::string out = std::to_string(version) + "|" + versionData + "\n";
  for (const auto& f : files) {
    CheckField(f.file, "file name");
    out += f.file + "|" + f.md5 + "|" + std::to_string(f.size);
    if (form == ResourceListForm::Remote) out += "|False|" + std::to_string(version);
    out += "\n";
  }
  return out;
}

std::optional<std::vector<ResourceFile>> ReadResourceList(const std::filesystem::path& path) {
  const auto text = engine::FileIO::ReadText(path);
  if (!text) return std::nullopt;
  std::vector<ResourceFile> files;
  std::size_t start = text->find('\n');  // after the header
  // `start` is the index of the line feed before the next line, so an empty file or a header alone
  // gives an empty vector, not nullopt.
  while (start != std::string::npos && start + 1 < text->size()) {
    const std::size_t end = text->find('\n', start + 1);
    const std::string line =
        text->substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    start = end;
    const std::size_t a = line.find('|');
    // For "a|m|5|False|7", `a` is 1, `b` is 3 and `c` is 5: the size is "5" and the later fields
    // are ignored.
    const std::size_t b = a == std::string::npos ? a : line.find('|', a + 1);
    if (a == 0 || b == std::string::npos) continue;
    const std::size_t c = line.find('|', b + 1);
    const std::string size = line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(size.data(), size.data() + size.size(), value);
    // The whole field must be a number that fits 64 bits; "12x" stops early and is skipped.
    if (ec != std::errc() || ptr != size.data() + size.size()) continue;
    files.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), value});
  }
  return files;
}

}  // namespace quarle::tools
