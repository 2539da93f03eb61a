// Position, rotation and scale relative to the parent, and the hierarchy seen from the
// transform side.
using Quarle.Native;

public class Transform : Component {
  internal const int kLocalPosition = 0, kPosition = 1, kLocalScale = 2, kLocalEulerAngles = 3, kLossyScale = 4;

  protected Transform() {}

  public Transform parent {
    get { return SceneNative.GetParent(m_InstanceID); }
    set { SetParent(value, true); }
  }

  public void SetParent(Transform parent) { SetParent(parent, true); }

  // Moves the object under `parent` (null: to the scene roots) as its last child; with
  // `worldPositionStays` the world position is kept, otherwise the local values.
  public void SetParent(Transform parent, bool worldPositionStays) {
    SceneNative.SetParent(m_InstanceID, IdOf(parent), worldPositionStays);
  }

  public int childCount { get { return SceneNative.GetChildCount(m_InstanceID); } }
  public Transform GetChild(int index) { return SceneNative.GetChild(m_InstanceID, index); }
  // A descendant by a path of child names ("Top/Dialog/Ok"), or null.
  public Transform Find(string path) { return SceneNative.FindChild(m_InstanceID, path); }
  public bool IsChildOf(Transform parent) { return SceneNative.IsChildOf(m_InstanceID, IdOf(parent)); }

  public int GetSiblingIndex() { return SceneNative.GetSiblingIndex(m_InstanceID); }
  public void SetSiblingIndex(int index) { SceneNative.SetSiblingIndex(m_InstanceID, index < 0 ? 0 : index); }
  public void SetAsLastSibling() { SceneNative.SetSiblingIndex(m_InstanceID, -1); }
  public void SetAsFirstSibling() { SceneNative.SetSiblingIndex(m_InstanceID, -2); }

  public Vector3 localPosition { get { return Get(kLocalPosition); } set { Set(kLocalPosition, value); } }
  public Vector3 position { get { return Get(kPosition); } set { Set(kPosition, value); } }
  public Vector3 localScale { get { return Get(kLocalScale); } set { Set(kLocalScale, value); } }
  public Vector3 localEulerAngles { get { return Get(kLocalEulerAngles); } set { Set(kLocalEulerAngles, value); } }
  public Vector3 lossyScale { get { return Get(kLossyScale); } }

  Vector3 Get(int which) {
    Vector3 value;
    SceneNative.GetVector3(m_InstanceID, which, out value);
    return value;
  }

  void Set(int which, Vector3 value) { SceneNative.SetVector3(m_InstanceID, which, ref value); }
}
