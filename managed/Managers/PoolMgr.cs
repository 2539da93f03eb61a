// Named pools of scene-object copies: idle copies wait inactive under "__PoolRoot__".
using System;
using Quarle.Native;

public sealed class PoolMgr {
  internal PoolMgr() {}

  // Makes `initSize` copies of `template` at once; `maxSize` only warns when the pool grows
  // past it. Replaces a pool of the same name.
  public SceneObjectPool CreatePool(string poolName, int initSize, int maxSize, GameObject template) {
    if (Object.IsNull(template)) throw new ArgumentException("CreatePool: the template is null or destroyed");
    ManagerNative.CreatePool(poolName, initSize, maxSize, template.GetInstanceID());
    return new SceneObjectPool(poolName);
  }

  public SceneObjectPool GetPool(string poolName) {
    return ManagerNative.PoolInfo(poolName, 0) != 0 ? new SceneObjectPool(poolName) : null;
  }

  // An active copy (a new one when the pool is empty), or null for an unknown pool.
  public GameObject Get(string poolName) { return ManagerNative.PoolGet(poolName); }

  // Takes `go` back into the pool of that name; an unknown name only warns, and a null or
  // destroyed object is left out.
  public void Release(string poolName, GameObject go) { ManagerNative.PoolRelease(poolName, Object.IdOf(go)); }
}

public sealed class SceneObjectPool {
  readonly string m_Name;

  internal SceneObjectPool(string poolName) { m_Name = poolName; }

  public string poolName { get { return m_Name; } }
  // Copies made so far (the pool of this name now).
  public int poolSize { get { return ManagerNative.PoolInfo(m_Name, 1); } }
  public int maxSize { get { return ManagerNative.PoolInfo(m_Name, 2); } }

  // An idle copy, activated (still under the pool root); a new copy when none is idle, with a
  // warning once poolSize passes maxSize.
  public GameObject NextAvailableObject() { return ManagerNative.PoolNextAvailable(m_Name); }
  // Takes `po` back when `pool` is this pool's name; otherwise logs an error and leaves it.
  public void ReturnObjectToPool(string pool, GameObject po) {
    ManagerNative.PoolReturnObject(m_Name, pool ?? "", Object.IdOf(po));
  }
}
