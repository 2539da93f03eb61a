/*
 * Runs a draggable map view whose content is sprung back into its scale range and glided to
 * targets. GetTargetPos places the anchor and records its world position, and Update uses that
 * pair to hold the anchor still while the spring works; Parallax then derives both scenery layers
 * from the content. MoveToTarget and LookAt take their durations from times, and LookAt also saves
 * the pose that UnLookAt restores, with dragging blocked in between. Without the anchor that Awake
 * looks up, Update, GetTargetPos and LookAt do nothing.
 */
#include "ui/map_scroll_rect.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/time.h"
#include "engine/log/engine_log.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle {
namespace {

// (dx, dy) shorter than this is no move at all.
constexpr float kNoMoveSquared = 9.9999994e-11f;

// How far [lo, hi] must move to lie inside [areaLo, areaHi]: pushed in from the low side,
// then pulled back from the high side (a target larger than the area ends up with both).
float Offset(float lo, float hi, float areaLo, float areaHi) {
  float d = 0;
  // In an area from -2.7 to 2.6, a target from -4 to -2 gives 1.3, and one from -4 to 4 gives 1.3
  // - 1.4 = -0.1.
  if (lo < areaLo) d += areaLo - lo;
  if (hi > areaHi) d -= hi - areaHi;
  return d;
}

engine::RectTransform* RectOf(engine::GameObject* o) { return o != nullptr ? o->rectTransform() : nullptr; }

}  // namespace

// With anchorsPoint left out, the copy's Awake has to find the child of its own content; with
// IsReadVisualAreaPos left out, the copy measures its visualArea anew. A new setting must be added
// to this list or copies lose it.
MapScrollRect::MapScrollRect(const MapScrollRect& other)
    : ComponentOf(other),
      scaleUnit(other.scaleUnit),
      MaxScale(other.MaxScale),
      MinScale(other.MinScale),
      scaleOffset(other.scaleOffset),
      autoInitSpeed(other.autoInitSpeed),
      IsEnabledDrag(other.IsEnabledDrag),
      IsLock(other.IsLock),
      visualArea(other.visualArea),
      WorldPosVisualArea(other.WorldPosVisualArea),
      times(other.times),
      Vista(other.Vista),
      CloseShot(other.CloseShot),
      VistaMoveSpeed(other.VistaMoveSpeed),
      CloseShotMoveSpeed(other.CloseShotMoveSpeed) {}

void MapScrollRect::Awake() {
  // Computed once, 2.2 and 0.8 with the default settings; later changes of the limits are not
  // followed.
  MaxScaleOffces = MaxScale + scaleOffset;
  MinScaleOffces = MinScale - scaleOffset;
  engine::RectTransform* c = content();
  engine::Transform* anchor = c != nullptr ? c->Find("anchorsPoint") : nullptr;
  anchorsPoint = anchor != nullptr ? anchor->gameObject()->rectTransform() : nullptr;
  if (!anchorsPoint) {
    engine::EngineLog::Error("请设置锚点");
    SetEnabled(false);
    return;
  }
  // The resting positions for Parallax, which offsets y from these and not from the current
  // position, so its shift does not build up from frame to frame.
  if (const engine::RectTransform* v = Vista.Get()) VistaPos = v->anchoredPosition();
  if (const engine::RectTransform* s = CloseShot.Get()) CloseShotPos = s->anchoredPosition();
}

void MapScrollRect::Update() {
  engine::RectTransform* c = content();
  engine::RectTransform* anchor = anchorsPoint.Get();
  if (c == nullptr || anchor == nullptr) return;
  // Any value loaded or set from outside is dropped here: the direction is decided afresh from the
  // current scale.
  autoInitSpeed = 0;
  const float s = c->localScale().x;
  if (s > MaxScale) {
    IsInitScale = true;
    autoInitSpeed = -5;
  } else if (s < MinScale) {
    IsInitScale = true;
    autoInitSpeed = 5;
  } else if (!IsInitScale) {
    Parallax();
    return;
  }
  // With the defaults a scale of 2.06 goes to 2.035, 2.01 and then 1.985, which the clamp below
  // turns into exactly 2.
  const float step = autoInitSpeed * scaleUnit;
  engine::Vector3 scale = c->localScale() + engine::Vector3{step, step, step};
  // The sign test matters: a scale shrinking from above MaxScale is also above MinScale and would
  // otherwise snap straight down to it.
  if (scale.x >= MinScale && autoInitSpeed > 0) {
    IsInitScale = false;
    scale = {MinScale, MinScale, MinScale};
  }
  if (scale.x <= MaxScale && autoInitSpeed < 0) {
    IsInitScale = false;
    scale = {MaxScale, MaxScale, MaxScale};
  }
  // Scale before position: the anchor is a child of the content, so scaling shifts it, and the gap
  // between WorldPos and its new position is the correction the content needs.
  c->SetLocalScale(scale);
  if (_zoomCallBack) _zoomCallBack(c->localScale());
  // The anchor returns to where it is held on the screen.
  c->SetPosition(c->position() + (WorldPos - anchor->position()));
  Parallax();
}

