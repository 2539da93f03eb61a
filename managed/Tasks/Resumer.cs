// Resumers: the bridge between a waiting task and something outside the task tree, such as an
// SDK callback. A body awaits the resumer; whoever holds it calls Resume when the awaited
// thing has happened, and the body continues inside that call. A resume that comes before
// anyone waits is remembered (WasResumed); one that comes after the waiter was stopped is
// ignored.
//
//   IResumer<string> login = RoutineBase.GetResumer<string>();
//   SDKManager.onLogin = token => login.Resume(token);
//   string token = await login;
//   RoutineBase.ReleaseResumer(login);   // once the callback has made its last call
using System;
using Quarle.Native;

// The common base of every resumer.
public interface IResumerBase {}

public interface IResumer : IResumerBase {
  void Resume();
  void Reset();
}

public interface IResumer<T> : IResumerBase {
  void Resume(T result);
  void Reset();
}

// A pooled resumer without value, taken with RoutineBase.GetResumer(). Only these can be
// awaited. Once given back with ReleaseResumer the object names no resumer: a resume through
// it is ignored and an await of it raises an error.
public sealed class Resumer : IResumer {
  internal readonly ulong m_Ticket;

  internal Resumer(ulong ticket) { m_Ticket = ticket; }

  // A resume arrived while nobody waited and has not been consumed yet.
  public bool WasResumed { get { return ResumerNative.WasResumed(m_Ticket); } }
  // Wakes the waiting body (inside this call), or remembers the resume.
  public void Resume() { ResumerNative.Resume(m_Ticket); }
  // Back to idle: nobody waits, nothing pending.
  public void Reset() { ResumerNative.Reset(m_Ticket); }
}

// A pooled resumer that hands a value to the waiting body, taken with
// RoutineBase.GetResumer<T>().
public sealed class Resumer<T> : IResumer<T> {
  internal readonly ulong m_Ticket;

  internal Resumer(ulong ticket) { m_Ticket = ticket; }

  public bool WasResumed { get { return ResumerNative.WasResumed(m_Ticket); } }
  // Delivers `result` to the waiting body (inside this call), or keeps it for the next await
  // (a later resume before that await replaces it).
  public void Resume(T result) { ResumerNative.ResumeValue(m_Ticket, result); }
  public void Reset() { ResumerNative.Reset(m_Ticket); }
}
