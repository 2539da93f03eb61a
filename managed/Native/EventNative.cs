// Internal calls of the engine components' events and values (Button, Slider, ScrollRect,
// InputField) and of the long-press triggers' events.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class EventNative {
  // Events: which component event a listener call names.
  internal const int kButtonClick = 0, kSliderValueChanged = 1, kScrollValueChanged = 2, kLongPress = 3,
                     kPressOrClickLongPress = 4, kPressOrClickClick = 5, kPressOrClickDown = 6, kPressOrClickUp = 7,
                     kInputValueChanged = 8, kInputEndEdit = 9;
  // Values of GetFloat / SetFloat and GetVector2 / SetVector2.
  internal const int kSliderValue = 0, kSliderMin = 1, kSliderMax = 2;
  internal const int kScrollNormalizedPosition = 0;

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void AddListener(int componentId, int which, Delegate call);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RemoveListener(int componentId, int which, Delegate call);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RemoveAllListeners(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int ListenerCount(int componentId, int which);
  // The event's argument boxed (null for an event without one).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Invoke(int componentId, int which, object argument);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetFloat(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFloat(int componentId, int which, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetVector2(int componentId, int which, out Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVector2(int componentId, int which, ref Vector2 value);
}

}  // namespace Quarle.Native
