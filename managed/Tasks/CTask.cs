// The awaitable task of the hot-fix code. `async CTask` and `async CTask<T>` methods are built
// by CTaskBuilder: the call takes a native task (a child of the task being stepped) and makes
// the method's state machine its body; the body first runs when the task is awaited or run,
// and every step runs it from its resume point, on the native task tree with its rules.
// A task is its own awaiter: awaiting it starts it.
//
// Awaiting from code that is not a task body (an `async void` or `async Task` method, or a
// continuation given to OnCompleted by hand) works only for a task that runs under the task
// manager: a root given to CTaskExtension.Run, a task of a running tree, or a task a resumer
// completes. A task made outside any task body has no manager: awaiting it, or giving it a
// continuation, raises "Routine is not associated with a manager!", and because the
// compiler's builders of `async void` and `async Task` methods keep that error to themselves,
// it is also written to the log with the caller's stack. A continuation that is accepted runs
// when the task finishes (at once when it has just finished), unless the task is stopped
// first: a stopped task, or one whose tree failed, never resumes whoever awaits it.
using System;
using System.Runtime.CompilerServices;
using Quarle.Native;

// The builder lives in the hot-fix assembly (HotFixSide/CTaskMethodBuilder.cs).
[AsyncMethodBuilder(typeof(CTaskMethodBuilder))]
public class CTask : RoutineBase, INotifyCompletion {
  internal CTask(IntPtr task, ulong id) : base(task, id) {}

  public CTask Task { get { return this; } }

  public CTask GetAwaiter() {
    TaskAwaiting.Start(this);
    return this;
  }

  public void GetResult() {}

  // For awaits from methods that are not CTask methods: runs `continuation` when the task
  // finishes normally (see above for which tasks accept one; a stopped task never runs it).
  public void OnCompleted(Action continuation) { TaskAwaiting.OnCompleted(this, continuation); }
}

[AsyncMethodBuilder(typeof(CTaskBuilder<>))]
public class CTask<T> : RoutineBase, INotifyCompletion {
  internal CTask(IntPtr task, ulong id) : base(task, id) {}

  public CTask<T> Task { get { return this; } }

  public CTask<T> GetAwaiter() {
    TaskAwaiting.Start(this);
    return this;
  }

  // The value the task finished with. Readable in the step that sees the completion (the
  // awaiting body's); afterwards the task object serves another use.
  public T GetResult() { return TaskResult<T>.From(TaskNative.GetResult(m_Task, m_Id)); }

  public void OnCompleted(Action continuation) { TaskAwaiting.OnCompleted(this, continuation); }
}

// Results cross as objects: a boxed value, a reference, or for WaitForAll an object[] that
// becomes the T[] the caller asked for.
internal static class TaskResult<T> {
  static readonly Type s_Element = typeof(T).IsArray ? typeof(T).GetElementType() : null;

  internal static T From(object value) {
    if (value == null) return default(T);
    if (value is T) return (T)value;
    var items = value as object[];
    if (items != null && s_Element != null) {
      Array array = Array.CreateInstance(s_Element, items.Length);
      for (int i = 0; i < items.Length; i++) {
        if (items[i] != null) array.SetValue(items[i], i);
      }
      return (T)(object)array;
    }
    throw new InvalidCastException("CTask<" + typeof(T).Name + "> finished with a " + value.GetType().Name);
  }
}
