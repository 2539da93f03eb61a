#include "hotfix/app_setting_fields.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/clr/clr_error.h"
#include "hotfix/native_call.h"
#include "shell/app_setting.h"

namespace quarle {
namespace {

// A static field of one domain's class. Domains are never unloaded, so the field outlives
// every reader; the next hot-fix load binds the settings to its own domain.
template <typename T, typename Managed>
class ManagedStatic final : public SharedField<T>::Storage {
 public:
  ManagedStatic(MonoVTable* vtable, MonoClassField* field) : vtable_(vtable), field_(field) {}
  T Get() const override {
    Managed value{};
    mono_field_static_get_value(vtable_, field_, &value);
    return static_cast<T>(value);
  }
  void Set(T value) override {
    Managed stored = static_cast<Managed>(value);
    mono_field_static_set_value(vtable_, field_, &stored);
  }

 private:
  MonoVTable* vtable_;
  MonoClassField* field_;
};

// A string field: a null one reads as the empty text.
class ManagedText final : public SharedField<std::string>::Storage {
 public:
  ManagedText(MonoVTable* vtable, MonoClassField* field) : vtable_(vtable), field_(field) {}
  std::string Get() const override {
    MonoString* value = nullptr;
    mono_field_static_get_value(vtable_, field_, &value);
    return TextOf(value);
  }
  // A reference is stored as the object itself, not through its address.
  void Set(std::string value) override {
    mono_field_static_set_value(vtable_, field_, quarle::ManagedText(value));
  }

 private:
  MonoVTable* vtable_;
  MonoClassField* field_;
};

template <typename Managed, typename T>
void Bind(SharedField<T>& setting, MonoClass* type, MonoVTable* vtable, const char* name) {
  MonoClassField* field = mono_class_get_field_from_name(type, name);
  if (field == nullptr)
    throw engine::ClrError(std::string("Quarle.Framework.dll has no field AppSetting.") + name);
  if constexpr (std::is_same_v<T, std::string>) {
    setting.Bind(std::make_unique<ManagedText>(vtable, field));
  } else {
    setting.Bind(std::make_unique<ManagedStatic<T, Managed>>(vtable, field));
  }
}

}  // namespace

void BindAppSettingFields(const engine::ClrDomain& domain, const engine::ClrAssembly& framework) {
  MonoClass* type = mono_class_from_name(framework.Image(), "", "AppSetting");
  if (type == nullptr) throw engine::ClrError("Quarle.Framework.dll has no class AppSetting");
  // The vtable holds the statics; making it does not run the class's initialiser, which sets
  // only the fields the framework leaves alone.
  MonoVTable* vtable = mono_class_vtable(domain.Raw(), type);
  if (vtable == nullptr) throw engine::ClrError("AppSetting's statics cannot be set up");
  Bind<MonoBoolean>(AppSetting::IsRelease, type, vtable, "IsRelease");
  Bind<MonoBoolean>(AppSetting::IsVersionCheck, type, vtable, "IsVersionCheck");
  Bind<MonoBoolean>(AppSetting::LoaddelayTest, type, vtable, "LoaddelayTest");
  Bind<MonoBoolean>(AppSetting::ILRNotABTest, type, vtable, "ILRNotABTest");
  Bind<MonoBoolean>(AppSetting::EditorVerCheckt, type, vtable, "EditorVerCheckt");
  Bind<MonoBoolean>(AppSetting::IsEncryptHotFix, type, vtable, "IsEncryptHotFix");
  Bind<MonoBoolean>(AppSetting::IsOnekeyLogin, type, vtable, "IsOnekeyLogin");
  Bind<MonoBoolean>(AppSetting::IsForcedUpdate, type, vtable, "IsForcedUpdate");
  Bind<MonoBoolean>(AppSetting::IsAPPDownLoad, type, vtable, "IsAPPDownLoad");
  Bind<std::int32_t>(AppSetting::ApkState, type, vtable, "ApkState");
  Bind<MonoBoolean>(AppSetting::IsCDN, type, vtable, "IsCDN");
  Bind<MonoString*>(AppSetting::HTTPLoginURL, type, vtable, "HTTPLoginURL");
  Bind<std::int32_t>(AppSetting::ServState, type, vtable, "ServState");
}

}  // namespace quarle
