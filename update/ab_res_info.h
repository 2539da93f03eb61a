#pragma once
// The resource list "ABFiles.txt": a header line Version|VersionData, then one line per
// bundle, File|MD5|Size or File|MD5|Size|isStreaming|Version (the form written here). Lines
// end in a line feed; a carriage return before it stays part of the last field.
//
//   ABResInfo list(text, /*isStreaming=*/true);     // the package copy
//   for (const ABResFile& f : list.Files()) ...     // in the order read
//
// A list names files of its resource root only: a File that is absolute, has an empty, "."
// or ".." segment or a backslash makes the whole list unreadable, so that nothing is ever
// read, written or deleted outside the folder a list describes. Nor may its sizes add up to
// more than a 64-bit count holds: the total of an update and the free-space check use it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarle {

struct ABResFile {
  std::string File;
  std::string MD5;
  std::uint64_t Size = 0;
  bool isStreaming = false;
  std::int32_t Version = 0;

  // The five-field form: File|MD5|Size|True|37.
  std::string GetFileString() const;
};

// Why a list cannot be read: its message names the line and the fault.
class ABResError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ABResInfo {
 public:
  std::int32_t Version = 0;
  std::string VersionData;

  ABResInfo() = default;
  // Reads a whole list; throws ABResError for a list that cannot be read.
  ABResInfo(std::string_view text, bool isStreaming);

  // Reads one entry line and adds it (lines of fewer than three fields are skipped).
  void setFileInfo(std::string_view infoStr, bool isStreaming);
  void Dispose();
  // The sum of every entry's Size (never wraps: a list whose sizes cannot be summed is not read).
  std::uint64_t TotalSize() const { return totalSize_; }

  // The entries in the order they were read; the map below indexes into it.
  const std::vector<ABResFile>& Files() const { return files_; }
  std::vector<ABResFile>& Files() { return files_; }
  const ABResFile* Find(const std::string& file) const;
  std::size_t Count() const { return files_.size(); }

  // The whole list in the five-field form, with `headerVersion` as header field 1.
  std::string ToText(std::int32_t headerVersion) const;

  // Throws ABResError unless `file` is a relative path of forward-slash segments, none of
  // them empty, "." or "..".
  static void CheckFilePath(std::string_view file);

 private:
  std::vector<ABResFile> files_;
  std::uint64_t totalSize_ = 0;
  std::unordered_map<std::string, std::size_t> dicFileInfo;
};

}  // namespace quarle
