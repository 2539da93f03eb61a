// Internal calls of the framework's UI components that take hot-fix delegates: EventListener,
// MapScrollRect and LifecycleDispatcher.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class UiNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern EventListener GetEventListener(int gameObjectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetCallback(int listenerId, int which, Delegate callback);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Delegate GetCallback(int listenerId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetZoomCallBack(int mapId, Delegate callback);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Delegate GetZoomCallBack(int mapId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLifecycleCallback(int dispatcherId, int which, Delegate callback);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Delegate GetLifecycleCallback(int dispatcherId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Dispatch(int dispatcherId, string eventName);
}

}  // namespace Quarle.Native
