/*
 * Turns a version reply's text into VersionInfo records. Both entry points parse through
 * ParseBounded, handle a null document themselves, and leave FromObject to copy members through
 * Read. Parse, shape and member-type failures surface as std::runtime_error, so callers need no
 * JSON exception types.
 */
#include "update/version_info.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quarle {
namespace {

using nlohmann::json;

// A reply is a flat object (or an array of them); anything nested deeper is not a reply, and
// the bound keeps a hostile server from making the parser build an unbounded tree.
constexpr int kMaxReplyDepth = 8;

json ParseBounded(const std::string& text) {
  json::parser_callback_t bound = [](int depth, json::parse_event_t, json&) {
    // The outermost bracket reports depth 0, so a tenth nested one reports 9 and stops the parse.
    // This exception is not a json::exception, so it passes the catch below with its own message.
    if (depth > kMaxReplyDepth) throw std::runtime_error("version reply nested too deeply");
    return true;
  };
  try {
    return json::parse(text, bound);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("version reply is not JSON: ") + e.what());
  }
}

template <typename T>
void Read(const json& object, const char* key, T& member) {
  auto it = object.find(key);
  // A missing or null key leaves the member at its default, so a partial reply is accepted.
  if (it == object.end() || it->is_null()) return;
  try {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      member = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      if (!it->is_number_integer()) throw std::runtime_error("not an integer");
      // A number above the signed 64-bit range is kept unsigned by the parser; read as
      // signed it would wrap into range (18446744073709551615 as -1).
      if (it->is_number_unsigned() && it->template get<std::uint64_t>() > INT32_MAX)
        throw std::runtime_error("out of range");
      const auto value = it->template get<std::int64_t>();
      // Catches the negative side: -2147483649 fits 64 bits but is refused here, where the cast
      // would change its value.
      if (value < INT32_MIN || value > INT32_MAX) throw std::runtime_error("out of range");
      member = static_cast<std::int32_t>(value);
    } else {
      member = it->template get<T>();
    }
  } catch (const std::exception& e) {
    // Also rewraps the range errors thrown above, adding the key that failed.
    throw std::runtime_error(std::string("version reply member \"") + key + "\": " + e.what());
  }
}

VersionInfo FromObject(const json& object) {
  // find() on a non-object matches nothing, so without this check an array would yield an
  // all-default record.
  if (!object.is_object()) throw std::runtime_error("version reply is not a JSON object");
  VersionInfo info;
  Read(object, "Platform", info.Platform);
  Read(object, "AppVersion", info.AppVersion);
  Read(object, "ResVersion", info.ResVersion);
  Read(object, "IsForcedUpdate", info.IsForcedUpdate);
  Read(object, "IsAPPDownLoad", info.IsAPPDownLoad);
  Read(object, "ApkState", info.ApkState);
  Read(object, "ResURL", info.ResURL);
  Read(object, "AppDownloadURL", info.AppDownloadURL);
  Read(object, "ServState", info.ServState);
  Read(object, "LoginUrl", info.LoginUrl);
  return info;
}

}  // namespace

std::optional<VersionInfo> VersionInfo::FromJson(const std::string& text) {
  const json document = ParseBounded(text);
  if (document.is_null()) return std::nullopt;
  return FromObject(document);
}

std::vector<VersionInfo> VersionInfo::ListFromJson(const std::string& text) {
  const json document = ParseBounded(text);
  std::vector<VersionInfo> list;
  if (document.is_null()) return list;
  if (!document.is_array()) throw std::runtime_error("version list reply is not a JSON array");
  // Null entries are dropped, so list positions may differ from array positions; one bad entry
  // throws and loses the whole list.
  for (const json& entry : document)
    if (!entry.is_null()) list.push_back(FromObject(entry));
  return list;
}

void VersionInfo::NormaliseResURL() {
  if (!ResURL) return;
  std::string& url = *ResURL;
  while (!url.empty() && url.back() == '/') url.pop_back();
  // An empty or all-slash URL becomes "/", and a second call changes nothing.
  url += '/';
}

}  // namespace quarle
