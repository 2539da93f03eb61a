// The builders of `async CTask` and `async CTask<T>` methods. Create takes the native task at
// the call; Start boxes the state machine once and hands the box to the task as its body (the
// box is what every later step advances, so the resume point and the locals live there).
// Awaiting a task registers the awaiting task's Step as its continuation and ends the step.
using System;
using System.Runtime.CompilerServices;
using Quarle.Native;

internal static class CTaskAwait {
  internal static void Register<TAwaiter>(RoutineBase task, ref TAwaiter awaiter) {
    var awaited = awaiter as RoutineBase;
    if (awaited == null) {
      // Other awaitables may complete on other threads; tasks run on the main thread only.
      throw new InvalidOperationException("an async CTask method can await only CTask, CTask<T> and the waits of RoutineBase, not " + typeof(TAwaiter).FullName);
    }
    TaskNative.AwaitOnCompleted(task.m_Task, task.m_Id, awaited.m_Task, awaited.m_Id);
  }
}

public struct CTaskBuilder {
  CTask m_Task;

  public static CTaskBuilder Create() {
    ulong id;
    IntPtr task = TaskNative.Create(false, out id);
    var builder = new CTaskBuilder();
    builder.m_Task = new CTask(task, id);
    return builder;
  }

  public CTask Task { get { return m_Task; } }

  public void Start<TStateMachine>(ref TStateMachine stateMachine) where TStateMachine : IAsyncStateMachine {
    TaskNative.AttachBody(m_Task.m_Task, m_Task.m_Id, stateMachine);
  }

  public void AwaitOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
      where TAwaiter : INotifyCompletion where TStateMachine : IAsyncStateMachine {
    CTaskAwait.Register(m_Task, ref awaiter);
  }

  public void AwaitUnsafeOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
      where TAwaiter : ICriticalNotifyCompletion where TStateMachine : IAsyncStateMachine {
    CTaskAwait.Register(m_Task, ref awaiter);
  }

  public void SetResult() { TaskNative.SetResult(m_Task.m_Task, m_Task.m_Id); }

  // Ends the whole tree; the root's stop callback receives the exception.
  public void SetException(Exception exception) { TaskNative.SetException(m_Task.m_Task, m_Task.m_Id, exception); }

  public void SetStateMachine(IAsyncStateMachine stateMachine) {}
}

public struct CTaskBuilder<T> {
  CTask<T> m_Task;

  public static CTaskBuilder<T> Create() {
    ulong id;
    IntPtr task = TaskNative.Create(true, out id);
    var builder = new CTaskBuilder<T>();
    builder.m_Task = new CTask<T>(task, id);
    return builder;
  }

  public CTask<T> Task { get { return m_Task; } }

  public void Start<TStateMachine>(ref TStateMachine stateMachine) where TStateMachine : IAsyncStateMachine {
    TaskNative.AttachBody(m_Task.m_Task, m_Task.m_Id, stateMachine);
  }

  public void AwaitOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
      where TAwaiter : INotifyCompletion where TStateMachine : IAsyncStateMachine {
    CTaskAwait.Register(m_Task, ref awaiter);
  }

  public void AwaitUnsafeOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
      where TAwaiter : ICriticalNotifyCompletion where TStateMachine : IAsyncStateMachine {
    CTaskAwait.Register(m_Task, ref awaiter);
  }

  public void SetResult(T result) { TaskNative.SetResultValue(m_Task.m_Task, m_Task.m_Id, result); }

  public void SetException(Exception exception) { TaskNative.SetException(m_Task.m_Task, m_Task.m_Id, exception); }

  public void SetStateMachine(IAsyncStateMachine stateMachine) {}
}
