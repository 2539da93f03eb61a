// The named nodes of a 3D model: GetNode("Weapon"), or a component on that node.
using System.Collections.Generic;
using Quarle.Native;

public sealed class ModelOutletInfo {
  public string NodeName;
  public Transform transform;
}

public sealed class ModelOutlet : Component {
  ModelOutlet() {}

  // A fresh copy of the template's list on each read.
  public List<ModelOutletInfo> OutletInfos {
    get {
      object[] pairs = ElementNative.GetModelOutletInfos(m_InstanceID);
      var infos = new List<ModelOutletInfo>(pairs.Length / 2);
      for (int i = 0; i + 1 < pairs.Length; i += 2)
        infos.Add(new ModelOutletInfo { NodeName = (string)pairs[i], transform = (Transform)pairs[i + 1] });
      return infos;
    }
  }

  // The node registered under name, or null.
  public Transform GetNode(string name) { return OutletNative.GetNode(m_InstanceID, name); }

  // The node's component of type T, or null when the name is not registered or the node has none.
  public T GetComponent<T>(string name) where T : Component {
    Transform node = GetNode(name);
    return node == null ? null : node.GetComponent<T>();
  }
}
