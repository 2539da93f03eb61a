// The alternative layouts ("skins") of a screen. CurrSkin is a copy of the first skin whose id
// is currSkinId (null when none has it); setting it stores a copy on the component, which
// reading does not consult.
using System.Collections.Generic;
using Quarle.Native;

public sealed class SkinInfo {
  public int id;
  public int skinName;
  public List<RectInfo> objRectInfo = new List<RectInfo>();
}

public sealed class UISkin : Component {
  UISkin() {}

  public int currSkinId {
    get { return OutletNative.GetCurrSkinId(m_InstanceID); }
    set { OutletNative.SetCurrSkinId(m_InstanceID, value); }
  }

  public SkinInfo CurrSkin {
    get {
      int id, skinName;
      GameObject[] objs;
      float[] rects;
      bool[] shows;
      if (!OutletNative.GetCurrSkin(m_InstanceID, out id, out skinName, out objs, out rects, out shows)) return null;
      var skin = new SkinInfo { id = id, skinName = skinName };
      for (int i = 0; i < objs.Length; i++) skin.objRectInfo.Add(new RectInfo(objs[i], rects, i * RectInfo.kValues, shows[i]));
      return skin;
    }
    set {
      if (value == null) {
        OutletNative.SetCurrSkin(m_InstanceID, false, 0, 0, null, null, null);
        return;
      }
      int count = value.objRectInfo == null ? 0 : value.objRectInfo.Count;
      var objs = new int[count];
      var rects = new float[count * RectInfo.kValues];
      var shows = new bool[count];
      for (int i = 0; i < count; i++) {
        RectInfo info = value.objRectInfo[i];
        objs[i] = Object.IdOf(info.obj);
        info.Store(rects, i * RectInfo.kValues);
        shows[i] = info.IsShow;
      }
      OutletNative.SetCurrSkin(m_InstanceID, true, value.id, value.skinName, objs, rects, shows);
    }
  }
}
