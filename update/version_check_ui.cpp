#include "update/version_check_ui.h"

#include <array>
#include <optional>
#include <utility>

#include "assets/e_ui_anim.h"
#include "assets/ui_mgr.h"
#include "engine/core/document.h"
#include "engine/ui/ui_fields.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tasks/c_task_extension.h"
#include "ui/extension_methods.h"
#include "update/field_refs.h"
#include "update/ver_check_lang.h"

namespace quarle {
namespace {

// Names of direct lookups under the screen's root. Position i here belongs to logos[i] in
// Branding, so both must change together.
constexpr std::array<const char*, 4> kLogoNames = {"Logo", "Logo_CN", "Logo_TT", "Logo_VN"};

// Which of kLogoNames an edition shows, and whether it shows the tip line.
struct Branding {
  std::array<bool, 4> logos;
  bool tip;
};

// Editions without a row (OWN_IOS) keep the template's logos and show the tip.
std::optional<Branding> BrandingOf(EPlatformType type) {
  switch (type) {
    case EPlatformType::AccountPwd:
    case EPlatformType::OWN_WEBGL:
    case EPlatformType::OWN_BRELLING:
      // The second flag is the one set, so Logo_CN shows, the other three logos are hidden and the
      // tip stays on.
      return Branding{{false, true, false, false}, true};
    case EPlatformType::OWN_GP:
      return Branding{{true, false, false, false}, false};
    case EPlatformType::OWN_TAPTAP:
    case EPlatformType::OWN_ORVANE:
      return Branding{{false, false, true, false}, true};
    case EPlatformType::OWN_LUMARO:
      return Branding{{false, false, false, true}, true};
    default:
      return std::nullopt;
  }
}

void SetActive(engine::Component* component, bool active) {
  if (component != nullptr) component->gameObject()->SetActive(active);
}

void SetText(const engine::ObjectRef<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

}  // namespace

void VersionCheckUI::Awake() {
  if (sliderProg) sliderProg->SetValue(1);
  // This image covers the bar, so a full cover means progress 0.
  if (progress) progress->SetFillAmount(1);

  SetActive(downloadSlider.Get(), false);
  ExtensionMethods::SetVisible(goConfirm.Get(), false);
  SetActive(txtTip.Get(), true);

  // The handlers read confirmCB and cancelCB at the click, so registering them once serves every
  // later dialog.
  if (btnConfirm) btnConfirm->onClick.AddListener([this] { btnConfirm_Click(); });
  if (btnCancel) btnCancel->onClick.AddListener([this] { btnCancel_Click(); });

  // Comes after the tip was switched on above, so an edition with a row can turn it off again. A
  // logo the template lacks is skipped.
  if (const std::optional<Branding> branding = BrandingOf(AppSetting::PlatformType())) {
    for (std::size_t i = 0; i < kLogoNames.size(); ++i)
      if (engine::Transform* logo = transform()->Find(kLogoNames[i]))
        logo->gameObject()->SetActive(branding->logos[i]);
    SetActive(txtTip.Get(), branding->tip);
  }

  engine::Transform* bg = transform()->Find("BG");
  imgBG = bg != nullptr ? bg->gameObject()->rectTransform() : nullptr;
}

bool VersionCheckUI::IsConfirmShowing() const {
  return confirmOpen_ || ExtensionMethods::IsVisible(goConfirm.Get());
}

void VersionCheckUI::Confirm(std::function<void()> confirmcb, std::function<void()> cancelcb,
                             const std::string& content, const std::string& title, bool isAlert) {
  // One request at a time: the first error of a frame is the one the player answers.
  if (IsConfirmShowing() || !goConfirm) return;

  confirmCB = std::move(confirmcb);
  cancelCB = std::move(cancelcb);
  confirmOpen_ = true;
  ExtensionMethods::SetVisible(goConfirm.Get(), true);
  SetText(txtConfirmTitle, title);
  // Texts and buttons are set on each opening, since the panel still holds those of the previous
  // dialog.
  SetText(txtConfirmContent, content);
  SetText(btnConfirmText, VerCheckLang::Confirm());
  SetText(btnCancelText, VerCheckLang::Cancel());
  SetActive(btnCancel.Get(), !isAlert);

  // Without the UI root or the task pump (a screen driven by hand) the panel simply shows.
  if (Mgr::UI != nullptr && Mgr::Task != nullptr)
    CTaskExtension::Run(Mgr::UI->UIAnim(goConfirm.Get(), EUIAnim::ScaleIn));
}

// The action is taken by value, so it lives in the coroutine while the animation runs.
CTask<void> VersionCheckUI::CloseConfirm(std::function<void()> action) {
  // A reference that can be tested after the wait; no member may be touched before that test, as
  // the screen may have been destroyed.
  const engine::ObjectRef<VersionCheckUI> self = this;
  if (Mgr::UI != nullptr) co_await Mgr::UI->UIAnim(goConfirm.Get(), EUIAnim::ScaleOut);
  if (!self) co_return;
  HideConfirmAndRun(action);
}

void VersionCheckUI::HideConfirmAndRun(const std::function<void()>& action) {
  confirmOpen_ = false;
  closing_ = false;
  // The answered request's actions go with it: the panel stays in the screen, and a button of
  // a closed dialog must not quit the game or start a second check.
  confirmCB = nullptr;
  cancelCB = nullptr;
  ExtensionMethods::SetVisible(goConfirm.Get(), false);
  if (action) action();
}

void VersionCheckUI::CloseForButton(std::function<void()> action) {
  if (closing_ || !confirmOpen_) return;
  closing_ = true;
  if (Mgr::Task == nullptr) {
    HideConfirmAndRun(action);
    return;
  }
  CTaskExtension::Run(CloseConfirm(std::move(action)));
}

// Passes a copy of the callback: the running action may call Confirm, which replaces confirmCB.
void VersionCheckUI::btnConfirm_Click() { CloseForButton(confirmCB); }

void VersionCheckUI::btnCancel_Click() { CloseForButton(cancelCB); }

// The fields a template sets, by name: one list for reading and for copying.
template <typename F>
void VersionCheckUI::ForEachTemplateField(F&& visit) {
  visit("sliderProg", sliderProg);
  visit("downloadSlider", downloadSlider);
  visit("txtInfo", txtInfo);
  visit("goConfirm", goConfirm);
  visit("txtConfirmTitle", txtConfirmTitle);
  visit("txtConfirmContent", txtConfirmContent);
  visit("btnConfirm", btnConfirm);
  visit("btnCancel", btnCancel);
  visit("btnConfirmText", btnConfirmText);
  visit("btnCancelText", btnCancelText);
  visit("progress", progress);
  visit("txtVersion", txtVersion);
  visit("txtTip", txtTip);
}

void VersionCheckUI::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  // The reference is taken as auto because the fields point to different component types.
  ForEachTemplateField([&](const char* key, auto& ref) { ReadRef(fields, reader, key, ref); });
}

void VersionCheckUI::RemapReferences(const engine::CloneMap& map) {
  ForEachTemplateField([&](const char*, auto& ref) { engine::Remap(ref, map); });
  // Remapped separately, as it is not in the list; otherwise a copy would keep pointing at the
  // original's background.
  engine::Remap(imgBG, map);
}

void VersionCheckUI::Register() { engine::ComponentRegistry::Register<VersionCheckUI>("VersionCheckUI"); }

}  // namespace quarle
