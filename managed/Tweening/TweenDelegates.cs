// The tweening library's delegate types: callbacks of a tween's life, and the getter and setter
// of a value tweened through code.
public delegate void TweenCallback();
public delegate void TweenCallback<in T>(T value);
public delegate T DOGetter<out T>();
public delegate void DOSetter<in T>(T pNewValue);

// The easing curves, in the player's order.
public enum Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce
}

public enum LoopType { Restart = 0, Yoyo = 1, Incremental = 2 }
public enum PathType { Linear = 0, CatmullRom = 1 }
