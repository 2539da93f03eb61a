// The user-agreement dialog: its buttons open the agreement pages, quit, or store the answer,
// run the action given to Confirm and remove the dialog.
using System;
using Quarle.Native;

public sealed class UserPrivacyUI : Component {
  UserPrivacyUI() {}

  // The action to run once the player agrees (null: none); an error in it is logged.
  public void Confirm(Action confirmcb) { UpdateNative.UserPrivacyConfirm(m_InstanceID, confirmcb); }
}
