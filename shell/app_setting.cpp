/*
 * Chooses the game channel at start-up and derives the server URLs from it, and also answers which
 * edition was built and where the game's folders lie. The choice lives in static fields that the
 * whole process shares. OverrideHttpServer only checks and stores a URL, so it has to run before
 * Init, which applies it to the freshly loaded channel. Init publishes the channel last, then
 * SetHttpServer copies its address into the URL fields.
 */
#include "shell/app_setting.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>

#include "build_settings.h"
#include "engine/core/application.h"
#include "shell/edition_seam.h"

namespace quarle {
namespace {

// Empty means that the build's own edition applies. A local static exists from the first call on,
// whatever the initialisation order of other files.
std::optional<EPlatformType>& PlatformOverride() {
  static std::optional<EPlatformType> value;
  return value;
}

constexpr EPlatformType kEdition =
#if defined(QUARLE_EDITION_OWN_GP)
    EPlatformType::OWN_GP;
#elif defined(QUARLE_EDITION_OWN_IOS)
    EPlatformType::OWN_IOS;
#elif defined(QUARLE_EDITION_OWN_WEBGL)
    EPlatformType::OWN_WEBGL;
#elif defined(QUARLE_EDITION_OWN_ORVANE)
    EPlatformType::OWN_ORVANE;
#elif defined(QUARLE_EDITION_OWN_LUMARO)
    EPlatformType::OWN_LUMARO;
#elif defined(QUARLE_EDITION_OWN_BRELLING)
    EPlatformType::OWN_BRELLING;
#elif defined(QUARLE_EDITION_AccountPwd)
    EPlatformType::AccountPwd;
#else
    EPlatformType::OWN_TAPTAP;
#endif

// Resolves against the current working directory, purely on the text for "..", so the folder need
// not exist. From /work/game, "../Product/ILR/" becomes "/work/Product/ILR/", with the final slash
// kept.
std::string AbsoluteForward(const char* relative) {
  std::string path = std::filesystem::absolute(relative).lexically_normal().string();
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

void testing_seams::OverridePlatformType(std::optional<EPlatformType> type) { PlatformOverride() = type; }

EPlatformType AppSetting::PlatformType() { return PlatformOverride().value_or(kEdition); }

const char* EPlatformTypeName(EPlatformType type) {
  switch (type) {
    case EPlatformType::AccountPwd:
      return "AccountPwd";
    case EPlatformType::OWN_GP:
      return "OWN_GP";
    case EPlatformType::OWN_IOS:
      return "OWN_IOS";
    case EPlatformType::OWN_WEBGL:
      return "OWN_WEBGL";
    case EPlatformType::OWN_TAPTAP:
      return "OWN_TAPTAP";
    case EPlatformType::OWN_ORVANE:
      return "OWN_ORVANE";
    case EPlatformType::OWN_LUMARO:
      return "OWN_LUMARO";
    case EPlatformType::OWN_BRELLING:
      return "OWN_BRELLING";
  }
  // Reached only by a number cast to the enum that matches no enumerator.
  return "UNKNOWN";
}

void AppSetting::Init() {
  // No channel until one is chosen whole: the start goes no further without it, and nothing
  // reads a half-chosen one (or the previous run's) as a development channel.
  channel.reset();
  // The empty name makes LoadChannel read the name from the "ch" resource. If it throws, `channel`
  // stays null.
  std::shared_ptr<GameChannel> chosen = GameChannel::LoadChannel({});
  if (!httpServerOverride_.empty()) {
    if (std::string refusal = HttpServerOverrideRefusal(*chosen); !refusal.empty())
      throw std::runtime_error(refusal);
    // A channel picks its address by source only while it has none, so setting one here wins over
    // that choice.
    chosen->SetServerUrl(httpServerOverride_);
  }
  channel = std::move(chosen);
  // Development channels skip the version check.
  IsVersionCheck = channel->isProduction();
  SetHttpServer();
}

void AppSetting::OverrideHttpServer(std::string url) {
  // Scheme, a host (with an optional port) and a path ending in '/'; nothing that would
  // change the meaning of the paths appended to it.
  static const std::regex kBaseUrl(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?(/[^\s?#]*)?/$)");
  if (!std::regex_match(url, kBaseUrl))
    throw std::invalid_argument(
        "the server URL must be an absolute http(s) URL ending in \"/\", e.g. "
        "http://127.0.0.1:8090/ (got \"" +
        url + "\")");
  httpServerOverride_ = std::move(url);
}

std::string AppSetting::HttpServerOverrideRefusal(const GameChannel& channel) {
  if (httpServerOverride_.empty() || !channel.isProduction() || httpServerOverride_.starts_with("https://"))
    return {};
  return "the production channel " + channel.name + " talks to its version server over https only; " +
         httpServerOverride_ + " is refused";
}

void AppSetting::SetHttpServer() {
  httpServerURL_ = channel->serverUrl();
  HTTPLoginURL = channel->serverUrl() + "Orv_Game_Data_Server";
}

std::string AppSetting::ILRCodeDir() { return AbsoluteForward("../Product/ILR/"); }
std::string AppSetting::ExportResBaseDir() { return AbsoluteForward("../Product/AssetBundles/"); }

std::string AppSetting::PersistentDataPath() {
  return engine::Application::persistentDataPath() + "/" + PlatformName() + "/";
}

std::string AppSetting::StreamingAssetsPath() {
  return engine::Application::streamingAssetsPath() + "/" + PlatformName() + "/";
}

std::string AppSetting::StreamingAssetsDir() { return engine::Application::streamingAssetsPath(); }

void AppSetting::ResetForTests() {
  IsRelease = false;
  IsVersionCheck = true;
  LoaddelayTest = false;
  ILRNotABTest = false;
  EditorVerCheckt = false;
  IsOnekeyLogin = false;
  IsForcedUpdate = false;
  IsAPPDownLoad = false;
  ApkState = 0;
  channel.reset();
  HTTPLoginURL = std::string();
  ServState = 0;
  httpServerURL_.clear();
  // Without this, the next Init would apply the previous test's server again.
  httpServerOverride_.clear();
}

}  // namespace quarle
