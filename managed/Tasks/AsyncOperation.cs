// An operation that finishes later, as the engine's asynchronous operations are: its done
// flag, its progress and its completion event, all on the main thread. Operations derive
// from it and call Complete once, from the main thread, when they are done. A body awaits
// one directly (`await operation`) or through RoutineBase.WaitForAsyncOperation.
using System;

public class AsyncOperation {
  bool m_IsDone;
  float m_Progress;
  Action<AsyncOperation> m_Completed;

  protected AsyncOperation() {}

  public bool isDone { get { return m_IsDone; } }
  // 0 to 1; 1 once done.
  public float progress { get { return m_IsDone ? 1f : m_Progress; } }

  // Runs with the operation when it completes; a subscriber added after that runs at once.
  public event Action<AsyncOperation> completed {
    add {
      if (value == null) return;
      if (m_IsDone) {
        value(this);
      } else {
        m_Completed += value;
      }
    }
    remove { m_Completed -= value; }
  }

  protected void SetProgress(float value) { m_Progress = value; }

  // Marks the operation done and runs the subscribers once, in the order they were added.
  protected void Complete() {
    if (m_IsDone) return;
    m_IsDone = true;
    Action<AsyncOperation> subscribers = m_Completed;
    m_Completed = null;
    if (subscribers != null) subscribers(this);
  }
}
