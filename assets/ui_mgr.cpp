#include "assets/ui_mgr.h"

#include <stdexcept>
#include <vector>

#include "assets/assetbundle_mgr.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/graphic.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "shell/mgr.h"
#include "tasks/waits.h"
#include "ui/canvas_adaptive.h"

namespace quarle {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

constexpr const char* kUIRootPath = "UI/UIRoot";

// Fills the parent's rectangle exactly.
void Stretch(RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
}

std::string LastPathElement(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

UIMgr::~UIMgr() {
  // Components that outlive the manager (the canvas adaptation, UIAdaptive) test the slot.
  if (Mgr::UI == this) Mgr::UI = nullptr;
}

void UIMgr::Initialize() {
  GameObject* holder = GameObject::Find("UICanvas");
  engine::Canvas* found = holder != nullptr ? holder->GetComponent<engine::Canvas>() : nullptr;
  if (found == nullptr)
    throw std::runtime_error("UIMgr.Initialize: no scene object \"UICanvas\" with a canvas");
  canvas = found;
  UICamera = found->worldCamera();
  canvasAdaptive = holder->GetComponent<CanvasAdaptive>();
  holder->DontDestroyOnLoad();
}

CTask<void> UIMgr::InitializeUIRoot() {
  Log::Debug({"InitializeUIRoot..."});
  GameObject* copy = co_await LoadTemplate(kUIRootPath, "UIRoot");
  ReleaseTemplate(kUIRootPath);
  RectTransform* root = copy != nullptr ? copy->rectTransform() : nullptr;
  if (root == nullptr) throw std::runtime_error("UIMgr.InitializeUIRoot: the UI root is not a UI object");
  UIRoot = root;
  engine::Canvas* target = canvas.Get();
  root->SetParent(target != nullptr ? target->transform() : nullptr, true);
  Stretch(*root);
  root->SetLocalScale({1, 1, 1});
  root->SetLocalPosition({0, 0, 0});

  for (RectTransform* node : copy->GetComponentsInChildren<RectTransform>()) {
    if (node == root) continue;
    const std::string& name = node->gameObject()->name();
    if (name.rfind("UI", 0) != 0) continue;
    // The nodes before the duplicate stay registered; the task ends here.
    if (!uiNodeList.emplace(name, node).second)
      throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
  }
  SetNodePadding();
}

CTask<GameObject*> UIMgr::LoadUI(std::string uiPath, std::string uiNode) {
  const std::string assetName = LastPathElement(uiPath);
  engine::ObjectRef<GameObject> copy = co_await LoadTemplate("UI/" + uiPath, assetName);
  // The copy gets its first frame (Start, layout) as a root before it joins its node.
  co_await RoutineBase::WaitForNextFrame();
  GameObject* screen = copy.Get();
  if (screen == nullptr) throw std::runtime_error("UIMgr.LoadUI: the copy of " + uiPath + " is gone");
  // The screen keeps its own local scale and position. Keeping its world placement instead
  // would undo the canvas's scale: under a camera canvas that maps 2340 screen pixels onto a
  // view 23.4 units high, a screen made at scale 1 would join its node at local scale 100 and
  // cover a hundred times the node it is meant to fill.
  screen->transform()->SetParent(GetUINode(uiNode), false);
  if (RectTransform* rect = screen->rectTransform()) Stretch(*rect);
  co_return screen;
}

RectTransform* UIMgr::GetUINode(const std::string& node) {
  if (auto it = uiNodeList.find(node); it != uiNodeList.end()) return it->second.Get();
  RectTransform* root = UIRoot.Get();
  RectTransform* found = nullptr;
  if (root != nullptr) found = dynamic_cast<RectTransform*>(root->Find(node));
  if (found == nullptr) {
    CLog::Error({"未找到UI节点:" + node});
    found = root;
  }
  // Before the root exists there is nothing to remember; the next call looks again.
  if (found != nullptr) uiNodeList.emplace(node, found);
  return found;
}

CTask<void> UIMgr::UIAnim(GameObject* target, EUIAnim anim) {
  const bool fade = anim == EUIAnim::FadeIn || anim == EUIAnim::FadeOut;
  const bool scale = anim == EUIAnim::ScaleIn || anim == EUIAnim::ScaleOut;
  if (!fade && !scale) co_return;
  if (target == nullptr) throw std::invalid_argument("UIMgr.UIAnim: no target");
  if (fade) {
    std::vector<engine::Graphic*> graphics = target->GetComponentsInChildren<engine::Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      if (anim == EUIAnim::FadeIn)
        engine::DOFade(*it, 0, 0.5f).From();
      else
        engine::DOFade(*it, 0, 0.5f);
    }
    co_await RoutineBase::WaitForSeconds(0.5f);
  } else if (anim == EUIAnim::ScaleIn) {
    engine::DOScale(target->transform(), 0, 0.5f).From().SetEase(engine::Ease::OutBack);
    co_await RoutineBase::WaitForSeconds(0.5f);
  } else {
    engine::DOScale(target->transform(), 0, 0.3f).SetEase(engine::Ease::InBack);
    co_await RoutineBase::WaitForSeconds(0.3f);
  }
}

void UIMgr::RefreshLang() {
  engine::Canvas* c = canvas.Get();
  if (c == nullptr) return;
  std::vector<ILangText*> texts = c->gameObject()->GetComponentsInChildren<ILangText>();
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) (*it)->Refresh();
}

bool UIMgr::CutoutHeights(std::int32_t& top, std::int32_t& bottom) const {
  const CanvasAdaptive* adaptive = canvasAdaptive.Get();
  if (adaptive == nullptr) return false;
  top = adaptive->CutoutsHeight;
  bottom = adaptive->CutoutsBottonHeight;
  return true;
}

void UIMgr::SetNodePadding() {
  std::int32_t top = 0, bottom = 0;
  CutoutHeights(top, bottom);
  const RectTransform* root = UIRoot.Get();
  for (auto& [name, ref] : uiNodeList) {
    RectTransform* node = ref.Get();
    // A name that was not found stands for the root; padding the root as well would inset
    // every node inside it twice.
    if (node == nullptr || node == root) continue;
    node->SetOffsetMax({0, static_cast<float>(-top)});
    node->SetOffsetMin({0, static_cast<float>(bottom)});
  }
}

void UIMgr::SetUIBgPadding(RectTransform* rect) {
  if (rect == nullptr) return;
  std::int32_t top = 0, bottom = 0;
  CutoutHeights(top, bottom);
  rect->SetOffsetMax({0, static_cast<float>(top)});
  rect->SetOffsetMin({0, static_cast<float>(-bottom)});
}

CTask<GameObject*> UIMgr::LoadTemplate(std::string assetBundleName, std::string assetName) {
  if (templates.load) return templates.load(std::move(assetBundleName), std::move(assetName));
  if (Mgr::Assetbundle == nullptr)
    throw std::logic_error("UIMgr: the asset front (Mgr::Assetbundle) does not exist");
  return Mgr::Assetbundle->LoadTemplate(std::move(assetBundleName), std::move(assetName));
}

void UIMgr::ReleaseTemplate(const std::string& assetBundleName) {
  if (templates.release)
    templates.release(assetBundleName);
  else if (Mgr::Assetbundle != nullptr)
    Mgr::Assetbundle->UnloadTemplateAssetBundle(assetBundleName, false, false);
}

}  // namespace quarle
