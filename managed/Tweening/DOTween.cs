// Tweens for hot-fix code, run by the player's tween manager: they advance once per frame,
// before components update, from the frame after they were made. A getter, setter or callback
// that throws is logged with its stack trace; a failing getter or setter also kills its tween.
//   DOTween.To(() => hp, v => hp = v, 0f, 0.5f).SetEase(Ease.OutQuad).OnComplete(() => Die());
using Quarle.Native;

public static class DOTween {
  public static Tweener To(DOGetter<float> getter, DOSetter<float> setter, float endValue, float duration) {
    return new Tweener(TweenNative.ToFloat(getter, setter, endValue, duration));
  }

  // Whole numbers: the value is rounded to the nearest integer at every step.
  public static Tweener To(DOGetter<int> getter, DOSetter<int> setter, int endValue, float duration) {
    return new Tweener(TweenNative.ToInt(getter, setter, endValue, duration));
  }

  // Calls `callback` after `delay` seconds (of unscaled time unless told otherwise).
  public static Tweener DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true) {
    return new Tweener(TweenNative.DelayedCall(delay, callback, ignoreTimeScale));
  }

  // Kills the tweens of a scene object (a component or game object); answers how many.
  public static int Kill(Object target, bool complete = false) {
    return Object.IsNull(target) ? 0 : TweenNative.KillTarget(target.GetInstanceID(), complete);
  }

  public static int KillAll(bool complete = false) { return TweenNative.KillAll(complete); }
  public static int TotalActiveTweens() { return TweenNative.TotalActive(); }
}

// Tweens of the common properties of scene objects; each dies with its object.
public static class ShortcutExtensions {
  public static Tweener DOMove(this Transform target, Vector3 endValue, float duration) {
    return Shortcut(TweenNative.kMove, target, endValue, duration);
  }
  public static Tweener DOLocalMove(this Transform target, Vector3 endValue, float duration) {
    return Shortcut(TweenNative.kLocalMove, target, endValue, duration);
  }
  public static Tweener DOScale(this Transform target, Vector3 endValue, float duration) {
    return Shortcut(TweenNative.kScale, target, endValue, duration);
  }
  public static Tweener DOScale(this Transform target, float endValue, float duration) {
    return Shortcut(TweenNative.kScale, target, new Vector3(endValue, endValue, endValue), duration);
  }
  public static Tweener DOAnchorPos(this RectTransform target, Vector2 endValue, float duration) {
    return Shortcut(TweenNative.kAnchorPos, target, new Vector3(endValue.x, endValue.y, 0), duration);
  }
  // Along waypoints (world positions); OnWaypointChange hears each waypoint reached.
  public static Tweener DOPath(this Transform target, Vector3[] path, float duration,
                               PathType pathType = PathType.Linear) {
    return new Tweener(TweenNative.Path(IdOf(target), path, duration, (int)pathType));
  }
  public static int DOKill(this Component target, bool complete = false) { return DOTween.Kill(target, complete); }

  static Tweener Shortcut(int kind, Transform target, Vector3 endValue, float duration) {
    return new Tweener(TweenNative.Shortcut(kind, IdOf(target), ref endValue, duration));
  }

  // The live target's instance id.
  internal static int IdOf(Object target) {
    if (Object.IsNull(target)) throw new System.ArgumentException("the tween's target is null or destroyed");
    return target.GetInstanceID();
  }
}
