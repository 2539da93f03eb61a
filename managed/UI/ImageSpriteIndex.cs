// Sets of sprites switched by index: SetIndex shows, in every listed image, its sprite at that
// index; an image without one there keeps what it shows. ImageList reads as a copy; changes
// reach the component when the list is assigned back.
using System.Collections.Generic;
using Quarle.Native;

public sealed class ImageSpriteIndexData {
  public Image Image;
  public Sprite[] Sprites;
}

public sealed class ImageSpriteIndex : Component {
  ImageSpriteIndex() {}

  // Writing stores the index alone; the images change at SetIndex.
  public int Index {
    get { return WidgetNative.GetIndex(m_InstanceID); }
    set { WidgetNative.SetIndexField(m_InstanceID, value); }
  }

  public List<ImageSpriteIndexData> ImageList {
    get {
      object[] pairs = WidgetNative.GetImageList(m_InstanceID);
      var list = new List<ImageSpriteIndexData>(pairs.Length / 2);
      for (int i = 0; i < pairs.Length; i += 2)
        list.Add(new ImageSpriteIndexData { Image = (Image)pairs[i], Sprites = (Sprite[])pairs[i + 1] });
      return list;
    }
    set {
      int count = value == null ? 0 : value.Count;
      var images = new int[count];
      var counts = new int[count];
      var sprites = new List<int>();
      for (int i = 0; i < count; i++) {
        ImageSpriteIndexData data = value[i];
        if (data == null) continue;
        images[i] = IdOf(data.Image);
        if (data.Sprites == null) continue;
        counts[i] = data.Sprites.Length;
        foreach (Sprite sprite in data.Sprites) sprites.Add(IdOf(sprite));
      }
      WidgetNative.SetImageList(m_InstanceID, images, counts, sprites.ToArray());
    }
  }

  public void SetIndex(int index) { WidgetNative.SetIndex(m_InstanceID, index); }
}
