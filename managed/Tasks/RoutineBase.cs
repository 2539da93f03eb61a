// The base of the hot-fix code's tasks. A task object lives on the native side (pooled and
// reused); this wrapper holds the pair (task, id), so once the task has ended the wrapper
// reads as dead and leaves the reused object alone. The waits are class-wide operations;
// each gives a task that the calling body awaits in the same step.
using System;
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
