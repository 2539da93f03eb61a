// The version server's reply; each property's name is its JSON key, so game code that asks
// a version server itself maps the reply with JsonMapper.ToObject<VersionInfo>.
public class VersionInfo {
  public string Platform { get; set; }
  public string AppVersion { get; set; }
  public int ResVersion { get; set; }
  public bool IsForcedUpdate { get; set; }
  public bool IsAPPDownLoad { get; set; }
  public int ApkState { get; set; }
  public string ResURL { get; set; }
  public string AppDownloadURL { get; set; }
  public int ServState { get; set; }
  public string LoginUrl { get; set; }
}
