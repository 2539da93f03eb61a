// A text asset: its name and its raw bytes (copied when it was loaded).
using System.Text;

public sealed class TextAsset {
  readonly string m_Name;
  readonly byte[] m_Bytes;

  internal TextAsset(string name, byte[] bytes) {
    m_Name = name;
    m_Bytes = bytes ?? new byte[0];
  }

  public string name { get { return m_Name; } }
  public byte[] bytes { get { return m_Bytes; } }
  public string text { get { return Encoding.UTF8.GetString(m_Bytes); } }
  public override string ToString() { return m_Name; }
}
