// Internal calls of the task library. A native task crosses as the pair (task object, id):
// the id is the task's identity for one use, so a pair whose id no longer matches names a
// task that has ended, and every call checks it before touching the object.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class TaskNative {
  // A NotStarted task, child of the task being stepped (a CTask<T> when withResult).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Create(bool withResult, out ulong id);
  // Makes the boxed state machine the task's body; runs nothing.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void AttachBody(IntPtr task, ulong id, IAsyncStateMachine stateMachine);
  // Awaiting a task starts it.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Start(IntPtr task, ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsCompleted(IntPtr task, ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsDead(IntPtr task, ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern ulong CurrentId(IntPtr task, ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Stop(IntPtr task, ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Step(IntPtr task, ulong id);
  // The awaiting task's Step becomes the continuation of the awaited one.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void AwaitOnCompleted(IntPtr task, ulong id, IntPtr awaited, ulong awaitedId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OnCompleted(IntPtr task, ulong id, Action continuation);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetResult(IntPtr task, ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetResultValue(IntPtr task, ulong id, object result);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetException(IntPtr task, ulong id, Exception exception);
  // The result (an object[] for WaitForAll over CTask<T>), or null.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object GetResult(IntPtr task, ulong id);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Continue(out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr ContinueValue(object result, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr WaitForNextFrame(out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr WaitForSeconds(float seconds, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr WaitUntil(Func<bool> condition, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr WaitForAll(IntPtr[] tasks, ulong[] ids, bool withResults, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr WaitForAny(IntPtr[] tasks, ulong[] ids, bool withResult, out ulong id);

  // Runs the task as a root of the framework's task manager; answers the handle's pair.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Run(IntPtr task, ulong id, Action onCompleted, out ulong handleId);
  // True while a task body is being advanced (the caller runs inside a task).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsStepping();
  // A root of Mgr.Task (manager 0) or of the RoutineManagerBehavior of that instance id; the
  // stop callback gets the error that ended the tree, or null.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr RunWithStop(IntPtr task, ulong id, Action<Exception> onStop, int manager, out ulong handleId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void StopAll(int manager);
}

}  // namespace Quarle.Native
