#pragma once
// The UI root (Mgr.UI) as the hot-fix code reaches it. UIMgr is built after this host, so
// its module fills these links when it creates the manager, one line each, e.g.
//   UILink::LoadUI = [](const std::string& path, const std::string& node) { return Mgr::UI->LoadUI(path, node); };
// Until then Mgr.UI reads as null in the hot-fix code.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "tasks/c_task.h"

namespace quarle {

struct UILink {
  // LoadUI: the loaded screen, attached under its node.
  static inline std::function<CTask<engine::GameObject*>(const std::string& uiPath, const std::string& uiNode)> LoadUI;
  static inline std::function<engine::RectTransform*(const std::string& node)> GetUINode;
  // UIAnim with the EUIAnim value.
  static inline std::function<CTask<void>(engine::GameObject* target, int anim)> UIAnim;
  static inline std::function<void()> RefreshLang;
  static inline std::function<void(engine::RectTransform* rect)> SetUIBgPadding;
  static inline std::function<engine::RectTransform*()> UIRoot;

  static bool Available() { return static_cast<bool>(LoadUI); }
  static void Clear() { LoadUI = {}, GetUINode = {}, UIAnim = {}, RefreshLang = {}, SetUIBgPadding = {}, UIRoot = {}; }
};

}  // namespace quarle
