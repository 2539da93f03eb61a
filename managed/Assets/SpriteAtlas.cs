// Sprite atlases, and the two components that keep atlases set in the editor loaded while
// their object lives (the game's code reads and writes them; they do nothing by themselves).
using Quarle.Native;

public sealed class SpriteAtlas : Object {
  SpriteAtlas() {}

  public int spriteCount { get { return AssetNative.GetInt(m_InstanceID, AssetNative.kSpriteCount); } }
  // The sprite of that name, or null.
  public Sprite GetSprite(string name) { return AssetNative.AtlasSprite(m_InstanceID, name); }
}

public sealed class SpriteAtlasList : Component {
  SpriteAtlasList() {}

  // A copy of the list; setting it replaces the whole list (null atlases are left out).
  public SpriteAtlas[] AtlasList {
    get { return AssetNative.GetAtlasList(m_InstanceID); }
    set { AssetNative.SetAtlasList(m_InstanceID, AssetNative.IdsOf(value)); }
  }
}

public sealed class SpriteAtlasSouce : Component {
  SpriteAtlasSouce() {}

  public SpriteAtlas Souce {
    get { return AssetNative.GetSouce(m_InstanceID); }
    set { AssetNative.SetSouce(m_InstanceID, IdOf(value)); }
  }
}
