// A sprite drawn in the world, tinted by its colour and mirrored on request.
using Quarle.Native;

public sealed class SpriteRenderer : Renderer {
  SpriteRenderer() {}

  public bool flipX {
    get { return RendererNative.GetFlip(m_InstanceID, false); }
    set { RendererNative.SetFlip(m_InstanceID, false, value); }
  }
  public bool flipY {
    get { return RendererNative.GetFlip(m_InstanceID, true); }
    set { RendererNative.SetFlip(m_InstanceID, true, value); }
  }
  public Color color {
    get {
      Color value;
      RendererNative.GetSpriteColor(m_InstanceID, out value);
      return value;
    }
    set { RendererNative.SetSpriteColor(m_InstanceID, ref value); }
  }
}
