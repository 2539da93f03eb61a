// The named UI components of a screen, as its template lists them: each entry's name, the
// type name of what it references and the referenced object (a component, or the object
// itself for "GameObject"; null when the template's object had none of that type).
using System.Collections.Generic;
using Quarle.Native;

public sealed class OutletInfo {
  public string Name;
  public string ComponentType;
  public Object Object;
}

public sealed class UIOutlet : Component {
  UIOutlet() {}

  // A fresh copy of the template's list on each read.
  public List<OutletInfo> OutletInfos {
    get {
      object[] triples = OutletNative.GetOutletInfos(m_InstanceID);
      var infos = new List<OutletInfo>(triples.Length / 3);
      for (int i = 0; i + 2 < triples.Length; i += 3)
        infos.Add(new OutletInfo { Name = (string)triples[i], ComponentType = (string)triples[i + 1],
                                   Object = (Object)triples[i + 2] });
      return infos;
    }
  }
}