void MapScrollRect::Parallax() {
  engine::RectTransform* vista = Vista.Get();
  engine::RectTransform* close = CloseShot.Get();
  const engine::RectTransform* c = content();
  if (vista == nullptr || close == nullptr || c == nullptr) return;
  // The layers' x is absolute: p.x = 346 puts them at 1000 / 2.84 = 352.1 and 1000 / 5.28 = 189.4.
  // Their y sinks whichever way the content moves: 200 units at scale 1 and default speeds give 30
  // and 330 below rest, and half that at scale 2.
  const engine::Vector2 p = c->anchoredPosition();
  const float s = c->localScale().x;
  vista->SetAnchoredPosition({(p.x + 654) / 2.84f, VistaPos.y - 0.5f * std::fabs(p.y) * VistaMoveSpeed / s});
  close->SetAnchoredPosition(
      {(p.x + 654) / 5.28f, CloseShotPos.y - 0.5f * std::fabs(p.y) * CloseShotMoveSpeed / s});
}

void MapScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
  if (DragIgnored()) return;
  // Undoes the switch-off that MoveToTarget leaves behind.
  horizontal = vertical = true;
  if (engine::Input::touchCount() < 2) ScrollRect::OnBeginDrag(eventData);
}

void MapScrollRect::OnDrag(engine::PointerEventData& eventData) {
  if (DragIgnored()) return;
  const int touches = engine::Input::touchCount();
  if (touches >= 2) {
    // The memory between drag events: 2 or more marks a pinch, and the first one-finger event sets
    // it to 1, so the restart below happens once per pinch.
    touchNum = touches;
    return;
  }
  if (touches == 1 && touchNum >= 2) {
    // A finger of a pinch lifted: drag on from where the other one is now.
    touchNum = touches;
    ScrollRect::OnBeginDrag(eventData);
    return;
  }
  ScrollRect::OnDrag(eventData);
}

void MapScrollRect::FrozenScrollRect(bool i) { horizontal = vertical = i; }

void MapScrollRect::GetTargetPos(engine::Vector2 Pos01, engine::Vector2 Pos02) {
  engine::RectTransform* c = content();
  engine::RectTransform* anchor = anchorsPoint.Get();
  if (c == nullptr || anchor == nullptr) return;
  const engine::Vector2 middle = (Pos01 + Pos02) * 0.5f;
  engine::Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*c, middle, engine::Camera::main(), local);
  // The anchor is placed in the content's space first, and its resulting world position becomes
  // the point the spring holds. Call this before the pinch changes the scale.
  anchor->SetLocalPosition({local.x, local.y, 0});
  WorldPos = anchor->position();
  IsStartScale = true;
  distance = engine::Magnitude(Pos01 - Pos02);
}

void MapScrollRect::TransformPoint(std::vector<engine::Vector2>& Points, const engine::Transform& transform) {
  for (engine::Vector2& p : Points) {
    const engine::Vector3 w = engine::TransformPoint(transform, {p.x, p.y, 0});
    p = {w.x, w.y};
  }
}

float MapScrollRect::Duration(std::size_t which) const {
  // times is empty by default and has to be filled before a move. With a single entry, Duration(1)
  // reports 1 held and 2 needed.
  if (which >= times.size())
    throw std::out_of_range("MapScrollRect: times holds " + std::to_string(times.size()) + " durations, " +
                            std::to_string(which + 1) + " needed");
  return times[which];
}

