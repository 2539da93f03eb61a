// Wrappers of assets that internal calls name by instance id (a clip, a material, a texture).
using System;

internal static class AssetWrapper {
  // A new wrapper of type T for the asset `id`; null for 0.
  internal static T Of<T>(int id) where T : Object {
    if (id == 0) return null;
    var asset = (T)Activator.CreateInstance(typeof(T), true);
    asset.m_InstanceID = id;
    return asset;
  }
}
