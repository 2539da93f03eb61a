// The base of the hot-fix code's tasks. A task object lives on the native side (pooled and
// reused); this wrapper holds the pair (task, id), so once the task has ended the wrapper
// reads as dead and leaves the reused object alone. The waits are class-wide operations;
// each gives a task that the calling body awaits in the same step.
using System;
using System.Collections.Generic;
using Quarle.Native;

public abstract class RoutineBase {
  internal readonly IntPtr m_Task;
  internal readonly ulong m_Id;

  internal RoutineBase(IntPtr task, ulong id) {
    m_Task = task;
    m_Id = id;
  }

  // The task's id for this use, 0 once it has ended.
  public ulong Id { get { return TaskNative.CurrentId(m_Task, m_Id); } }
  public bool IsDead { get { return TaskNative.IsDead(m_Task, m_Id); } }
  public bool IsCompleted { get { return TaskNative.IsCompleted(m_Task, m_Id); } }
  // Stops the task and its subtree; whoever awaits it is never resumed.
  public void Stop() { TaskNative.Stop(m_Task, m_Id); }
  // Runs the body of a task that has not started, up to its first wait; raises when the task
  // runs under no manager (see CTask).
  public void Start() { TaskAwaiting.Start(this); }
  // Runs one step of the task: a marker task (a wait without body) finishes and resumes
  // whoever awaits it.
  public void Step() { TaskNative.Step(m_Task, m_Id); }

  // A task that the pump completes in the next frame's Update. Only inside a task body.
  public static CTask WaitForNextFrame() {
    ulong id;
    IntPtr task = TaskNative.WaitForNextFrame(out id);
    return new CTask(task, id);
  }

  // Ends in the first frame whose game time reached the time of its first step + seconds.
  public static CTask WaitForSeconds(float seconds) {
    ulong id;
    IntPtr task = TaskNative.WaitForSeconds(seconds, out id);
    return new CTask(task, id);
  }

  // Tests `condition` in its first step, then once per frame, until it answers true.
  public static CTask WaitUntil(Func<bool> condition) {
    if (condition == null) throw new ArgumentNullException("condition");
    ulong id;
    IntPtr task = TaskNative.WaitUntil(condition, out id);
    return new CTask(task, id);
  }

  // Ends in the first frame whose keepWaiting answers false (tested in its first step, then
  // once per frame).
  public static CTask WaitForCustomYieldInstruction(CustomYieldInstruction customYieldInstruction) {
    if (customYieldInstruction == null) throw new ArgumentNullException("customYieldInstruction");
    return WaitUntil(() => !customYieldInstruction.keepWaiting);
  }

  // Ends when the resumer is resumed (at once when it already was).
  public static CTask WaitForResumer(IResumer resumer) {
    ulong id;
    IntPtr task = ResumerNative.WaitFor(RoutineExtensions.TicketOf(resumer), false, out id);
    return new CTask(task, id);
  }

  // The same; the result is the delivered value.
  public static CTask<T> WaitForResumer<T>(IResumer<T> resumer) {
    ulong id;
    IntPtr task = ResumerNative.WaitFor(RoutineExtensions.TicketOf(resumer), true, out id);
    return new CTask<T>(task, id);
  }

  // Ends when the operation is done: at once when it already is (no resumer is taken),
  // otherwise inside its completion event, through a resumer that goes back to the pool once
  // it has delivered.
  public static CTask WaitForAsyncOperation(AsyncOperation asyncOperation) {
    if (asyncOperation == null) throw new ArgumentNullException("asyncOperation");
    if (asyncOperation.isDone) return Continue();
    IResumer resumer = GetResumer();
    asyncOperation.completed += operation => {
      resumer.Resume();
      // Kept while the resume waits for a later await; given back once it was consumed.
      if (!((Resumer)resumer).WasResumed) ReleaseResumer(resumer);
    };
    return WaitForResumer(resumer);
  }

