// Holds the text input field of its UI element (found when the component starts).
using Quarle.Native;

public sealed class Inputs : Component {
  Inputs() {}

  public InputField input {
    get { return (InputField)FieldNative.Ref(this, FieldNative.kInputsInput); }
    set { FieldNative.Ref(this, FieldNative.kInputsInput, value); }
  }
}
