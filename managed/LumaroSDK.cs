// The event reports of the Lumaro publisher's edition: in the Android edition every operation
// returns at once without effect.
public static class LumaroSDK {
  public static bool isInitialized = false;

  public static void Init() {}
  public static void EventReportGameMatch() {}
  public static void EventReportLevelStartPlay(string levelName) {}
  public static void EventReportLevelEndPlay(string levelName, int status, int timeS) {}
  public static void EventReportPayment(string transactionId, string paymentType, string currency, string amount) {}
}
