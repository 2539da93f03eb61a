#pragma once
// The internal calls of the framework's UI components as hot-fix code reaches them, and their
// framework classes: the callbacks that take hot-fix delegates (Quarle.Native.UiNative:
// EventListener, MapScrollRect's zoom, LifecycleDispatcher, CustomScroll's actions,
// DragDirEventTrigger), and one part per group of components for the rest (screen adaptation,
// element registries and skins, the map view, the smaller widgets, language texts and path
// figures). ILRHelper registers them with the other internal calls, before the hot-fix code runs.

#include <mono/metadata/object.h>

#include <functional>
#include <type_traits>

#include "hotfix/delegate_adapters.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/managed_event_data.h"

namespace quarle {

// A hot-fix delegate as a native callback (empty for null); an error it raises is logged with
// its stack trace as the error of `what` and goes no further.
template <typename... Args>
std::function<void(Args...)> Guarded(MonoObject* delegate, const char* what) {
  std::function<void(std::decay_t<Args>...)> call = DelegateAdapters::Take<void(std::decay_t<Args>...)>(delegate);
  if (!call) return {};
  return [call = std::move(call), what](Args... args) { GuardedHotFixCall(what, [&] { call(args...); }); };
}

// A hot-fix handler of one kind of event data as the native callback (empty for null): called
// with a managed copy of the event data, whose Use() reaches the native event.
template <typename Data>
std::function<void(Data&)> EventDataHandler(MonoObject* delegate, const char* what) {
  std::function<void(engine::ClrObject)> call = DelegateAdapters::Take<void(engine::ClrObject)>(delegate);
  if (!call) return {};
  return [call = std::move(call), what](Data& data) {
    GuardedHotFixCall(what, [&] {
      const engine::ClrObject managed = ManagedEventData::Wrap(data);
      call(managed);
      ManagedEventData::ReadBack(managed, data);
    });
  };
}

void RegisterUiNatives();

// The parts RegisterUiNatives registers, one per group of components.
void RegisterCanvasNatives();
void RegisterOutletNatives();
void RegisterMapScrollNatives();
void RegisterWidgetNatives();
void RegisterTextPathNatives();
void RegisterTriggerNatives();
void RegisterSceneWidgetNatives();
void RegisterFieldNatives();

}  // namespace quarle
