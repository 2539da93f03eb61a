#include "sdk/hot_fix_callback.h"

#include "shell/mgr.h"

namespace quarle {
namespace {

testing_seams::HotFixHost& Replacement() {
  static testing_seams::HotFixHost host;
  return host;
}

}  // namespace

void HotFixCallback::Call(const std::string& name, const std::vector<std::string>& args) {
  if (const auto& host = Replacement()) {
    host(name, args);
    return;
  }
  if (Mgr::ILR == nullptr) return;
  // The hot-fix host is not part of this build yet.
  (void)name;
  (void)args;
}

void testing_seams::ReplaceHotFixHost(HotFixHost host) { Replacement() = std::move(host); }

}  // namespace quarle
