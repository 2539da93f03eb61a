#include "hotfix/shared_fields.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "assets/assetbundle_mgr.h"
#include "assets/pool_mgr.h"
#include "assets/ui_mgr.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_gc_handle.h"
#include "engine/core/object_ref.h"
#include "hotfix/native_call.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "shell/mgr.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

// A static field of one domain's class. Domains are never unloaded, so the field outlives
// every reader; the next hot-fix load binds the fields to its own domain.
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

// A registry slot: the field holds the manager's managed face, or null. The face stands for the
// one manager of its type and keeps the hot-fix code's state for it (type-keyed pools), so each
// domain has one, made by its constructor and kept while the slot is empty; the slot remembers
// which manager the framework put there: hot-fix code that empties it and assigns the face
// again puts that manager back. A manager destroyed since reads as none.
template <typename M>
class ManagerSlot final : public SharedField<M*>::Storage {
 public:
  ManagerSlot(MonoDomain* domain, MonoVTable* vtable, MonoClassField* field, MonoClass* faceClass)
      : vtable_(vtable), field_(field) {
    MonoObject* face = mono_object_new(domain, faceClass);
    mono_runtime_object_init(face);
    face_ = engine::ClrGcHandle(face, engine::ClrHandleKind::Strong);
  }
  M* Get() const override {
    MonoObject* held = nullptr;
    mono_field_static_get_value(vtable_, field_, &held);
    return held != nullptr ? manager_.Get() : nullptr;
  }
  void Set(M* manager) override {
    manager_ = manager;
    mono_field_static_set_value(vtable_, field_, manager != nullptr ? face_.Target() : nullptr);
  }

 private:
  MonoVTable* vtable_;
  MonoClassField* field_;
  engine::ClrGcHandle face_;
  engine::ObjectRef<M> manager_;
};

MonoClass* ClassOf(const engine::ClrAssembly& framework, const char* name) {
  MonoClass* type = mono_class_from_name(framework.Image(), "", name);
  if (type == nullptr) throw engine::ClrError(std::string("Quarle.Framework.dll has no class ") + name);
  return type;
}

MonoClassField* FieldOf(MonoClass* type, const char* name) {
  MonoClassField* field = mono_class_get_field_from_name(type, name);
  if (field == nullptr) {
    throw engine::ClrError(std::string("Quarle.Framework.dll has no field ") + mono_class_get_name(type) +
                           "." + name);
  }
  return field;
}

struct StaticsOf {
  MonoClass* type;
  MonoVTable* vtable;
};

// The vtable holds a class's statics; making it does not run the class's initialiser, which
// sets only the other fields.
StaticsOf Statics(const engine::ClrDomain& domain, const engine::ClrAssembly& framework, const char* name) {
  MonoClass* type = ClassOf(framework, name);
  MonoVTable* vtable = mono_class_vtable(domain.Raw(), type);
  if (vtable == nullptr) throw engine::ClrError(std::string(name) + "'s statics cannot be set up");
  return {type, vtable};
}

template <typename M>
void BindSlot(SharedField<M*>& slot, const engine::ClrDomain& domain, const engine::ClrAssembly& framework,
              const StaticsOf& mgr, const char* name, const char* faceClass) {
  slot.Bind(std::make_unique<ManagerSlot<M>>(domain.Raw(), mgr.vtable, FieldOf(mgr.type, name),
                                             ClassOf(framework, faceClass)));
}

template <typename Managed, typename T>
void Bind(SharedField<T>& setting, MonoClass* type, MonoVTable* vtable, const char* name) {
  MonoClassField* field = FieldOf(type, name);
  if constexpr (std::is_same_v<T, std::string>) {
    setting.Bind(std::make_unique<ManagedText>(vtable, field));
  } else {
    setting.Bind(std::make_unique<ManagedStatic<T, Managed>>(vtable, field));
  }
}

}  // namespace

void BindSharedFields(const engine::ClrDomain& domain, const engine::ClrAssembly& framework) {
  const StaticsOf settings = Statics(domain, framework, "AppSetting");
  MonoClass* type = settings.type;
  MonoVTable* vtable = settings.vtable;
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

  const StaticsOf clog = Statics(domain, framework, "CLog");
  Bind<MonoBoolean>(CLog::isShowLog, clog.type, clog.vtable, "isShowLog");
  const StaticsOf log = Statics(domain, framework, "Log");
  Bind<std::int32_t>(Log::_level, log.type, log.vtable, "_level");

  const StaticsOf mgr = Statics(domain, framework, "Mgr");
  BindSlot(Mgr::UI, domain, framework, mgr, "UI", "UIMgr");
  BindSlot(Mgr::Assetbundle, domain, framework, mgr, "Assetbundle", "AssetbundleMgr");
  BindSlot(Mgr::PoolMgr, domain, framework, mgr, "PoolMgr", "PoolMgr");
  BindSlot(Mgr::VersionCheck, domain, framework, mgr, "VersionCheck", "VersionCheckMgr");
}

}  // namespace quarle
