// Internal calls of DragEventListener: the element's listener, its value and its callbacks.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class TriggerNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern DragEventListener GetDragEventListener(int gameObjectId, object arg);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object GetArg(int listenerId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetArg(int listenerId, object arg);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetDragCallback(int listenerId, int which, Delegate callback);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Delegate GetDragCallback(int listenerId, int which);
}

}  // namespace Quarle.Native
