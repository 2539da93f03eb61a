#include "engine/bundle/asset_bundle_web_request.h"

#include <cctype>
#include <mutex>
#include <system_error>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/text/url_path.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"

namespace quarle::engine {

const char* WebRequestResultName(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress:
      return "InProgress";
    case WebRequestResult::Success:
      return "Success";
    case WebRequestResult::ConnectionError:
      return "ConnectionError";
    case WebRequestResult::ProtocolError:
      return "ProtocolError";
    case WebRequestResult::DataProcessingError:
      return "DataProcessingError";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

std::optional<std::string> AssetBundleWebRequest::LocalPath(std::string_view url) {
  // Only the plain form: the scheme in lower case, no host, an absolute path, no query or
  // fragment. Anything else is left to the web request, which knows every form.
  constexpr std::string_view kScheme = "file://";
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  const std::string_view encoded = url.substr(kScheme.size());
  if (encoded.empty() || encoded.front() != '/' || encoded.find_first_of("?#") != std::string_view::npos)
    return std::nullopt;
  return UrlPath::Decode(encoded);
}

AssetBundleWebRequest::AssetBundleWebRequest(std::string url, std::string hash)
    : url_(std::move(url)), hash_(std::move(hash)) {}

std::shared_ptr<AssetBundleWebRequest> AssetBundleWebRequest::Get(std::string url) {
  // An empty hash means the download is neither looked up in the cache nor stored there.
  return Get(std::move(url), {});
}

std::shared_ptr<AssetBundleWebRequest> AssetBundleWebRequest::Get(std::string url, std::string hash) {
  return std::shared_ptr<AssetBundleWebRequest>(new AssetBundleWebRequest(std::move(url), std::move(hash)));
}

std::uint64_t AssetBundleWebRequest::downloadedBytes() const {
  // While the web request exists its live count is reported; afterwards bytes_ holds the size
  // recorded by whichever path ran.
  return web_ ? web_->downloadedBytes() : bytes_;
}

float AssetBundleWebRequest::progress() const {
  if (isDone()) return 1.0f;
  // The download is most of the work; opening the bundle takes the last tenth.
  return web_ ? web_->downloadProgress() * 0.9f : 0.0f;
}

// Later calls do nothing. The hash is checked before any source is chosen, so a malformed one
// fails even for a local file. Local files are then taken before the cache path is set, and so are
// never cached.
void AssetBundleWebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  if (!hash_.empty() && !BundleCache::IsValidHash(hash_)) {
    FailLater(WebRequestResult::DataProcessingError, "'" + hash_ + "' is not a bundle hash (" + url_ + ")");
    return;
  }
  if (std::optional<std::string> path = LocalPath(url_)) {
    LoadLocalFile(std::move(*path));
    return;
  }
  if (!hash_.empty()) cachePath_ = BundleCache::PathFor(url_, hash_);
  // The error_code overload makes a failed file check count as a cache miss instead of throwing.
  std::error_code ec;
  if (cachePath_ && std::filesystem::is_regular_file(*cachePath_, ec))
    LoadFromCache(*cachePath_);
  else
    Download();
}

void AssetBundleWebRequest::LoadLocalFile(std::string path) {
  struct Result {
    std::shared_ptr<BundleArchive> archive;
    std::uint64_t size = 0;
    bool unreadable = false;
    std::string error;
  };
  auto result = std::make_shared<Result>();
  auto self = shared_from_this();
  // The job captures copies of the path and URL and writes only to Result, leaving the request's
  // own fields to the callback.
  BundleWorker::Post(
      [result, path = std::move(path), url = url_] {
        auto bytes = FileIO::ReadBytes(path);
        if (!bytes) {
          result->unreadable = true;
          return;
        }
        result->size = bytes->size();
        try {
          result->archive = BundleArchive::Open(std::move(*bytes), url);
        } catch (const BundleError& e) {
          result->error = e.what();
        }
      },
      [self, result] {
        self->bytes_ = result->size;
        // The text the web request gives for a file:// path it cannot read.
        if (result->unreadable)
          return self->Fail(WebRequestResult::ConnectionError, "Couldn't read a file:// file");
        if (!result->archive)
          return self->Fail(WebRequestResult::DataProcessingError, std::move(result->error));
        self->Succeed(std::move(result->archive));
      });
}

// Result and error are set before Complete, so that whoever is told of the completion finds them
// in place.
void AssetBundleWebRequest::Fail(WebRequestResult result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  Complete();
}

// An opened archive can still fail here: Register refuses it when a bundle of the same name is
// loaded, and the request then ends as a DataProcessingError.
void AssetBundleWebRequest::Succeed(std::shared_ptr<BundleArchive> archive) {
  std::string error;
  bundle_ = AssetBundle::Register(std::move(archive), &error);
  if (!bundle_) {
    Fail(WebRequestResult::DataProcessingError, std::move(error));
    return;
  }
  result_ = WebRequestResult::Success;
  Complete();
}

// Sends the failure through an empty worker job, so it arrives by the same route as other outcomes
// instead of completing inside Send, before the caller has had a chance to attach a handler.
void AssetBundleWebRequest::FailLater(WebRequestResult result, std::string error) {
  auto self = shared_from_this();
  BundleWorker::Post([] {}, [self, result, error] { self->Fail(result, error); });
}

void AssetBundleWebRequest::LoadFromCache(const std::filesystem::path& path) {
  struct Result {
    std::shared_ptr<BundleArchive> archive;
    std::uint64_t size = 0;
  };
  auto result = std::make_shared<Result>();
  auto self = shared_from_this();
  BundleWorker::Post(
      [result, path] {
        auto bytes = FileIO::ReadBytes(path);
        // An unreadable entry leaves the archive null, which the callback treats like a damaged
        // one: it downloads.
        if (!bytes) return;
        result->size = bytes->size();
        try {
          result->archive = BundleArchive::Open(std::move(*bytes), path.string());
        } catch (const BundleError&) {
          // A damaged cache entry is dropped and the bundle downloaded again.
          std::error_code ec;
          // Removes the entry's whole folder; the error code keeps a failed removal from throwing,
          // and the download goes ahead regardless.
          std::filesystem::remove_all(path.parent_path(), ec);
        }
      },
      [self, result] {
        if (!result->archive) {
          self->Download();
          return;
        }
        self->fromCache_ = true;
        self->bytes_ = result->size;
        self->Succeed(std::move(result->archive));
      });
}

void AssetBundleWebRequest::Download() {
  web_ = WebRequest::Get(url_);
  auto self = shared_from_this();
  // The handler is attached before sending so that no completion can be missed.
  web_->OnCompleted([self] { self->OnDownloaded(); });
  web_->Send();
}

void AssetBundleWebRequest::OnDownloaded() {
  // Taking web_ out of the member ends the reference loop in which this request holds the web
  // request and its handler holds this request. The local pointer keeps the response readable
  // until the function returns.
  std::shared_ptr<WebRequest> web = std::move(web_);
  responseCode_ = web->responseCode();
  bytes_ = web->data().size();
  if (!web->error().empty()) {
    // An error with a status of 400 or more, such as 404, is a ProtocolError; with a lower code it
    // counts as a ConnectionError.
    Fail(responseCode_ >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::ConnectionError,
         web->error());
    return;
  }
  struct Result {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<BundleArchive> archive;
    std::string error;
    std::string cacheNote;  // why the download was not cached, for the log
  };
  auto result = std::make_shared<Result>();
  result->bytes = web->data();
  auto self = shared_from_this();
  BundleWorker::Post(
      [result, url = url_, hash = hash_, cachePath = cachePath_] {
        std::string digest;
        // Hashed before the bytes are moved into the archive below, and only when there is a cache
        // path to write to.
        if (cachePath) digest = Md5::ToHex(Md5::Of(result->bytes));
        try {
          result->archive = BundleArchive::Open(std::move(result->bytes), url);
        } catch (const BundleError& e) {
          result->error = e.what();
          return;
        }
        if (!cachePath) return;
        std::string wanted = hash;
        // Lower-cased to match the digest's form, so a hash given in upper case still compares
        // equal.
        for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (digest != wanted) {
          // A mismatch only prevents caching: the archive is kept, and the callback logs this note
          // and still delivers the bundle.
          result->cacheNote = "its content hash is " + digest + ", not " + hash;
          return;
        }
        try {
          // Two downloads of one bundle may finish together; their writes share a temporary name.
          static std::mutex writing;
          std::lock_guard lock(writing);
          // Written from the archive, which now owns the bytes. A failed write becomes a note too
          // and does not fail the request.
          FileIO::WriteAtomic(*cachePath, result->archive->bytes());
        } catch (const std::exception& e) {
          result->cacheNote = e.what();
        }
      },
      [self, result] {
        if (!result->archive) {
          self->Fail(WebRequestResult::DataProcessingError, std::move(result->error));
          return;
        }
        if (!result->cacheNote.empty())
          EngineLog::Warning("Bundle " + self->url_ + " is not cached: " + result->cacheNote);
        self->Succeed(std::move(result->archive));
      });
}

}  // namespace quarle::engine
