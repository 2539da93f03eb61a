/*
 * Reads the resource list into entries kept in file order and writes it back as text. The
 * constructor splits the text into lines, takes the version from the header and passes each
 * further line to setFileInfo, which checks it and adds it. The entry vector, the name index and
 * the running size total change together there and in Dispose. Malformed input ends in an
 * ABResError carrying the line number.
 */
#include "update/ab_res_info.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace quarle {
namespace {

// The white space the list's numbers and flags may carry around them (a carriage return
// of a CRLF file among it).
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Returns at least one part, even for empty text, so callers may use front() unchecked. Empty
// parts are kept: "a||b" gives "a", "" and "b". The parts are views into `text` and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

[[noreturn]] void Fail(int line, const std::string& what) {
  throw ABResError("ABFiles.txt line " + std::to_string(line) + ": " + what);
}

// Decimal with an optional sign, as the managed integer parsers read it.
template <typename T>
bool ParseDecimal(std::string_view field, T& out) {
  std::string_view s = TrimSpace(field);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Catches blank fields and a lone sign.
  if (s.empty()) return false;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // Refuses trailing characters ("12a"), a second sign ("+-5") and values beyond 64 bits.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if constexpr (std::is_signed_v<T>) {
    // The negative side reaches one further: for a 32-bit T, 2147483648 passes with a minus and
    // fails without one.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<T>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<T>::max());
    if (magnitude > limit) return false;
    out = negative ? static_cast<T>(-static_cast<std::int64_t>(magnitude)) : static_cast<T>(magnitude);
  } else {
    // "-0" is accepted for an unsigned type, "-1" is not.
    if (negative && magnitude != 0) return false;
    out = static_cast<T>(magnitude);
  }
  return true;
}

bool ParseBool(std::string_view field, bool& out) {
  const std::string_view s = TrimSpace(field);
  const auto equals = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    // Only the field's side is lowered, so `word` must be given in lower case. The cast is needed
    // because tolower is undefined for negative char values.
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
  };
  if (equals("true")) return out = true, true;
  if (equals("false")) return out = false, true;
  return false;
}

}  // namespace

// Writes the five-field form, which setFileInfo reads back with the entry's own flag and version.
std::string ABResFile::GetFileString() const {
  return File + "|" + MD5 + "|" + std::to_string(Size) + "|" + (isStreaming ? "True" : "False") + "|" +
         std::to_string(Version);
}

void ABResInfo::CheckFilePath(std::string_view file) {
  const auto refuse = [&](const char* why) {
    throw ABResError("resource list names \"" + std::string(file) + "\": " + why);
  };
  // Comes first because front() below needs a non-empty path.
  if (file.empty()) refuse("an empty path");
  if (file.find('\\') != std::string_view::npos) refuse("a backslash in the path");
  if (file.find('\0') != std::string_view::npos) refuse("a NUL in the path");
  if (file.front() == '/' || (file.size() > 1 && file[1] == ':')) refuse("an absolute path");
  // Also refuses "a//b" and a trailing slash, as both produce an empty segment.
  for (std::string_view segment : Split(file, '/'))
    if (segment.empty() || segment == "." || segment == "..") refuse("an empty, \".\" or \"..\" segment");
}

ABResInfo::ABResInfo(std::string_view text, bool isStreaming) {
  const std::vector<std::string_view> lines = Split(text, '\n');
  const std::vector<std::string_view> header = Split(lines.front(), '|');
  if (header.size() < 2) Fail(1, "the header needs Version|VersionData");
  // Version must be set before the entries are read, since streaming entries without their own
  // version copy it.
  if (!ParseDecimal(header[0], Version)) Fail(1, "the header Version is not a number");
  VersionData = std::string(header[1]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    try {
      setFileInfo(lines[i], isStreaming);
    } catch (const ABResError& e) {
      Fail(static_cast<int>(i + 1), e.what());
    }
  }
}

void ABResInfo::setFileInfo(std::string_view infoStr, bool isStreaming) {
  const std::vector<std::string_view> fields = Split(infoStr, '|');
  // Skips short lines without an error, among them the empty one after a final line break.
  if (fields.size() < 3) return;
  ABResFile entry;
  entry.File = std::string(fields[0]);
  CheckFilePath(entry.File);
  entry.MD5 = std::string(fields[1]);
  if (!ParseDecimal(fields[2], entry.Size)) throw ABResError("Size of " + entry.File + " is not a number");
  if (fields.size() == 5) {
    if (!ParseBool(fields[3], entry.isStreaming))
      throw ABResError("isStreaming of " + entry.File + " is not True or False");
    if (!ParseDecimal(fields[4], entry.Version))
      throw ABResError("Version of " + entry.File + " is not a number");
  } else {
    entry.isStreaming = isStreaming;
    entry.Version = isStreaming ? Version : 0;
  }
  if (dicFileInfo.count(entry.File) != 0) throw ABResError(entry.File + " is listed twice");
  // Compared by subtraction, because adding first could wrap around and hide the overflow.
  if (entry.Size > std::numeric_limits<std::uint64_t>::max() - totalSize_)
    throw ABResError("Size of " + entry.File + " takes the list's total past " +
                     std::to_string(std::numeric_limits<std::uint64_t>::max()) + " bytes");
  totalSize_ += entry.Size;
  // The index is taken before the push, so it is the position the entry is about to get: 0 for the
  // first.
  dicFileInfo.emplace(entry.File, files_.size());
  files_.push_back(std::move(entry));
}

void ABResInfo::Dispose() {
  files_.clear();
  totalSize_ = 0;
  dicFileInfo.clear();
}

// The pointer leads into files_, so it must not be used after Dispose.
const ABResFile* ABResInfo::Find(const std::string& file) const {
  auto it = dicFileInfo.find(file);
  return it == dicFileInfo.end() ? nullptr : &files_[it->second];
}

// The header carries `headerVersion` in place of the Version member; entries keep their own
// versions and their order.
std::string ABResInfo::ToText(std::int32_t headerVersion) const {
  std::string text = std::to_string(headerVersion) + "|" + VersionData + "\n";
  for (const ABResFile& file : files_) text += file.GetFileString() + "\n";
  return text;
}

}  // namespace quarle
