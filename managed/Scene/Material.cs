// A material of the bundles (shared by every graphic and renderer drawn with it). Its wrapper
// reads as null once nothing holds the material any more.
public sealed class Material : Object {
  Material() {}

  // The wrapper of a material's instance id; null for 0.
  internal static Material Of(int id) {
    if (id == 0) return null;
    var material = new Material();
    material.m_InstanceID = id;
    return material;
  }
}
