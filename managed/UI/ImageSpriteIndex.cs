// Sets of sprites switched by index: SetIndex shows, in every listed image, its sprite at that
// index; an image without one there keeps what it shows.
using Quarle.Native;

public sealed class ImageSpriteIndex : Component {
  ImageSpriteIndex() {}

  public int Index { get { return WidgetNative.GetIndex(m_InstanceID); } }

  public void SetIndex(int index) { WidgetNative.SetIndex(m_InstanceID, index); }
}
