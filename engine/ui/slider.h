#pragma once
// A value between minValue and maxValue set by dragging along the control. The fill
// rectangle's anchors and the handle's anchors show the value: the fill spans from the
// start edge to the value, the handle sits at it.

#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/engine_event.h"
#include "engine/ui/selectable.h"

namespace quarle::engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public ComponentOf<Slider, Selectable>,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  Slider() = default;
  Slider(const Slider& other) = default;

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rt);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rt);

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); listeners hear of a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  EngineEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

  void OnEnable() override { UpdateVisuals(); }
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  ObjectRef<RectTransform> fillRect_;
  ObjectRef<RectTransform> handleRect_;
};

}  // namespace quarle::engine
