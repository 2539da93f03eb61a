/*
 * Binds component classes to the strings that name them in documents, such as the "type" value in
 * {"type": "ImageSpriteIndex", "fields": {...}}. The work is one run of Register calls, with the
 * class as template argument and the name as a plain string. The bindings live in the engine's
 * ComponentRegistry, and this code keeps no state of its own.
 */
#include "ui/framework_ui_components.h"

#include "assets/layer_manager.h"
#include "assets/ui_adaptive.h"
#include "engine/core/document.h"
#include "ui/canvas_adaptive.h"
#include "ui/contry_click.h"
#include "ui/custom_scroll.h"
#include "ui/drag_dir_event_trigger.h"
#include "ui/drag_event_listener.h"
#include "ui/event_listener.h"
#include "ui/gradient_text.h"
#include "ui/image_scrol.h"
#include "ui/image_scroll.h"
#include "ui/image_sprite_index.h"
#include "ui/inputs.h"
#include "ui/lifecycle_dispatcher.h"
#include "ui/long_press_event_trigger.h"
#include "ui/long_press_or_click_event_trigger.h"
#include "ui/look_at_camera.h"
#include "ui/map_scroll_rect.h"
#include "ui/model_outlet.h"
#include "ui/model_scrol.h"
#include "ui/non_rectangular_button_image.h"
#include "ui/path_gim.h"
#include "ui/people_point.h"
#include "ui/renderer_light_map_setting.h"
#include "ui/rich_text_alpha_updater.h"
#include "ui/scene_light_map_setting.h"
#include "ui/text_vertical_gradient_three_color.h"
#include "ui/text_vertical_gradient_two_color.h"
#include "ui/ui_effect_sort.h"
#include "ui/ui_lang_text.h"
#include "ui/ui_outlet.h"
#include "ui/ui_polygon_image.h"
#include "ui/ui_skin.h"

namespace quarle {

// The compiler does not check a string against its class. Renaming a class leaves existing
// documents working as long as its string stays the same. A new component needs its header
// included above and a line here.
void RegisterFrameworkUiComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIAdaptive>("UIAdaptive");
  ComponentRegistry::Register<LayerManager>("LayerManager");
  ComponentRegistry::Register<CanvasAdaptive>("CanvasAdaptive");
  ComponentRegistry::Register<ModelOutlet>("ModelOutlet");
  ComponentRegistry::Register<UIOutlet>("UIOutlet");
  ComponentRegistry::Register<UISkin>("UISkin");
  // The class adds no ReadFields, so its callbacks are set from code once the component exists.
  ComponentRegistry::Register<LifecycleDispatcher>("LifecycleDispatcher");
  ComponentRegistry::Register<RendererLightMapSetting>("RendererLightMapSetting");
  ComponentRegistry::Register<SceneLightMapSetting>("SceneLightMapSetting");
  // Pointer triggers.
  ComponentRegistry::Register<EventListener>("EventListener");
  ComponentRegistry::Register<DragEventListener>("DragEventListener");
  ComponentRegistry::Register<DragDirEventTrigger>("DragDirEventTrigger");
  ComponentRegistry::Register<LongPressEventTrigger>("LongPressEventTrigger");
  // Differs from LongPressEventTrigger in what a short hold raises: with the default times, 0.3 s
  // gives onDown, onUp and onClick here and nothing there.
  ComponentRegistry::Register<LongPressOrClickEventTrigger>("LongPressOrClickEventTrigger");
  ComponentRegistry::Register<Inputs>("Inputs");
  // Text effects.
  ComponentRegistry::Register<RichTextAlphaUpdater>("RichTextAlphaUpdater");
  ComponentRegistry::Register<GradientText>("GradientText");
  ComponentRegistry::Register<TextVerticalGradientTwoColor>("TextVerticalGradientTwoColor");
  ComponentRegistry::Register<TextVerticalGradientThreeColor>("TextVerticalGradientThreeColor");
  ComponentRegistry::Register<UILangText>("UILangText");
  // Path animation.
  ComponentRegistry::Register<PathGim>("PathGim");
  // Does nothing at run time, but scenes carry it, so the name still has to be known.
  ComponentRegistry::Register<PeoplePoint>("PeoplePoint");
  // The map scroll view and the other widgets.
  ComponentRegistry::Register<MapScrollRect>("MapScrollRect");
  ComponentRegistry::Register<CustomScroll>("CustomScroll");
  // One letter apart from ImageScroll below, and not interchangeable: this one turns a Target by
  // dragging, that one slides a texture, at the default speed of 0.01 one full width in 100
  // seconds.
  ComponentRegistry::Register<ImageScrol>("ImageScrol");
  ComponentRegistry::Register<ModelScrol>("ModelScrol");
  ComponentRegistry::Register<ImageScroll>("ImageScroll");
  ComponentRegistry::Register<LookAtCamera>("LookAtCamera");
  ComponentRegistry::Register<ContryClick>("ContryClick");
  ComponentRegistry::Register<UIEffectSort>("UIEffectSort");
  // The shared base PolygonHitImage has no entry because it is abstract: PolygonPoint is left to
  // the subclasses.
  ComponentRegistry::Register<UIPolygonImage>("UIPolygonImage");
  ComponentRegistry::Register<NonRectangularButtonImage>("NonRectangularButtonImage");
  ComponentRegistry::Register<ImageSpriteIndex>("ImageSpriteIndex");
}

}  // namespace quarle
