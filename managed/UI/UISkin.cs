// The alternative layouts ("skins") of a screen. What hot-fix code reads here is a copy:
// CurrSkin, the first skin whose id is currSkinId (null when none has it); currSkin, the copy
// the component keeps (what CurrSkin was last set to); dicSkinInfo, every skin. Changes to a
// copy reach the component when it is assigned back.
using System.Collections.Generic;
using Quarle.Native;

public sealed class SkinInfo {
  public int id;
  public int skinName;
  public List<RectInfo> objRectInfo = new List<RectInfo>();
}

public sealed class UISkin : Component {
  // Which skin crosses, shared with hotfix/ui_outlet_natives.cpp (0 and up: dicSkinInfo's).
  const int kFirstWithCurrentId = -1, kKeptCopy = -2, kAppend = -3;

  UISkin() {}

  public int currSkinId {
    get { return OutletNative.GetCurrSkinId(m_InstanceID); }
    set { OutletNative.SetCurrSkinId(m_InstanceID, value); }
  }

  // Setting stores the copy the component keeps, which reading does not consult.
  public SkinInfo CurrSkin { get { return Read(kFirstWithCurrentId); } set { Store(kKeptCopy, value); } }

  public SkinInfo currSkin { get { return Read(kKeptCopy); } set { Store(kKeptCopy, value); } }

  public List<SkinInfo> dicSkinInfo {
    get {
      int count = OutletNative.GetSkinCount(m_InstanceID);
      var skins = new List<SkinInfo>(count);
      for (int i = 0; i < count; i++) skins.Add(Read(i));
      return skins;
    }
    set {
      OutletNative.ClearSkins(m_InstanceID);
      if (value == null) return;
      foreach (SkinInfo skin in value) Store(kAppend, skin);
    }
  }

  SkinInfo Read(int which) {
    int id, skinName;
    GameObject[] objs;
    float[] rects;
    bool[] shows;
    if (!OutletNative.GetSkin(m_InstanceID, which, out id, out skinName, out objs, out rects, out shows)) return null;
    var skin = new SkinInfo { id = id, skinName = skinName };
    for (int i = 0; i < objs.Length; i++) skin.objRectInfo.Add(new RectInfo(objs[i], rects, i * RectInfo.kValues, shows[i]));
    return skin;
  }

  void Store(int which, SkinInfo value) {
    if (value == null) {
      OutletNative.StoreSkin(m_InstanceID, which, false, 0, 0, null, null, null);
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
    OutletNative.StoreSkin(m_InstanceID, which, true, value.id, value.skinName, objs, rects, shows);
  }
}
