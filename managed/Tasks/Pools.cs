// The task library's two pools, for the game's own objects: TypedPool<T> keeps one idle stack
// per exact type derived from T, Pool<T> one stack of T. Both hand out the object given back
// last, make a new one when the stack is empty (they never run dry) and count the objects
// handed out minus those given back. Main thread only, like the tasks.
using System;
using System.Collections.Generic;

public sealed class TypedPool<T> where T : class {
  readonly Dictionary<Type, Stack<T>> m_Pools = new Dictionary<Type, Stack<T>>();

  // Objects handed out minus objects given back.
  public int liveCount { get; private set; }

  public U Get<U>() where U : class, T, new() {
    liveCount++;
    Stack<T> stack = GetPool(typeof(U));
    return stack.Count == 0 ? new U() : (U)stack.Pop();
  }

  public void Release(T obj) {
    if (obj == null) throw new ArgumentNullException("obj");
    liveCount--;
    GetPool(obj.GetType()).Push(obj);
  }

  // Drops every idle object; liveCount is not changed.
  public void Clear() { m_Pools.Clear(); }

  // "handed out/idle", e.g. "3/12".
  public string Report() {
    int idle = 0;
    foreach (Stack<T> stack in m_Pools.Values) idle += stack.Count;
    return liveCount + "/" + idle;
  }

  Stack<T> GetPool(Type type) {
    Stack<T> stack;
    if (!m_Pools.TryGetValue(type, out stack)) {
      stack = new Stack<T>();
      m_Pools.Add(type, stack);
    }
    return stack;
  }
}

public sealed class Pool<T> where T : class, new() {
  readonly Stack<T> m_Pool = new Stack<T>();

  public int liveCount { get; private set; }

  public T Get() {
    liveCount++;
    return m_Pool.Count == 0 ? new T() : m_Pool.Pop();
  }

  public void Release(T obj) {
    if (obj == null) throw new ArgumentNullException("obj");
    liveCount--;
    m_Pool.Push(obj);
  }

  public void Clear() { m_Pool.Clear(); }
  public string Report() { return liveCount + "/" + m_Pool.Count; }
}
