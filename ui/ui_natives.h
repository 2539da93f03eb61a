#pragma once
// The internal calls of the framework's UI components as hot-fix code reaches them
// (Quarle.Native.UiNative: EventListener's callbacks, MapScrollRect's zoom callback), and their
// framework classes. Registered with the component types; kept until the runtime starts.

namespace quarle {

void RegisterUiNatives();

// The parts RegisterUiNatives registers, one per group of components.
void RegisterCanvasNatives();
void RegisterOutletNatives();
void RegisterMapScrollNatives();

}  // namespace quarle
