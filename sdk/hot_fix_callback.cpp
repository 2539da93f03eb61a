#include "sdk/hot_fix_callback.h"

#include "engine/clr/clr_value.h"
#include "hotfix/ilr_mgr.h"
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
  std::vector<engine::ClrValue> values(args.begin(), args.end());
  Mgr::ILR->CallHotFix(name, values);
}

void testing_seams::ReplaceHotFixHost(HotFixHost host) { Replacement() = std::move(host); }

}  // namespace quarle
