// The version check screen's texts in the player's language, each with its built-in default;
// the table "VersionCheck/VerCheckLang" and the language are fixed at the first request.
using Quarle.Native;

public static class VerCheckLang {
  public enum EVLangType { ZH_CN = 0, ZH_TW = 1, EN = 2, JA = 3, KO = 4 }

  public static EVLangType defaultLangType {
    get { return (EVLangType)UpdateNative.GetLangType(); }
    set { UpdateNative.SetLangType((int)value); }
  }
  public static EVLangType LangType { get { return defaultLangType; } }

  // The text for `key` in the current language, or `defVal` when the table has no such row.
  public static string GetLang(string key, string defVal) { return UpdateNative.GetLang(key, defVal); }

  public static string InitRes { get { return UpdateNative.LangText("InitRes"); } }
  public static string CheckResInfo { get { return UpdateNative.LangText("CheckResInfo"); } }
  public static string Confirm { get { return UpdateNative.LangText("Confirm"); } }
  public static string Cancel { get { return UpdateNative.LangText("Cancel"); } }
  public static string ErrorTitle { get { return UpdateNative.LangText("ErrorTitle"); } }
  public static string Request_Version_Error { get { return UpdateNative.LangText("Request_Version_Error"); } }
  public static string Version_Platform_Error { get { return UpdateNative.LangText("Version_Platform_Error"); } }
  public static string Version_Low { get { return UpdateNative.LangText("Version_Low"); } }
  public static string Version_Download { get { return UpdateNative.LangText("Version_Download"); } }
  public static string Version_Update_Download { get { return UpdateNative.LangText("Version_Update_Download"); } }
  public static string Version_Download_Complete { get { return UpdateNative.LangText("Version_Download_Complete"); } }
  public static string Version_Update { get { return UpdateNative.LangText("Version_Update"); } }
  public static string Version_Update_Complate { get { return UpdateNative.LangText("Version_Update_Complate"); } }
  public static string Version_Update_Confirm_Title { get { return UpdateNative.LangText("Version_Update_Confirm_Title"); } }
  public static string Version_Update_Confirm_Content { get { return UpdateNative.LangText("Version_Update_Confirm_Content"); } }
  public static string ConfigInit { get { return UpdateNative.LangText("ConfigInit"); } }
  public static string ConfigInit_Error { get { return UpdateNative.LangText("ConfigInit_Error"); } }
  public static string Version_Update_Error { get { return UpdateNative.LangText("Version_Update_Error"); } }
  public static string Version_Update_SaveError { get { return UpdateNative.LangText("Version_Update_SaveError"); } }
  public static string Version_Update_MD5Error { get { return UpdateNative.LangText("Version_Update_MD5Error"); } }
}
