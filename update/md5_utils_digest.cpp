// The digest operations of MD5Utils, on the player's OpenSSL wrapper.

#include "engine/crypto/md5.h"
#include "engine/net/web_request.h"
#include "shell/clog.h"
#include "update/md5_utils.h"

namespace quarle {

std::string MD5Utils::MD5File(const std::string& file, std::uint64_t& size) {
  return engine::Md5::ToHex(engine::Md5::OfFile(file, &size));
}

std::string MD5Utils::MD5File(const std::string& file) {
  return engine::Md5::ToHex(engine::Md5::OfFile(file));
}

std::string MD5Utils::MD5ByteFile(const std::vector<std::uint8_t>& data) {
  return engine::Md5::ToHex(engine::Md5::Of(std::span<const std::uint8_t>(data)));
}

// Hashes the characters of source itself; a path passed here gives the digest of the path's text.
std::string MD5Utils::MD5(const std::string& source) {
  return engine::Md5::ToHex(engine::Md5::Of(std::string_view(source)));
}

// Both strings are taken by value because the coroutine still uses them after it resumes. False
// means either a failed request, which is logged, or a digest that differs, which is not.
CTask<bool> MD5Utils::MD5FileURL(std::string fileURL, std::string md5) {
  auto request = engine::WebRequest::Get(fileURL);
  request->Send();
  co_await *request;
  if (!request->error().empty()) {
    CLog::Error({request->error() + " URL:" + fileURL});
    co_return false;
  }
  // The comparison is exact, so md5 has to use the letter case that ToHex writes.
  co_return MD5ByteFile(request->data()) == md5;
}

}  // namespace quarle
