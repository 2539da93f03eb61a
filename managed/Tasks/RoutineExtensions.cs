// What lets a body await things that are not tasks: `await resumer`, `await asyncOperation`,
// `await customYieldInstruction`. Each gives a task that is awaited like any other.
using System;
using Quarle.Native;

public static class RoutineExtensions {
  // A marker task the resumer completes, finished at once when the resume came first. Only a
  // resumer taken with RoutineBase.GetResumer can be awaited.
  public static CTask GetAwaiter(this IResumer resumer) {
    ulong id;
    IntPtr task = ResumerNative.Await(TicketOf(resumer), false, out id);
    return new CTask(task, id);
  }

  // The same; the await gives the delivered value.
  public static CTask<T> GetAwaiter<T>(this IResumer<T> resumer) {
    ulong id;
    IntPtr task = ResumerNative.Await(TicketOf(resumer), true, out id);
    return new CTask<T>(task, id);
  }

  // RoutineBase.WaitForAsyncOperation, started at once.
  public static CTask GetAwaiter(this AsyncOperation asyncOperation) {
    CTask wait = RoutineBase.WaitForAsyncOperation(asyncOperation);
    TaskAwaiting.Start(wait);
    return wait;
  }

  // RoutineBase.WaitForCustomYieldInstruction, started at once.
  public static CTask GetAwaiter(this CustomYieldInstruction customYieldInstruction) {
    CTask wait = RoutineBase.WaitForCustomYieldInstruction(customYieldInstruction);
    TaskAwaiting.Start(wait);
    return wait;
  }

  internal static ulong TicketOf(IResumer resumer) {
    var pooled = resumer as Resumer;
    if (pooled == null) throw Foreign(resumer);
    return pooled.m_Ticket;
  }

  internal static ulong TicketOf<T>(IResumer<T> resumer) {
    var pooled = resumer as Resumer<T>;
    if (pooled == null) throw Foreign(resumer);
    return pooled.m_Ticket;
  }

  static Exception Foreign(IResumerBase resumer) {
    if (resumer == null) return new ArgumentNullException("resumer");
    return new ArgumentException("Cannot await a resumer of type " + resumer.GetType().FullName +
                                 ": only resumers taken from RoutineBase.GetResumer can be awaited");
  }
}
