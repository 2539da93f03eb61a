/*
 * Routes a named callback to the hot-fix code, or to a test's replacement while one is set. Call
 * turns its texts into values and goes through CallWith, so the choice of receiver is made in one
 * place: the replacement first, then Mgr::ILR, otherwise nobody.
 */
#include "sdk/hot_fix_callback.h"

#include "engine/clr/clr_value.h"
#include "hotfix/ilr_mgr.h"
#include "shell/mgr.h"

namespace quarle {
namespace {

// Starts as an empty function, which tests false in CallWith and so means no replacement.
testing_seams::HotFixHost& Replacement() {
  static testing_seams::HotFixHost host;
  return host;
}

// As .NET's ToString prints the value.
std::string TextOf(const engine::ClrValue& value) {
  switch (value.Kind()) {
    case engine::ClrValueKind::Bool:
      return value.AsBool() ? "True" : "False";
    case engine::ClrValueKind::Int32:
      return std::to_string(value.AsInt32());
    case engine::ClrValueKind::Int64:
      return std::to_string(value.AsInt64());
    case engine::ClrValueKind::String:
      return value.AsString();
    default:
      // Kinds without a case above, such as Float or Null, give the name of the kind, not the
      // value.
      return engine::ClrValueKindName(value.Kind());
  }
}

}  // namespace

void HotFixCallback::Call(const std::string& name, const std::vector<std::string>& args) {
  CallWith(name, std::vector<engine::ClrValue>(args.begin(), args.end()));
}

void HotFixCallback::CallWith(const std::string& name, const std::vector<engine::ClrValue>& args) {
  if (const auto& host = Replacement()) {
    std::vector<std::string> texts;
    for (const auto& a : args) texts.push_back(TextOf(a));
    host(name, texts);
    return;
  }
  // Tested on each call, so callbacks get through as soon as the host is set.
  if (Mgr::ILR == nullptr) return;
  Mgr::ILR->CallHotFix(name, args);
}

void testing_seams::ReplaceHotFixHost(HotFixHost host) { Replacement() = std::move(host); }

}  // namespace quarle
