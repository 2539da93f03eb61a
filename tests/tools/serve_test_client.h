#pragma once
// A plain libcurl client for the serve tests: one blocking request, everything it saw kept,
// including transport errors and requests the player's web layer would never send (raw
// "../" paths, HEAD).

#include <curl/curl.h>

#include <map>
#include <string>

namespace quarle::tools::testing {

struct FetchOptions {
  std::string method = "GET";  // GET, POST (empty body) or HEAD
  // Send the path exactly as written, "../" included.
  bool pathAsIs = false;
  // PEM file of the authorities to trust instead of the system's.
  std::string caFile;
  long timeoutMs = 30000;

  FetchOptions& Method(std::string name) {
    method = std::move(name);
    return *this;
  }
  FetchOptions& AsIs() {
    pathAsIs = true;
    return *this;
  }
  FetchOptions& Trust(std::string file) {
    caFile = std::move(file);
    return *this;
  }
  FetchOptions& Within(long ms) {
    timeoutMs = ms;
    return *this;
  }
};

struct Fetched {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  // Lower-case names; the last value of a name.
  std::map<std::string, std::string> headers;
  double seconds = 0;

  std::string Header(const std::string& lowerName) const;
};

Fetched Fetch(const std::string& url, const FetchOptions& options = {});

}  // namespace quarle::tools::testing
