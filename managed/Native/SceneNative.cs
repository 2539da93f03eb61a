// Internal calls of the scene-object API. Scene objects cross as instance ids; what comes back
// is a new wrapper of the most specific framework class for the native object.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class SceneNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsAlive(int id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetName(int id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetName(int id, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Destroy(int id, bool immediate);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject Instantiate(int originalId, int parentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void DontDestroyOnLoad(int id);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int CreateGameObject(string name, bool rectTransform);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject Find(string name);
  // which: 0 activeSelf, 1 activeInHierarchy.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetActive(int id, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetActive(int id, bool active);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Transform GetTransform(int gameObjectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Component GetComponent(int gameObjectId, string typeName, Type wrapper);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Component AddComponent(int gameObjectId, string typeName, Type wrapper);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject GetGameObject(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetEnabled(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetEnabled(int componentId, bool enabled);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Transform GetParent(int transformId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetParent(int transformId, int parentId, bool worldPositionStays);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetChildCount(int transformId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Transform GetChild(int transformId, int index);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Transform FindChild(int transformId, string path);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetSiblingIndex(int transformId);
  // index -1: last, -2: first.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSiblingIndex(int transformId, int index);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsChildOf(int transformId, int ancestorId);

  // Transform vectors: 0 localPosition, 1 position, 2 localScale, 3 localEulerAngles, 4 lossyScale.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetVector3(int transformId, int which, out Vector3 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVector3(int transformId, int which, ref Vector3 value);
  // Rectangle transform vectors: 0 anchorMin, 1 anchorMax, 2 pivot, 3 sizeDelta,
  // 4 anchoredPosition, 5 offsetMin, 6 offsetMax.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetVector2(int rectTransformId, int which, out Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVector2(int rectTransformId, int which, ref Vector2 value);
}

}  // namespace Quarle.Native
