/*
 * Fills the component registry with name and type pairs, so that a document entry such as {"type":
 * "Mask"} can be turned into an object of the matching class.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/document.h"
#include "engine/ui/animator.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/polygon_collider_2d.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mask.h"

namespace quarle::engine {

// A new component needs its header included above and an entry here before documents can name it.
// The strings are part of the document format: when a class is renamed its string has to stay, or
// existing documents no longer match.
void RegisterUiComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<AspectRatioFitter>("AspectRatioFitter");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  // Selectable is creatable by itself as well as being the base that Slider extends.
  ComponentRegistry::Register<Selectable>("Selectable");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  // The shared base Renderer has no entry of its own: its constructors are protected, so documents
  // name one of the derived types.
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace quarle::engine
