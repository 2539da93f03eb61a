// The version check screen's dialog, for game code that asks the player something while the
// screen still shows (Mgr.VersionCheck.checkUI).
using System;
using Quarle.Native;

public sealed class VersionCheckUI : Component {
  VersionCheckUI() {}

  // Opens the dialog with `content` and `title` (null: none); `isAlert` shows the confirm
  // button only. Dropped when the dialog already shows. An error in an action is logged.
  public void Confirm(Action confirmcb, Action cancelcb, string content, string title, bool isAlert) {
    UpdateNative.Confirm(m_InstanceID, confirmcb, cancelcb, content, title, isAlert);
  }

  // Scales the dialog out, hides it, then runs `action` when set.
  public CTask CloseConfirm(Action action) {
    ulong id;
    IntPtr task = UpdateNative.CloseConfirm(m_InstanceID, action, out id);
    return new CTask(task, id);
  }
}
