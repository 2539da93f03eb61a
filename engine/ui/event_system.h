#pragma once
// Turns the player's touches into pointer events on UI objects, in the frame phase of the
// event system's component. Each touch is one pointer (its finger id):
//   Began:   the object under it gets pointer-enter (with its parents) and pointer-down;
//            the press goes to the first object upwards with a down handler, else with a
//            click handler; the drag target is the first object upwards with a drag handler.
//   Moved:   enter/exit as the pointer crosses objects; once it has moved pixelDragThreshold
//            pixels from the press, begin-drag, then drag on every move. A drag target
//            other than the pressed object takes the press away: up now, no click later.
//   Ended:   pointer-up on the pressed object; click when the release is over the same
//            click handler; else drop on the object under it while dragging; end-drag;
//            then pointer-exit, as the finger leaves the screen.
// The selected object gets update-selected once per frame, and a move event when an arrow
// key goes down (the first of left, up, right, down that went down in the frame).

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/player.h"
#include "engine/ui/event_data.h"

namespace quarle::engine {

class EventSystem : public ComponentOf<EventSystem> {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other);
  ~EventSystem() override;

  // The first enabled event system.
  static EventSystem* current();

  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object (deselect event) and selects the new one (select event).
  void SetSelectedGameObject(GameObject* selected);

  // Every enabled raycaster's hits, top-most first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
  // A pointer (any, with -1) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The state of a pointer that is down, or nullptr.
  const PointerEventData* GetPointer(int pointerId) const;

  // Processes one touch sample as the frame does (tests and bridges may feed samples).
  void ProcessTouch(const Touch& touch);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 private:
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Move(PointerEventData& data);
  void Drag(PointerEventData& data);
  void EnterAndExit(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* currentOverGo);
  void SendMoveEvent();

  std::map<int, PointerEventData> pointers_;
  ObjectRef<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace quarle::engine
