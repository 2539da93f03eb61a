// Internal calls of Quarle.Native.EffectNative: a graphic's colour, raycast flag and
// material, and the fields of the text effects. An effect's new colour asks its graphic for a
// rebuild, so what hot-fix code sets shows on the next UI pass.
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "hotfix/tween_handles.h"
#include "ui/gradient_text.h"
#include "ui/rich_text_alpha_updater.h"
#include "ui/text_vertical_gradient_three_color.h"
#include "ui/text_vertical_gradient_two_color.h"
#include "ui/ui_lang_text.h"

namespace quarle {
namespace {

using engine::Color;
using engine::Color32;

// Selectors shared with EffectNative.cs and Graphic.cs.
enum Dirty { kVertices = 0, kMaterial = 1, kAll = 2 };
// Picks a colour of GradientText. These are Color32 values and have their own calls, apart from
// the float colours below.
enum GradientColour { kTopColor = 0, kBottomColor = 1 };
// The selector also decides the component: 0 and 1 belong to the two-colour gradient, 2 to 4 to
// the three-colour one.
enum EffectColour { kTwoTop = 0, kTwoBottom = 1, kThreeTop = 2, kThreeCenter = 3, kThreeBottom = 4 };

engine::Graphic& LiveGraphic(std::int32_t id) { return LiveObject<engine::Graphic>(id, "the Graphic"); }

// Colours cross through a pointer to the caller's struct, so Color must have the same layout as
// its managed counterpart.
void GetColor(std::int32_t id, Color* value) {
  NativeCall([&] { *value = LiveGraphic(id).color(); });
}
void SetColor(std::int32_t id, const Color* value) {
  NativeCall([&] { LiveGraphic(id).SetColor(*value); });
}
MonoBoolean GetRaycastTarget(std::int32_t id) {
  // The return type is spelled out because the field is a bool; the lambda converts it to the
  // MonoBoolean that the call answers with.
  return NativeCall([&]() -> MonoBoolean { return LiveGraphic(id).raycastTarget; });
}
void SetRaycastTarget(std::int32_t id, MonoBoolean value) {
  NativeCall([&] { LiveGraphic(id).raycastTarget = value != 0; });
}
// Gives the material's instance id, or 0 when the graphic has none.
std::int32_t GetMaterial(std::int32_t id) {
  return NativeCall([&]() -> std::int32_t {
    const auto material = LiveGraphic(id).material();
    return material != nullptr ? material->GetInstanceID() : 0;
  });
}
// Lets hot-fix code ask for a rebuild of the vertices, the material or everything. An unknown
// selector throws and marks nothing.
void SetDirty(std::int32_t id, std::int32_t which) {
  NativeCall([&] {
    engine::Graphic& graphic = LiveGraphic(id);
    switch (which) {
      case kVertices:
        graphic.SetVerticesDirty();
        break;
      case kMaterial:
        graphic.SetMaterialDirty();
        break;
      case kAll:
        graphic.SetAllDirty();
        break;
      default:
        throw std::invalid_argument("Graphic: no such dirty flag");
    }
  });
}

// A tween of the graphic's colour (alphaOnly: of its alpha alone, to end->a); it dies with the
// graphic.
std::int32_t TweenGraphic(std::int32_t id, const Color* end, float duration, MonoBoolean alphaOnly) {
  return NativeCall([&] {
    engine::Graphic& graphic = LiveGraphic(id);
    // Both forms go into the same handle store as the other tweens, so the id works with the calls
    // of TweenNative. With alphaOnly, an end of (1, 0, 0, 0.5) fades the alpha to 0.5 and ignores
    // the red.
    return KeepTween(alphaOnly ? engine::DOFade(&graphic, end->a, duration)
                               : engine::DOColor(&graphic, *end, duration));
  });
}

// The live Text of an id, or null for 0.
engine::Text* TextOrNull(std::int32_t id) {
  // Only 0 stands for no text. Another id has to pass the live lookup and is not quietly turned
  // into null.
  return id == 0 ? nullptr : &LiveObject<engine::Text>(id, "the Text");
}

RichTextAlphaUpdater& LiveUpdater(std::int32_t id) {
  return LiveObject<RichTextAlphaUpdater>(id, "the RichTextAlphaUpdater");
}
MonoObject* GetTxt(std::int32_t id) {
  return NativeCall([&] { return FrameworkClasses::Wrap(LiveUpdater(id).Txt.Get()); });
}
// Null clears it; the updater follows the new text from the next time it is enabled.
void SetTxt(std::int32_t id, std::int32_t textId) {
  NativeCall([&] { LiveUpdater(id).Txt = TextOrNull(textId); });
}

// The effect's graphic rebuilds with its new values.
void Rebuild(const engine::BaseMeshEffect& effect) {
  // The gradients colour the vertices, so marking these is enough and the material is left alone.
  // An effect without a graphic has nothing to rebuild.
  if (engine::Graphic* graphic = effect.graphic()) graphic->SetVerticesDirty();
}

// Returns a reference to the field, so the getter and the setter share one mapping from selector
// to colour. The reference is good only while the component lives, and both use it at once.
Color32& GradientField(GradientText& gradient, std::int32_t which) {
  if (which == kTopColor) return gradient.topColor;
  if (which == kBottomColor) return gradient.bottomColor;
  throw std::invalid_argument("GradientText has no such colour");
}
GradientText& LiveGradient(std::int32_t id) { return LiveObject<GradientText>(id, "the GradientText"); }
void GetColor32(std::int32_t id, std::int32_t which, Color32* value) {
  NativeCall([&] { *value = GradientField(LiveGradient(id), which); });
}
void SetColor32(std::int32_t id, std::int32_t which, const Color32* value) {
  NativeCall([&] {
    GradientText& gradient = LiveGradient(id);
    // The new colour is stored before the rebuild is asked for. An unknown selector throws on this
    // line, so neither happens.
    GradientField(gradient, which) = *value;
    Rebuild(gradient);
  });
}

// A float colour of either vertical gradient, with the effect that holds it.
struct EffectField {
  // Both members are references into the same component, so this struct is meant for use within
  // one call and not for keeping. The effect is held as its base type, which is all Rebuild needs.
  Color& colour;
  engine::BaseMeshEffect& effect;
};
// Maps a selector to a component type and one of its colours. For instance, 1 gives colorBottom of
// the two-colour effect and 3 gives colorCenter of the three-colour one.
EffectField EffectColourAt(std::int32_t id, std::int32_t which) {
  if (which == kTwoTop || which == kTwoBottom) {
    auto& two = LiveObject<TextVerticalGradientTwoColor>(id, "the TextVerticalGradientTwoColor");
    return {which == kTwoTop ? two.colorTop : two.colorBottom, two};
  }
  // Every selector other than the first two gets here, so an unknown one first looks the id up as
  // a three-colour effect and is refused afterwards, in the switch.
  auto& three = LiveObject<TextVerticalGradientThreeColor>(id, "the TextVerticalGradientThreeColor");
  switch (which) {
    case kThreeTop:
      return {three.colorTop, three};
    case kThreeCenter:
      return {three.colorCenter, three};
    case kThreeBottom:
      return {three.colorBottom, three};
    default:
      throw std::invalid_argument("no such gradient colour");
  }
}
void GetEffectColor(std::int32_t id, std::int32_t which, Color* value) {
  NativeCall([&] { *value = EffectColourAt(id, which).colour; });
}
void SetEffectColor(std::int32_t id, std::int32_t which, const Color* value) {
  NativeCall([&] {
    // The field is a reference, so the assignment below writes into the component itself. The
    // effect that comes with it is then rebuilt, without a second lookup.
    EffectField field = EffectColourAt(id, which);
    field.colour = *value;
    Rebuild(field.effect);
  });
}

TextVerticalGradientThreeColor& LiveThree(std::int32_t id) {
  return LiveObject<TextVerticalGradientThreeColor>(id, "the TextVerticalGradientThreeColor");
}
MonoBoolean GetMultiplyTextColor(std::int32_t id) {
  return NativeCall([&]() -> MonoBoolean { return LiveThree(id).MultiplyTextColor; });
}
void SetMultiplyTextColor(std::int32_t id, MonoBoolean value) {
  NativeCall([&] {
    TextVerticalGradientThreeColor& three = LiveThree(id);
    three.MultiplyTextColor = value != 0;
    // The flag affects how the text is coloured, so changing it asks for a rebuild just as a new
    // colour does.
    Rebuild(three);
  });
}

// Works on the three structs alone: there is no id and no component to look up. It lets hot-fix
// code get the same product as the native gradient.
void Multiply(const Color32* a, const Color32* b, Color32* product) {
  *product = TextVerticalGradientThreeColor::Multiply(*a, *b);
}

UILangText& LiveLang(std::int32_t id) { return LiveObject<UILangText>(id, "the UILangText"); }
// The key field itself: stored without fetching its string (Key's setter fetches).
void SetKeyField(std::int32_t id, MonoString* key) {
  NativeCall([&] { LiveLang(id).key = TextOf(key); });
}
MonoObject* GetTextTarget(std::int32_t id) {
  return NativeCall([&] { return FrameworkClasses::Wrap(LiveLang(id).textTarget.Get()); });
}
// An id of 0 clears the target, as in SetTxt. The field is simply replaced, and nothing is
// refreshed here.
void SetTextTarget(std::int32_t id, std::int32_t textId) {
  NativeCall([&] { LiveLang(id).textTarget = TextOrNull(textId); });
}

}  // namespace

void RegisterUiEffectNatives() {
  using engine::ClrRuntime;
  // Any graphic answers GetComponent<Graphic>(); it cannot be added as such.
  ManagedComponentTypes::Register<engine::Graphic>("Graphic", {}, /*addable=*/false);
  // These types become known under their managed names, so that hot-fix code can ask for them as
  // components. The name given must be the managed class's name.
  ManagedComponentTypes::Register<RichTextAlphaUpdater>("RichTextAlphaUpdater");
  ManagedComponentTypes::Register<GradientText>("GradientText");
  ManagedComponentTypes::Register<TextVerticalGradientTwoColor>("TextVerticalGradientTwoColor");
  ManagedComponentTypes::Register<TextVerticalGradientThreeColor>("TextVerticalGradientThreeColor");
  // Each name below is joined to this prefix and must match a method declared in the managed
  // EffectNative class, with the same parameters in the same order.
  const std::string prefix = "Quarle.Native.EffectNative::";
  ClrRuntime::AddInternalCall(prefix + "GetColor", &GetColor);
  ClrRuntime::AddInternalCall(prefix + "SetColor", &SetColor);
  ClrRuntime::AddInternalCall(prefix + "GetRaycastTarget", &GetRaycastTarget);
  ClrRuntime::AddInternalCall(prefix + "SetRaycastTarget", &SetRaycastTarget);
  ClrRuntime::AddInternalCall(prefix + "GetMaterial", &GetMaterial);
  ClrRuntime::AddInternalCall(prefix + "SetDirty", &SetDirty);
  ClrRuntime::AddInternalCall(prefix + "TweenGraphic", &TweenGraphic);
  ClrRuntime::AddInternalCall(prefix + "GetTxt", &GetTxt);
  ClrRuntime::AddInternalCall(prefix + "SetTxt", &SetTxt);
  ClrRuntime::AddInternalCall(prefix + "GetColor32", &GetColor32);
  ClrRuntime::AddInternalCall(prefix + "SetColor32", &SetColor32);
  ClrRuntime::AddInternalCall(prefix + "GetEffectColor", &GetEffectColor);
  ClrRuntime::AddInternalCall(prefix + "SetEffectColor", &SetEffectColor);
  ClrRuntime::AddInternalCall(prefix + "GetMultiplyTextColor", &GetMultiplyTextColor);
  ClrRuntime::AddInternalCall(prefix + "SetMultiplyTextColor", &SetMultiplyTextColor);
  ClrRuntime::AddInternalCall(prefix + "Multiply", &Multiply);
  ClrRuntime::AddInternalCall(prefix + "SetKeyField", &SetKeyField);
  ClrRuntime::AddInternalCall(prefix + "GetTextTarget", &GetTextTarget);
  ClrRuntime::AddInternalCall(prefix + "SetTextTarget", &SetTextTarget);
}

}  // namespace quarle
