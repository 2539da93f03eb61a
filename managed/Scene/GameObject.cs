// A scene object: a name, an active flag, a transform and components.
using System;
using Quarle.Native;

public sealed class GameObject : Object {
  internal GameObject() {}

  // A new active root object of the current scene.
  public GameObject(string name) { m_InstanceID = SceneNative.CreateGameObject(name, false); }

  // The same, with a rectangle transform (a UI object).
  public static GameObject CreateUI(string name) {
    var go = new GameObject();
    go.m_InstanceID = SceneNative.CreateGameObject(name, true);
    return go;
  }

  // The first object active in the hierarchy with that name; "A/B/C" is a path from a root.
  public static GameObject Find(string name) { return SceneNative.Find(name); }

  public bool activeSelf { get { return SceneNative.GetActive(m_InstanceID, 0); } }
  public bool activeInHierarchy { get { return SceneNative.GetActive(m_InstanceID, 1); } }
  public void SetActive(bool value) { SceneNative.SetActive(m_InstanceID, value); }

  public Transform transform { get { return SceneNative.GetTransform(m_InstanceID); } }

  // The first component of that type (a rectangle transform also answers Transform), or null.
  public T GetComponent<T>() where T : Component {
    return (T)SceneNative.GetComponent(m_InstanceID, typeof(T).Name, typeof(T));
  }

  // By the engine's component type name ("RectTransform", "Image", ...).
  public Component GetComponent(string type) {
    return SceneNative.GetComponent(m_InstanceID, type, typeof(Component));
  }

  public T AddComponent<T>() where T : Component {
    return (T)SceneNative.AddComponent(m_InstanceID, typeof(T).Name, typeof(T));
  }

  public Component AddComponent(string type) {
    return SceneNative.AddComponent(m_InstanceID, type, typeof(Component));
  }
}
