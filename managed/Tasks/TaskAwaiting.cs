// Starting a task for an await, and continuations given by code that is not a task body.
// Inside a body an error here ends the body's tree and its root's stop callback logs it;
// outside any body the caller is often a method whose builder keeps the error to itself
// (`async void`, `async Task`), so the error is logged with the caller's stack as well.
using System;
using System.Diagnostics;
using Quarle.Native;

internal static class TaskAwaiting {
  internal static void Start(RoutineBase task) {
    try {
      TaskNative.Start(task.m_Task, task.m_Id);
    } catch (InvalidOperationException e) {
      ReportOutsideTask(e);
      throw;
    }
  }

  internal static void OnCompleted(RoutineBase task, Action continuation) {
    try {
      TaskNative.OnCompleted(task.m_Task, task.m_Id, continuation);
    } catch (InvalidOperationException e) {
      ReportOutsideTask(e);
      throw;
    }
  }

  static void ReportOutsideTask(Exception e) {
    if (TaskNative.IsStepping()) return;
    CLog.Error(e.Message + " (awaited outside any task body: run the task with CTaskExtension.Run, or await it from an async CTask method)\n" +
               new StackTrace(2, true));
  }
}
