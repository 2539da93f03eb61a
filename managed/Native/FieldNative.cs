// Internal calls of the UI components' plain fields (the pointer triggers' settings and press
// state, Inputs' field, the scene widgets' settings and references, CustomScroll's screen
// size and layers): a few calls per kind of value, each field by its selector, and the
// helpers the components' classes read and write them with.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class FieldNative {
  // Floats.
  internal const int kDragMinDis = 0, kPressDurationThreshold = 1, kPressMoveDisCancel = 2,
                     kPressTimePressStarted = 3, kPressOrClickDurationThreshold = 4,
                     kPressOrClickMoveDisCancel = 5, kPressOrClickLongPressMinTime = 6,
                     kPressOrClickTimePressStarted = 7, kImageScrolSpeed = 8, kModelScrolSpeed = 9,
                     kImageScrollSpeed = 10;
  // Flags.
  internal const int kDirIsPointerDown = 0, kDirIsDragTriggered = 1, kPressIsPointerDown = 2,
                     kPressLongPressTriggered = 3, kPressOrClickIsClick = 4, kPressOrClickIsPointerDown = 5,
                     kPressOrClickLongPressTriggered = 6, kPressOrClickLongDownTriggered = 7,
                     kDragIsDrangTriggered = 8, kImageScrolHorizontal = 9, kImageScrolVertical = 10,
                     kModelScrolInmod = 11, kModelScrolHorizontal = 12, kModelScrolVertical = 13,
                     kIsLootAtMain = 14;
  // 2D and 3D points.
  internal const int kDirStartPostion = 0, kScreenSize = 1;
  internal const int kEarthStartPos = 0;
  // Scene object references.
  internal const int kInputsInput = 0, kImgFarBG = 1, kImgCloseBG = 2, kImageScrolTarget = 3, kLookAtTarget = 4,
                     kCam = 5, kImg = 6, kAdaptiveCanvas = 7, kAdaptiveAspect = 8;

  internal static float Float(Component c, int which) { return GetFloat(c.m_InstanceID, which); }
  internal static void Float(Component c, int which, float value) { SetFloat(c.m_InstanceID, which, value); }
  internal static bool Flag(Component c, int which) { return GetFlag(c.m_InstanceID, which); }
  internal static void Flag(Component c, int which, bool value) { SetFlag(c.m_InstanceID, which, value); }
  internal static Vector2 Point2(Component c, int which) {
    Vector2 value;
    GetVector2(c.m_InstanceID, which, out value);
    return value;
  }
  internal static void Point2(Component c, int which, Vector2 value) { SetVector2(c.m_InstanceID, which, ref value); }
  internal static Vector3 Point3(Component c, int which) {
    Vector3 value;
    GetVector3(c.m_InstanceID, which, out value);
    return value;
  }
  internal static void Point3(Component c, int which, Vector3 value) { SetVector3(c.m_InstanceID, which, ref value); }
  internal static Component Ref(Component c, int which) { return GetRef(c.m_InstanceID, which); }
  internal static void Ref(Component c, int which, global::Object value) {
    SetRef(c.m_InstanceID, which, global::Object.IdOf(value));
  }

  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern float GetFloat(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void SetFloat(int componentId, int which, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern bool GetFlag(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void SetFlag(int componentId, int which, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void GetVector2(int componentId, int which, out Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void SetVector2(int componentId, int which, ref Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void GetVector3(int componentId, int which, out Vector3 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void SetVector3(int componentId, int which, ref Vector3 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern Component GetRef(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern void SetRef(int componentId, int which, int objectId);
}

}  // namespace Quarle.Native