void MapScrollRect::MoveToTarget(engine::RectTransform* target, std::function<void()> moveEndAction) {
  engine::RectTransform* c = content();
  if (target == nullptr || c == nullptr) return;
  if (const engine::RectTransform* area = visualArea.Get(); area != nullptr && !IsReadVisualAreaPos) {
    // Once per view: the visible area is the area element's rectangle around its origin.
    IsReadVisualAreaPos = true;
    const engine::Rect r = area->rect();
    std::vector<engine::Vector2> corners{{-r.width / 2, -r.height / 2}, {r.width / 2, r.height / 2}};
    TransformPoint(corners, *area);
    WorldPosVisualArea = {corners[0], corners[1]};
  }
  horizontal = vertical = false;
  const engine::Rect t = target->rect();
  // The target's origin counts as its lower-left corner, with width and height running right and
  // up from it.
  const engine::Vector3 p0 = engine::TransformPoint(*target, {0, 0, 0});
  const engine::Vector3 p1 = engine::TransformPoint(*target, {t.width, t.height, 0});
  const engine::Vector2 a0 = WorldPosVisualArea[0], a1 = WorldPosVisualArea[1];
  // The shift is worked out for the target and applied to the content that carries it: a target
  // from 3 to 3.5 against a high side of 2.6 gives dx = -0.9.
  const float dx = Offset(p0.x, p1.x, a0.x, a1.x);
  const float dy = Offset(p0.y, p1.y, a0.y, a1.y);
  if (dx * dx + dy * dy < kNoMoveSquared) {
    if (moveEndAction) moveEndAction();
    return;
  }
  const engine::Vector3 p = c->position();
  engine::DOMove(c, {p.x + dx, p.y + dy, p.z}, Duration(0)).OnComplete([end = std::move(moveEndAction)] {
    if (end) end();
  });
}

void MapScrollRect::LookAt(engine::RectTransform* target) {
  engine::RectTransform* c = content();
  engine::RectTransform* anchor = anchorsPoint.Get();
  if (target == nullptr || c == nullptr || anchor == nullptr) return;
  // Read before any state changes, so a missing duration throws with the view untouched.
  const float duration = Duration(1);
  IsLookAt = true;
  horizontal = vertical = true;
  anchor->SetPosition(target->position());
  LookAtBeforeConnetScale = c->localScale();
  LookAtBeforeConnetPos = c->position();
  engine::DOScale(c, MaxScale, duration);
}

void MapScrollRect::UnLookAt() {
  engine::RectTransform* c = content();
  // Without a LookAt before it there is no saved pose to return to, so the call does nothing, and
  // neither does a repeat.
  if (!IsLookAt || c == nullptr) return;
  IsLookAt = false;
  engine::DOMove(c, LookAtBeforeConnetPos, Duration(1));
  engine::DOScale(c, LookAtBeforeConnetScale, Duration(1));
}

void MapScrollRect::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  ScrollRect::ReadFields(f, reader);
  scaleUnit = f.value("scaleUnit", scaleUnit);
  MaxScale = f.value("MaxScale", MaxScale);
  MinScale = f.value("MinScale", MinScale);
  scaleOffset = f.value("scaleOffset", scaleOffset);
  autoInitSpeed = f.value("autoInitSpeed", autoInitSpeed);
  IsEnabledDrag = f.value("IsEnabledDrag", IsEnabledDrag);
  IsLock = f.value("IsLock", IsLock);
  VistaMoveSpeed = f.value("VistaMoveSpeed", VistaMoveSpeed);
  CloseShotMoveSpeed = f.value("CloseShotMoveSpeed", CloseShotMoveSpeed);
  if (f.contains("visualArea")) visualArea = RectOf(reader.Object(f["visualArea"]));
  if (f.contains("Vista")) Vista = RectOf(reader.Object(f["Vista"]));
  if (f.contains("CloseShot")) CloseShot = RectOf(reader.Object(f["CloseShot"]));
  // Anything but a two-element array is ignored and the corners keep their values.
  if (f.contains("WorldPosVisualArea") && f["WorldPosVisualArea"].is_array() &&
      f["WorldPosVisualArea"].size() == 2)
    WorldPosVisualArea = {engine::ReadVector2(f["WorldPosVisualArea"][0], WorldPosVisualArea[0]),
                          engine::ReadVector2(f["WorldPosVisualArea"][1], WorldPosVisualArea[1])};
  if (f.contains("times")) times = f["times"].get<std::vector<float>>();
}

void MapScrollRect::RemapReferences(const engine::CloneMap& map) {
  // A reference field added to this class has to be listed here too, or it is not carried through
  // the clone map.
  ScrollRect::RemapReferences(map);
  engine::Remap(visualArea, map);
  engine::Remap(Vista, map);
  engine::Remap(CloseShot, map);
  engine::Remap(anchorsPoint, map);
}

}  // namespace quarle
