// A map from K1 to maps from K2 to V. Reading an absent key1 makes and keeps an empty inner map;
// ContainsKey(key1, key2) makes nothing.
using System.Collections.Generic;

public class MultiKeyDictionary<K1, K2, V> : Dictionary<K1, Dictionary<K2, V>> {
  public new Dictionary<K2, V> this[K1 key1] {
    get {
      Dictionary<K2, V> inner;
      if (!TryGetValue(key1, out inner)) {
        inner = new Dictionary<K2, V>();
        Add(key1, inner);
      }
      return inner;
    }
    set { base[key1] = value; }
  }

  public bool ContainsKey(K1 key1, K2 key2) {
    Dictionary<K2, V> inner;
    return TryGetValue(key1, out inner) && inner.ContainsKey(key2);
  }
}
