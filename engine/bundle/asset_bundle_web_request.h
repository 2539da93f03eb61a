#pragma once
// A bundle request by URL: file://, http:// or https://, fetched through the player's web
// request and opened as a bundle. With a content hash, an http(s) bundle is served from the
// bundle cache when the cache holds that hash, and a download whose bytes match the hash is
// stored there (see BundleCache). Main thread only; the request completes in the frame pump.
//
//   auto request = AssetBundleWebRequest::Get(url, manifest->GetAssetBundleHash(name));
//   request->Send();
//   ... later, request->isDone(): request->result(), request->error(), request->assetBundle()
//
// Outcomes: Success with the loaded bundle; ConnectionError (no connection, unreadable
// file:// path), ProtocolError (HTTP status 400 and above) or DataProcessingError (not a
// valid bundle, a bundle of that name already loaded, an invalid hash), each with the error
// text and no bundle.
//
// A local file (file:///absolute/path, percent escapes allowed) is read and opened by one
// bundle worker job, in parallel with other requests; other URLs go through the web request.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/async_operation.h"

namespace quarle::engine {

class AssetBundle;
class BundleArchive;
class WebRequest;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* WebRequestResultName(WebRequestResult result);

class AssetBundleWebRequest : public AsyncOperation,
                              public std::enable_shared_from_this<AssetBundleWebRequest> {
 public:
  static std::shared_ptr<AssetBundleWebRequest> Get(std::string url);
  // `hash` empty: the same as without one.
  static std::shared_ptr<AssetBundleWebRequest> Get(std::string url, std::string hash);

  // Starts the request; a second call is ignored.
  void Send();

  const std::string& url() const { return url_; }
  const std::string& hash() const { return hash_; }
  WebRequestResult result() const { return result_; }
  const std::string& error() const { return error_; }
  // The HTTP status of the download; 0 for file:// and for a bundle served from the cache.
  long responseCode() const { return responseCode_; }
  std::uint64_t downloadedBytes() const;
  // True when the bundle came from the bundle cache without a download.
  bool fromCache() const { return fromCache_; }
  float progress() const override;
  // Kept for callers that order their requests; every request runs at once.
  int priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  // The loaded bundle once the request succeeded, else nullptr.
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

  // The path of a file:// URL this request reads itself, or nothing.
  static std::optional<std::string> LocalPath(std::string_view url);

 private:
  AssetBundleWebRequest(std::string url, std::string hash);
  void LoadFromCache(const std::filesystem::path& path);
  // Reads the local file and opens it on a bundle worker.
  void LoadLocalFile(std::string path);
  void Download();
  void OnDownloaded();
  // Loads the opened archive as a bundle: Success, or the name is taken already.
  void Succeed(std::shared_ptr<BundleArchive> archive);
  void Fail(WebRequestResult result, std::string error);
  void FailLater(WebRequestResult result, std::string error);

  std::string url_;
  std::string hash_;
  std::optional<std::filesystem::path> cachePath_;
  std::shared_ptr<WebRequest> web_;
  bool sent_ = false;
  bool fromCache_ = false;
  int priority_ = 0;
  long responseCode_ = 0;
  std::uint64_t bytes_ = 0;
  WebRequestResult result_ = WebRequestResult::InProgress;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace quarle::engine
