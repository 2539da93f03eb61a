// Internal calls of the framework's UI components that take hot-fix delegates: EventListener,
// MapScrollRect, LifecycleDispatcher, CustomScroll and DragDirEventTrigger.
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
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetScrollAction(int scrollId, int which, Delegate action);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Delegate GetScrollAction(int scrollId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetDragDirCallback(int triggerId, bool click, Delegate callback);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Delegate GetDragDirCallback(int triggerId, bool click);
}

}  // namespace Quarle.Native
