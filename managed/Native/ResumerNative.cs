// Internal calls of the resumers. A resumer crosses as a ticket that ends when the resumer is
// given back, so a wrapper kept after that names nothing.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ResumerNative {
  // A pooled resumer (one that delivers a value when withValue); answers its ticket.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern ulong Take(bool withValue);
  // The waiting body runs inside the call; a ticket that has ended is ignored.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Resume(ulong ticket);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ResumeValue(ulong ticket, object result);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Reset(ulong ticket);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool WasResumed(ulong ticket);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Release(ulong ticket);
  // The marker task an await of the resumer waits on.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Await(ulong ticket, bool withValue, out ulong id);
  // RoutineBase.WaitForResumer: a body wait that awaits the resumer.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr WaitFor(ulong ticket, bool withValue, out ulong id);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ClearPools();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Report();
}

}  // namespace Quarle.Native
