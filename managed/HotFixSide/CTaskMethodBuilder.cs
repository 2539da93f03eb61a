// The builder of `async CTask` methods, compiled into every hot-fix assembly (it is not part of
// Quarle.Framework.dll). mcs cannot use a builder of a non-generic task type that comes from
// a referenced assembly (it fails with an internal error), so CTask names this one, of the
// assembly "HotFix_Quarle", and mcs finds it among the sources it is compiling. It only
// forwards to the framework's CTaskBuilder.
using System;
using System.Runtime.CompilerServices;

public struct CTaskMethodBuilder {
  CTaskBuilder m_Builder;

  public static CTaskMethodBuilder Create() {
    var builder = new CTaskMethodBuilder();
    builder.m_Builder = CTaskBuilder.Create();
    return builder;
  }

  public CTask Task { get { return m_Builder.Task; } }

  public void Start<TStateMachine>(ref TStateMachine stateMachine) where TStateMachine : IAsyncStateMachine {
    m_Builder.Start(ref stateMachine);
  }

  public void AwaitOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
      where TAwaiter : INotifyCompletion where TStateMachine : IAsyncStateMachine {
    m_Builder.AwaitOnCompleted(ref awaiter, ref stateMachine);
  }

  public void AwaitUnsafeOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
      where TAwaiter : ICriticalNotifyCompletion where TStateMachine : IAsyncStateMachine {
    m_Builder.AwaitUnsafeOnCompleted(ref awaiter, ref stateMachine);
  }

  public void SetResult() { m_Builder.SetResult(); }
  public void SetException(Exception exception) { m_Builder.SetException(exception); }
  public void SetStateMachine(IAsyncStateMachine stateMachine) {}
}
