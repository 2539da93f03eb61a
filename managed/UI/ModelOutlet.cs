// The named nodes of a 3D model: GetNode("Weapon"), or a component on that node.
using Quarle.Native;

public sealed class ModelOutlet : Component {
  ModelOutlet() {}

  // The node registered under name, or null.
  public Transform GetNode(string name) { return OutletNative.GetNode(m_InstanceID, name); }

  // The node's component of type T, or null when the name is not registered or the node has none.
  public T GetComponent<T>(string name) where T : Component {
    Transform node = GetNode(name);
    return node == null ? null : node.GetComponent<T>();
  }
}
