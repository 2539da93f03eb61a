// What CTaskExtension.Run hands back: the root and its id after its first step. A handle of a
// root that has ended stays dead, also after the task object serves another task.
using System;
using Quarle.Native;

public struct CTaskHandle {
  readonly IntPtr m_Task;
  readonly ulong m_Id;

  // A handle of `routine` as it is now: dead when the task has ended (or for null).
  public CTaskHandle(CTask routine) {
    m_Task = routine == null ? IntPtr.Zero : routine.m_Task;
    m_Id = routine == null ? 0 : routine.Id;
  }

  internal CTaskHandle(IntPtr task, ulong id) {
    m_Task = task;
    m_Id = id;
  }

  public bool IsDead { get { return m_Id == 0 || TaskNative.IsDead(m_Task, m_Id); } }

  public void Stop() {
    if (m_Id != 0) TaskNative.Stop(m_Task, m_Id);
  }
}

public static class CTaskExtension {
  // Runs `task` as an independent root of the framework's task manager (Mgr.Task): its body
  // runs now, up to its first suspension. An error in its tree is logged.
  public static CTaskHandle Run(this CTask task) { return Run(task, null); }

  // The same; `onCompleted` runs when the task finishes normally, unless a body that awaits
  // the task replaces it.
  public static CTaskHandle Run(this CTask task, Action onCompleted) {
    if (task == null) throw new ArgumentNullException("task");
    ulong handleId;
    IntPtr routine = TaskNative.Run(task.m_Task, task.m_Id, onCompleted, out handleId);
    return new CTaskHandle(routine, handleId);
  }
}

// The framework's task manager (Mgr.Task): the roots every subsystem and the hot-fix code run.
public sealed class CTaskMgr {
  internal CTaskMgr() {}

  // Runs `routine` as a root, as CTaskExtension.Run does; `onStop` runs once when the root's
  // tree ends, with the error that ended it, or with null when it finished or was stopped.
  // Without one the error is logged.
  public CTaskHandle Run(CTask routine, Action<Exception> onStop) { return Roots.Run(routine, onStop, 0); }

  // Stops every root; each stop callback runs with null.
  public void StopAll() { TaskNative.StopAll(0); }
}

// A task manager of its own on a scene object: its roots are stepped by its frames and all
// stopped when the object is destroyed (a screen's tasks end with the screen).
public sealed class RoutineManagerBehavior : Component {
  RoutineManagerBehavior() {}

  public CTaskHandle Run(CTask routine, Action<Exception> onStop) { return Roots.Run(routine, onStop, m_InstanceID); }
  public void StopAll() { TaskNative.StopAll(m_InstanceID); }
}

internal static class Roots {
  internal static CTaskHandle Run(CTask routine, Action<Exception> onStop, int manager) {
    if (routine == null) throw new ArgumentNullException("routine");
    ulong handleId;
    IntPtr task = TaskNative.RunWithStop(routine.m_Task, routine.m_Id, onStop, manager, out handleId);
    return new CTaskHandle(task, handleId);
  }
}
