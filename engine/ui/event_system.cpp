/*
 * Turns touch samples into enter, exit, down, up, click and drag events, and keeps the UI
 * selection. ProcessTouch finds or creates the finger's entry in pointers_, raycasts, then runs
 * Press on a new touch, Release on an ended or canceled one, and Move and Drag otherwise. Those
 * steps talk to each other only through the stored PointerEventData, so the order in which its
 * fields are written matters. Update handles touches before selection events, so a selection
 * changed by a press is what receives them in the same frame.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/ui/camera.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/transform_space.h"

namespace quarle::engine {
namespace {

// Enabled systems in the order they were enabled; the front one is current(). A system that is
// disabled and enabled again goes to the back.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> list;
  return list;
}

// True when `a` is drawn over `b`.
bool OnTop(const RaycastResult& a, const RaycastResult& b) {
  // Canvas-level keys count only between different raycasters. Within one raycaster the drawing
  // depth decides at once.
  if (a.module.id() != b.module.id()) {
    const Camera* ca = a.eventCamera();
    const Camera* cb = b.eventCamera();
    // Overlay canvases are drawn after every camera.
    if ((ca == nullptr) != (cb == nullptr)) return ca == nullptr;
    if (ca != nullptr && ca != cb && ca->depth != cb->depth) return ca->depth > cb->depth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  }
  // Reached within one raycaster, or when two of them tie on every key above. Greater depth wins,
  // then the smaller distance, then the order in which the hits were collected.
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

void ForgetDead(std::vector<ObjectRef<GameObject>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return r.Get() == nullptr; }),
             list.end());
}

}  // namespace

// Only the threshold is copied. Pointer entries hold a pointer back to the system that made them,
// so a copy has to start with no pointers and no selection.
EventSystem::EventSystem(const EventSystem& other)
    : ComponentOf(other), pixelDragThreshold(other.pixelDragThreshold) {}

// Repeats the removal done in OnDisable, so that current() cannot return a destroyed system even
// if it was still listed. Removing an absent entry does nothing.
EventSystem::~EventSystem() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().front(); }

void EventSystem::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  // A select handler that selects something else must not recurse.
  if (selecting_ || selected_.Get() == selected) return;
  // Set before either event, so a nested call from a deselect or select handler returns without
  // effect.
  selecting_ = true;
  BaseEventData data(this);
  if (GameObject* old = selected_.Get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  // Assigned between the two events: a deselect handler still reads the old object as selected, a
  // select handler reads the new one.
  selected_ = selected;
  if (selected != nullptr) ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
  out.clear();
  const std::vector<GraphicRaycaster*> raycasters = GraphicRaycaster::all();
  for (const GraphicRaycaster* r : raycasters)
    if (r->isActiveAndEnabled()) r->Raycast(data, out);
  // Numbers the hits in collection order. This has to come before the sort, because OnTop uses
  // index as its last tie-break.
  for (std::size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
  std::stable_sort(out.begin(), out.end(), OnTop);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& [id, data] : pointers_)
    if ((pointerId < 0 || id == pointerId) && data.pointerEnter.Get() != nullptr) return true;
  return false;
}

// The result points into the map. It survives other fingers coming and going, but dangles once
// this finger's touch ends and its entry is erased.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Update() {
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) ProcessTouch(Input::GetTouch(i));
  if (GameObject* selected = selected_.Get()) {
    BaseEventData data(this);
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  }
  SendMoveEvent();
}

void EventSystem::SendMoveEvent() {
  // One move per press of an arrow key; holding the key does not repeat it.
  struct Arrow {
    KeyCode key;
    MoveDirection dir;
    Vector2 vector;
  };
  // Table order is priority: if left and up go down in the same frame, only left with (-1, 0) is
  // sent.
  static constexpr Arrow kArrows[] = {{KeyCode::LeftArrow, MoveDirection::Left, {-1, 0}},
                                      {KeyCode::UpArrow, MoveDirection::Up, {0, 1}},
                                      {KeyCode::RightArrow, MoveDirection::Right, {1, 0}},
                                      {KeyCode::DownArrow, MoveDirection::Down, {0, -1}}};
  GameObject* selected = selected_.Get();
  if (selected == nullptr) return;
  for (const Arrow& arrow : kArrows) {
    if (!Input::GetKeyDown(arrow.key)) continue;
    AxisEventData data(this);
    data.moveDir = arrow.dir;
    data.moveVector = arrow.vector;
    ExecuteEvents::Execute(selected, data, &IMoveHandler::OnMove);
    return;
  }
}

void EventSystem::ProcessTouch(const Touch& touch) {
  const bool began = touch.phase == TouchPhase::Began;
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) {
    // An end or cancel for an unknown finger is ignored. A move or stationary sample creates a
    // pointer that can enter and exit objects but has no press and no drag target.
    if (!began && touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary) return;
    it = pointers_.emplace(touch.fingerId, PointerEventData(this)).first;
    it->second.pointerId = touch.fingerId;
    it->second.position = touch.position;
  }
  PointerEventData& data = it->second;
  data.Reset();
  // Taken before position is overwritten: from (100, 50) to (104, 47) gives (4, -3). A pointer
  // created just above already has the current position, so its first delta is zero.
  data.delta = began ? Vector2{} : touch.position - data.position;
  data.position = touch.position;

  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  // With no hit, the default result holds a null object, which the later steps treat as being over
  // nothing.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

  if (began) Press(data);
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    Release(data);
    // Erased after Release, which still uses the entry. `data` dangles from here on, hence the
    // return.
    pointers_.erase(touch.fingerId);
    return;
  }
  Move(data);
  Drag(data);
}

// Compares the nearest select handler above the hit with the selection. Pressing inside the
// selected object keeps it; pressing elsewhere or on nothing clears it. Selecting the new object
// is left to its handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo) {
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
}

// Handlers may destroy objects at once, so the object under the pointer is looked up again
// after every delivery.
void EventSystem::Press(PointerEventData& data) {
  const ObjectRef<GameObject> overRef = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  // Restored on each press, before the potential-drag event below, whose handler may turn it off
  // to start dragging at the first movement.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  DeselectIfSelectionChanged(overRef.Get());
  if (data.pointerEnter.Get() != overRef.Get()) EnterAndExit(data, overRef.Get());

  // The down handler runs before pointerPress is set for this press, but pressPosition and
  // pointerPressRaycast are already current.
  ObjectRef<GameObject> pressRef =
      ExecuteEvents::ExecuteHierarchy(overRef.Get(), data, &IPointerDownHandler::OnPointerDown);
  if (pressRef.Get() == nullptr)
    pressRef = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
  GameObject* press = pressRef.Get();
  const float now = Time::unscaledTime();
  if (press != nullptr && press == data.lastPress.Get() && now - data.clickTime < 0.3f)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = press;
  data.rawPointerPress = overRef.Get();
  // Searched from the hit object, not from the pressed one, so a button inside a draggable list
  // can have the list as its drag target.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(overRef.Get());
  if (GameObject* drag = data.pointerDrag.Get())
    ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(PointerEventData& data) {
  const ObjectRef<GameObject> overRef = data.pointerCurrentRaycast.gameObject;
  if (GameObject* press = data.pointerPress.Get())
    ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
  // Looked up after pointer-up, whose handler may have destroyed or disabled something. The click
  // needs the same object on both sides: if a child took the press with a down handler and the
  // click handler sits on its parent, no click is sent.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
  GameObject* press = data.pointerPress.Get();
  if (press != nullptr && press == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute(press, data, &IPointerClickHandler::OnPointerClick);
  else if (data.pointerDrag.Get() != nullptr && data.dragging)
    ExecuteEvents::ExecuteHierarchy(overRef.Get(), data, &IDropHandler::OnDrop);
  data.eligibleForClick = false;
  data.lastPress = data.pointerPress;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // Comes after click or drop. During end-drag, dragging and pointerDrag are still set while
  // pointerPress is already null.
  if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging)
    ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag = nullptr;
  EnterAndExit(data, nullptr);
}

void EventSystem::Move(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  if (data.pointerEnter.Get() != over) EnterAndExit(data, over);
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (drag == nullptr || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Measured from the press position, not from the last sample, and squared to avoid a root.
    // With a threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts the drag.
    const bool far = SqrMagnitude(data.pressPosition - data.position) >= threshold * threshold;
    if (data.useDragThreshold && !far) return;
    ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
  }
  // Clearing pointerPress makes this happen once per press and keeps Release from sending a second
  // pointer-up. When the pressed object is itself the drag target, it keeps the press and can
  // still be clicked.
  if (GameObject* press = data.pointerPress.Get(); press != nullptr && press != drag) {
    ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again because the begin-drag or pointer-up handler may have destroyed the target.
  if ((drag = data.pointerDrag.Get()) != nullptr) ExecuteEvents::Execute(drag, data, &IDragHandler::OnDrag);
}

// Splits the hovered objects into those that stay and those that leave, then collects the newly
// entered ones. Moving from an icon to a label in the same button exits the icon and enters the
// label; the button and its parents get nothing. A null newEnter makes everything leave.
void EventSystem::EnterAndExit(PointerEventData& data, GameObject* newEnter) {
  ForgetDead(data.hovered);
  // Objects that are ancestors of both the old and the new object stay entered.
  auto isAncestorOf = [](GameObject* ancestor, GameObject* o) {
    for (; o != nullptr; o = o->parent())
      if (o == ancestor) return true;
    return false;
  };
  const ObjectRef<GameObject> enterRef = newEnter;
  const std::vector<ObjectRef<GameObject>> before = data.hovered;
  std::vector<ObjectRef<GameObject>> stay, leave;
  for (const auto& h : before) {
    if (newEnter != nullptr && isAncestorOf(h.Get(), newEnter))
      stay.push_back(h);
    else
      leave.push_back(h);
  }
  std::vector<ObjectRef<GameObject>> chain;
  for (GameObject* o = newEnter; o != nullptr; o = o->parent()) {
    const bool already = std::any_of(stay.begin(), stay.end(), [o](const auto& r) { return r.Get() == o; });
    // The first object that is still entered ends the walk, as those above it are taken to be
    // entered too.
    if (already) break;
    chain.emplace_back(o);
  }
  // Updated before any event goes out, so exit handlers already see the new pointerEnter. Entered
  // objects join hovered one by one, after their own enter event.
  data.hovered = stay;
  data.pointerEnter = newEnter;
  for (const auto& h : leave)
    if (GameObject* o = h.Get()) ExecuteEvents::Execute(o, data, &IPointerExitHandler::OnPointerExit);
  for (const auto& c : chain) {
    GameObject* o = c.Get();
    if (o == nullptr) continue;
    ExecuteEvents::Execute(o, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.push_back(c);
  }
  if (enterRef.Get() == nullptr) data.pointerEnter = nullptr;
}

void EventSystem::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  // A missing key keeps the current value.
  pixelDragThreshold = f.value("pixelDragThreshold", pixelDragThreshold);
}

GameObject* BaseEventData::selectedObject() const {
  return eventSystem != nullptr ? eventSystem->currentSelectedGameObject() : nullptr;
}

}  // namespace quarle::engine
