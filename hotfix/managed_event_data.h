#pragma once
// The event system's data as hot-fix handlers receive it: a BaseEventData, PointerEventData or
// AxisEventData of Quarle.Framework.dll filled from the native event (scene objects as their
// wrappers), and, after the handler ran, its Use() carried back to the native event. Made in
// the bound hot-fix domain; main thread only.
//
//   engine::ClrObject data = ManagedEventData::Wrap(pointerEvent);
//   handler(data);
//   ManagedEventData::ReadBack(data, pointerEvent);

#include "engine/clr/clr_object.h"
#include "engine/ui/event_data.h"

namespace quarle {

class ManagedEventData {
 public:
  // Of the most specific framework class for `data`. Throws engine::ClrError when the
  // framework classes are not bound.
  static engine::ClrObject Wrap(const engine::BaseEventData& data);
  // Marks `data` used when the handler used the managed copy.
  static void ReadBack(const engine::ClrObject& managed, engine::BaseEventData& data);
  // The other way, for hot-fix code that hands an event to a native handler: the values of a
  // managed PointerEventData (position, deltas, button, counts, flags, used); its scene object
  // references are not read.
  static void ReadPointer(MonoObject* managed, engine::PointerEventData& data);
};

}  // namespace quarle
