/*
 * Maps a value between two limits to the anchors of a fill and a handle, and maps pointer
 * positions back to a value. Setters and drags end in Set, which limits the value, redraws and
 * notifies; ReadFields writes the fields directly and calls no listener.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

const RectTransform* ParentRect(const RectTransform* rt) {
  if (rt == nullptr || rt->parent() == nullptr) return nullptr;
  return dynamic_cast<const RectTransform*>(rt->parent());
}

}  // namespace

void Slider::SetMinValue(float v) {
  minValue_ = v;
  // Fits the current value to the new limit: raising the minimum to 5 turns a value of 2 into 5
  // and notifies.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
  fillRect_ = rt;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
  handleRect_ = rt;
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // Equal limits would divide by zero.
  if (maxValue_ == minValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(std::lerp(minValue_, maxValue_, std::clamp(n, 0.0f, 1.0f)));
}

void Slider::Set(float v, bool notify) {
  // The limits are ordered first, because std::clamp needs low before high and the range may run
  // downwards.
  float next = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) next = std::round(next);
  if (next == value_) {
    // The value may be unchanged while its limits are not, so the visuals are still refreshed,
    // without an event.
    UpdateVisuals();
    return;
  }
  // Stored and drawn before the event, so listeners see the finished state.
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
    // The fill grows from the end where the value is lowest: at 0.25 it spans 0..0.25, or 0.75..1
    // when reversed. Anchors on the other axis are kept.
    Axis(amin, a) = reversed() ? 1 - n : 0;
    Axis(amax, a) = reversed() ? 1 : n;
    fill->SetAnchorMin(amin);
    fill->SetAnchorMax(amax);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
    // Both anchors meet at one point, so the handle moves along the axis without stretching.
    Axis(amin, a) = Axis(amax, a) = reversed() ? 1 - n : n;
    handle->SetAnchorMin(amin);
    handle->SetAnchorMax(amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The area a press or drag maps onto: the handle's container, else the fill's.
  const RectTransform* area = ParentRect(handleRect_.Get());
  if (area == nullptr) area = ParentRect(fillRect_.Get());
  if (area == nullptr) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                eventData.pressEventCamera(), local))
    return;
  const Rect r = area->rect();
  const int a = axis();
  const float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Local coordinates start at the pivot, so the rectangle's lower edge is subtracted: in a 200
  // wide area with a centred pivot, local x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 when
  // reversed. SetNormalizedValue clamps points outside the area.
  float n = ((a == 0 ? local.x - r.x : local.y - r.y)) / size;
  if (reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // Checked here as well, since the base returning early would not stop UpdateDrag.
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  // A press alone moves the value to the pointer, before any drag.
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Selectable::ReadFields(f, reader);
  minValue_ = f.value("minValue", minValue_);
  maxValue_ = f.value("maxValue", maxValue_);
  wholeNumbers_ = f.value("wholeNumbers", wholeNumbers_);
  direction_ =
      ReadEnum(f, "direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, direction_);
  if (f.contains("fillRect")) {
    GameObject* o = reader.Object(f["fillRect"]);
    fillRect_ = o != nullptr ? o->rectTransform() : nullptr;
  }
  if (f.contains("handleRect")) {
    GameObject* o = reader.Object(f["handleRect"]);
    handleRect_ = o != nullptr ? o->rectTransform() : nullptr;
  }
  // Comes after the limits are read, so the value is held to the new range.
  value_ =
      std::clamp(f.value("value", value_), std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  Remap(fillRect_, map);
  Remap(handleRect_, map);
}

}  // namespace quarle::engine