  // Resumers from the pool; give each back with ReleaseResumer once its event source has made
  // its last call.
  public static IResumer GetResumer() { return new Resumer(ResumerNative.Take(false)); }
  public static IResumer<T> GetResumer<T>() { return new Resumer<T>(ResumerNative.Take(true)); }

  // Resets the resumer and gives it back to the pool (a resumer of another kind is only reset).
  public static void ReleaseResumer(IResumer resumer) {
    if (resumer == null) return;
    var pooled = resumer as Resumer;
    if (pooled != null) {
      ResumerNative.Release(pooled.m_Ticket);
    } else {
      resumer.Reset();
    }
  }

  public static void ReleaseResumer<T>(IResumer<T> resumer) {
    if (resumer == null) return;
    var pooled = resumer as Resumer<T>;
    if (pooled != null) {
      ResumerNative.Release(pooled.m_Ticket);
    } else {
      resumer.Reset();
    }
  }

  // Drops the idle tasks, bodies and resumers of the pools.
  public static void ClearPools() { ResumerNative.ClearPools(); }
  // Writes "stateMachinePool = a/b", "pool = a/b" and "resumerPool = a/b" to the log: handed
  // out / idle.
  public static void Report() { ResumerNative.Report(); }

  // Finished when every given task has finished. The tasks belong to the group from now on.
  public static CTask WaitForAll(params RoutineBase[] routines) {
    ulong id;
    IntPtr task = Group(routines, false, true, out id);
    return new CTask(task, id);
  }

  // The same; the result holds the tasks' results in the order given.
  public static CTask<T[]> WaitForAll<T>(CTask<T>[] routines) {
    ulong id;
    IntPtr task = Group(routines, true, true, out id);
    return new CTask<T[]>(task, id);
  }

  // Finished when the first started task finishes; the others are stopped then.
  public static CTask WaitForAny(params RoutineBase[] routines) {
    ulong id;
    IntPtr task = Group(routines, false, false, out id);
    return new CTask(task, id);
  }

  public static CTask<T> WaitForAny<T>(CTask<T>[] routines) {
    ulong id;
    IntPtr task = Group(routines, true, false, out id);
    return new CTask<T>(task, id);
  }

  // The same four over any sequence, taken in the order it yields the tasks.
  public static CTask WaitForAll(IEnumerable<RoutineBase> routines) { return WaitForAll(ToArray(routines)); }
  public static CTask<T[]> WaitForAll<T>(IEnumerable<CTask<T>> routines) { return WaitForAll(ToArray(routines)); }
  public static CTask WaitForAny(IEnumerable<RoutineBase> routines) { return WaitForAny(ToArray(routines)); }
  public static CTask<T> WaitForAny<T>(IEnumerable<CTask<T>> routines) { return WaitForAny(ToArray(routines)); }

  static R[] ToArray<R>(IEnumerable<R> routines) {
    if (routines == null) throw new ArgumentNullException("routines");
    return new List<R>(routines).ToArray();
  }

  // An already finished task.
  public static CTask Continue() {
    ulong id;
    IntPtr task = TaskNative.Continue(out id);
    return new CTask(task, id);
  }

  public static CTask<T> Continue<T>(T result) {
    ulong id;
    IntPtr task = TaskNative.ContinueValue(result, out id);
    return new CTask<T>(task, id);
  }

  public override string ToString() { return GetType().Name + "#" + m_Id; }

  static IntPtr Group(RoutineBase[] routines, bool withResults, bool all, out ulong id) {
    if (routines == null) throw new ArgumentNullException("routines");
    var tasks = new IntPtr[routines.Length];
    var ids = new ulong[routines.Length];
    for (int i = 0; i < routines.Length; i++) {
      if (routines[i] == null) throw new ArgumentNullException("routines", "task " + i + " is null");
      tasks[i] = routines[i].m_Task;
      ids[i] = routines[i].m_Id;
    }
    return all ? TaskNative.WaitForAll(tasks, ids, withResults, out id)
               : TaskNative.WaitForAny(tasks, ids, withResults, out id);
  }
}
