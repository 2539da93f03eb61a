// Widgets that turn, scroll and show scene objects, set in the scene's templates:
//   ImageScrol    a drag turns Target (about the y axis when Horizontal, the x axis when Vertical)
//   ModelScrol    a one-finger drag that began on its own collider turns its object
//   ImageScroll   scrolls its raw image's texture by speed texture widths a second
//   LookAtCamera  turns its element to face target (the main camera when IsLootAtMain)
//   ContryClick   markers on a globe: its children (levelList) are shown while they face cam
using Quarle.Native;

public sealed class ImageScrol : Component {
  ImageScrol() {}

  public Transform Target {
    get { return (Transform)FieldNative.Ref(this, FieldNative.kImageScrolTarget); }
    set { FieldNative.Ref(this, FieldNative.kImageScrolTarget, value); }
  }
  public float speed {
    get { return FieldNative.Float(this, FieldNative.kImageScrolSpeed); }
    set { FieldNative.Float(this, FieldNative.kImageScrolSpeed, value); }
  }
  public bool Horizontal {
    get { return FieldNative.Flag(this, FieldNative.kImageScrolHorizontal); }
    set { FieldNative.Flag(this, FieldNative.kImageScrolHorizontal, value); }
  }
  public bool Vertical {
    get { return FieldNative.Flag(this, FieldNative.kImageScrolVertical); }
    set { FieldNative.Flag(this, FieldNative.kImageScrolVertical, value); }
  }
}

public sealed class ModelScrol : Component {
  ModelScrol() {}

  // For the game's code; the turn does not read it.
  public float speed {
    get { return FieldNative.Float(this, FieldNative.kModelScrolSpeed); }
    set { FieldNative.Float(this, FieldNative.kModelScrolSpeed, value); }
  }
  public bool inmod {
    get { return FieldNative.Flag(this, FieldNative.kModelScrolInmod); }
    set { FieldNative.Flag(this, FieldNative.kModelScrolInmod, value); }
  }
  public bool Horizontal {
    get { return FieldNative.Flag(this, FieldNative.kModelScrolHorizontal); }
    set { FieldNative.Flag(this, FieldNative.kModelScrolHorizontal, value); }
  }
  public bool Vertical {
    get { return FieldNative.Flag(this, FieldNative.kModelScrolVertical); }
    set { FieldNative.Flag(this, FieldNative.kModelScrolVertical, value); }
  }
}

public sealed class ImageScroll : Component {
  ImageScroll() {}

  public RawImage img {
    get { return (RawImage)FieldNative.Ref(this, FieldNative.kImg); }
    set { FieldNative.Ref(this, FieldNative.kImg, value); }
  }
  public float speed {
    get { return FieldNative.Float(this, FieldNative.kImageScrollSpeed); }
    set { FieldNative.Float(this, FieldNative.kImageScrollSpeed, value); }
  }
}

public sealed class LookAtCamera : Component {
  LookAtCamera() {}

  public Transform target {
    get { return (Transform)FieldNative.Ref(this, FieldNative.kLookAtTarget); }
    set { FieldNative.Ref(this, FieldNative.kLookAtTarget, value); }
  }
  public bool IsLootAtMain {
    get { return FieldNative.Flag(this, FieldNative.kIsLootAtMain); }
    set { FieldNative.Flag(this, FieldNative.kIsLootAtMain, value); }
  }
}

public sealed class ContryClick : Component {
  ContryClick() {}

  public Vector3 earthStartPos {
    get { return FieldNative.Point3(this, FieldNative.kEarthStartPos); }
    set { FieldNative.Point3(this, FieldNative.kEarthStartPos, value); }
  }
  public Transform cam {
    get { return (Transform)FieldNative.Ref(this, FieldNative.kCam); }
    set { FieldNative.Ref(this, FieldNative.kCam, value); }
  }
  // A copy of the markers, in child order.
  public System.Collections.Generic.List<GameObject> levelList {
    get { return new System.Collections.Generic.List<GameObject>(SceneWidgetNative.GetLevelList(m_InstanceID)); }
  }
}
