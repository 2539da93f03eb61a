// Base of everything the UI draws (texts, images): its colour with its alpha, whether
// pointers hit it, and its material. A new colour rebuilds the graphic's vertices on the
// next UI pass (the mesh effects on it run again); a text's rich-text colour tags follow its
// alpha when it carries a RichTextAlphaUpdater.
//   GetComponent<Graphic>().color = new Color(1, 1, 1, 0.5f);   // half faded
using Quarle.Native;

public class Graphic : Component {
  internal const int kVertices = 0, kMaterial = 1, kAll = 2;

  protected Graphic() {}

  public Color color {
    get {
      Color value;
      EffectNative.GetColor(m_InstanceID, out value);
      return value;
    }
    set { EffectNative.SetColor(m_InstanceID, ref value); }
  }

  public bool raycastTarget {
    get { return EffectNative.GetRaycastTarget(m_InstanceID); }
    set { EffectNative.SetRaycastTarget(m_InstanceID, value); }
  }

  // The material it is drawn with, or null for the default one.
  public Material material { get { return AssetWrapper.Of<Material>(EffectNative.GetMaterial(m_InstanceID)); } }

  public RectTransform rectTransform { get { return GetComponent<RectTransform>(); } }

  public void SetVerticesDirty() { EffectNative.SetDirty(m_InstanceID, kVertices); }
  public void SetMaterialDirty() { EffectNative.SetDirty(m_InstanceID, kMaterial); }
  public void SetAllDirty() { EffectNative.SetDirty(m_InstanceID, kAll); }
}
