// A component on a scene object. Framework classes for the engine's component types derive
// from it; a component type without one is seen as a plain Component.
using Quarle.Native;

public class Component : Object {
  protected Component() {}

  public GameObject gameObject { get { return SceneNative.GetGameObject(m_InstanceID); } }
  public Transform transform { get { return gameObject.transform; } }

  public bool enabled {
    get { return SceneNative.GetEnabled(m_InstanceID); }
    set { SceneNative.SetEnabled(m_InstanceID, value); }
  }

  public T GetComponent<T>() where T : Component { return gameObject.GetComponent<T>(); }
  public Component GetComponent(string type) { return gameObject.GetComponent(type); }
}
