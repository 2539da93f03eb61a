// A material (a shader with its values) and a shader, known by name.
using Quarle.Native;

public sealed class Material : Object {
  Material() {}

  public Shader shader { get { return AssetNative.MaterialShader(m_InstanceID); } }

  public bool HasProperty(string name) { return AssetNative.MaterialHasFloat(m_InstanceID, name); }
  // 0 for a value the material does not have.
  public float GetFloat(string name) { return AssetNative.MaterialGetFloat(m_InstanceID, name); }
  public void SetFloat(string name, float value) { AssetNative.MaterialSetFloat(m_InstanceID, name, value); }
}

public sealed class Shader : Object {
  Shader() {}
}
