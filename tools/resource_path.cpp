#include "tools/resource_path.h"

#include <algorithm>

namespace quarle::tools {
namespace {

// Why `relative` may not be asked for; empty when it may.
std::string Refusal(std::string_view relative) {
  // The folder itself: not a file, so simply not found.
  if (relative.empty()) return {};
  const bool control = std::any_of(relative.begin(), relative.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (control) return "control characters in the path";
  if (relative.find('\\') != std::string_view::npos) return "backslash in the path";
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view segment = relative.substr(start, end - start);
    if (segment.empty()) return "empty segment in the path";
    if (segment == ".") return "'.' in the path";
    if (segment == "..") return "'..' in the path";
    start = end + 1;
  }
  return {};
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end() && fileAt != file.end();
}

}  // namespace

ResolvedPath ResolveResourcePath(const std::filesystem::path& root, std::string_view relative) {
  ResolvedPath result;
  result.reason = Refusal(relative);
  if (!result.reason.empty()) {
    result.verdict = PathVerdict::Malformed;
    return result;
  }
  std::error_code ec;
  // Every link on the way is followed here; what it leads to must still be inside the root.
  const std::filesystem::path file = std::filesystem::canonical(root / std::filesystem::path(relative), ec);
  if (ec || !IsInside(file, root) || !std::filesystem::is_regular_file(file, ec)) return result;
  result.verdict = PathVerdict::Found;
  result.file = file;
  return result;
}

}  // namespace quarle::tools
