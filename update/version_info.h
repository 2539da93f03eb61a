#pragma once
// The version server's reply: what the channel's current application and resource versions
// are and where the resource host is. The reply is one JSON object (a JSON array of them for
// the package check), mapped by exact, case-sensitive key; the literal reply "error" is a
// refusal and is never parsed.
//
//   std::optional<VersionInfo> info = VersionInfo::FromJson(reply.text());
//   if (info) info->NormaliseResURL();   // "http://h/res//" -> "http://h/res/"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarle {

struct VersionInfo {
  // Absent strings stay absent (an empty optional), as distinct from an empty text.
  std::optional<std::string> Platform;
  std::optional<std::string> AppVersion;
  std::int32_t ResVersion = 0;
  bool IsForcedUpdate = false;
  bool IsAPPDownLoad = false;
  std::int32_t ApkState = 0;
  std::optional<std::string> ResURL;
  std::optional<std::string> AppDownloadURL;
  std::int32_t ServState = 0;
  std::optional<std::string> LoginUrl;

  // One reply object. JSON null gives no record; text that is not JSON, a value that is not
  // an object, or a member of the wrong JSON type throws std::runtime_error. Unknown keys
  // are skipped.
  static std::optional<VersionInfo> FromJson(const std::string& text);
  // The package check's reply: an array of reply objects (null gives an empty list).
  static std::vector<VersionInfo> ListFromJson(const std::string& text);

  // Every trailing "/" of ResURL removed and exactly one appended.
  void NormaliseResURL();

  // What a version server refuses with.
  static inline const std::string kErrorReply = "error";
};

}  // namespace quarle
