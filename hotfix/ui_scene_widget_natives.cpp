// Internal calls of Quarle.Native.SceneWidgetNative: ContryClick's markers and the polygon hit
// areas of UIPolygonImage and NonRectangularButtonImage, and the framework classes of the
// widgets that turn, scroll and show scene objects. Their settings and references are
// FieldNative's.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/ui/polygon_collider_2d.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/ui_natives.h"
#include "ui/contry_click.h"
#include "ui/image_scrol.h"
#include "ui/image_scroll.h"
#include "ui/look_at_camera.h"
#include "ui/model_scrol.h"
#include "ui/non_rectangular_button_image.h"
#include "ui/polygon_hit_image.h"
#include "ui/ui_polygon_image.h"

namespace quarle {
namespace {

constexpr char kContry[] = "the ContryClick";

// A copy of the markers, in child order (destroyed ones as null).
MonoArray* GetLevelList(std::int32_t id) {
  return NativeCall([&] {
    const auto& markers = LiveObject<ContryClick>(id, kContry).levelList;
    MonoClass* gameObject = FrameworkClasses::Find("GameObject");
    MonoArray* list = mono_array_new(mono_domain_get(), gameObject, markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i)
      mono_array_setref(list, i, FrameworkClasses::Wrap(markers[i].Get()));
    return list;
  });
}

MonoObject* GetAreaPolygon(std::int32_t id) {
  return NativeCall([&] {
    return FrameworkClasses::Wrap(LiveObject<PolygonHitImage>(id, "the polygon image").areaPolygon());
  });
}

}  // namespace

void RegisterSceneWidgetNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<ImageScrol>("ImageScrol");
  ManagedComponentTypes::Register<ModelScrol>("ModelScrol");
  ManagedComponentTypes::Register<ImageScroll>("ImageScroll");
  ManagedComponentTypes::Register<LookAtCamera>("LookAtCamera");
  ManagedComponentTypes::Register<ContryClick>("ContryClick");
  ManagedComponentTypes::Register<UIPolygonImage>("UIPolygonImage");
  ManagedComponentTypes::Register<NonRectangularButtonImage>("NonRectangularButtonImage");
  const std::string prefix = "Quarle.Native.SceneWidgetNative::";
  ClrRuntime::AddInternalCall(prefix + "GetLevelList", &GetLevelList);
  ClrRuntime::AddInternalCall(prefix + "GetAreaPolygon", &GetAreaPolygon);
}

}  // namespace quarle
