// Named pools of scene-object copies (idle copies wait inactive under "__PoolRoot__") and
// type-keyed pools of plain objects, for the game's code.
using System;
using System.Collections.Generic;
using Quarle.Native;

public sealed class PoolMgr {
  // Keyed by the type's simple name (no namespace; a generic type with its arity, "Cell`1").
  readonly Dictionary<string, object> m_ObjectPools = new Dictionary<string, object>();

  internal PoolMgr() {}

  // Makes `initSize` copies of `template` at once; `maxSize` only warns when the pool grows
  // past it. Replaces a pool of the same name.
  public SceneObjectPool CreatePool(string poolName, int initSize, int maxSize, GameObject template) {
    if (Object.IsNull(template)) throw new ArgumentException("CreatePool: the template is null or destroyed");
    ManagerNative.CreatePool(poolName, initSize, maxSize, template.GetInstanceID());
    return new SceneObjectPool(poolName, 0);
  }

  public SceneObjectPool GetPool(string poolName) {
    return ManagerNative.PoolInfo(poolName, 0, 0) != 0 ? new SceneObjectPool(poolName, 0) : null;
  }

  // An active copy (a new one when the pool is empty), or null for an unknown pool.
  public GameObject Get(string poolName) { return ManagerNative.PoolGet(poolName); }

  // Takes `go` back into the pool of that name; an unknown name only warns, and a null or
  // destroyed object is left out.
  public void Release(string poolName, GameObject go) { ManagerNative.PoolRelease(poolName, Object.IdOf(go)); }

  // A new pool for T with the two optional callbacks, replacing any pool kept under T's name.
  public ObjectPool<T> CreatePool<T>(EngineAction<T> actionOnGet, EngineAction<T> actionOnRelease) {
    var pool = new ObjectPool<T>(actionOnGet, actionOnRelease);
    m_ObjectPools[typeof(T).Name] = pool;
    return pool;
  }

  // The pool kept under T's name when it is a pool of T, else null.
  public ObjectPool<T> GetPool<T>() {
    object pool;
    return m_ObjectPools.TryGetValue(typeof(T).Name, out pool) ? pool as ObjectPool<T> : null;
  }

  // An element of T's pool; the default of T when there is no pool (an empty pool raises).
  public T Get<T>() {
    ObjectPool<T> pool = GetPool<T>();
    return pool == null ? default(T) : pool.Get();
  }

  // Into T's pool; nothing happens when there is none.
  public void Release<T>(T obj) {
    ObjectPool<T> pool = GetPool<T>();
    if (pool != null) pool.Release(obj);
  }
}

// A pool of copies of one scene object: the manager's pool of a name, or one of the game's
// own made with the constructor (kept for the life of the process, outside the manager).
public sealed class SceneObjectPool {
  readonly string m_Name;
  readonly int m_Own;

  internal SceneObjectPool(string poolName, int own) {
    m_Name = poolName;
    m_Own = own;
  }

  // Makes `initCount` inactive copies of the template under `pool` at once.
  public SceneObjectPool(string poolName, GameObject poolObjectTemplate, int initCount, int maxSize, Transform pool) {
    if (Object.IsNull(poolObjectTemplate)) throw new ArgumentException("SceneObjectPool: the template is null or destroyed");
    m_Name = poolName ?? "";
    m_Own = ManagerNative.NewPool(m_Name, poolObjectTemplate.GetInstanceID(), initCount, maxSize, Object.IdOf(pool));
  }

  public string poolName { get { return m_Name; } }
  // Copies made so far.
  public int poolSize { get { return ManagerNative.PoolInfo(m_Name, m_Own, 1); } }
  public int maxSize { get { return ManagerNative.PoolInfo(m_Name, m_Own, 2); } }
  // The parent of the idle copies.
  public Transform poolRoot { get { return ManagerNative.PoolRoot(m_Name, m_Own); } }

  // An idle copy, activated (still under the pool root); a new copy when none is idle, with a
  // warning once poolSize passes maxSize.
  public GameObject NextAvailableObject() { return ManagerNative.PoolNextAvailable(m_Name, m_Own); }
  // Takes `po` back when `pool` is this pool's name; otherwise logs an error and leaves it.
  public void ReturnObjectToPool(string pool, GameObject po) {
    ManagerNative.PoolReturnObject(m_Name, m_Own, pool ?? "", Object.IdOf(po));
  }
}

// A pool of plain objects of one type. It never makes elements: an element must be released
// into it before it can be taken out.
public sealed class ObjectPool<T> {
  readonly Stack<T> m_Stack = new Stack<T>();
  readonly EngineAction<T> m_ActionOnGet;
  readonly EngineAction<T> m_ActionOnRelease;
  int m_Out;

  public ObjectPool(EngineAction<T> actionOnGet, EngineAction<T> actionOnRelease) {
    m_ActionOnGet = actionOnGet;
    m_ActionOnRelease = actionOnRelease;
  }

  // Elements that joined through Release without having been taken out of the pool.
  public int countAll { get; private set; }
  // Elements taken out and not released yet.
  public int countActive { get { return countAll - countInactive; } }
  public int countInactive { get { return m_Stack.Count; } }

  // The element released last; an empty pool raises InvalidOperationException.
  public T Get() {
    T element = m_Stack.Pop();
    m_Out++;
    if (m_ActionOnGet != null) m_ActionOnGet(element);
    return element;
  }

  // An element released twice in a row is logged as an internal error and pushed all the same.
  public void Release(T element) {
    if (m_Stack.Count > 0 && Same(m_Stack.Peek(), element)) ManagerNative.ObjectPoolReleasedTwice();
    if (m_ActionOnRelease != null) m_ActionOnRelease(element);
    if (m_Out > 0) {
      m_Out--;
    } else {
      countAll++;
    }
    m_Stack.Push(element);
  }

  static bool Same(T a, T b) {
    return typeof(T).IsValueType ? EqualityComparer<T>.Default.Equals(a, b) : ReferenceEquals(a, b);
  }
}

// A plain record describing a pool; nothing in the pools reads it.
public sealed class PoolInfo {
  public string poolName;
  public GameObject template;
  public int poolSize;
  public bool fixedSize;
}
