// JSON to and from objects, hot-fix classes included, by member names: public fields and
// properties with a setter are filled from the keys of the same name (keys without a member
// are skipped); ToJson writes public fields and readable properties. Numbers, texts, booleans,
// enumerations (as numbers), arrays, List<T>, Dictionary<string, T> and nested objects map both
// ways. A document that does not fit its type, or nests deeper than 64 levels, throws
// JsonException naming the place, e.g. "$.items[2].id: a text where an Int32 is due".
using System;
using Quarle.Native;

public static class JsonMapper {
  public static T ToObject<T>(string json) { return (T)BindingNative.JsonToObject(json, typeof(T)); }
  public static object ToObject(string json, Type type) {
    if (type == null) throw new ArgumentNullException("type");
    if (type.ContainsGenericParameters) throw new JsonException(type + " is an open generic type: nothing can be made of it");
    return BindingNative.JsonToObject(json, type);
  }
  public static string ToJson(object obj) { return BindingNative.JsonToJson(obj); }
}

public class JsonException : Exception {
  public JsonException(string message) : base(message) {}
}
