// Base of the scene-object wrappers. A wrapper holds the native object's instance id; several
// wrappers of one object are equal, and a wrapper of a destroyed object compares equal to null
// (and reads as false), as game code expects of engine objects.
using Quarle.Native;

public class Object {
  internal int m_InstanceID;

  internal Object() {}

  public int GetInstanceID() { return m_InstanceID; }

  public string name {
    get { return SceneNative.GetName(m_InstanceID); }
    set { SceneNative.SetName(m_InstanceID, value); }
  }

  // At the end of the frame; a game object goes with its children and components.
  public static void Destroy(Object obj) {
    if (!IsNull(obj)) SceneNative.Destroy(obj.m_InstanceID, false);
  }

  public static void DestroyImmediate(Object obj) {
    if (!IsNull(obj)) SceneNative.Destroy(obj.m_InstanceID, true);
  }

  // A deep copy named "<name>(Clone)", as a root or as the last child of `parent`.
  public static GameObject Instantiate(GameObject original) { return Instantiate(original, null); }

  public static GameObject Instantiate(GameObject original, Transform parent) {
    if (IsNull(original)) throw new System.ArgumentException("the object to instantiate is null or destroyed");
    return SceneNative.Instantiate(original.m_InstanceID, IsNull(parent) ? 0 : parent.m_InstanceID);
  }

  // Keeps a root object (a child is moved to the roots first) when a scene loads.
  public static void DontDestroyOnLoad(Object target) {
    if (!IsNull(target)) SceneNative.DontDestroyOnLoad(target.m_InstanceID);
  }

  public static bool operator ==(Object a, Object b) {
    bool aNull = IsNull(a), bNull = IsNull(b);
    if (aNull || bNull) return aNull && bNull;
    return a.m_InstanceID == b.m_InstanceID;
  }

  public static bool operator !=(Object a, Object b) { return !(a == b); }

  public static implicit operator bool(Object obj) { return !IsNull(obj); }

  public override bool Equals(object other) {
    if (other != null && !(other is Object)) return false;
    return this == (Object)other;
  }

  public override int GetHashCode() { return m_InstanceID; }

  public override string ToString() { return IsNull(this) ? "null" : name + " (" + GetType().Name + ")"; }

  internal static bool IsNull(Object obj) {
    return ReferenceEquals(obj, null) || !SceneNative.IsAlive(obj.m_InstanceID);
  }

  internal static int IdOf(Object obj) { return IsNull(obj) ? 0 : obj.m_InstanceID; }
}
