// Rows of the game's configuration tables into record objects: the public fields of the record
// class, in declaration order, filled from the row's texts, one text per field (surplus texts
// are ignored). Field types: Int64, Int16, Int32, Byte, Double, Single, Boolean, DateTime,
// String, arrays of those (split at ';'), List<int[]> ("1_2;3"), List<List<int[]>>
// ("1_2;3#4") and the hot-fix code's Lang class (made from the text once the interpreter
// redirection is registered). Numbers follow the current culture. Other field types are left
// empty. A row that does not fit throws ConfigException naming the record, the row and the
// field; no half-filled record is ever answered.
//   var item = ConfigUtils.ToObject<ItemRow>(new[] { "7", "Sword", "1;2;3", "4_5;6" });
using System;
using System.Collections.Generic;
using System.Globalization;
using Quarle.Native;

public static class ConfigUtils {
  public const char split_default = ';';
  public const char split_item = '_';
  public const char split_item_multi = '#';

  // With the stored domain (once RegisterInterpreterRedirection ran in this domain).
  public static object ToObject(Type type, string[] args) {
    if (type == null) throw new ArgumentNullException("type");
    if (type.ContainsGenericParameters) throw new ConfigException(type + " is an open generic type: nothing can be made of it");
    return ConfigNative.ReadValue(type, args, ConfigNative.kWithStoredDomain, Culture());
  }

  public static T ToObject<T>(string[] args) {
    return (T)ConfigNative.ReadValue(typeof(T), args, ConfigNative.kRedirected, Culture());
  }

  // ToObject<T> without the interpreter redirection: Lang fields stay empty.
  public static T ToObjectWithEditor<T>(string[] args) {
    return (T)ConfigNative.ReadValue(typeof(T), args, ConfigNative.kWithoutDomain, Culture());
  }

  // The platform's general conversion, in the current culture.
  public static T GetValue<T>(string str) { return (T)Convert.ChangeType(str, typeof(T), CultureInfo.CurrentCulture); }

  public static int GetValue_int(string str) { return ConfigNative.GetValueInt(str, Culture()); }

  // Empty for null or ""; otherwise every part between separators, empty ones included.
  public static T[] GetArray<T>(string str, char separator) {
    if (string.IsNullOrEmpty(str)) return new T[0];
    string[] parts = str.Split(separator);
    var values = new T[parts.Length];
    for (int i = 0; i < parts.Length; i++) values[i] = GetValue<T>(parts[i]);
    return values;
  }

  public static byte[] GetArray_byte(string str, char separator) { return (byte[])Array(ConfigNative.kByte, str, separator); }
  public static short[] GetArray_short(string str, char separator) { return (short[])Array(ConfigNative.kInt16, str, separator); }
  public static int[] GetArray_int(string str, char separator) { return (int[])Array(ConfigNative.kInt32, str, separator); }
  public static long[] GetArray_long(string str, char separator) { return (long[])Array(ConfigNative.kInt64, str, separator); }
  public static float[] GetArray_float(string str, char separator) { return (float[])Array(ConfigNative.kSingle, str, separator); }
  public static double[] GetArray_double(string str, char separator) { return (double[])Array(ConfigNative.kDouble, str, separator); }
  public static bool[] GetArray_bool(string str, char separator) { return (bool[])Array(ConfigNative.kBoolean, str, separator); }
  public static string[] GetArray_string(string str, char separator) { return (string[])Array(ConfigNative.kString, str, separator); }

  // "1_2;3" -> [1, 2], [3].
  public static List<int[]> GetListArray(string str) { return ConfigNative.GetListArray(str, Culture()); }
  // "1_2;3#4" -> ([1, 2], [3]), ([4]).
  public static List<List<int[]>> GetListListArray(string str) { return ConfigNative.GetListListArray(str, Culture()); }

  // Stores this domain as the reader's: from now on ToObject<T> and ToObject(type, args) make
  // Lang fields from their texts with the domain's Lang class.
  public static void RegisterInterpreterRedirection(HotFixDomain domain) {
    if (domain == null) throw new ArgumentNullException("domain");
    ConfigNative.RegisterInterpreterRedirection();
  }

  static Array Array(int kind, string str, char separator) { return ConfigNative.GetArray(kind, str, separator, Culture()); }

  // The current culture's number symbols, read again when the culture changes (and every time
  // for a culture whose format can still be changed).
  static CultureInfo s_Culture;
  static string[] s_Symbols;

  static string[] Culture() {
    CultureInfo culture = CultureInfo.CurrentCulture;
    NumberFormatInfo format = culture.NumberFormat;
    if (!ReferenceEquals(culture, s_Culture) || !format.IsReadOnly) {
      s_Symbols = new[] { format.NumberDecimalSeparator, format.NumberGroupSeparator, format.NegativeSign,
                          format.PositiveSign, format.NaNSymbol, format.PositiveInfinitySymbol,
                          format.NegativeInfinitySymbol };
      s_Culture = culture;
    }
    return s_Symbols;
  }
}

public class ConfigException : Exception {
  public ConfigException(string message) : base(message) {}
}
