// A running tween, with the chained settings of the tweening library. A handle outlives its
// tween safely: once the tween is complete (and killed) or killed, settings do nothing and
// IsActive() answers false.
using Quarle.Native;

public sealed class Tweener {
  readonly int m_Id;

  internal Tweener(int id) { m_Id = id; }

  public Tweener SetEase(Ease ease) { return Set(TweenNative.kEase, (float)ease); }
  public Tweener SetLoops(int loops, LoopType loopType = LoopType.Restart) {
    TweenNative.SetLoops(m_Id, loops, (int)loopType);
    return this;
  }
  public Tweener SetDelay(float delay) { return Set(TweenNative.kDelay, delay); }
  public Tweener SetUpdate(bool isIndependentUpdate) { return Set(TweenNative.kUpdate, isIndependentUpdate ? 1 : 0); }
  public Tweener SetRelative(bool isRelative = true) { return Set(TweenNative.kRelative, isRelative ? 1 : 0); }
  public Tweener SetAutoKill(bool autoKillOnCompletion) { return Set(TweenNative.kAutoKill, autoKillOnCompletion ? 1 : 0); }
  public Tweener From(bool isRelative = false) { return Set(TweenNative.kFrom, isRelative ? 1 : 0); }

  public Tweener OnStart(TweenCallback action) { return On(TweenNative.kOnStart, action); }
  public Tweener OnUpdate(TweenCallback action) { return On(TweenNative.kOnUpdate, action); }
  public Tweener OnStepComplete(TweenCallback action) { return On(TweenNative.kOnStepComplete, action); }
  public Tweener OnComplete(TweenCallback action) { return On(TweenNative.kOnComplete, action); }
  public Tweener OnKill(TweenCallback action) { return On(TweenNative.kOnKill, action); }
  public Tweener OnWaypointChange(TweenCallback<int> action) { return On(TweenNative.kOnWaypointChange, action); }

  // With `complete`, jumps to the end first (OnComplete runs); OnKill runs either way.
  public void Kill(bool complete = false) { TweenNative.Control(m_Id, complete ? TweenNative.kKillComplete : TweenNative.kKill); }
  public void Complete() { TweenNative.Control(m_Id, TweenNative.kComplete); }
  public void Pause() { TweenNative.Control(m_Id, TweenNative.kPause); }
  public void Play() { TweenNative.Control(m_Id, TweenNative.kPlay); }
  public void Restart() { TweenNative.Control(m_Id, TweenNative.kRestart); }

  public bool IsActive() { return TweenNative.Query(m_Id, TweenNative.kIsActive) != 0; }
  public bool IsPlaying() { return TweenNative.Query(m_Id, TweenNative.kIsPlaying) != 0; }
  public bool IsComplete() { return TweenNative.Query(m_Id, TweenNative.kIsComplete) != 0; }
  public float Elapsed() { return TweenNative.Query(m_Id, TweenNative.kElapsed); }
  public int CompletedLoops() { return (int)TweenNative.Query(m_Id, TweenNative.kCompletedLoops); }

  Tweener Set(int what, float value) {
    TweenNative.Set(m_Id, what, value);
    return this;
  }

  Tweener On(int which, System.Delegate action) {
    TweenNative.SetCallback(m_Id, which, action);
    return this;
  }
}
