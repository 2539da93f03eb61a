/*
 * Waits out a delay in Update, then darkens the mask and sets the spinner turning without end.
 * Start looks the spinner up beforehand. OnDisable undoes it all, so the next enabled stretch
 * counts from zero.
 */
#include "update/ui_loading.h"

#include "engine/core/document.h"
#include "engine/core/time.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/ui_fields.h"
#include "update/field_refs.h"

namespace quarle {
namespace {

// One turn of the spinner, clockwise on screen.
constexpr float kTurnDegrees = -360;
constexpr float kTurnSeconds = 3;
constexpr float kDelaySeconds = 1;

void SetActive(const engine::ObjectRef<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void UILoading::Start() {
  engine::Transform* spinner = mask ? mask->transform()->Find("LoadingImg") : nullptr;
  loadingImgGo = spinner != nullptr ? spinner->gameObject() : nullptr;
  SetActive(loading, false);
  SetActive(loadingImgGo, false);
}

void UILoading::Update() {
  timeNum += engine::Time::deltaTime();
  // The delay must be exceeded: with frames of 0.5 s, timeNum 1.0 still waits and 1.5 darkens.
  // show lets the rest run once per enabled stretch.
  if (timeNum <= kDelaySeconds || show) return;
  show = true;
  if (mask) mask->SetColor({0, 0, 0, kShownAlpha});
  if (!loadingImgGo) return;
  loadingImgGo->SetActive(true);
  // An angle of -360 equals the starting one, so the turn is added along the local axis. Linear
  // easing keeps it at 120 degrees a second across loops.
  engine::DOLocalRotate(loadingImgGo->transform(), {0, 0, kTurnDegrees}, kTurnSeconds,
                        engine::RotateMode::LocalAxisAdd)
      .SetLoops(-1)
      .SetEase(engine::Ease::Linear);
}

void UILoading::OnDisable() {
  timeNum = 0;
  if (mask) mask->SetColor({0, 0, 0, kIdleAlpha});
  show = false;
  SetActive(loading, false);
  // The tween loops forever; left running, it would be joined by a second one in the next stretch.
  if (loadingImgGo) engine::DOKill(loadingImgGo->transform());
  SetActive(loadingImgGo, false);
}

void UILoading::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  ReadRef(fields, reader, "mask", mask);
  ReadRef(fields, reader, "loading", loading);
}

void UILoading::RemapReferences(const engine::CloneMap& map) {
  engine::Remap(mask, map);
  engine::Remap(loading, map);
  engine::Remap(loadingImgGo, map);
}

void UILoading::Register() { engine::ComponentRegistry::Register<UILoading>("UILoading"); }

}  // namespace quarle
