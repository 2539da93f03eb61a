// Tweens of a graphic's colour, as fading screens use them; each dies with its graphic.
//   title.DOFade(0, 0.5f).OnComplete(() => title.gameObject.SetActive(false));
using Quarle.Native;

public static class DOTweenModuleUI {
  // The alpha alone, to endValue.
  public static Tweener DOFade(this Graphic target, float endValue, float duration) {
    var end = new Color(0, 0, 0, endValue);
    return new Tweener(EffectNative.TweenGraphic(ShortcutExtensions.IdOf(target), ref end, duration, true));
  }

  public static Tweener DOColor(this Graphic target, Color endValue, float duration) {
    return new Tweener(EffectNative.TweenGraphic(ShortcutExtensions.IdOf(target), ref endValue, duration, false));
  }
}
