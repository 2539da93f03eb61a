// Draws the effects under an element above its UI: their sorting order follows the nearest
// canvas above (its order + 1) until SetOrder fixes it.
using Quarle.Native;

public sealed class UIEffectSort : Component {
  UIEffectSort() {}

  // Writing stores the value alone: the renderers take it at the next SetOrder or start.
  public int Order {
    get { return WidgetNative.GetOrder(m_InstanceID); }
    set { WidgetNative.SetOrderField(m_InstanceID, value); }
  }
  public bool IsAutoOrder {
    get { return WidgetNative.GetIsAutoOrder(m_InstanceID); }
    set { WidgetNative.SetIsAutoOrder(m_InstanceID, value); }
  }

  // Fixes the order and sorts the renderers again.
  public void SetOrder(int order) { WidgetNative.SetOrder(m_InstanceID, order); }
}
