#pragma once
// The UI manager (Mgr::UI): the persistent canvas of the first scene ("UICanvas"), the UI
// root loaded from its bundle and stretched over that canvas, and the layer nodes inside the
// root (children whose names start with "UI") that screens are attached to. It loads screens
// under their nodes, plays the standard show and hide animations, refreshes the language
// texts and keeps the nodes clear of the display cutout measured by the canvas adaptation.
//
//   co_await Mgr::UI->InitializeUIRoot();                        // once, in the start task
//   GameObject* login = co_await Mgr::UI->LoadUI("Login/LoginUI", "UIMain");
//   co_await Mgr::UI->UIAnim(login, EUIAnim::FadeIn);

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "assets/e_ui_anim.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "shell/base_mgr.h"
#include "tasks/c_task.h"

namespace quarle {

class CanvasAdaptive;

// A text element that shows a text of the game's language table: RefreshLang asks each one
// under the canvas to fetch its text again (after the language changed).
class ILangText {
 public:
  virtual ~ILangText() = default;
  virtual void Refresh() = 0;
};

class UIMgr : public BaseMgr<UIMgr> {
 public:
  // Where UI templates come from. Unset members fall back to the asset front
  // (Mgr::Assetbundle): LoadTemplate and UnloadTemplateAssetBundle with the same arguments.
  struct TemplateSource {
    std::function<CTask<engine::GameObject*>(std::string assetBundleName, std::string assetName)> load;
    std::function<void(const std::string& assetBundleName)> release;
  };

  engine::ObjectRef<engine::Canvas> canvas;
  engine::ObjectRef<CanvasAdaptive> canvasAdaptive;
  engine::ObjectRef<engine::Camera> UICamera;
  engine::ObjectRef<engine::RectTransform> UIRoot;
  // The layer nodes by name. Only grows: the root's nodes, then every name GetUINode was
  // asked for (found or not).
  std::map<std::string, engine::ObjectRef<engine::RectTransform>> uiNodeList;
  TemplateSource templates;

  ~UIMgr() override;

  // Binds the canvas of "UICanvas" and keeps that object across scene loads. Throws
  // std::runtime_error when there is no such object or it has no canvas.
  void Initialize();
  // Loads the UI root from the bundle "UI/UIRoot", releases the bundle, stretches the root
  // over the canvas, registers its layer nodes and pads them. A second node with the name
  // of one already registered ends the task with std::invalid_argument.
  CTask<void> InitializeUIRoot();
  // Loads the screen template "UI/" + uiPath (asset: the last path element) and, a frame
  // later, attaches the copy to the node `uiNode`, stretched over it. The template's bundle
  // stays loaded for the caller to release.
  CTask<engine::GameObject*> LoadUI(std::string uiPath, std::string uiNode);
  // The node of that name: from the table, else the child of the root with that name
  // (a path walks one level per element). A name found nowhere logs "未找到UI节点:" + name
  // once and answers the root.
  engine::RectTransform* GetUINode(const std::string& node);
  // Plays `anim` on `target` and completes when its time is up; the tweens run on by
  // themselves and nothing is restored afterwards.
  CTask<void> UIAnim(engine::GameObject* target, EUIAnim anim);
  // Refresh of every language text under the canvas, on active objects, last found first.
  void RefreshLang();
  // Every layer node keeps clear of the top cutout and of the bottom inset.
  void SetNodePadding();
  // Stretches a background inside a padded node back out to the full screen.
  void SetUIBgPadding(engine::RectTransform* rect);

  // The cutout heights of the canvas adaptation (top, bottom); false without one.
  bool CutoutHeights(std::int32_t& top, std::int32_t& bottom) const;

 private:
  CTask<engine::GameObject*> LoadTemplate(std::string assetBundleName, std::string assetName);
  void ReleaseTemplate(const std::string& assetBundleName);
};

}  // namespace quarle
