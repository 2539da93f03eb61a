// A custom wait condition: a body that awaits one goes on in the first frame whose
// keepWaiting answers false. It is tested on the main thread, once at the await and then once
// per frame; the awaiting body does not own it.
public abstract class CustomYieldInstruction {
  protected CustomYieldInstruction() {}

  // True while the wait must go on.
  public abstract bool keepWaiting { get; }
}

// The framework's own condition: never keeps waiting, so awaiting it ends at its first test.
public sealed class WaitForUpdate : CustomYieldInstruction {
  public override bool keepWaiting { get { return false; } }
}
