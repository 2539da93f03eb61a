#pragma once
// Paths inside URLs. Every URL the player builds from a folder or a file name goes through
// here, so a space, '#', '?' or '%' in a folder of the device or in a listed file name stays
// part of the path instead of breaking the URL or ending it early.
//
//   UrlPath::Encode("Res/my bundle#2.brund3d")   // "Res/my%20bundle%232.brund3d"
//   UrlPath::FileUrl("/data/My Game/Android/")   // "file:///data/My%20Game/Android/"
//   UrlPath::Decode("my%20bundle")               // "my bundle"

#include <optional>
#include <string>
#include <string_view>

namespace quarle::engine {

struct UrlPath {
  // Each segment percent-encoded; the '/' between segments stay. Unreserved characters
  // (letters, digits, "-._~") are kept as they are, every other byte becomes "%XX".
  static std::string Encode(std::string_view path);
  // "file://" + Encode(path); an absolute path gives the usual "file:///…".
  static std::string FileUrl(std::string_view path);
  // Percent escapes turned back into bytes; nothing for a broken escape or one that decodes
  // to a NUL (no file name holds one).
  static std::optional<std::string> Decode(std::string_view encoded);
};

}  // namespace quarle::engine
