/*
 * Counts requests per exact path and the load per folder, under one mutex. Begin raises the load
 * of each prefix and End lowers it again, so the two must be called in pairs with the same path.
 * Entries are not removed, which keeps peaks readable after the requests end.
 */
#include "tools/request_stats.h"

#include <algorithm>

namespace quarle::tools {

// "/res/ui/a" is under "/", "/res/", "/res/ui/" and itself.
template <typename Visit>
void RequestStats::ForEachPrefix(std::string_view path, Visit visit) {
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
    visit(path.substr(0, slash + 1));
  // A path ending in '/' was already visited whole by the loop; a second visit would count it
  // twice.
  if (!path.ends_with('/')) visit(path);
}

int RequestStats::Begin(std::string_view path) {
  std::lock_guard lock(mutex_);
  ForEachPrefix(path, [&](std::string_view prefix) {
    // The maps' std::less<> allows lookup by string_view, so a string is built only for a new
    // entry.
    auto it = load_.find(prefix);
    if (it == load_.end()) it = load_.emplace(std::string(prefix), Load{}).first;
    it->second.now += 1;
    it->second.most = std::max(it->second.most, it->second.now);
  });
  auto it = hits_.find(path);
  if (it == hits_.end()) it = hits_.emplace(std::string(path), 0).first;
  return ++it->second;
}

void RequestStats::End(std::string_view path) {
  std::lock_guard lock(mutex_);
  ForEachPrefix(path, [&](std::string_view prefix) {
    // An End without a Begin neither creates an entry nor takes the count below zero.
    if (auto it = load_.find(prefix); it != load_.end() && it->second.now > 0) it->second.now -= 1;
  });
}

int RequestStats::Hits(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

int RequestStats::InFlight(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  const auto it = load_.find(prefix);
  return it == load_.end() ? 0 : it->second.now;
}

int RequestStats::MaxInFlight(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  const auto it = load_.find(prefix);
  return it == load_.end() ? 0 : it->second.most;
}

}  // namespace quarle::tools
