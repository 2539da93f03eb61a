#pragma once
// The version check screen: a component on the root of the template
// "VersionCheck/VersionCheckUI" (the game's resource folder). It shows the progress bar, the
// information and version lines, a package download bar and one confirmation dialog at a
// time; VersionCheckMgr drives it.
//
//   ui->Confirm([] { Retry(); }, nullptr, VerCheckLang::Request_Version_Error(),
//               VerCheckLang::ErrorTitle(), true);      // an alert: confirm button only
//
// The dialog panel is hidden by a zero scale. While it shows, further requests are dropped
// with their actions: the first error of a frame is the one the player sees.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tasks/c_task.h"

namespace quarle {

class VersionCheckUI : public engine::ComponentOf<VersionCheckUI> {
 public:
  engine::ObjectRef<engine::Slider> sliderProg;
  engine::ObjectRef<engine::Slider> downloadSlider;
  engine::ObjectRef<engine::Text> txtInfo;
  engine::ObjectRef<engine::GameObject> goConfirm;
  engine::ObjectRef<engine::Text> txtConfirmTitle;
  engine::ObjectRef<engine::Text> txtConfirmContent;
  engine::ObjectRef<engine::Button> btnConfirm;
  engine::ObjectRef<engine::Button> btnCancel;
  engine::ObjectRef<engine::Text> btnConfirmText;
  engine::ObjectRef<engine::Text> btnCancelText;
  // The cover over the progress bar: its fill amount is 1 - progress.
  engine::ObjectRef<engine::Image> progress;
  engine::ObjectRef<engine::Text> txtVersion;
  engine::ObjectRef<engine::Text> txtTip;
  engine::ObjectRef<engine::RectTransform> imgBG;
  std::function<void()> confirmCB;
  std::function<void()> cancelCB;

  // Opens the dialog with `content` and `title` (empty for none); `isAlert` shows the confirm
  // button only. Dropped when the dialog already shows.
  void Confirm(std::function<void()> confirmcb, std::function<void()> cancelcb, const std::string& content,
               const std::string& title, bool isAlert);
  // Scales the dialog out, hides it, then runs `action` when set. A screen destroyed during
  // the scale-out runs no action: the check that asked is over.
  CTask<void> CloseConfirm(std::function<void()> action);
  // The buttons' click handlers: CloseConfirm with confirmCB or cancelCB.
  void btnConfirm_Click();
  void btnCancel_Click();
  // Whether the dialog panel shows (its scale is not zero, or a request is open).
  bool IsConfirmShowing() const;

  // The creation steps: progress full, download bar off, dialog hidden, tip shown, click
  // handlers, the edition's logo, imgBG = the child "BG".
  void Awake() override;
  // The fields above by name, each {"ref": "path under the root"}; a reference to an object
  // without the field's component throws std::runtime_error.
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

  // Registers the type as "VersionCheckUI" for scene and template documents.
  static void Register();

 private:
  // Closes the dialog for a button: as a detached task when the task manager runs, else at once.
  void CloseForButton(std::function<void()> action);
  void HideConfirmAndRun(const std::function<void()>& action);
  template <typename F>
  void ForEachTemplateField(F&& visit);

  // From Confirm until the panel is hidden again. The scale-in first sends the scale to 0
  // for the rest of the frame, so the scale alone would let a second request of that frame
  // through.
  bool confirmOpen_ = false;
  // From a button's click until the panel is hidden: the panel stays clickable while it scales
  // out, and a second click must not run its action (a retry, the update) a second time.
  bool closing_ = false;
};

}  // namespace quarle
