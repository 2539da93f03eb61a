// The edition's platform type.
public enum EPlatformType {
  AccountPwd = 1,
  OWN_GP = 101,
  OWN_IOS = 102,
  OWN_WEBGL = 103,
  OWN_TAPTAP = 104,
  OWN_ORVANE = 110,
  OWN_LUMARO = 111,
  OWN_BRELLING = 112,
}
